#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Core/IOrbelLogger.hpp"
#include "Core/Log/LogFile.hpp"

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
    void flush() override;

    // init for a given program path: the log is "<base name>_log.html" in the current
    // directory, the title and heading carry the base name.
    void initFor(const std::wstring& executablePath);

    std::int32_t outputLevel() const { return m_outputLevel.load(); }
    std::int32_t imageMaxSize() const { return m_imageMaxSize.load(); }
    std::int32_t imageQuality() const { return m_imageQuality.load(); }
    // How many times the buffer has gone to the file so far.
    std::size_t writeOuts();

private:
    bool passes(std::int32_t level) const;
    void writeEntryLocked(std::int32_t level, const std::wstring& text);
    void writeFooterLocked();
    // Entries in UTF-8 into the file's buffer. Failures, errors and warnings go to the file at
    // once; other entries when the buffer is full or the last write-out is a second old.
    void appendLocked(std::int32_t level, std::wstring_view text);

    std::mutex m_mutex; // one entry at a time, whichever thread writes it
    LogFile m_file;
    std::string m_bytes; // the entry being encoded (kept to save allocations)
    std::int64_t m_lastWriteOut = 0; // coarse monotonic time in nanoseconds
    std::atomic<std::int32_t> m_outputLevel{1};
    std::vector<std::int32_t> m_onceKeys; // sorted ascending
    std::atomic<std::int32_t> m_imageMaxSize{160};
    std::atomic<std::int32_t> m_imageQuality{75};
    std::atomic<bool> m_open{false};
};

} // namespace orb
