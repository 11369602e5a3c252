/*
 * Holds one pointer per graphics subsystem and hands it out on request.
 */
#include "Graphics/GraphicsAccess.hpp"


namespace orb {
namespace {

IOrbelGraphics* g_graphics = nullptr;
IOrbelShader* g_shader = nullptr;
IOrbelTexture* g_texture = nullptr;
IOrbelSprite* g_sprite = nullptr;

} // namespace

IOrbelGraphics* GraphicsSubsystem() { return g_graphics; }
IOrbelShader* ShaderSubsystem() { return g_shader; }
IOrbelTexture* TextureSubsystem() { return g_texture; }
IOrbelSprite* SpriteSubsystem() { return g_sprite; }

// Replaces all four at once, so an argument left null removes that subsystem. The pointers are not
// owned: nothing is deleted here.
void InstallGraphicsSubsystems(IOrbelGraphics* graphics, IOrbelShader* shader, IOrbelTexture* texture,
                               IOrbelSprite* sprite) {
    g_graphics = graphics;
    g_shader = shader;
    g_texture = texture;
    g_sprite = sprite;
}

} // namespace orb
