#include "Orbel.hpp"

void Main() {}
