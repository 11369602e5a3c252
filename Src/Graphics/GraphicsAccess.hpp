#pragma once

// How the graphics code reaches its sibling subsystems: through the engine object, or through
// subsystems a test or benchmark installed without one.

namespace orb {

class IOrbelGraphics;
class IOrbelShader;
class IOrbelTexture;
class IOrbelSprite;

IOrbelGraphics* GraphicsSubsystem();
IOrbelShader* ShaderSubsystem();
IOrbelTexture* TextureSubsystem();
IOrbelSprite* SpriteSubsystem();

// Installs stand-ins used while no engine object exists (null restores the engine's).
void InstallGraphicsSubsystems(IOrbelGraphics* graphics, IOrbelShader* shader, IOrbelTexture* texture,
                               IOrbelSprite* sprite);

} // namespace orb
