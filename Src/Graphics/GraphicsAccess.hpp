#pragma once

// How the graphics code and its public functions reach the sibling subsystems: the engine's
// start-up installs its own, a test or benchmark installs stand-ins (null before either).

namespace orb {

class IOrbelGraphics;
class IOrbelShader;
class IOrbelTexture;
class IOrbelSprite;

IOrbelGraphics* GraphicsSubsystem();
IOrbelShader* ShaderSubsystem();
IOrbelTexture* TextureSubsystem();
IOrbelSprite* SpriteSubsystem();

// Installs the subsystems (null removes them).
void InstallGraphicsSubsystems(IOrbelGraphics* graphics, IOrbelShader* shader, IOrbelTexture* texture,
                               IOrbelSprite* sprite);

} // namespace orb
