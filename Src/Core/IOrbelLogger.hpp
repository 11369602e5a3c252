#pragma once

#include <cstdint>
#include <string>

namespace orb {

class Image;

// The HTML log. Entries are written as one piece each, from any thread.
class IOrbelLogger {
public:
    // Writes the footer and closes the file.
    virtual ~IOrbelLogger() = default;
    // Opens "<executable base name>_log.html" in the current directory and writes the header.
    virtual void init() = 0;
    // One text entry.
    virtual void write(const std::wstring& text, std::int32_t level) = 0;
    // One entry holding a picture followed by the text.
    virtual void writeImage(const std::wstring& text, const Image& image, std::int32_t level) = 0;
    // The text and a line feed, as they are.
    virtual void writeRaw(const std::wstring& text) = 0;
    // Like write, at most once per run for each key.
    virtual void writeOnce(std::int32_t level, const std::wstring& text, std::int32_t key) = 0;
    // 0: error..script, 1: everything but debug, 2: everything; other values as 0.
    virtual void setOutputLevel(std::int32_t level) = 0;
    // Pictures larger than this side are scaled down (kept within 1..8192).
    virtual void setImageMaxSize(std::int32_t size) = 0;
    // 100 embeds PNG, anything lower JPEG of that quality (kept at most 100).
    virtual void setImageQuality(std::int32_t quality) = 0;
    // Writes out at once whatever entries are still buffered (before a message box, so that
    // the log it points to is complete).
    virtual void flush() {}
};

} // namespace orb
