/*
 * Collects a frame's drawing as commands in one vector, with characters and textures in two side
 * stores that commands reach by position. Positions rather than pointers let the stores grow while
 * commands are added, and let copyFrom copy each store as it is. Clearing has to empty all three,
 * since positions count from the start of a store.
 */
#include "GUI/GuiDrawList.hpp"

#include <algorithm>

namespace orb::gui {

void DrawList::clear() {
    m_commands.clear();
    m_text.clear();
    m_textures.clear();
}

std::size_t DrawList::add(Shape shape, const RectF& rect, Color color, float thickness) {
    m_commands.push_back(DrawCommand{shape, rect, color, thickness, 0, 0});
    return m_commands.size() - 1;
}

void DrawList::text(const RectF& at, std::wstring_view text, Color color) {
    if (text.empty()) {
        return;
    }
    // With 5 characters stored, a 3-character text gets first 5 and length 3, so the offset is
    // taken before the append.
    DrawCommand command{Shape::Text, at, color, 0.0f, static_cast<std::uint32_t>(m_text.size()),
                        static_cast<std::uint32_t>(text.size())};
    m_text.append(text);
    m_commands.push_back(command);
}

void DrawList::picture(const RectF& rect, const orb::Texture& texture, Color color) {
    DrawCommand command{Shape::Picture, rect, color, 0.0f, static_cast<std::uint32_t>(m_textures.size()), 0};
    m_textures.push_back(texture);
    m_commands.push_back(command);
}

bool DrawList::sameAs(const DrawList& other) const {
    return m_commands == other.m_commands && m_text == other.m_text &&
           std::equal(m_textures.begin(), m_textures.end(), other.m_textures.begin(), other.m_textures.end(),
                      [](const orb::Texture& a, const orb::Texture& b) { return a.id() == b.id(); });
}

void DrawList::copyFrom(const DrawList& other) {
    m_commands.assign(other.m_commands.begin(), other.m_commands.end());
    m_text.assign(other.m_text);
    m_textures.assign(other.m_textures.begin(), other.m_textures.end());
}

} // namespace orb::gui
