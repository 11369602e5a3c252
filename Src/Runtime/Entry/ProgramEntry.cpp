#include "Orbel.hpp"
#include "Runtime/EngineMain.hpp"

// The program entry: the first thread becomes the window thread, Main runs on a second one.
int main() { return orb::RunEngine(&Main); }
