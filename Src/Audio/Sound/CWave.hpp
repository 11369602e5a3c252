/*
 * Derives a final class from IOrbelWave, adding no members.
 */
#pragma once

#include "Audio/Sound/IOrbelWave.hpp"

namespace orb {

class CWave final : public IOrbelWave {
};

} // namespace orb
