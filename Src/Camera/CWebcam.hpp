/*
 * Supplies a concrete final class for IOrbelWebcam, adding no members.
 */
#pragma once

#include "Camera/IOrbelWebcam.hpp"

namespace orb {

class CWebcam final : public IOrbelWebcam {
};

} // namespace orb
