/*
 * Plays both the GPU device and its context in one object, so a test can run graphics code without
 * a driver and then read public fields to see what was asked. Calls are counted, appended to lists
 * or kept as the latest value, and several are accepted and ignored. Buffers are backed by
 * ordinary memory that map hands out, so written bytes can be inspected afterwards. Other fields
 * are switches a test sets beforehand to make maps, shader creation, shader pairs or read-backs
 * fail or succeed. Shaders bound through setShader decide whether drawIndexed records a draw.
 */
#pragma once

// A GPU stand-in that records what the graphics code asks of it.

#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Orbel/Types.hpp"
#include "Platform/Gpu.hpp"

namespace orb::test {

// One map request with its arguments as passed; requests that end in null are listed too.
struct MapCall {
    platform::GpuBuffer* buffer;
    platform::GpuMap mode;
    std::size_t offset;
    std::size_t count;
};

// A shader object that keeps its code, so that pairs can be told apart.
struct FakeShader final : platform::GpuShader {
    // The bytes are held as a string so that they compare by value with rejectedCode and can be
    // ordered in the set of unlinkable pairs.
    std::string code;
};

// One draw that went through; a draw dropped because of its shader pair leaves no entry.
struct DrawCall {
    std::uint32_t indexCount;
    std::uint32_t startIndex;
    std::int32_t baseVertex;
};

class FakeGpu final : public platform::GpuDevice, public platform::GpuContext {
public:
    std::uint32_t checkMultisampleQualityLevels(platform::GpuFormat, std::uint32_t count) override {
        // count & (count - 1) clears the lowest set bit, so it is 0 for a power of two. With
        // maxSamples 4, counts 2 and 4 give one quality level, while 3 and 8 give none.
        return count <= maxSamples && (count & (count - 1)) == 0 ? 1 : 0;
    }
    std::unique_ptr<platform::GpuTexture> createTexture(const platform::GpuTextureDesc& desc,
                                                        const platform::GpuSubresourceData*) override {
        // Only the description is kept: initial data is ignored and does not appear in updates.
        ++texturesCreated;
        auto t = std::make_unique<platform::GpuTexture>();
        t->width = desc.width;
        t->height = desc.height;
        t->format = desc.format;
        t->levels = desc.levels;
        lastLevels = desc.levels;
        return t;
    }
    std::unique_ptr<platform::GpuBuffer> createBuffer(platform::GpuBufferKind, std::size_t size) override {
        auto b = std::make_unique<platform::GpuBuffer>();
        b->byteSize = size;
        // storage and buffers grow together, so one index serves both. The block starts zeroed,
        // and pointers handed out by map stay valid when later buffers are added, because moving a
        // vector keeps its heap block.
        storage.emplace_back(size);
        // The caller owns the buffer; this pointer is kept just to recognise it in map.
        buffers.push_back(b.get());
        return b;
    }
    std::unique_ptr<platform::GpuBlendState> createBlendState(const platform::GpuBlendDesc&) override {
        ++blendStatesCreated;
        return std::make_unique<platform::GpuBlendState>();
    }
    std::unique_ptr<platform::GpuRasterizerState> createRasterizerState(const platform::GpuRasterizerDesc&) override {
        return std::make_unique<platform::GpuRasterizerState>();
    }
    std::unique_ptr<platform::GpuDepthStencilState>
    createDepthStencilState(const platform::GpuDepthStencilDesc&) override {
        return std::make_unique<platform::GpuDepthStencilState>();
    }
    std::unique_ptr<platform::GpuSamplerState> createSamplerState(const platform::GpuSamplerDesc& desc) override {
        lastSampler = desc;
        return std::make_unique<platform::GpuSamplerState>();
    }
    std::unique_ptr<platform::GpuShader> createShader(platform::GpuShaderStage,
                                                      const std::vector<std::uint8_t>& code) override {
        // The whole code must match, whatever the stage. Returning before the counter means
        // shadersCreated counts successes alone.
        if (rejectedCode && std::string(code.begin(), code.end()) == *rejectedCode) {
            return nullptr; // does not compile
        }
        ++shadersCreated;
        auto shader = std::make_unique<FakeShader>();
        shader->code.assign(code.begin(), code.end());
        return shader;
    }
    std::unique_ptr<platform::GpuInputLayout> createInputLayout(const std::vector<platform::GpuInputElement>&,
                                                                std::uint32_t,
                                                                const std::vector<std::uint8_t>&) override {
        return std::make_unique<platform::GpuInputLayout>();
    }

    void setRenderTargets(platform::GpuTexture* const views[3], platform::GpuTexture* depth) override {
        // Of the three colour views the first is remembered, and the array is read without a null
        // test, so callers must pass one even to unbind.
        boundColor = views[0];
        boundDepth = depth;
    }
    void setViewport(float, float, float w, float h, float, float) override {
        viewportW = w;
        viewportH = h;
    }
    // Counts the clear without storing the colour; readPixels does not reflect it.
    void clearRenderTarget(platform::GpuTexture&, const float[4]) override { ++targetClears; }
    void clearDepthStencil(platform::GpuTexture&, float, std::uint8_t) override {}
    void setShaderResources(platform::GpuShaderStage, std::uint32_t, platform::GpuTexture*) override { ++textureBinds; }
    void setBlendState(platform::GpuBlendState*) override { ++blendBinds; }
    void setRasterizerState(platform::GpuRasterizerState*) override {}
    void setDepthStencilState(platform::GpuDepthStencilState*, std::uint8_t) override { ++depthStencilBinds; }
    void setSampler(platform::GpuShaderStage, std::uint32_t, platform::GpuSamplerState*) override { ++samplerBinds; }
    void setInputLayout(platform::GpuInputLayout*) override {}
    void setVertexBuffer(platform::GpuBuffer*, std::uint32_t, std::uint32_t) override {}
    void setIndexBuffer(platform::GpuBuffer*) override {}
    void setTriangleListTopology() override {}
    // The cast relies on shaders coming from createShader, which makes FakeShader objects. Null
    // unbinds the stage and still counts as a bind; every stage other than Vertex lands in
    // boundPixel.
    void setShader(platform::GpuShaderStage stage, platform::GpuShader* shader) override {
        ++shaderBinds;
        (stage == platform::GpuShaderStage::Vertex ? boundVertex : boundPixel) = static_cast<FakeShader*>(shader);
    }
    void setConstantBuffer(platform::GpuShaderStage, std::uint32_t, platform::GpuBuffer*) override {}
    void* map(platform::GpuBuffer& buffer, platform::GpuMap mode, std::size_t offset, std::size_t count) override {
        // Recorded before the failure switch is looked at, so a test can see attempts that got
        // null.
        maps.push_back({&buffer, mode, offset, count});
        if (failMaps) {
            return nullptr;
        }
        for (std::size_t i = 0; i < buffers.size(); ++i) {
            if (buffers[i] == &buffer) {
                // The offset is in bytes: 64 points at byte 64 of the buffer's block. A buffer not
                // created here falls through to null.
                return storage[i].data() + offset;
            }
        }
        return nullptr;
    }
    void unmap(platform::GpuBuffer&) override {}
    // A draw with a pair listed in unlinkablePairs draws nothing and reports the pair the first
    // time, as a driver that links programs per pair does.
    void drawIndexed(std::uint32_t count, std::uint32_t start, std::int32_t base) override {
        // Linkability is judged by the shaders' code, and only when both stages are bound;
        // otherwise the draw is recorded.
        if (boundVertex && boundPixel && unlinkablePairs.count({boundVertex->code, boundPixel->code}) != 0) {
            // Reporting goes by shader object, so two objects with equal code are reported
            // separately. The insert runs first, which marks a pair as reported even if no handler
            // is set yet.
            if (reportedPairs.insert({boundVertex, boundPixel}).second && pairFailure) {
                pairFailure(boundVertex, boundPixel, "error: vertex output does not match pixel input\n");
            }
            return;
        }
        draws.push_back({count, start, base});
    }
    void setShaderPairFailureHandler(ShaderPairFailure handler) override { pairFailure = std::move(handler); }
    void updateTexture(platform::GpuTexture&, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       const void*, std::uint32_t) override {
        // Just the target rectangle is kept; the pixel data and its row size are dropped.
        updates.push_back(Rect{x, y, w, h});
    }
    // Reads back a frame of readBackPixel everywhere, or fails when none is set.
    bool readPixels(platform::GpuTexture& texture, std::vector<std::uint8_t>& rgba) override {
        // Failed read-backs count as well, and they leave rgba untouched.
        ++readBacks;
        if (!readBackPixel) {
            return false;
        }
        rgba.clear();
        // Four bytes per pixel, so a 2 × 3 texture gives 24 bytes.
        for (std::int32_t i = 0; i < texture.width * texture.height; ++i) {
            rgba.insert(rgba.end(), readBackPixel->begin(), readBackPixel->end());
        }
        return true;
    }

    std::uint32_t maxSamples = 4;
    int texturesCreated = 0;
    std::uint32_t lastLevels = 0;
    int blendStatesCreated = 0;
    int shadersCreated = 0;
    int blendBinds = 0;
    int samplerBinds = 0;
    int depthStencilBinds = 0;
    int shaderBinds = 0;
    int textureBinds = 0;
    int targetClears = 0;
    platform::GpuTexture* boundColor = nullptr;
    platform::GpuTexture* boundDepth = nullptr;
    float viewportW = 0;
    float viewportH = 0;
    bool failMaps = false;
    std::optional<std::string> rejectedCode; // shader code that does not compile
    std::set<std::pair<std::string, std::string>> unlinkablePairs; // (vertex code, pixel code)
    // Holds addresses, not code, and is never emptied here, so a pair is reported once in the life
    // of this object.
    std::set<std::pair<const FakeShader*, const FakeShader*>> reportedPairs;
    ShaderPairFailure pairFailure;
    FakeShader* boundVertex = nullptr;
    FakeShader* boundPixel = nullptr;
    std::optional<std::array<std::uint8_t, 4>> readBackPixel;
    int readBacks = 0;
    platform::GpuSamplerDesc lastSampler;
    std::vector<MapCall> maps;
    std::vector<DrawCall> draws;
    std::vector<Rect> updates;
    // Non-owning, in order of creation; entry i has its bytes in storage[i].
    std::vector<platform::GpuBuffer*> buffers;
    std::vector<std::vector<std::uint8_t>> storage;
};

} // namespace orb::test
