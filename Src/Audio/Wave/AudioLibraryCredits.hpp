#pragma once

namespace orb {

// Adds libmpg123, libogg and libvorbis to the log's closing credits.
void RegisterAudioLibraryCredits();

} // namespace orb
