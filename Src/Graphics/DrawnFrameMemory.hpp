#pragma once

// What the 2D batch replayed last, kept while it is small, so that a frame recorded exactly the
// same way (the same commands, state values, textures and vertex and index bytes) is known to
// draw the same picture again.

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "Graphics/IOrbelSprite.hpp"

namespace orb {

struct SpriteCommand;

// A view of one frame's recording, in the order the batch replays it.
struct SpriteRecording {
    struct Batch {
        const Vertex2D* vertices;
        std::uint32_t vertexCount;
        const std::uint16_t* indices;
        std::uint32_t indexCount;
    };
    const std::vector<SpriteCommand>& commands;
    const std::deque<Transform2D>& transforms;
    const std::deque<BlendState>& blends;
    const std::array<std::deque<SamplerState>, 2>& samplers;
    const std::deque<StencilState>& stencils;
    const std::array<std::deque<Texture>, 2>& textures;
    std::vector<Batch> batches;
};

class DrawnFrameMemory {
public:
    // Frames with more vertices than this are drawn without being compared.
    static constexpr std::uint32_t MaxKeptVertices = 65536;

    // Keeps a copy of the frame about to be replayed, or forgets the last one when it is large.
    void keep(const SpriteRecording& frame);
    void forget() { m_known = false; }
    bool matches(const SpriteRecording& frame) const;

private:
    bool m_known = false;
    std::vector<SpriteCommand> m_commands;
    std::deque<Transform2D> m_transforms;
    std::deque<BlendState> m_blends;
    std::array<std::deque<SamplerState>, 2> m_samplers;
    std::deque<StencilState> m_stencils;
    std::array<std::vector<std::uint32_t>, 2> m_textureIds;
    std::vector<std::uint32_t> m_vertexCounts;
    std::vector<std::uint32_t> m_indexCounts;
    std::vector<Vertex2D> m_vertices; // every batch's vertices, one after the other
    std::vector<std::uint16_t> m_indices;
};

} // namespace orb
