#include "Core/Log/CLogger.hpp"

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>
#include <unistd.h>

#include "Orbel/Log.hpp"
#include "Orbel/Text.hpp"
#include "Core/DebugOutput.hpp"
#include "Core/LogLevels.hpp"
#include "Core/Log/Base64.hpp"
#include "Core/Log/CrashFlush.hpp"
#include "FileSystem/NativePath.hpp"
#include "FileSystem/UserFolders.hpp"
#include "Orbel/FileSystem.hpp"
#include "Text/Unicode.hpp"
#include "Core/Log/LogDocument.hpp"
#include "Core/Log/LogPictureEncoder.hpp"

namespace orb {

namespace {

std::wstring ExecutablePath() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return std::wstring();
    buffer.resize(static_cast<std::size_t>(length));
    return NarrowToWide(buffer);
}

std::wstring Opener(std::int32_t level) { return std::wstring(L"<p class=\"") + LogLevelName(level) + L"\">"; }

// A clock cheap enough to read for every entry (its resolution, a few milliseconds, is plenty).
std::int64_t CoarseNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

constexpr std::int64_t WriteOutInterval = 1000000000; // ordinary entries: at most once a second

// Entries the user must find in the file even if the process dies right after them.
bool WrittenAtOnce(std::int32_t level) { return level >= 0 && level <= 2; }

// Raw lines and the page's own parts are buffered like info entries.
constexpr std::int32_t Ordinary = 5;

} // namespace

CLogger::~CLogger() {
    std::lock_guard lock(m_mutex);
    if (m_open)
        writeFooterLocked();
    m_open = false;
    ClearCrashLogFile(&m_file);
    m_file.close();
    m_onceKeys.clear();
}

void CLogger::init() { initFor(ExecutablePath()); }

void CLogger::initFor(const std::wstring& executablePath) {
    const std::wstring baseName = FileSystem::BaseName(executablePath);
    const UserFileLocations places = UserFiles();
    if (!places.inProgramFolder)
        MakeFolders(places.logFolder);
    const std::wstring path = (places.inProgramFolder ? std::wstring() : places.logFolder + L"/") + baseName + L"_log.html";
    bool opened;
    {
        std::lock_guard lock(m_mutex);
        opened = m_file.open(NativePath(path));
        if (opened) {
            m_file.append("\xEF\xBB\xBF");
            appendLocked(Ordinary, LogHeader(XMLEscape(baseName)));
            SetCrashLogFile(&m_file);
        }
        m_lastWriteOut = CoarseNow();
    }
    // Reported as the text writer of the log reports it, on the debugger output (standard
    // error): the log itself is not there to take it, and with this logger installed an entry
    // through Log would be dropped before the logger counts as open.
    if (!opened)
        WriteDebugLine(LogLevelName(LogLevel::Fail), L"TextWriter \"" + path + L"\" のオープンに失敗しました。");
    // A log that cannot be created still lets entries reach the debugger output.
    m_open = true;
    if (!places.inProgramFolder)
        Log(LogLevel::Info, L"プログラムのフォルダに書き込めないため、設定ファイルを \"", places.configFile,
            L"\"、ログを \"", path, L"\"、スクリーンショットを \"", places.screenshotFolder, L"\" に置きます。");
}

void CLogger::appendLocked(std::int32_t level, std::wstring_view text) {
    m_bytes.clear();
    unicode::EncodeUtf8(m_bytes, text);
    m_file.append(m_bytes);
    if (WrittenAtOnce(level)) {
        m_file.flush();
        m_lastWriteOut = CoarseNow();
        return;
    }
    const std::int64_t now = CoarseNow();
    if (now - m_lastWriteOut >= WriteOutInterval) {
        m_file.flush();
        m_lastWriteOut = now;
    }
}

void CLogger::flush() {
    std::lock_guard lock(m_mutex);
    m_file.flush();
    m_lastWriteOut = CoarseNow();
}

std::size_t CLogger::writeOuts() {
    std::lock_guard lock(m_mutex);
    return m_file.writeOuts();
}

bool CLogger::passes(std::int32_t level) const { return m_open && LogLevelPasses(m_outputLevel, level); }

void CLogger::writeEntryLocked(std::int32_t level, const std::wstring& text) {
    WriteDebugLine(LogLevelName(level), text);
    std::wstring entry = Opener(level);
    entry += XMLEscape(text);
    entry += L"</p>\n";
    appendLocked(level, entry);
}

void CLogger::write(const std::wstring& text, std::int32_t level) {
    std::lock_guard lock(m_mutex);
    if (!passes(level))
        return;
    writeEntryLocked(level, text);
}

void CLogger::writeOnce(std::int32_t level, const std::wstring& text, std::int32_t key) {
    std::lock_guard lock(m_mutex);
    if (!passes(level))
        return;
    const auto at = std::lower_bound(m_onceKeys.begin(), m_onceKeys.end(), key);
    if (at != m_onceKeys.end() && *at == key)
        return;
    m_onceKeys.insert(at, key);
    writeEntryLocked(level, text);
}

void CLogger::writeRaw(const std::wstring& text) {
    std::lock_guard lock(m_mutex);
    std::wstring line = text;
    line += L'\n';
    appendLocked(Ordinary, line);
}

void CLogger::writeImage(const std::wstring& text, const Image& image, std::int32_t level) {
    const LogPictureEncoder encoder = GetLogPictureEncoder();
    {
        std::lock_guard lock(m_mutex);
        if (!passes(level))
            return;
        if (!encoder) {
            // No imaging code in this program: the entry keeps its text.
            writeEntryLocked(level, text);
            return;
        }
        WriteDebugLine(LogLevelName(level), text);
    }
    // Encoding happens outside the lock: the encoder may log failures of its own.
    const LogPicture picture = encoder(image, m_imageMaxSize, m_imageQuality);
    std::wstring entry = Opener(level);
    entry += L"<img src=\"data:image/";
    entry += picture.png ? L"png" : L"jpeg";
    entry += L";base64,";
    entry += Base64Encode(picture.bytes);
    entry += Format(L"\" width=\"", picture.width, L"\" height=\"", picture.height, L"\">");
    entry += XMLEscape(text);
    entry += L"</p>\n";
    std::lock_guard lock(m_mutex);
    if (m_open)
        appendLocked(level, entry);
}

void CLogger::setOutputLevel(std::int32_t level) { m_outputLevel = level; }

void CLogger::setImageMaxSize(std::int32_t size) {
    const auto value = static_cast<std::uint32_t>(size);
    m_imageMaxSize = static_cast<std::int32_t>(std::clamp<std::uint32_t>(value, 1, 8192));
}

void CLogger::setImageQuality(std::int32_t quality) {
    const auto value = static_cast<std::uint32_t>(quality);
    m_imageQuality = static_cast<std::int32_t>(std::min<std::uint32_t>(value, 100));
}

void CLogger::writeFooterLocked() { appendLocked(Ordinary, LogFooter(LibraryCredits())); }

} // namespace orb
