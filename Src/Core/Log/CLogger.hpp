#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Orbel/FileSystem.hpp"
#include "Core/IOrbelLogger.hpp"

namespace orb {

class CLogger final : public IOrbelLogger {
public:
    CLogger() = default;
    ~CLogger() override;

    void init() override;
    void write(const std::wstring& text, std::int32_t level) override;
    void writeImage(const std::wstring& text, const Image& image, std::int32_t level) override;
    void writeRaw(const std::wstring& text) override;
    void writeOnce(std::int32_t level, const std::wstring& text, std::int32_t key) override;
    void setOutputLevel(std::int32_t level) override;
    void setImageMaxSize(std::int32_t size) override;
    void setImageQuality(std::int32_t quality) override;

    // init for a given program path: the log is "<base name>_log.html" in the current
    // directory, the title and heading carry the base name.
    void initFor(const std::wstring& executablePath);

    std::int32_t outputLevel() const { return m_outputLevel.load(); }
    std::int32_t imageMaxSize() const { return m_imageMaxSize.load(); }
    std::int32_t imageQuality() const { return m_imageQuality.load(); }

private:
    bool passes(std::int32_t level) const;
    void writeEntryLocked(std::int32_t level, const std::wstring& text);
    void writeFooterLocked();

    std::mutex m_mutex; // one entry at a time, whichever thread writes it
    TextWriter m_writer;
    std::atomic<std::int32_t> m_outputLevel{1};
    std::vector<std::int32_t> m_onceKeys; // sorted ascending
    std::atomic<std::int32_t> m_imageMaxSize{160};
    std::atomic<std::int32_t> m_imageQuality{75};
    std::atomic<bool> m_open{false};
};

} // namespace orb
