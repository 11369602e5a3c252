#include "Core/Log/CLogger.hpp"

#include <algorithm>
#include <climits>
#include <string>
#include <unistd.h>

#include "Orbel/Text.hpp"
#include "Core/DebugOutput.hpp"
#include "Core/LogLevels.hpp"
#include "Core/Log/Base64.hpp"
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

} // namespace

CLogger::~CLogger() {
    std::lock_guard lock(m_mutex);
    if (m_open)
        writeFooterLocked();
    m_open = false;
    m_writer.close();
    m_onceKeys.clear();
}

void CLogger::init() { initFor(ExecutablePath()); }

void CLogger::initFor(const std::wstring& executablePath) {
    const std::wstring baseName = FileSystem::BaseName(executablePath);
    // Opened without the lock: a writer that fails logs its failure, which comes back here
    // (and is dropped, the log not being open yet).
    TextWriter writer;
    if (writer.open(baseName + L"_log.html", OpenMode::Trunc, TextEncoding::UTF8)) {
        writer.write(LogHeader(XMLEscape(baseName)));
    }
    // A log that cannot be created still lets entries reach the debugger output.
    std::lock_guard lock(m_mutex);
    m_writer = writer;
    m_open = true;
}

bool CLogger::passes(std::int32_t level) const { return m_open && LogLevelPasses(m_outputLevel, level); }

void CLogger::writeEntryLocked(std::int32_t level, const std::wstring& text) {
    WriteDebugLine(LogLevelName(level), text);
    std::wstring entry = Opener(level);
    entry += XMLEscape(text);
    entry += L"</p>\n";
    m_writer.write(entry);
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
    m_writer.write(line);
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
        m_writer.write(entry);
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

void CLogger::writeFooterLocked() { m_writer.write(LogFooter(LibraryCredits())); }

} // namespace orb
