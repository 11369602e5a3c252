#include "FileSystem/OpenFile.hpp"

#include <sys/stat.h>

namespace orb {

std::FILE* OpenFile(const std::string& nativePath, const char* mode) {
    if (nativePath.empty())
        return nullptr;
    std::FILE* file = std::fopen(nativePath.c_str(), mode);
    if (!file)
        return nullptr;
    struct stat info {};
    if (::fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

} // namespace orb
