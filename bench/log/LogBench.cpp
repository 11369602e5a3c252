#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Orbel/Text.hpp"
#include "Core/Log/CLogger.hpp"

namespace {

// Write system calls made by this process so far (/proc/self/io "syscw").
long WriteCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value) {
        if (key == "syscw:")
            return value;
    }
    return -1;
}

// A logger writing into a fresh folder, its debugger lines sent to /dev/null.
class BenchLog {
public:
    BenchLog() {
        std::string name = (std::filesystem::temp_directory_path() / "orbel-bench-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            std::abort();
        m_folder = name;
        m_savedError = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder);
        logger = std::make_unique<orb::CLogger>();
        logger->initFor(L"Bench");
    }
    ~BenchLog() {
        logger.reset();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
        ::dup2(m_savedError, 2);
        ::close(m_savedError);
    }
    std::unique_ptr<orb::CLogger> logger;

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
    int m_savedError = -1;
};

const std::wstring Message = L"BinaryReader \"engine/shaders/d3d11/sprite.ps\" のオープンに失敗しました。";

// Counts the write(2) calls of the process around a run of entries of one level.
void LogEntries(benchmark::State& state, std::int32_t level) {
    BenchLog log;
    const long before = WriteCalls();
    for (auto _ : state)
        log.logger->write(Message, level);
    const long after = WriteCalls();
    state.counters["write_calls_per_entry"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

// An ordinary entry: filter, debugger line, escape, buffered write. write_calls_per_entry
// counts every write(2) of the process: 1 is the debugger line; the log file adds only one
// per full buffer.
void BM_LogInfoEntry(benchmark::State& state) { LogEntries(state, 5); }
BENCHMARK(BM_LogInfoEntry);

// A failure entry: the same, and the entry goes to the file at once.
void BM_LogFailEntry(benchmark::State& state) { LogEntries(state, 1); }
BENCHMARK(BM_LogFailEntry);

// An entry below the output level: the filter alone.
void BM_LogFilteredEntry(benchmark::State& state) {
    BenchLog log;
    for (auto _ : state)
        log.logger->write(Message, 6);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogFilteredEntry);

// A once-only key that was written already: the lookup in the sorted key set.
void BM_LogOnceRepeat(benchmark::State& state) {
    BenchLog log;
    for (int key = 0; key < 1000; ++key)
        log.logger->writeOnce(5, Message, key);
    std::int32_t key = 0;
    for (auto _ : state) {
        log.logger->writeOnce(5, Message, key);
        key = (key + 1) % 1000;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogOnceRepeat);

// Raw lines: no filter, no escaping, no debugger line; only the buffered write.
void BM_LogRaw(benchmark::State& state) {
    BenchLog log;
    const long before = WriteCalls();
    for (auto _ : state)
        log.logger->writeRaw(L"<hr width=\"76%\">");
    const long after = WriteCalls();
    state.counters["write_calls_per_entry"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogRaw);

// Two threads writing at once, as the window thread and the main thread do.
std::unique_ptr<BenchLog> g_shared;
void BM_LogEntryTwoThreads(benchmark::State& state) {
    if (state.thread_index() == 0)
        g_shared = std::make_unique<BenchLog>();
    for (auto _ : state)
        g_shared->logger->write(Message, 5);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        g_shared.reset();
}
BENCHMARK(BM_LogEntryTwoThreads)->Threads(2)->UseRealTime();

// Building a message with a number in it.
void BM_FormatMessage(benchmark::State& state) {
    const std::wstring path = L"engine/fonts/umeplus-gothic.ttf";
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::Format(L"Font \"", path, L"\" size ", ++i, L" scale ", 1.25));
}
BENCHMARK(BM_FormatMessage);

} // namespace

BENCHMARK_MAIN();
