/*
 * Walks from the ELF header to the section table, then the section names, then the stamp's
 * section, using plain reads on one descriptor. Offsets and sizes come from the file itself, so
 * the tables are held against the file's size before anything is allocated or read for them. A
 * failed step ends the walk, and just a file that does not exist is told apart from the other
 * failures.
 */
#include "Platform/EngineModules/ModuleStamp.hpp"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace orb::platform {

namespace {

// Reads exactly `count` bytes at `offset`.
bool ReadAt(int fd, void* into, std::size_t count, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(into);
    // pread may deliver fewer bytes than asked, so the loop goes on from where it stopped. An
    // interrupted call is repeated; end of file (0) counts as failure.
    while (count > 0) {
        const ssize_t n = ::pread(fd, bytes, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The section's header by name, from the file's section header table.
bool FindSection(int fd, std::uint64_t fileSize, const char* name, Elf64_Shdr& found) {
    Elf64_Ehdr header{};
    // The offset is compared before the subtraction, which would otherwise wrap, and dividing
    // avoids an overflowing product. With 10000 bytes and e_shoff 8720, 1280 / 64 allows at most
    // 20 headers.
    if (!ReadAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum || header.e_shoff > fileSize ||
        header.e_shnum > (fileSize - header.e_shoff) / sizeof(Elf64_Shdr)) {
        return false;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadAt(fd, sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff)) {
        return false;
    }
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_offset > fileSize || names.sh_size > fileSize - names.sh_offset || names.sh_size > (1u << 20)) {
        return false;
    }
    // The extra zero byte ends the last name, so strcmp stops inside the buffer even if the file's
    // table lacks a terminator.
    std::vector<char> table(names.sh_size + 1, '\0');
    if (!ReadAt(fd, table.data(), names.sh_size, names.sh_offset)) {
        return false;
    }
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name < names.sh_size && std::strcmp(table.data() + section.sh_name, name) == 0) {
            found = section;
            return true;
        }
    }
    return false;
}

} // namespace

StampRead ReadModuleStamp(const std::string& path, EngineModuleStamp& stamp, std::string& error) {
    // O_NONBLOCK keeps the opening of a FIFO from waiting for a writer; the S_ISREG test below
    // then turns it down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int reason = errno;
        error = path + ": " + std::strerror(reason);
        return reason == ENOENT ? StampRead::Missing : StampRead::Unusable;
    }
    struct stat info {};
    Elf64_Shdr section{};
    // fstat comes first because the later tests need its size. `stamp` is meaningful only when the
    // whole chain holds.
    const bool found = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        FindSection(fd, static_cast<std::uint64_t>(info.st_size), ORB_ENGINE_MODULE_SECTION, section) &&
        section.sh_type == SHT_PROGBITS && section.sh_size == sizeof stamp &&
        section.sh_offset <= static_cast<std::uint64_t>(info.st_size) - sizeof stamp &&
        ReadAt(fd, &stamp, sizeof stamp, section.sh_offset);
    ::close(fd);
    if (!found) {
        error = path + " is not an engine module of this build";
        return StampRead::Unusable;
    }
    return StampRead::Read;
}

} // namespace orb::platform
