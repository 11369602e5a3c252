#pragma once

// Lookups in the engine configuration that work without an engine object too (they then
// give the caller's default).

#include <cstdint>
#include <string>

namespace orb {

std::wstring ConfigValue(const std::wstring& path, const std::wstring& defaultValue);
std::wstring ConfigValue(const std::wstring& path, const wchar_t* defaultValue);
bool ConfigValue(const std::wstring& path, bool defaultValue);
std::int32_t ConfigValue(const std::wstring& path, std::int32_t defaultValue);

} // namespace orb
