/*
 * A concrete, empty recorder that adds nothing to its interface.
 */
#pragma once

#include "Stubs/Sound/IOrbelRecorder.hpp"

namespace orb {

class CRecorder final : public IOrbelRecorder {};

} // namespace orb
