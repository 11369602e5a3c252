#pragma once

#include "Audio/Wave/IOrbelMF.hpp"

namespace orb {

class CMF final : public IOrbelMF {
};

} // namespace orb
