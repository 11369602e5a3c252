#pragma once

// An engine object whose slots the test fills with the subsystems it chooses (real ones or
// recording doubles); empty slots stay null, as the accessors report them. A test program
// that uses it compiles tests/runtime/TestEngine.cpp (the object's constructor and
// destructor) and does not link the module `engine`.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/EngineLogger.hpp"
#include "Core/IOrbelLogger.hpp"
#include "Runtime/OrbelEngine.hpp"

namespace orb {

// The logger slot: a logger put there is also the one the log functions write to, as the
// engine's own start-up installs it.
class LoggerSlot {
public:
    explicit LoggerSlot(std::unique_ptr<IOrbelLogger>& slot) : m_slot(slot) {}
    LoggerSlot& operator=(std::unique_ptr<IOrbelLogger> logger) {
        m_slot = std::move(logger);
        InstallEngineLogger(m_slot.get());
        return *this;
    }

private:
    std::unique_ptr<IOrbelLogger>& m_slot;
};

// The slots a test may fill.
struct OrbelEngineAccess {
    static LoggerSlot logger(OrbelEngine& e) { return LoggerSlot(e.m_logger); }
    static auto& system(OrbelEngine& e) { return e.m_system; }
    static auto& splash(OrbelEngine& e) { return e.m_splash; }
    static auto& window(OrbelEngine& e) { return e.m_window; }
    static auto& notifier(OrbelEngine& e) { return e.m_notifier; }
    static auto& internet(OrbelEngine& e) { return e.m_internet; }
    static auto& profiler(OrbelEngine& e) { return e.m_profiler; }
    static auto& input(OrbelEngine& e) { return e.m_input; }
    static auto& kinect(OrbelEngine& e) { return e.m_kinect; }
    static auto& graphics(OrbelEngine& e) { return e.m_graphics; }
    static auto& shader(OrbelEngine& e) { return e.m_shader; }
    static auto& texture(OrbelEngine& e) { return e.m_texture; }
    static auto& sprite(OrbelEngine& e) { return e.m_sprite; }
    static auto& screen(OrbelEngine& e) { return e.m_screen; }
    static auto& gui(OrbelEngine& e) { return e.m_gUI; }
    static auto& asset(OrbelEngine& e) { return e.m_asset; }
    static auto& addon(OrbelEngine& e) { return e.m_addon; }
    static auto& midi(OrbelEngine& e) { return e.m_midi; }
};

namespace test {

// One log entry as the logger received it.
struct LogEntry {
    std::int32_t level;
    std::wstring text;
    bool operator==(const LogEntry& other) const { return level == other.level && text == other.text; }
};

// A logger that keeps its entries in memory, from any thread.
class RecordingLogger final : public IOrbelLogger {
public:
    void init() override {}
    void write(const std::wstring& text, std::int32_t level) override {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({level, text});
    }
    void writeImage(const std::wstring& text, const Image&, std::int32_t level) override { write(text, level); }
    void writeRaw(const std::wstring& text) override { write(text, -1); }
    void writeOnce(std::int32_t level, const std::wstring& text, std::int32_t) override { write(text, level); }
    void setOutputLevel(std::int32_t) override {}
    void setImageMaxSize(std::int32_t) override {}
    void setImageQuality(std::int32_t) override {}

    std::vector<LogEntry> entries() {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    // The entries at one level.
    std::vector<std::wstring> at(std::int32_t level) {
        std::vector<std::wstring> texts;
        for (const LogEntry& entry : entries()) {
            if (entry.level == level) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }

private:
    std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
};

} // namespace test
} // namespace orb
