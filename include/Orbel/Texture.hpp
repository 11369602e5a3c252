#pragma once

/// \file
/// Textures: immutable ones made from pictures and updatable ones the application refills.

#include <cstdint>
#include <memory>
#include <string>

#include "Orbel/Graphics.hpp"
#include "Orbel/Handle.hpp"
#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

namespace orb {

class TextureRegion;

/// A picture on the GPU, drawn by the 2D functions. Copies share one texture, released with the
/// last copy.
///
/// The empty texture (id 0) stands for the engine's null texture, 16 × 16 opaque yellow: that is
/// what it draws and the size it reports while the engine runs. Textures are made and drawn on
/// the main thread. Make them once, not in every frame: making and releasing textures or fonts
/// in each of 30 frames in a row ends the frame loop (see System::Update()).
class Texture {
public:
    /// The tag of the texture subsystem's handles (see OrbelHandle).
    struct Handle {
        /// Gives a texture id back to the texture subsystem (nothing when the engine is not
        /// running).
        static void Release(std::uint32_t id);
    };

    /// The empty texture (id 0, drawn as the null texture).
    Texture();
    /// An immutable texture of the picture; with `mipmap`, also its halved levels down to 1 × 1
    /// for drawing it smaller.
    ///
    /// The empty texture, with a fail entry, when the picture is empty or the GPU cannot make
    /// the texture; the empty texture when the engine is not running.
    Texture(const Image& image, bool mipmap = false);
    /// An immutable texture of the picture file at `path`, loaded by Image::load (whose entries
    /// tell why a file could not be read), as above.
    Texture(const std::wstring& path, bool mipmap = false);
    /// Drops this reference; the last one releases the texture.
    virtual ~Texture() = default;

    /// Shares the texture.
    Texture(const Texture&) = default;
    /// Shares the texture, dropping the reference held before.
    Texture& operator=(const Texture&) = default;
    /// Takes over the reference; the source becomes a texture without a handle (id 0).
    Texture(Texture&&) = default;
    /// Takes over the reference, dropping the one held before.
    Texture& operator=(Texture&&) = default;

    /// The id in the texture subsystem's table (0: the empty texture).
    std::uint32_t id() const { return m_handle ? m_handle->id() : 0; }
    /// True for the empty texture.
    bool isEmpty() const { return id() == 0; }
    /// Width in pixels (0 when the engine is not running).
    std::int32_t width() const;
    /// Height in pixels (0 when the engine is not running).
    std::int32_t height() const;
    /// Width and height in pixels (0 × 0 when the engine is not running).
    Size size() const;
    /// True when the texture was made with mipmap levels.
    bool hasMipmap() const;
    /// The pixel format (DXGI_FORMAT_UNKNOWN when the engine is not running).
    DXGI_FORMAT format() const;

    // Regions: a sub-rectangle in pixels, a scaled whole texture, a repeated texture.

    /// The sub-rectangle (x, y, w, h) in pixels, drawn at w × h.
    TextureRegion operator()(double x, double y, double w, double h) const;
    /// The whole texture drawn at s times its size.
    TextureRegion scale(double s) const;
    /// The whole texture drawn at sx times its width and sy times its height.
    TextureRegion scale(double sx, double sy) const;
    /// A w × h area covered by copies of the texture from its top-left corner (with the default
    /// sampler's wrapping addressing).
    TextureRegion repeat(double w, double h) const;

    // The whole texture at its own size. Both return the covered rectangle.

    /// Draws the whole texture at its own size with its top-left corner at (x, y); texels are
    /// multiplied by the colour. Returns the covered rectangle.
    RectF draw(double x = 0.0, double y = 0.0, Color color = Color(255, 255, 255, 255)) const;
    /// Draws the whole texture centred on (cx, cy). Returns the covered rectangle.
    RectF drawAt(double cx, double cy, Color color = Color(255, 255, 255, 255)) const;

    /// Takes over a handle on an id the texture subsystem issued (0 gives the empty texture).
    static Texture FromId(std::uint32_t id);

protected:
    /// A texture over an existing handle record.
    explicit Texture(std::shared_ptr<OrbelHandle<Handle>> handle) : m_handle(std::move(handle)) {}
    /// Takes over `id` in place of the texture held.
    void reset(std::uint32_t id);

private:
    std::shared_ptr<OrbelHandle<Handle>> m_handle;
};

/// A texture whose pixels the application replaces.
///
/// The fill functions change the pixels drawn from the next frame step on. They give false
/// when the texture is empty or the engine is not running.
class DynamicTexture : public Texture {
public:
    /// The empty texture; the first fill(const Image&) gives it the picture's size.
    DynamicTexture() = default;
    /// An updatable texture (DXGI_FORMAT_R8G8B8A8_UNORM) holding the picture. The empty texture,
    /// with a fail entry, when the picture is empty or the GPU cannot make the texture.
    explicit DynamicTexture(const Image& image);
    /// An updatable texture of width × height pixels of unspecified value (each side 1..8192).
    /// The empty texture when a side is outside that range (no entry), or, with a fail entry,
    /// when the GPU cannot make it.
    DynamicTexture(std::int32_t width, std::int32_t height, DXGI_FORMAT format = DXGI_FORMAT_R8G8B8A8_UNORM);

    /// Replaces every pixel; an empty texture first becomes one of the image's size.
    ///
    /// False with a fail entry when the picture's size differs from the texture's or the
    /// texture's format is not DXGI_FORMAT_R8G8B8A8_UNORM.
    bool fill(const Image& image);
    /// Sets every pixel to the colour. False with a fail entry when the texture's format is not
    /// DXGI_FORMAT_R8G8B8A8_UNORM.
    bool fill(Color color);
    /// Copies the rectangle `rect` of the picture to the same rectangle of the texture; the
    /// picture must have the texture's size. The rectangle is cut at the texture's edges (one
    /// wholly outside changes nothing and gives true). False with a fail entry as for
    /// fill(const Image&).
    bool fill(const Image& image, const Rect& rect);
    /// Sets the pixels of the rectangle to the colour, the rectangle cut at the texture's edges.
    /// False with a fail entry as for fill(Color).
    bool fill(Color color, const Rect& rect);
};

/// A part of a texture with the size it is drawn at.
class TextureRegion {
public:
    /// No texture, nothing to draw.
    TextureRegion() = default;
    /// The part `uv` (texture coordinates, 0..1) of `texture`, drawn at width × height.
    TextureRegion(const Texture& texture, const FloatRect& uv, double width, double height)
        : texture(texture), uv(uv), width(width), height(height) {}

    /// Draws the region covering (x, y)–(x + width, y + height); texels are multiplied by the
    /// colour. Returns the covered rectangle.
    RectF draw(double x, double y, Color color = Color(255, 255, 255, 255)) const;
    /// Draws the region centred on (cx, cy). Returns the covered rectangle.
    RectF drawAt(double cx, double cy, Color color = Color(255, 255, 255, 255)) const;
    /// Draws the region onto four corner points, clockwise from the top left.
    void drawQuad(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3,
                  Color color = Color(255, 255, 255, 255)) const;

    Texture texture; ///< The texture drawn from (shared).
    FloatRect uv{0.0f, 0.0f, 1.0f, 1.0f}; ///< The part of it, in texture coordinates 0..1.
    double width = 0.0; ///< The drawn width in pixels.
    double height = 0.0; ///< The drawn height in pixels.
};

} // namespace orb
