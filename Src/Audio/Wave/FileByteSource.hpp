/*
 * Adapts a BinaryReader, whose sizes and positions are signed, to the unsigned ByteSource
 * interface. The reader is borrowed and must outlive this object, and moving it elsewhere moves
 * this source too.
 */
#pragma once

#include <algorithm>

#include "Audio/Wave/ByteSource.hpp"
#include "Orbel/FileSystem.hpp"

namespace orb {

// An open BinaryReader seen as a byte source.
class FileByteSource final : public ByteSource {
public:
    // The size is taken once, here; a negative one counts as 0.
    explicit FileByteSource(BinaryReader& reader)
        : m_reader(reader), m_size(static_cast<uint64_t>(std::max<std::int64_t>(reader.size(), 0))) {}

    uint64_t size() const override { return m_size; }
    uint64_t position() const override {
        // A negative position reads as the end, so `size() - position()` gives 0 instead of
        // wrapping round.
        const std::int64_t p = m_reader.position();
        return p < 0 ? m_size : static_cast<uint64_t>(p);
    }
    bool seek(uint64_t position) override {
        if (position > m_size) {
            return false;
        }
        const auto target = static_cast<std::int64_t>(position);
        return m_reader.setPosition(target) == target;
    }
    std::size_t read(void* destination, std::size_t count) override {
        const std::int64_t got = m_reader.read(destination, static_cast<std::int64_t>(count));
        // A failed read looks the same as the end of the data: 0 bytes.
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

private:
    BinaryReader& m_reader;
    uint64_t m_size;
};

} // namespace orb
