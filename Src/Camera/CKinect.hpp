/*
 * Supplies a concrete final class for IOrbelKinect, adding no members.
 */
#pragma once

#include "Camera/IOrbelKinect.hpp"

namespace orb {

class CKinect final : public IOrbelKinect {
};

} // namespace orb
