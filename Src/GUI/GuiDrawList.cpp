#include "GUI/GuiDrawList.hpp"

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

} // namespace orb::gui
