#pragma once

// Textures: immutable ones made from pictures and updatable ones the application refills.

#include <cstdint>
#include <memory>
#include <string>

#include "Orbel/Graphics.hpp"
#include "Orbel/Handle.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

namespace orb {

class TextureRegion;

class Texture {
public:
    struct Handle {
        static void Release(std::uint32_t id);
    };

    // The empty texture (id 0, drawn as the null texture).
    Texture();
    Texture(const Image& image, bool mipmap = false);
    Texture(const std::wstring& path, bool mipmap = false);
    virtual ~Texture() = default;

    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    Texture(Texture&&) = default;
    Texture& operator=(Texture&&) = default;

    std::uint32_t id() const { return m_handle ? m_handle->id() : 0; }
    bool isEmpty() const { return id() == 0; }
    std::int32_t width() const;
    std::int32_t height() const;
    Size size() const;
    bool hasMipmap() const;
    DXGI_FORMAT format() const;

    // Regions: a sub-rectangle in pixels, a scaled whole texture, a repeated texture.
    TextureRegion operator()(double x, double y, double w, double h) const;
    TextureRegion scale(double s) const;
    TextureRegion scale(double sx, double sy) const;
    TextureRegion repeat(double w, double h) const;

    // The whole texture at its own size. Both return the covered rectangle.
    RectF draw(double x = 0.0, double y = 0.0, Color color = Color(255, 255, 255, 255)) const;
    RectF drawAt(double cx, double cy, Color color = Color(255, 255, 255, 255)) const;

    // Takes over a handle on an id the texture subsystem issued (0 gives the empty texture).
    static Texture FromId(std::uint32_t id);

protected:
    explicit Texture(std::shared_ptr<OrbelHandle<Handle>> handle) : m_handle(std::move(handle)) {}
    void reset(std::uint32_t id);

private:
    std::shared_ptr<OrbelHandle<Handle>> m_handle;
};

// A texture whose pixels the application replaces.
class DynamicTexture : public Texture {
public:
    DynamicTexture() = default;
    explicit DynamicTexture(const Image& image);
    DynamicTexture(std::int32_t width, std::int32_t height, DXGI_FORMAT format = DXGI_FORMAT_R8G8B8A8_UNORM);

    // Replaces every pixel; an empty texture first becomes one of the image's size.
    bool fill(const Image& image);
    bool fill(Color color);
    bool fill(const Image& image, const Rect& rect);
    bool fill(Color color, const Rect& rect);
};

// A part of a texture with the size it is drawn at.
class TextureRegion {
public:
    TextureRegion() = default;
    TextureRegion(const Texture& texture, const FloatRect& uv, double width, double height)
        : texture(texture), uv(uv), width(width), height(height) {}

    // Covers (x, y)–(x + w, y + h); texels are multiplied by the colour.
    RectF draw(double x, double y, Color color = Color(255, 255, 255, 255)) const;
    // Centred on (cx, cy).
    RectF drawAt(double cx, double cy, Color color = Color(255, 255, 255, 255)) const;
    // Onto four corner points, clockwise from the top left.
    void drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3,
                  Color color = Color(255, 255, 255, 255)) const;

    Texture texture;
    FloatRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    double width = 0.0;
    double height = 0.0;
};

} // namespace orb
