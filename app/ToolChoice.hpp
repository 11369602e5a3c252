#pragma once

namespace tessel {

// The editing tools.
enum class Tool {
    Pen, // paints the pen's colour along the stroke
    Eraser, // paints transparent pixels with the pen's size and shape
    Fill, // replaces the clicked pixel's 4-connected region of its exact colour
    Picker, // takes the clicked pixel's colour as the pen's
};

// The tool the left button uses.
class ToolChoice {
public:
    Tool current() const { return m_tool; }
    void choose(Tool tool) { m_tool = tool; }
    // Pen and eraser paint strokes (and Shift+click lines).
    bool paintsStrokes() const { return m_tool == Tool::Pen || m_tool == Tool::Eraser; }

private:
    Tool m_tool = Tool::Pen;
};

// The tool's name as the status line shows it.
const wchar_t* ToolName(Tool tool);

} // namespace tessel
