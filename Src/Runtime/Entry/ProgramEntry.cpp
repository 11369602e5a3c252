#include "FileSystem/EngineFolder.hpp"
#include "Orbel.hpp"
#include "Runtime/EngineMain.hpp"
#include "Runtime/ProgramArguments.hpp"

// The program entry: the first thread becomes the window thread, Main runs on a second one.
// File arguments are made absolute first; then, when the current folder has no engine folder,
// the program's own folder (where an installed copy keeps it) becomes the current one.
int main(int argc, char** argv) {
    orb::KeepProgramArguments(argc, argv);
    orb::MoveToEngineFolder();
    return orb::RunEngine(&Main);
}
