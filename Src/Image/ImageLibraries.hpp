#pragma once

namespace orb {

// Names the image libraries with their run-time versions in the log's credits and installs the
// picture encoder the log uses for image entries. Safe to call more than once.
void RegisterImageLibraries();

} // namespace orb
