#pragma once

// Frame colours, pipeline-state descriptions and the 2D drawing functions.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

namespace orb {

// Pixel formats of textures and render targets (the numeric codes the engine has always used).
enum DXGI_FORMAT : std::int32_t {
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R16G16B16A16_FLOAT = 10,
    DXGI_FORMAT_R10G10B10A2_UNORM = 24,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    DXGI_FORMAT_R32_FLOAT = 41,
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
    DXGI_FORMAT_A8_UNORM = 65,
};

enum D3D11_BLEND : std::int32_t {
    D3D11_BLEND_ZERO = 1,
    D3D11_BLEND_ONE = 2,
    D3D11_BLEND_SRC_COLOR = 3,
    D3D11_BLEND_INV_SRC_COLOR = 4,
    D3D11_BLEND_SRC_ALPHA = 5,
    D3D11_BLEND_INV_SRC_ALPHA = 6,
    D3D11_BLEND_DEST_ALPHA = 7,
    D3D11_BLEND_INV_DEST_ALPHA = 8,
    D3D11_BLEND_DEST_COLOR = 9,
    D3D11_BLEND_INV_DEST_COLOR = 10,
    D3D11_BLEND_SRC_ALPHA_SAT = 11,
    D3D11_BLEND_BLEND_FACTOR = 14,
    D3D11_BLEND_INV_BLEND_FACTOR = 15,
};

enum D3D11_BLEND_OP : std::int32_t {
    D3D11_BLEND_OP_ADD = 1,
    D3D11_BLEND_OP_SUBTRACT = 2,
    D3D11_BLEND_OP_REV_SUBTRACT = 3,
    D3D11_BLEND_OP_MIN = 4,
    D3D11_BLEND_OP_MAX = 5,
};

enum D3D11_FILTER : std::int32_t {
    D3D11_FILTER_MIN_MAG_MIP_POINT = 0,
    D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1,
    D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x4,
    D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x5,
    D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10,
    D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
    D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
    D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
    D3D11_FILTER_ANISOTROPIC = 0x55,
};

enum D3D11_TEXTURE_ADDRESS_MODE : std::int32_t {
    D3D11_TEXTURE_ADDRESS_WRAP = 1,
    D3D11_TEXTURE_ADDRESS_MIRROR = 2,
    D3D11_TEXTURE_ADDRESS_CLAMP = 3,
    D3D11_TEXTURE_ADDRESS_BORDER = 4,
    D3D11_TEXTURE_ADDRESS_MIRROR_ONCE = 5,
};

enum D3D11_COMPARISON_FUNC : std::int32_t {
    D3D11_COMPARISON_NEVER = 1,
    D3D11_COMPARISON_LESS = 2,
    D3D11_COMPARISON_EQUAL = 3,
    D3D11_COMPARISON_LESS_EQUAL = 4,
    D3D11_COMPARISON_GREATER = 5,
    D3D11_COMPARISON_NOT_EQUAL = 6,
    D3D11_COMPARISON_GREATER_EQUAL = 7,
    D3D11_COMPARISON_ALWAYS = 8,
};

enum D3D11_STENCIL_OP : std::int32_t {
    D3D11_STENCIL_OP_KEEP = 1,
    D3D11_STENCIL_OP_ZERO = 2,
    D3D11_STENCIL_OP_REPLACE = 3,
    D3D11_STENCIL_OP_INCR_SAT = 4,
    D3D11_STENCIL_OP_DECR_SAT = 5,
    D3D11_STENCIL_OP_INVERT = 6,
    D3D11_STENCIL_OP_INCR = 7,
    D3D11_STENCIL_OP_DECR = 8,
};

// A colour of four doubles in 0..1.
struct ColorF {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;

    ColorF() = default;
    constexpr ColorF(double red, double green, double blue, double alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit ColorF(Color c) : r(c.r / 255.0), g(c.g / 255.0), b(c.b / 255.0), a(c.a / 255.0) {}

    // sqrt(0.299 r + 0.587 g + 0.114 b): the luma the anti-aliasing pass reads from alpha.
    double luma() const { return std::sqrt(0.299 * r + 0.587 * g + 0.114 * b); }

    friend bool operator==(const ColorF&, const ColorF&) = default;
};

// Width and height in pixels.
struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle given by its edges (positions or texture coordinates).
struct FloatRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const FloatRect&, const FloatRect&) = default;
};

struct BlendState {
    bool enabled = true;
    D3D11_BLEND src = D3D11_BLEND_SRC_ALPHA;
    D3D11_BLEND dest = D3D11_BLEND_INV_SRC_ALPHA;
    D3D11_BLEND_OP op = D3D11_BLEND_OP_ADD;

    friend bool operator==(const BlendState&, const BlendState&) = default;
    friend auto operator<=>(const BlendState&, const BlendState&) = default;

    static constexpr BlendState Default() { return {}; }
};

struct SamplerState {
    D3D11_FILTER filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    D3D11_TEXTURE_ADDRESS_MODE address = D3D11_TEXTURE_ADDRESS_WRAP;
    std::int32_t maxAnisotropy = 0;

    friend bool operator==(const SamplerState&, const SamplerState&) = default;
    friend auto operator<=>(const SamplerState&, const SamplerState&) = default;

    // The description with the anisotropy the graphics subsystem expects for its filter.
    constexpr SamplerState withAnisotropy() const {
        return {filter, address, filter == D3D11_FILTER_ANISOTROPIC ? 4 : 0};
    }
};

struct DepthState {
    bool depthEnable = false;
    std::int32_t depthWrite = 0; // 0 writes nothing, 1 writes all

    friend bool operator==(const DepthState&, const DepthState&) = default;
    friend auto operator<=>(const DepthState&, const DepthState&) = default;
};

struct StencilState {
    bool enabled = false;
    bool stencilShader = false;
    D3D11_STENCIL_OP passOp = D3D11_STENCIL_OP_KEEP;
    D3D11_COMPARISON_FUNC func = D3D11_COMPARISON_ALWAYS;

    friend bool operator==(const StencilState&, const StencilState&) = default;
    friend auto operator<=>(const StencilState&, const StencilState&) = default;
};

// One vertex of the 2D batch: position, texture coordinate and an RGBA colour (20 bytes).
struct Vertex2D {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color color{0, 0, 0, 0};
};
static_assert(sizeof(Vertex2D) == 20, "Vertex2D is 20 bytes");

// Options of a drawn line string.
enum LineStringOption : std::uint32_t {
    LineStringOpen = 0,
    LineStringClosed = 1,
};

namespace Graphics {

// The background (clear) colour of the window, used from the next clear on.
void SetBackground(Color color);

// The back-buffer size.
Size GetRenderTargetSize();

// Full-screen resolutions offered by the display.
std::vector<Size> GetFullscreenResolutions();

} // namespace Graphics

class Texture;

namespace Graphics2D {

void SetBlendState(const BlendState& state);
BlendState GetBlendState();
void SetSamplerState(const SamplerState& state, std::uint32_t slot = 0);
SamplerState GetSamplerState(std::uint32_t slot = 0);
void SetStencilState(const StencilState& state);
StencilState GetStencilState();
void SetStencilValue(std::uint8_t value);
std::uint8_t GetStencilValue();
// Scale and translation applied to every 2D position.
void SetTransform(const Vec2& scale, const Vec2& translation);

// Shapes: rectangles are (x, y, w, h); colours multiply nothing, they are the fill.
void DrawRect(const RectF& rect, Color color);
void DrawRect(const RectF& rect, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft);
// A frame covering `inner` pixels inside and `outer` pixels outside the rectangle's edge.
void DrawRectFrame(const RectF& rect, double inner, double outer, Color color);
void DrawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color color);
void DrawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2);
void DrawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color color);
void DrawCircle(const Vec2& center, double radius, Color color);
void DrawCircleFrame(const Vec2& center, double innerRadius, double thickness, Color color);
void DrawEllipse(const Vec2& center, double radiusX, double radiusY, Color color);
void DrawEllipseFrame(const Vec2& center, double radiusX, double radiusY, double thickness, Color color);
void DrawPie(const Vec2& center, double radius, double startAngle, double angle, Color color);
void DrawArc(const Vec2& center, double innerRadius, double startAngle, double angle, double thickness, Color color);
void DrawLine(const Vec2& from, const Vec2& to, double thickness, Color color);
void DrawLine(const Vec2& from, const Vec2& to, double thickness, Color fromColor, Color toColor);
void DrawLineString(const Vec2* points, std::uint32_t count, double thickness, Color color,
                    std::uint32_t options = LineStringOpen);

} // namespace Graphics2D

} // namespace orb
