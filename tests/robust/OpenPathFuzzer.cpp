// libFuzzer target over the editor's open path: the bytes as a file (named with one of the
// extensions the editor offers, picked by the input's length), read by tessel::ReadPicture, the
// function the command line, Ctrl+O and a drop all reach. Whatever the bytes, the answer is
// either a picture within the editor's size limit, or a refusal that names the file, for the
// error box.

#include "OpenFlow.hpp"
#include "PictureFile.hpp"

#include "Orbel/Text.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char* const kExtensions[] = {".png", ".bmp", ".jpg", ".gif", ".tga", ".dds", ".webp", ".jp2", ".tif",
                                   ".ppm", ".PNG", ""};

const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/orb-open-fuzz-XXXXXX";
        if (::mkdtemp(name) == nullptr) {
            std::abort();
        }
        return std::string(name);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = Folder() + "/dropped" + kExtensions[size % (sizeof kExtensions / sizeof *kExtensions)];
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
        std::abort();
    }
    const std::wstring widePath = orb::NarrowToWide(path);
    const tessel::OpenedPicture opened = tessel::ReadPicture(widePath);
    if (opened.image.isEmpty()) {
        // Refused: the box names the file and says why.
        if (opened.refusal.empty() || opened.refusal.find(tessel::FileNameOf(widePath)) == std::wstring::npos) {
            std::abort();
        }
    } else {
        const orb::Image& image = opened.image;
        if (!opened.refusal.empty() || image.width() == 0 || image.height() == 0 ||
            image.width() > tessel::MaxPictureSide || image.height() > tessel::MaxPictureSide ||
            image.memorySize() != std::size_t{image.width()} * image.height() * 4) {
            std::abort();
        }
        // Every pixel is there to be drawn and saved.
        std::uint32_t sum = 0;
        for (const orb::Color& pixel : image) {
            sum += pixel.asUint();
        }
        volatile std::uint32_t sink = sum;
        (void)sink;
    }
    ::unlink(path.c_str());
    return 0;
}
