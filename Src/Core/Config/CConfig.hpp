#pragma once

#include <string>

#include "Core/Config/IOrbelConfig.hpp"

namespace orb {

class CConfig final : public IOrbelConfig {
public:
    CConfig() = default;
    ~CConfig() override = default;

    bool init() override;
    INIReader& reader() override { return m_reader; }

    // init for another file path (the engine uses "engine/config.ini").
    bool initFrom(const std::wstring& path);

    // The text written to a new configuration file.
    static const wchar_t* DefaultText();

private:
    INIReader m_reader;
};

} // namespace orb
