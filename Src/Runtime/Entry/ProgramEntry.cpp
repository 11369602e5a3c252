#include "Orbel.hpp"
#include "Runtime/Core/OrbelEngine.hpp"

// Minimal entry until start-up is written: builds the engine object and runs Main.
int main() {
    orb::OrbelEngine engine;
    Main();
    return 0;
}
