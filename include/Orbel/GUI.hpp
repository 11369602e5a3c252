#pragma once

/// \file
/// Immediate-mode panels of widgets drawn over the program's frame, and the per-frame text console.
///
/// The program calls the widget functions every frame, between two System::Update() calls, inside
/// GUI::BeginPanel and GUI::EndPanel, and reads each interaction back at once:
///
///     GUI::BeginPanel(L"tools", Point{8, 8});
///     if (GUI::Button(L"保存")) { save(); }
///     GUI::Slider(L"ペン", penSize, 1, 100);
///     GUI::NewLine();
///     GUI::CheckBox(L"グリッド", showGrid);
///     GUI::EndPanel();
///
/// Widgets flow left to right and wrap at NewLine; a panel is as large as its content. A panel not
/// called in a frame is not shown. Panels and widgets are drawn after everything the program drew
/// in the frame, in the engine's own typeface; sizes are in points, scaled by the display scale.
///
/// Ids: a widget is known across frames by its panel, its label and the optional `id` argument
/// (the label alone when `id` is empty). Widgets of one panel with the same label and id are told
/// apart by their order; give them ids when that order changes between frames.
///
/// The mouse: while the pointer is over a panel shown in the last frame, or a press that began on
/// a panel is held, the mouse belongs to the GUI. Its buttons then read as up for the program
/// (Key::pressed, clicked and released are false, Key::taken is true) and the wheel as still, so
/// that a click on a button never also reaches the program's own drawing. A press that began
/// outside every panel stays the program's until it is released, even over a panel.
///
/// The keyboard: a widget clicked takes the keyboard focus. While a widget has it, Tab moves it to
/// the next widget of its panel (Shift+Tab to the one before), Space or Return presses it, and the
/// arrow keys move a slider; those keys then read as up for the program. A click outside the
/// focused widget's panel, or a frame without that panel, gives the keyboard back to the program.
///
/// Misuse is never fatal: a widget called outside a panel is not shown and reports no interaction;
/// a panel begun inside another ends the other first; an EndPanel or EndDisabled without its Begin
/// is ignored; a panel or disabled range left open is closed at the frame's end. Each of these is
/// written to the log once per run.

#include <cstdint>
#include <string>

#include "Orbel/Image.hpp"
#include "Orbel/Types.hpp"

namespace orb {

class Texture;

/// Immediate-mode panels and widgets; call them every frame between System::Update() calls.
namespace GUI {

/// Starts the panel `id` with its top-left corner at `position` (client pixels). Widgets called
/// until EndPanel are laid out in it. False when the panel is not drawn (no engine).
bool BeginPanel(const std::wstring& id, const Point& position);
/// Ends the panel begun last.
void EndPanel();
/// The panel's rectangle in client pixels, as laid out in the latest frame that showed it (this
/// frame's once its EndPanel has been called); empty (all zero) for a panel not shown last frame.
Rect PanelRect(const std::wstring& id);
/// The rectangle in client pixels of the widget called last in the open panel (to place something
/// beside it); empty (all zero) before the panel's first widget.
Rect LastWidgetRect();

/// A push button; true in the frame it is clicked (pressed and released over it, or Space or
/// Return while it has the keyboard focus).
bool Button(const std::wstring& label, const std::wstring& id = L"");
/// A box with a check mark before the label; a click flips `checked`. True when it changed.
bool CheckBox(const std::wstring& label, bool& checked, const std::wstring& id = L"");
/// One choice of a group that shares `selected`: shown chosen while selected == value, a click
/// sets selected to value. True when it changed.
bool RadioButton(const std::wstring& label, std::int32_t& selected, std::int32_t value,
                 const std::wstring& id = L"");
/// An on/off switch before the label; a click flips `on`. True when it changed.
bool Toggle(const std::wstring& label, bool& on, const std::wstring& id = L"");
/// A horizontal slider with the label before it and the value after it. Dragging (or a press on
/// the track) sets the value from the pointer, clamped to min..max; Left/Down and Right/Up move a
/// focused slider by one (Home and End to the ends). min and max in either order. A value outside
/// the range is shown clamped and written back clamped only when the user moves the slider. True
/// when the value changed.
bool Slider(const std::wstring& label, std::int32_t& value, std::int32_t min, std::int32_t max,
            const std::wstring& id = L"");
/// The same for a real value; the arrow keys move it by a hundredth of the range. A value that is
/// not a number reads as min.
bool Slider(const std::wstring& label, double& value, double min, double max, const std::wstring& id = L"");
/// A line of text (no interaction).
void Text(const std::wstring& text);
/// A texture drawn at `size` points (its own size when zero), framed; a click on it returns true.
/// With `selected` it is outlined as the chosen one.
bool Texture(const orb::Texture& texture, const Vec2& size = {}, bool selected = false, const std::wstring& id = L"");
/// A colour swatch of `size` points (a default swatch size when zero), as the texture above.
bool Texture(Color color, const Vec2& size = {}, bool selected = false, const std::wstring& id = L"");
/// An empty gap of `points` before the next widget on the line (the usual gap when negative).
void Space(double points = -1.0);
/// Ends the current line: the next widget starts at the panel's left edge below it.
void NewLine();
/// A line across the panel's width, on a line of its own.
void HorizontalRule();

/// The widgets called until the matching EndDisabled are shown greyed and take no input (nor the
/// keyboard focus). Ranges nest; BeginDisabled(false) opens a range that disables nothing.
void BeginDisabled(bool disabled = true);
/// Closes the range opened by the last BeginDisabled.
void EndDisabled();

/// Whether the GUI owns the mouse in this frame (the pointer is over a panel shown last frame, or a
/// press that began on a panel is held): the program should leave the mouse alone.
bool WantsMouse();
/// Whether a widget has the keyboard focus (its keys read as up for the program).
bool WantsKeyboard();

/// The size of a point in client pixels: the display's scale unless SetScale chose one.
double Scale();
/// Sets the size of a point in client pixels (0.5 to 4); 0 or less goes back to the display's scale.
void SetScale(double scale);

} // namespace GUI

/// The per-frame text console at the window's top left.
namespace Console {

/// Adds a line of text for this frame: the frame's lines are drawn at the window's top left, white
/// with a one-pixel dark shadow, over everything else, and cleared once the frame is presented.
void Print(const std::wstring& text);

} // namespace Console

} // namespace orb
