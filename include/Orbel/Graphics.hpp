#pragma once

/// \file
/// Frame colours, pipeline-state descriptions and the 2D drawing functions.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

namespace orb {

/// Pixel formats of textures and render targets (the numeric codes the engine has always used).
enum DXGI_FORMAT : std::int32_t {
    DXGI_FORMAT_UNKNOWN = 0, ///< No format: the format of the empty texture.
    DXGI_FORMAT_R16G16B16A16_FLOAT = 10, ///< Four 16-bit floating-point channels.
    DXGI_FORMAT_R10G10B10A2_UNORM = 24, ///< Three 10-bit channels and a 2-bit alpha, 0..1.
    DXGI_FORMAT_R8G8B8A8_UNORM = 28, ///< Four 8-bit channels, 0..1: the pixels of an Image.
    DXGI_FORMAT_R32_FLOAT = 41, ///< One 32-bit floating-point channel.
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45, ///< 24-bit depth and 8-bit stencil.
    DXGI_FORMAT_A8_UNORM = 65, ///< One 8-bit alpha channel (glyph coverage).
};

/// Blend factors: what the source (drawn) or destination (target) colour is multiplied by.
enum D3D11_BLEND : std::int32_t {
    D3D11_BLEND_ZERO = 1, ///< 0.
    D3D11_BLEND_ONE = 2, ///< 1.
    D3D11_BLEND_SRC_COLOR = 3, ///< The source colour.
    D3D11_BLEND_INV_SRC_COLOR = 4, ///< 1 - the source colour.
    D3D11_BLEND_SRC_ALPHA = 5, ///< The source alpha.
    D3D11_BLEND_INV_SRC_ALPHA = 6, ///< 1 - the source alpha.
    D3D11_BLEND_DEST_ALPHA = 7, ///< The destination alpha.
    D3D11_BLEND_INV_DEST_ALPHA = 8, ///< 1 - the destination alpha.
    D3D11_BLEND_DEST_COLOR = 9, ///< The destination colour.
    D3D11_BLEND_INV_DEST_COLOR = 10, ///< 1 - the destination colour.
    D3D11_BLEND_SRC_ALPHA_SAT = 11, ///< The source alpha, at most 1 - the destination alpha.
    D3D11_BLEND_BLEND_FACTOR = 14, ///< The constant blend factor, which the engine keeps at 0.
    D3D11_BLEND_INV_BLEND_FACTOR = 15, ///< 1 - the constant blend factor: 1.
};

/// How the weighted source and destination colours are combined.
enum D3D11_BLEND_OP : std::int32_t {
    D3D11_BLEND_OP_ADD = 1, ///< Source + destination.
    D3D11_BLEND_OP_SUBTRACT = 2, ///< Source - destination.
    D3D11_BLEND_OP_REV_SUBTRACT = 3, ///< Destination - source.
    D3D11_BLEND_OP_MIN = 4, ///< The smaller of the two.
    D3D11_BLEND_OP_MAX = 5, ///< The larger of the two.
};

/// Texture filtering when a texture is drawn smaller (min), larger (mag) and between mipmap
/// levels (mip): point takes the nearest texel, linear blends neighbours.
enum D3D11_FILTER : std::int32_t {
    D3D11_FILTER_MIN_MAG_MIP_POINT = 0, ///< Nearest texel everywhere: hard-edged pixels.
    D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1, ///< Point min and mag, linear between levels.
    D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x4, ///< Point min, linear mag, point mip.
    D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x5, ///< Point min, linear mag and mip.
    D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10, ///< Linear min, point mag and mip.
    D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11, ///< Linear min, point mag, linear mip.
    D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14, ///< Linear min and mag, point mip.
    D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15, ///< Linear everywhere: smooth scaling (the default).
    D3D11_FILTER_ANISOTROPIC = 0x55, ///< Anisotropic filtering (4 samples).
};

/// What a texture coordinate outside 0..1 reads.
enum D3D11_TEXTURE_ADDRESS_MODE : std::int32_t {
    D3D11_TEXTURE_ADDRESS_WRAP = 1, ///< The texture repeats (the default).
    D3D11_TEXTURE_ADDRESS_MIRROR = 2, ///< The texture repeats, every other copy mirrored.
    D3D11_TEXTURE_ADDRESS_CLAMP = 3, ///< The edge texels stretch outwards.
    D3D11_TEXTURE_ADDRESS_BORDER = 4, ///< Transparent black outside the texture.
    D3D11_TEXTURE_ADDRESS_MIRROR_ONCE = 5, ///< Mirrored once around 0, then clamped.
};

/// Comparisons of a stencil test: how the stencil value (SetStencilValue) compares with the
/// value in the stencil buffer.
enum D3D11_COMPARISON_FUNC : std::int32_t {
    D3D11_COMPARISON_NEVER = 1, ///< Never passes.
    D3D11_COMPARISON_LESS = 2, ///< Passes when less.
    D3D11_COMPARISON_EQUAL = 3, ///< Passes when equal.
    D3D11_COMPARISON_LESS_EQUAL = 4, ///< Passes when less or equal.
    D3D11_COMPARISON_GREATER = 5, ///< Passes when greater.
    D3D11_COMPARISON_NOT_EQUAL = 6, ///< Passes when not equal.
    D3D11_COMPARISON_GREATER_EQUAL = 7, ///< Passes when greater or equal.
    D3D11_COMPARISON_ALWAYS = 8, ///< Always passes.
};

/// What a pixel that passes the stencil test does to the stencil buffer.
enum D3D11_STENCIL_OP : std::int32_t {
    D3D11_STENCIL_OP_KEEP = 1, ///< Keeps the value.
    D3D11_STENCIL_OP_ZERO = 2, ///< Sets it to 0.
    D3D11_STENCIL_OP_REPLACE = 3, ///< Sets it to the stencil value.
    D3D11_STENCIL_OP_INCR_SAT = 4, ///< Adds 1, stopping at 255.
    D3D11_STENCIL_OP_DECR_SAT = 5, ///< Takes 1 away, stopping at 0.
    D3D11_STENCIL_OP_INVERT = 6, ///< Inverts its bits.
    D3D11_STENCIL_OP_INCR = 7, ///< Adds 1, wrapping to 0 after 255.
    D3D11_STENCIL_OP_DECR = 8, ///< Takes 1 away, wrapping to 255 below 0.
};

/// A colour of four doubles in 0..1.
struct ColorF {
    double r = 0.0; ///< Red.
    double g = 0.0; ///< Green.
    double b = 0.0; ///< Blue.
    double a = 0.0; ///< Alpha (1 opaque).

    /// Transparent black.
    ColorF() = default;
    /// From four values in 0..1.
    constexpr ColorF(double red, double green, double blue, double alpha) : r(red), g(green), b(blue), a(alpha) {}
    /// From an 8-bit colour: each byte divided by 255.
    constexpr explicit ColorF(Color c) : r(c.r / 255.0), g(c.g / 255.0), b(c.b / 255.0), a(c.a / 255.0) {}

    /// sqrt(0.299 r + 0.587 g + 0.114 b): the luma the anti-aliasing pass reads from alpha.
    double luma() const { return std::sqrt(0.299 * r + 0.587 * g + 0.114 * b); }

    /// Equal when all four values are.
    friend bool operator==(const ColorF&, const ColorF&) = default;
};

/// Width and height in pixels.
struct Size {
    std::int32_t width = 0; ///< Width.
    std::int32_t height = 0; ///< Height.
    /// Equal when both values are.
    friend bool operator==(const Size&, const Size&) = default;
};

/// A rectangle given by its edges (positions or texture coordinates).
struct FloatRect {
    float left = 0.0f; ///< Left edge.
    float top = 0.0f; ///< Top edge.
    float right = 0.0f; ///< Right edge.
    float bottom = 0.0f; ///< Bottom edge.
    /// Equal when all four edges are.
    friend bool operator==(const FloatRect&, const FloatRect&) = default;
};

/// How 2D drawing blends with what is already drawn: result = src factor × drawn colour (op)
/// dest factor × target colour. The default is ordinary alpha blending.
struct BlendState {
    bool enabled = true; ///< False: the drawn colour replaces the target's.
    D3D11_BLEND src = D3D11_BLEND_SRC_ALPHA; ///< Factor of the drawn colour.
    D3D11_BLEND dest = D3D11_BLEND_INV_SRC_ALPHA; ///< Factor of the target colour.
    D3D11_BLEND_OP op = D3D11_BLEND_OP_ADD; ///< How the two are combined.

    /// Equal when all fields are.
    friend bool operator==(const BlendState&, const BlendState&) = default;
    /// Ordered field by field.
    friend auto operator<=>(const BlendState&, const BlendState&) = default;

    /// Ordinary alpha blending (the default-constructed state).
    static constexpr BlendState Default() { return {}; }
};

/// How textures are read when drawn: filter and addressing.
struct SamplerState {
    D3D11_FILTER filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR; ///< The filter.
    D3D11_TEXTURE_ADDRESS_MODE address = D3D11_TEXTURE_ADDRESS_WRAP; ///< Coordinates outside 0..1.
    std::int32_t maxAnisotropy = 0; ///< Samples of anisotropic filtering (set by withAnisotropy()).

    /// Equal when all fields are.
    friend bool operator==(const SamplerState&, const SamplerState&) = default;
    /// Ordered field by field.
    friend auto operator<=>(const SamplerState&, const SamplerState&) = default;

    /// The description with the anisotropy the graphics subsystem expects for its filter.
    constexpr SamplerState withAnisotropy() const {
        return {filter, address, filter == D3D11_FILTER_ANISOTROPIC ? 4 : 0};
    }
};

/// Depth test and writing of the 3D passes (2D drawing runs without depth).
struct DepthState {
    bool depthEnable = false; ///< True: pixels behind the depth buffer's are not drawn.
    std::int32_t depthWrite = 0; ///< 0 writes nothing, 1 writes all.

    /// Equal when both fields are.
    friend bool operator==(const DepthState&, const DepthState&) = default;
    /// Ordered field by field.
    friend auto operator<=>(const DepthState&, const DepthState&) = default;
};

/// The stencil test of 2D drawing: mark pixels with shapes, then draw only where (or where not)
/// they are marked.
struct StencilState {
    bool enabled = false; ///< True: every drawn pixel is tested and may change the stencil buffer.
    /// True: pixels whose alpha is below one half are discarded, so only the visible part of a
    /// shape, picture or text marks the stencil.
    bool stencilShader = false;
    D3D11_STENCIL_OP passOp = D3D11_STENCIL_OP_KEEP; ///< What a passing pixel does to the stencil.
    D3D11_COMPARISON_FUNC func = D3D11_COMPARISON_ALWAYS; ///< The test of the stencil value.

    /// Equal when all fields are.
    friend bool operator==(const StencilState&, const StencilState&) = default;
    /// Ordered field by field.
    friend auto operator<=>(const StencilState&, const StencilState&) = default;
};

/// One vertex of the 2D batch: position, texture coordinate and an RGBA colour (20 bytes).
struct Vertex2D {
    float x = 0.0f; ///< Horizontal position in pixels.
    float y = 0.0f; ///< Vertical position in pixels.
    float u = 0.0f; ///< Horizontal texture coordinate, 0..1.
    float v = 0.0f; ///< Vertical texture coordinate, 0..1.
    Color color{0, 0, 0, 0}; ///< The vertex colour.
};
static_assert(sizeof(Vertex2D) == 20, "Vertex2D is 20 bytes");

/// Options of a drawn line string.
enum LineStringOption : std::uint32_t {
    LineStringOpen = 0, ///< From the first point to the last.
    LineStringClosed = 1, ///< Also back from the last point to the first (with three points or more).
};

/// The frame as a whole: its background colour and size, and the display's modes.
namespace Graphics {

/// The background (clear) colour of the window, used from the next clear on (dark blue,
/// 11 22 33, at first). Does nothing when the engine is not running.
void SetBackground(Color color);

/// The back-buffer size: the client area's size in pixels (0 × 0 when the engine is not
/// running).
Size GetRenderTargetSize();

/// Full-screen resolutions offered by the display: its modes near 60 Hz, each size once.
/// Empty when the engine is not running.
std::vector<Size> GetFullscreenResolutions();

} // namespace Graphics

class Texture;

/// The 2D drawing functions and the states they draw with.
///
/// Everything drawn during a frame is recorded and drawn, in order, by the next frame step
/// (System::Update()). Positions are in client pixels, y downwards, through the transform; angles
/// are in radians, clockwise from twelve o'clock. A state stays set until it is changed, across
/// frames. When the engine is not running nothing is drawn and the getters give the default
/// states.
namespace Graphics2D {

/// Sets how the following drawing blends with what is drawn already.
void SetBlendState(const BlendState& state);
/// The blend state set last.
BlendState GetBlendState();
/// Sets how textures are read by the following drawing, for sampler slot 0 or 1 (other slots
/// are ignored). The anisotropy is set from the filter (see SamplerState::withAnisotropy()).
void SetSamplerState(const SamplerState& state, std::uint32_t slot = 0);
/// The sampler state of slot 0 or 1 (a higher slot reads slot 1).
SamplerState GetSamplerState(std::uint32_t slot = 0);
/// Sets the stencil test of the following drawing.
void SetStencilState(const StencilState& state);
/// The stencil state set last.
StencilState GetStencilState();
/// Sets the value the stencil test compares with and D3D11_STENCIL_OP_REPLACE writes.
void SetStencilValue(std::uint8_t value);
/// The stencil value set last.
std::uint8_t GetStencilValue();
/// Scale and translation applied to every 2D position: a point p is drawn at p × scale +
/// translation. ({1, 1}, {0, 0}) draws in plain client pixels.
void SetTransform(const Vec2& scale, const Vec2& translation);

// Shapes: rectangles are (x, y, w, h); colours multiply nothing, they are the fill.

/// Fills a rectangle (x, y, w, h) with one colour.
void DrawRect(const RectF& rect, Color color);
/// Fills a rectangle with a colour at each corner, blended in between.
void DrawRect(const RectF& rect, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft);
/// Draws a frame covering `inner` pixels inside and `outer` pixels outside the rectangle's edge.
void DrawRectFrame(const RectF& rect, double inner, double outer, Color color);
/// Fills a triangle.
void DrawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color color);
/// Fills a triangle with a colour at each corner, blended in between.
void DrawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2);
/// Fills a quadrilateral given by its corners in order around it.
void DrawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color color);
/// Fills a circle.
void DrawCircle(const Vec2& center, double radius, Color color);
/// Draws a ring from `innerRadius` out to `innerRadius + thickness`.
void DrawCircleFrame(const Vec2& center, double innerRadius, double thickness, Color color);
/// Fills an ellipse with its axes along x and y.
void DrawEllipse(const Vec2& center, double radiusX, double radiusY, Color color);
/// Draws an elliptic ring from the radii outwards by `thickness`.
void DrawEllipseFrame(const Vec2& center, double radiusX, double radiusY, double thickness, Color color);
/// Fills a pie slice from `startAngle` over `angle` (at most a full turn either way).
void DrawPie(const Vec2& center, double radius, double startAngle, double angle, Color color);
/// Draws a part of a ring from `innerRadius` out to `innerRadius + thickness`, from `startAngle`
/// over `angle` (at most a full turn either way).
void DrawArc(const Vec2& center, double innerRadius, double startAngle, double angle, double thickness, Color color);
/// Draws a straight line of a thickness with square ends; nothing when both points are the same.
void DrawLine(const Vec2& from, const Vec2& to, double thickness, Color color);
/// Draws a line whose colour runs from `fromColor` to `toColor`.
void DrawLine(const Vec2& from, const Vec2& to, double thickness, Color fromColor, Color toColor);
/// Draws connected lines through `count` points, the corners filled (bevelled). Nothing for
/// fewer than two points. `options` is a LineStringOption.
void DrawLineString(const Vec2* points, std::uint32_t count, double thickness, Color color,
                    std::uint32_t options = LineStringOpen);

} // namespace Graphics2D

} // namespace orb
