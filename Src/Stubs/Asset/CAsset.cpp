/*
 * Registers, removes and looks up names as (kind, name) pairs, each call holding the same lock.
 */
#include "Stubs/Asset/CAsset.hpp"

namespace orb {

bool CAsset::registerName(const std::wstring& kind, const std::wstring& name) {
    std::lock_guard lock(m_lock);
    // The second member is false when the pair was already present, and the set is then unchanged.
    return m_names.emplace(kind, name).second;
}

void CAsset::unregisterName(const std::wstring& kind, const std::wstring& name) {
    std::lock_guard lock(m_lock);
    m_names.erase({kind, name});
}

bool CAsset::contains(const std::wstring& kind, const std::wstring& name) const {
    std::lock_guard lock(m_lock);
    return m_names.count({kind, name}) != 0;
}

} // namespace orb
