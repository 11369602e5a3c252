/*
 * Declares helpers that take the dialog as a parameter, so the same rules for missing dialogs and
 * empty filters apply to whichever implementation is passed in.
 */
#pragma once

// The public dialog functions over a given dialog subsystem (null: none).

#include <optional>
#include <string>
#include <vector>

#include "Orbel/Dialog.hpp"

namespace orb {

class IOrbelDialog;

// nullopt can mean no dialog, no filters or no file chosen; callers cannot tell these apart.
std::optional<std::wstring> GetSavePathFrom(IOrbelDialog* dialog, const std::vector<FileFilter>& filters,
                                            const std::wstring& title);
std::optional<std::wstring> GetSavePathFrom(IOrbelDialog* dialog, const std::vector<FileFilter>& filters,
                                            const std::wstring& title, const std::wstring& startPath);
std::optional<std::wstring> GetOpenPathFrom(IOrbelDialog* dialog, const std::vector<FileFilter>& filters,
                                            const std::wstring& title);
Color GetColorFrom(IOrbelDialog* dialog, const Color& defaultColor);

} // namespace orb
