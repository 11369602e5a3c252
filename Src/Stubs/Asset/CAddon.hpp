/*
 * Declares the add-on list, a vector of name and hook pairs, so hooks keep their order and names
 * may repeat.
 */
#pragma once

#include <utility>
#include <vector>

#include "Stubs/Asset/IOrbelAddon.hpp"

namespace orb {

class CAddon final : public IOrbelAddon {
public:
    void add(const std::wstring& name, std::function<bool()> hook) override;
    bool update() override;

private:
    std::vector<std::pair<std::wstring, std::function<bool()>>> m_addons;
};

} // namespace orb
