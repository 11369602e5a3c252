/*
 * Appends hooks to a list and runs them in that order until one reports failure.
 */
#include "Stubs/Asset/CAddon.hpp"

#include "Orbel/Log.hpp"

namespace orb {

void CAddon::add(const std::wstring& name, std::function<bool()> hook) { m_addons.emplace_back(name, std::move(hook)); }

bool CAddon::update() {
    for (auto& [name, hook] : m_addons) {
        // An empty hook is skipped and counts as success, since calling an empty std::function
        // would throw.
        if (hook && !hook()) {
            Log(LogLevel::Error, L"アドオン: ", name, L" の処理に失敗しました。");
            return false;
        }
    }
    return true;
}

} // namespace orb
