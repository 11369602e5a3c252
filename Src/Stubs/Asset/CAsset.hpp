/*
 * Declares a name registry whose init and update do nothing, because the set of names is its whole
 * state.
 */
#pragma once

#include <mutex>
#include <set>
#include <utility>

#include "Stubs/Asset/IOrbelAsset.hpp"

namespace orb {

class CAsset final : public IOrbelAsset {
public:
    void init() override {}
    void update() override {}
    bool registerName(const std::wstring& kind, const std::wstring& name) override;
    void unregisterName(const std::wstring& kind, const std::wstring& name) override;
    bool contains(const std::wstring& kind, const std::wstring& name) const override;

private:
    // Mutable so that the const contains can lock it too.
    mutable std::mutex m_lock;
    // Keyed by the pair, so one name may exist under two kinds.
    std::set<std::pair<std::wstring, std::wstring>> m_names;
};

} // namespace orb
