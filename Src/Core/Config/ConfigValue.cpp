/*
 * Answers typed configuration lookups through one template that asks the engine for its
 * configuration on every call, so a lookup made before one exists simply yields the default.
 */
#include "Core/Config/ConfigValue.hpp"

#include "Core/Config/IOrbelConfig.hpp"
#include "Core/OrbelEngine.hpp"

namespace orb {

namespace {
template <class T>
T Lookup(const std::wstring& path, const T& defaultValue) {
    IOrbelConfig* config = OrbelEngine::GetConfig();
    return config ? config->reader().get(path, defaultValue) : defaultValue;
}
} // namespace

std::wstring ConfigValue(const std::wstring& path, const std::wstring& defaultValue) {
    return Lookup(path, defaultValue);
}

std::wstring ConfigValue(const std::wstring& path, const wchar_t* defaultValue) {
    // A null default becomes an empty string, since std::wstring must not be built from a null
    // pointer.
    return Lookup(path, std::wstring(defaultValue ? defaultValue : L""));
}

bool ConfigValue(const std::wstring& path, bool defaultValue) { return Lookup(path, defaultValue); }

std::int32_t ConfigValue(const std::wstring& path, std::int32_t defaultValue) { return Lookup(path, defaultValue); }

} // namespace orb
