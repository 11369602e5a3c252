#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Orbel/Graphics.hpp"
#include "Orbel/Texture.hpp"
#include "Orbel/Types.hpp"

namespace orb::gui {

enum class Shape : std::uint8_t {
    Fill,        // the rectangle filled
    Frame,       // a frame of `thickness` pixels inside the rectangle's edge
    Disc,        // a filled circle inscribed in the rectangle
    Ring,        // a circle of `thickness` pixels inscribed in the rectangle
    Text,        // text with its top left at the rectangle's corner
    Picture,     // a texture stretched over the rectangle
    Line,        // from (x, y) to (x + w, y + h), `thickness` pixels wide
};

struct DrawCommand {
    Shape shape = Shape::Fill;
    RectF rect;
    Color color{0, 0, 0, 0};
    float thickness = 0.0f;
    std::uint32_t first = 0; // text: offset into the text store; picture: index of the texture
    std::uint32_t length = 0; // text: number of characters
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// One frame's drawing of the GUI, in client pixels, in drawing order. Its storage is kept from
// frame to frame, so that a frame like the last allocates nothing.
class DrawList {
public:
    void clear();
    std::size_t add(Shape shape, const RectF& rect, Color color, float thickness = 0.0f);
    void text(const RectF& at, std::wstring_view text, Color color);
    void picture(const RectF& rect, const orb::Texture& texture, Color color);
    DrawCommand& at(std::size_t index) { return m_commands[index]; }

    const std::vector<DrawCommand>& commands() const { return m_commands; }
    std::wstring_view textOf(const DrawCommand& command) const {
        return std::wstring_view(m_text).substr(command.first, command.length);
    }
    const orb::Texture& textureOf(const DrawCommand& command) const { return m_textures[command.first]; }
    // The same drawing: the same commands, texts and textures.
    bool sameAs(const DrawList& other) const;
    // Becomes a copy of `other`, in the storage it has.
    void copyFrom(const DrawList& other);

private:
    std::vector<DrawCommand> m_commands;
    std::wstring m_text;
    std::vector<orb::Texture> m_textures;
};

} // namespace orb::gui
