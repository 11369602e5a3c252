#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orb {

// An INI file parsed into sections and keys, read by paths "Section.key". Copies share one
// state.
class INIReader {
public:
    INIReader();
    explicit INIReader(const std::wstring& path);

    // Reads the file (UTF-8, UTF-16LE or UTF-16BE by byte order mark, else the narrow encoding).
    // False when it cannot be opened (not logged) or cannot be parsed (logged as fail).
    bool open(const std::wstring& path);
    void close();
    bool isOpened() const;
    // The full path of the file read; empty while closed.
    const std::wstring& path() const;

    // The value at the path, names compared exactly; nothing when there is no such key.
    std::optional<std::wstring> getOptional(const std::wstring& path) const;

    // Typed lookups with the caller's default.
    std::wstring get(const std::wstring& path, const std::wstring& defaultValue) const;
    std::wstring get(const std::wstring& path, const wchar_t* defaultValue) const;
    // "true"/"false" in any letter case; anything else gives the default.
    bool get(const std::wstring& path, bool defaultValue) const;
    // A decimal integer at the start of the value (white space and sign allowed, trailing text
    // ignored); the default when there is none or it does not fit.
    std::int32_t get(const std::wstring& path, std::int32_t defaultValue) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace orb
