#pragma once

namespace orb {

class IOrbelMP3;
class IOrbelMF;

// The MP3 and system-codec subsystems that Wave's loading and saving go through; the engine's
// start-up installs its own (null: stand-alone ones).
void InstallAudioCodecs(IOrbelMP3* mp3, IOrbelMF* mf);

} // namespace orb
