/*
 * Routes the free logging functions to the installed IOrbelLogger. With none, Log and LogOnce fall
 * back to the debugger output, while FlushLog and LogRaw do nothing. Each call loads the pointer
 * once, so the null test and the use see the same logger.
 */
#include "Orbel/Log.hpp"

#include "Core/DebugOutput.hpp"
#include "Core/EngineLogger.hpp"
#include "Core/LogFlush.hpp"
#include "Core/LogLevels.hpp"
#include "Core/IOrbelLogger.hpp"

#include <atomic>

namespace orb {

namespace {
std::atomic<IOrbelLogger*> g_engineLogger{nullptr};

// Without an installed logger the entry goes to the debugger output alone, filtered as with the
// logger's default output level.
void WriteWithoutLogger(std::int32_t level, const std::wstring& text) {
    if (LogLevelPasses(1, level))
        WriteDebugLine(LogLevelName(level), text);
}
} // namespace

// Pairs with the acquire load below: a thread that sees the pointer also sees what was written to
// the logger before it was installed.
void InstallEngineLogger(IOrbelLogger* logger) { g_engineLogger.store(logger, std::memory_order_release); }

IOrbelLogger* InstalledEngineLogger() { return g_engineLogger.load(std::memory_order_acquire); }

void Log(std::int32_t level, const std::wstring& text) {
    if (IOrbelLogger* logger = InstalledEngineLogger()) {
        logger->write(text, level);
    } else {
        WriteWithoutLogger(level, text);
    }
}

// Null becomes an empty entry, since std::wstring cannot be built from a null pointer.
void Log(std::int32_t level, const wchar_t* text) { Log(level, std::wstring(text ? text : L"")); }

void Log(std::int32_t level, const DateTime& dateTime) { Log(level, dateTime.format(L"yyyy/M/d HH:mm:ss")); }

void LogOnce(std::int32_t level, std::int32_t key, const std::wstring& text) {
    if (IOrbelLogger* logger = InstalledEngineLogger()) {
        logger->writeOnce(level, text, key);
    } else {
        // The key is not used here, so repeats are not held back.
        WriteWithoutLogger(level, text);
    }
}

void FlushLog() {
    if (IOrbelLogger* logger = InstalledEngineLogger())
        logger->flush();
}

void LogRaw(const std::wstring& text) {
    if (IOrbelLogger* logger = InstalledEngineLogger())
        logger->writeRaw(text);
}

} // namespace orb
