/*
 * Derives a final class from IOrbelRecorder, adding no members.
 */
#pragma once

#include "Audio/Sound/IOrbelRecorder.hpp"

namespace orb {

class CRecorder final : public IOrbelRecorder {};

} // namespace orb
