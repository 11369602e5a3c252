#include "Graphics/GraphicsAccess.hpp"

#include "Runtime/Core/OrbelEngine.hpp"

namespace orb {
namespace {

IOrbelGraphics* g_graphics = nullptr;
IOrbelShader* g_shader = nullptr;
IOrbelTexture* g_texture = nullptr;
IOrbelSprite* g_sprite = nullptr;

} // namespace

IOrbelGraphics* GraphicsSubsystem() { return g_graphics ? g_graphics : OrbelEngine::GetGraphics(); }
IOrbelShader* ShaderSubsystem() { return g_shader ? g_shader : OrbelEngine::GetShader(); }
IOrbelTexture* TextureSubsystem() { return g_texture ? g_texture : OrbelEngine::GetTexture(); }
IOrbelSprite* SpriteSubsystem() { return g_sprite ? g_sprite : OrbelEngine::GetSprite(); }

void InstallGraphicsSubsystems(IOrbelGraphics* graphics, IOrbelShader* shader, IOrbelTexture* texture,
                               IOrbelSprite* sprite) {
    g_graphics = graphics;
    g_shader = shader;
    g_texture = texture;
    g_sprite = sprite;
}

} // namespace orb
