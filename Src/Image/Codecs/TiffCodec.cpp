// TIFF through the module that holds libtiff (Platform/TiffPictures.hpp), loaded the first time
// a TIFF picture is read or written.

#include "Image/Codecs/CodecSupport.hpp"
#include "Platform/TiffPictures.hpp"

namespace orb::codec {

namespace {

// Each directory read becomes an Image of the list; one that could not be read is dropped.
struct ImageList {
    std::vector<Image> images;

    static std::uint8_t* Begin(void* context, std::uint32_t width, std::uint32_t height) {
        auto& list = *static_cast<ImageList*>(context);
        Image image;
        if (!AllocateImage(image, width, height)) {
            return nullptr;
        }
        list.images.push_back(std::move(image));
        return list.images.back().dataAsByte();
    }
    static void End(void* context, bool read) {
        auto& list = *static_cast<ImageList*>(context);
        if (!read && !list.images.empty()) {
            list.images.pop_back();
        }
    }
    platform::TiffPictureSink sink() { return {this, &Begin, &End}; }
};

} // namespace

Image DecodeTIFF(ByteView bytes) {
    ImageList list;
    platform::DecodeTiffPictures(bytes.data, bytes.size, false, list.sink());
    return list.images.empty() ? Image() : std::move(list.images.front());
}

std::vector<Image> DecodeTIFFFrames(ByteView bytes) {
    ImageList list;
    platform::DecodeTiffPictures(bytes.data, bytes.size, true, list.sink());
    return std::move(list.images);
}

bool ReadTIFFSize(ByteView bytes, std::uint32_t& width, std::uint32_t& height) {
    width = 0;
    height = 0;
    return platform::ReadTiffPictureSize(bytes.data, bytes.size, width, height);
}

Bytes EncodeTIFF(const Image& image) {
    if (image.isEmpty()) {
        return {};
    }
    return platform::EncodeTiffPicture(image.dataAsByte(), image.width(), image.height());
}

} // namespace orb::codec
