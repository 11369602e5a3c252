/*
 * Keeps a copy of one frame's recording and tells whether a later recording is the same. keep
 * stores the commands, the state lists, the texture ids and the batches' vertices and indices,
 * joined into two flat arrays; matches compares the state first and the vertex and index bytes
 * last. Both depend on m_known, which is true only after a keep that ran to its end.
 */
#include "Graphics/DrawnFrameMemory.hpp"

#include <cstring>

#include "Graphics/CD3D11Sprite.hpp"

namespace orb {
namespace {

std::vector<std::uint32_t> TextureIds(const std::deque<Texture>& textures) {
    std::vector<std::uint32_t> ids;
    ids.reserve(textures.size());
    for (const Texture& texture : textures) {
        ids.push_back(texture.id());
    }
    return ids;
}

// Order counts as well as content: ids 3, 5 do not match 5, 3, because commands may refer to
// textures by position.
bool SameTextures(const std::deque<Texture>& textures, const std::vector<std::uint32_t>& ids) {
    if (textures.size() != ids.size()) {
        return false;
    }
    for (std::size_t k = 0; k < ids.size(); ++k) {
        if (textures[k].id() != ids[k]) {
            return false;
        }
    }
    return true;
}

template <typename T> bool SameItems(const T* a, const T* b, std::size_t count) {
    // The zero test comes first so that memcmp is not handed the null pointers an empty batch may
    // have.
    return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

// Summed in 64 bits, so many 32-bit counts cannot wrap round to a total below the limit.
std::uint64_t VertexTotal(const SpriteRecording& frame) {
    std::uint64_t total = 0;
    for (const SpriteRecording::Batch& batch : frame.batches) {
        total += batch.vertexCount;
    }
    return total;
}

} // namespace

void DrawnFrameMemory::keep(const SpriteRecording& frame) {
    // Cleared before the size test, so a frame too large to keep also stops the older copy from
    // matching.
    m_known = false;
    if (VertexTotal(frame) > MaxKeptVertices) {
        return;
    }
    m_commands = frame.commands;
    m_transforms = frame.transforms;
    m_blends = frame.blends;
    m_samplers = frame.samplers;
    m_stencils = frame.stencils;
    for (std::size_t slot = 0; slot < m_textureIds.size(); ++slot) {
        m_textureIds[slot] = TextureIds(frame.textures[slot]);
    }
    m_vertexCounts.clear();
    m_indexCounts.clear();
    m_vertices.clear();
    m_indices.clear();
    for (const SpriteRecording::Batch& batch : frame.batches) {
        m_vertexCounts.push_back(batch.vertexCount);
        m_indexCounts.push_back(batch.indexCount);
        m_vertices.insert(m_vertices.end(), batch.vertices, batch.vertices + batch.vertexCount);
        m_indices.insert(m_indices.end(), batch.indices, batch.indices + batch.indexCount);
    }
    m_known = true;
}

bool DrawnFrameMemory::matches(const SpriteRecording& frame) const {
    if (!m_known || frame.batches.size() != m_vertexCounts.size() || frame.commands != m_commands ||
        frame.transforms != m_transforms || frame.blends != m_blends || frame.samplers != m_samplers ||
        frame.stencils != m_stencils) {
        return false;
    }
    for (std::size_t slot = 0; slot < m_textureIds.size(); ++slot) {
        if (!SameTextures(frame.textures[slot], m_textureIds[slot])) {
            return false;
        }
    }
    std::size_t vertexAt = 0;
    std::size_t indexAt = 0;
    for (std::size_t k = 0; k < frame.batches.size(); ++k) {
        const SpriteRecording::Batch& batch = frame.batches[k];
        // Counts are tested before bytes, which keeps the offsets in step with the kept arrays.
        // With kept vertex counts 4 and 6, the second batch is compared from vertex 4, and only if
        // it too has 6.
        if (batch.vertexCount != m_vertexCounts[k] || batch.indexCount != m_indexCounts[k] ||
            !SameItems(batch.vertices, m_vertices.data() + vertexAt, batch.vertexCount) ||
            !SameItems(batch.indices, m_indices.data() + indexAt, batch.indexCount)) {
            return false;
        }
        vertexAt += batch.vertexCount;
        indexAt += batch.indexCount;
    }
    return true;
}

} // namespace orb
