#pragma once

// The GPU as the graphics subsystems see it: a device that creates objects from plain
// descriptions and a context that binds them, draws, maps buffers and reads pixels. The
// OpenGL implementation lives beside this header; tests put a recording double in its place.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orb::platform {

// Pixel formats of textures and targets.
enum class GpuFormat : std::uint32_t {
    Unknown,
    Rgba8, // 8 bits a channel, normalised
    Alpha8, // one 8-bit channel read as alpha (coverage)
    R32Float,
    Rgb10A2,
    Rgba16Float,
    Depth24Stencil8,
};

// Objects made by a device. Destroying one releases what it holds.
class GpuObject {
public:
    virtual ~GpuObject() = default;
};
class GpuTexture : public GpuObject {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;
    GpuFormat format = GpuFormat::Unknown;
    std::uint32_t levels = 1;
    std::uint32_t samples = 1;
};
class GpuBuffer : public GpuObject {
public:
    std::size_t byteSize = 0;
};
class GpuBlendState : public GpuObject {};
class GpuRasterizerState : public GpuObject {};
class GpuDepthStencilState : public GpuObject {};
class GpuSamplerState : public GpuObject {};
class GpuShader : public GpuObject {};
class GpuInputLayout : public GpuObject {};

enum class GpuBind : std::uint32_t {
    None = 0,
    ShaderResource = 1,
    RenderTarget = 2,
    DepthStencil = 4,
};
constexpr GpuBind operator|(GpuBind a, GpuBind b) {
    return static_cast<GpuBind>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasBind(GpuBind set, GpuBind flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

struct GpuTextureDesc {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t levels = 1;
    GpuFormat format = GpuFormat::Rgba8;
    std::uint32_t samples = 1;
    std::uint32_t quality = 0;
    GpuBind bind = GpuBind::ShaderResource;
};

// Initial contents of one mip level.
struct GpuSubresourceData {
    const void* data = nullptr;
    std::uint32_t rowPitch = 0;
};

enum class GpuBufferKind : std::uint32_t { Vertex, Index, Constant };

enum class GpuMap : std::uint32_t {
    WriteDiscard, // the whole buffer's old contents may be thrown away
    WriteNoOverwrite, // the caller promises not to touch what the GPU may still read
};

// Blending: result = source × src (op) target × dest on the colour channels; alpha is written
// as the source's.
enum class GpuBlendFactor : std::uint32_t {
    Zero,
    One,
    SourceColor,
    InverseSourceColor,
    SourceAlpha,
    InverseSourceAlpha,
    TargetAlpha,
    InverseTargetAlpha,
    TargetColor,
    InverseTargetColor,
    SourceAlphaSaturated,
    Constant,
    InverseConstant,
};
enum class GpuBlendOp : std::uint32_t { Add, Subtract, ReverseSubtract, Min, Max };

// The descriptions below carry `valid`: false when the caller's description held a value that
// has no meaning (an unset state, a code out of range). A device makes no object of it, as a
// driver refuses invalid arguments; a test double may take it all the same.

struct GpuBlendDesc {
    bool valid = true;
    bool enabled = false;
    GpuBlendFactor source = GpuBlendFactor::One;
    GpuBlendFactor dest = GpuBlendFactor::Zero;
    GpuBlendOp op = GpuBlendOp::Add;
};

enum class GpuFill : std::uint32_t { Solid, Wireframe };
enum class GpuCull : std::uint32_t { None, Back };

struct GpuRasterizerDesc {
    GpuFill fill = GpuFill::Solid;
    GpuCull cull = GpuCull::None;
    bool frontCounterClockwise = false;
    bool depthClip = true;
    bool scissor = false;
};

enum class GpuComparison : std::uint32_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// What a stencil test that passes does to the stored value ("Saturated": stops at 0 and 255;
// the others wrap).
enum class GpuStencilOp : std::uint32_t {
    Keep,
    Zero,
    Replace,
    IncrementSaturated,
    DecrementSaturated,
    Invert,
    Increment,
    Decrement,
};

struct GpuDepthStencilDesc {
    bool valid = true;
    bool depthTest = false;
    bool depthWrite = false;
    GpuComparison depthFunc = GpuComparison::LessEqual;
    bool stencilTest = false;
    GpuComparison stencilFunc = GpuComparison::Always;
    GpuStencilOp stencilPass = GpuStencilOp::Keep;
    std::uint8_t readMask = 0xFF;
    std::uint8_t writeMask = 0xFF;
};

enum class GpuAddress : std::uint32_t { Wrap, Mirror, Clamp, Border, MirrorOnce };

struct GpuSamplerDesc {
    bool valid = true;
    // Linear (else nearest) filtering when the texture shrinks, grows, and between mip levels.
    bool minLinear = true;
    bool magLinear = true;
    bool mipLinear = true;
    std::uint32_t maxAnisotropy = 0; // 0: no anisotropic filtering
    GpuAddress address = GpuAddress::Wrap;
    float lodBias = 0.0f;
    float border[4] = {0, 0, 0, 0};
    float minLod = 0.0f;
    float maxLod = 3.402823466e+38f;
};

enum class GpuElementFormat : std::uint32_t { Float2, Float3, UByte4Norm };

struct GpuInputElement {
    std::string semantic; // POSITION, TEXCOORD, COLOR, NORMAL
    GpuElementFormat format = GpuElementFormat::Float2;
    std::uint32_t offset = 0;
};

enum class GpuShaderStage : std::uint32_t { Vertex = 0, Pixel = 1 };

// What the driver tells about the adapter behind the context.
struct GpuAdapterInfo {
    std::wstring description;
    std::uint64_t dedicatedVideoMemory = 0;
    std::uint64_t dedicatedSystemMemory = 0;
    std::uint64_t sharedSystemMemory = 0;
    bool software = false;
    std::wstring version;
};

class GpuDevice {
public:
    virtual ~GpuDevice() = default;

    // Samples-per-pixel quality levels for a format at a sample count (0: unsupported).
    virtual std::uint32_t checkMultisampleQualityLevels(GpuFormat format, std::uint32_t count) = 0;

    virtual std::unique_ptr<GpuTexture> createTexture(const GpuTextureDesc& desc,
                                                      const GpuSubresourceData* initial) = 0;
    virtual std::unique_ptr<GpuBuffer> createBuffer(GpuBufferKind kind, std::size_t byteSize) = 0;
    virtual std::unique_ptr<GpuBlendState> createBlendState(const GpuBlendDesc& desc) = 0;
    virtual std::unique_ptr<GpuRasterizerState> createRasterizerState(const GpuRasterizerDesc& desc) = 0;
    virtual std::unique_ptr<GpuDepthStencilState> createDepthStencilState(const GpuDepthStencilDesc& desc) = 0;
    virtual std::unique_ptr<GpuSamplerState> createSamplerState(const GpuSamplerDesc& desc) = 0;
    virtual std::unique_ptr<GpuShader> createShader(GpuShaderStage stage, const std::vector<std::uint8_t>& code) = 0;
    virtual std::unique_ptr<GpuInputLayout> createInputLayout(const std::vector<GpuInputElement>& elements,
                                                              std::uint32_t stride,
                                                              const std::vector<std::uint8_t>& vertexShaderCode) = 0;

    // The largest square, in pixels, that GpuContext::drawPoints draws; 0 where points are not
    // drawn (then drawPoints draws nothing).
    virtual float maxPointSize() { return 0.0f; }
};

class GpuContext {
public:
    virtual ~GpuContext() = default;

    // Up to three colour targets (null for none) and a depth-stencil target (may be null).
    virtual void setRenderTargets(GpuTexture* const colors[3], GpuTexture* depthStencil) = 0;
    virtual void setViewport(float x, float y, float width, float height, float minDepth, float maxDepth) = 0;
    virtual void clearRenderTarget(GpuTexture& target, const float rgba[4]) = 0;
    virtual void clearDepthStencil(GpuTexture& target, float depth, std::uint8_t stencil) = 0;

    virtual void setShaderResources(GpuShaderStage stage, std::uint32_t slot, GpuTexture* texture) = 0;
    virtual void setBlendState(GpuBlendState* state) = 0;
    virtual void setRasterizerState(GpuRasterizerState* state) = 0;
    virtual void setDepthStencilState(GpuDepthStencilState* state, std::uint8_t stencilRef) = 0;
    virtual void setSampler(GpuShaderStage stage, std::uint32_t slot, GpuSamplerState* state) = 0;
    virtual void setInputLayout(GpuInputLayout* layout) = 0;
    virtual void setVertexBuffer(GpuBuffer* buffer, std::uint32_t stride, std::uint32_t offset) = 0;
    virtual void setIndexBuffer(GpuBuffer* buffer) = 0; // 16-bit indices
    virtual void setTriangleListTopology() = 0;
    virtual void setShader(GpuShaderStage stage, GpuShader* shader) = 0;
    virtual void setConstantBuffer(GpuShaderStage stage, std::uint32_t slot, GpuBuffer* buffer) = 0;

    // Maps byteCount bytes at byteOffset of a dynamic buffer for writing; null on failure.
    virtual void* map(GpuBuffer& buffer, GpuMap mode, std::size_t byteOffset, std::size_t byteCount) = 0;
    virtual void unmap(GpuBuffer& buffer) = 0;

    virtual void drawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) = 0;
    // Draws `count` vertices from `firstVertex` of the bound vertex buffer as points: each a square
    // centred on its position, of the size in pixels its vertex shader gives, the same samples
    // covered as two triangles of that square would cover. The vertex shader finds the viewport in
    // the target's pixels in the uniform `vec4 Viewport` (x and y of its bottom-left corner counted
    // from the target's bottom-left, width, height), to place the square on the pixels. Nothing
    // where the device has no point size.
    virtual void drawPoints(std::uint32_t count, std::uint32_t firstVertex) {
        static_cast<void>(count);
        static_cast<void>(firstVertex);
    }

    // Writes a rectangle of level 0 from memory laid out with the given row pitch.
    virtual void updateTexture(GpuTexture& texture, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, const void* data, std::uint32_t rowPitch) = 0;

    // Reads a colour target (resolving multisampling) into top-down RGBA8 rows; false on failure.
    virtual bool readPixels(GpuTexture& target, std::vector<std::uint8_t>& rgba) = 0;

    // Told when a draw finds that the bound vertex and pixel shaders do not work together (they
    // do not link into one pipeline), once per pair, with the driver's reason; such draws draw
    // nothing. A new handler replaces the previous one; an empty one removes it.
    using ShaderPairFailure = std::function<void(GpuShader* vertex, GpuShader* pixel, const std::string& reason)>;
    virtual void setShaderPairFailureHandler(ShaderPairFailure handler) { static_cast<void>(handler); }
};

} // namespace orb::platform
