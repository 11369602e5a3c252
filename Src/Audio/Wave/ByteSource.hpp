#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orb {

// A readable, seekable run of bytes of known size: an open file or a block of memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    virtual uint64_t position() const = 0;
    // Moves to `position` (at most size()); false when that is not possible.
    virtual bool seek(uint64_t position) = 0;
    // Reads up to `count` bytes at the current position; returns the number read.
    virtual std::size_t read(void* destination, std::size_t count) = 0;
};

class MemoryByteSource final : public ByteSource {
public:
    MemoryByteSource(const void* data, std::size_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    uint64_t size() const override { return m_size; }
    uint64_t position() const override { return m_position; }
    bool seek(uint64_t position) override {
        if (position > m_size) {
            return false;
        }
        m_position = static_cast<std::size_t>(position);
        return true;
    }
    std::size_t read(void* destination, std::size_t count) override {
        const std::size_t n = std::min(count, m_size - m_position);
        if (n > 0) {
            std::memcpy(destination, m_data + m_position, n);
        }
        m_position += n;
        return n;
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

} // namespace orb
