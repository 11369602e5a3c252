#pragma once

#include <cstdint>
#include <optional>

#include "Orbel/Graphics.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

namespace orb {

namespace platform {
class GpuDevice;
class GpuContext;
} // namespace platform

// Scale and translation of every 2D position.
struct Transform2D {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double translateX = 0.0;
    double translateY = 0.0;
    friend bool operator==(const Transform2D&, const Transform2D&) = default;
};

// The 2D batch: everything drawn in 2D during a frame is recorded here and replayed once.
class IOrbelSprite {
public:
    virtual ~IOrbelSprite() = default;
    virtual bool init(platform::GpuDevice* device, platform::GpuContext* context) = 0;
    virtual bool hasPendingDraws() const = 0;
    virtual void draw() = 0;
    // Whether the frame recorded so far is, to the byte, the one the last draw() replayed.
    virtual bool repeatsLastFrame() const = 0;
    // Forgets the recorded frame without drawing it.
    virtual void discardRecorded() = 0;
    virtual void setTransform(double scaleX, double scaleY, double translateX, double translateY) = 0;
    virtual Transform2D getTransform() const = 0;
    virtual void setBlendState(const BlendState& state) = 0;
    virtual BlendState getBlendState() const = 0;
    virtual void setSamplerState(std::uint32_t slot, const SamplerState& state) = 0;
    virtual SamplerState getSamplerState(std::uint32_t slot) const = 0;
    virtual void setStencilState(const StencilState& state) = 0;
    virtual StencilState getStencilState() const = 0;
    virtual void setStencilValue(std::uint8_t value) = 0;
    virtual std::uint8_t getStencilValue() const = 0;
    virtual void saveState() = 0;
    virtual void restoreState() = 0;
    virtual void drawTriangle(const Vec2& p0, const Vec2& p1, const Vec2& p2, Color c0, Color c1, Color c2) = 0;
    // Colours top-left, top-right, bottom-right, bottom-left.
    virtual void drawRect(const FloatRect& rect, Color c0, Color c1, Color c2, Color c3) = 0;
    virtual void drawRect(const FloatRect& rect, Color color) = 0;
    virtual void drawRectFrame(const FloatRect& inner, float thickness, Color color) = 0;
    virtual void drawCircle(const Vec2& center, double radius, Color color) = 0;
    virtual void drawCircleFrame(const Vec2& center, double innerRadius, double thickness, Color color) = 0;
    virtual void drawPie(const Vec2& center, double radius, double startAngle, double angle, Color color) = 0;
    virtual void drawArc(const Vec2& center, double innerRadius, double startAngle, double angle, double thickness,
                         Color color) = 0;
    virtual void drawEllipse(const Vec2& center, double radiusX, double radiusY, Color color) = 0;
    virtual void drawEllipseFrame(const Vec2& center, double radiusX, double radiusY, double thickness,
                                  Color color) = 0;
    virtual void drawLine(const Vec2& p0, const Vec2& p1, double thickness, Color c0, Color c1) = 0;
    // Points clockwise from the top left.
    virtual void drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color c0, Color c1, Color c2,
                          Color c3) = 0;
    virtual void drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, Color color) = 0;
    virtual void drawLineString(const Vec2* points, std::uint32_t count, double thickness, Color color,
                                std::uint32_t options) = 0;
    virtual void drawTexturedRect(const Texture& texture, const FloatRect& rect, const FloatRect& uv, Color color) = 0;
    virtual void drawTexturedQuad(const Texture& texture, const Vec2& p0, const Vec2& p1, const Vec2& p2,
                                  const Vec2& p3, const FloatRect& uv, Color color) = 0;
    virtual void drawMesh(const Texture* texture, const Vertex2D* vertices, std::uint32_t vertexCount,
                          const std::uint16_t* indices, std::uint32_t indexCount, const std::optional<Vec2>& offset,
                          const std::optional<Color>& color) = 0;

    // A stretch of drawing that later frames may ask for again unchanged (the GUI's, while its
    // panels stay as they were): what is recorded between beginKeptDrawing and endKeptDrawing is
    // kept, and drawKeptAgain appends it again, exactly as recorded, when the batch is in the
    // state it was in when the stretch began. drawKeptAgain is false (nothing appended) when
    // nothing is kept or it cannot be appended as it was; the stretch is then drawn anew.
    virtual void beginKeptDrawing() {}
    virtual void endKeptDrawing() {}
    virtual bool drawKeptAgain() { return false; }
    // Forgets the kept stretch.
    virtual void forgetKeptDrawing() {}
};

} // namespace orb
