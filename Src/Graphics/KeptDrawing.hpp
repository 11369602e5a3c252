#pragma once

// What the 2D batch holds to keep a stretch of drawing for later frames (CD3D11Sprite's
// beginKeptDrawing, endKeptDrawing and drawKeptAgain).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Graphics/CD3D11Sprite.hpp"

namespace orb {

// Everything that decides what drawing records into the batch besides the drawing itself: the
// current states, whether each state's queue holds any entry yet (the first setting after a reset
// is always recorded), the open draw run, and what decides whether a sprite goes out as a point.
struct CD3D11Sprite::BatchState {
    Transform2D transform;
    BlendState blend;
    std::array<SamplerState, 2> samplers;
    StencilState stencil;
    std::uint8_t stencilValue = 0;
    bool stencilValueRecorded = false;
    bool stencilShader = false;
    std::uint32_t shaderMode = 0;
    std::array<std::uint32_t, 2> textureIds{}; // 0 while the slot's queue is empty
    // transform, blend, sampler 0 and 1, stencil, texture 0 and 1
    std::array<bool, 7> queuesUsed{};
    bool runOpen = false;
    DrawType runType = DrawType::None;
    bool lastIsDraw = false;
    Size targetSize;
    bool pixelPerUnit = true;
    friend bool operator==(const BatchState&, const BatchState&) = default;
};

struct CD3D11Sprite::KeptDrawing {
    // While recording: where the stretch began.
    bool recording = false;
    std::uint64_t epoch = 0;
    std::size_t commandStart = 0;
    std::uint32_t vertexStart = 0;
    std::uint32_t indexStart = 0;
    std::uint32_t lastDrawArgument = 0;
    std::array<std::size_t, 7> queueStarts{};

    // The stretch kept: valid once a recording ended cleanly.
    bool valid = false;
    BatchState entry;
    BatchState exit;
    std::optional<SavedState> exitSaved;
    // Indices added to the draw command open before the stretch (its first primitives joined it).
    std::uint32_t addedToOpenDraw = 0;
    std::vector<SpriteCommand> commands;
    std::vector<Vertex2D> vertices;
    std::vector<std::uint16_t> indices; // relative to the stretch's first vertex
    std::vector<Transform2D> transforms;
    std::vector<BlendState> blends;
    std::array<std::vector<SamplerState>, 2> samplers;
    std::vector<StencilState> stencils;
    std::array<std::vector<Texture>, 2> textures;
};

} // namespace orb
