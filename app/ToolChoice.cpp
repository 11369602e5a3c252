/*
 * Maps each tool to its Japanese label; a value outside the enumeration gives an empty string.
 */
#include "ToolChoice.hpp"

namespace tessel {

const wchar_t* ToolName(Tool tool) {
    switch (tool) {
    case Tool::Pen: return L"ペン";
    case Tool::Eraser: return L"消しゴム";
    case Tool::Fill: return L"塗りつぶし";
    case Tool::Picker: return L"スポイト";
    }
    return L"";
}

} // namespace tessel
