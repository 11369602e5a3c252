/*
 * Ties each Typeface value to a face name and a font file in a compile-time table, with the
 * default file and the M+ folder as separate constants beside it.
 */
#pragma once

#include <array>
#include <string_view>

#include "Orbel/Font.hpp"

namespace orb {

// The engine's typefaces: the face name each is created by and the file that holds it.
struct TypefaceEntry {
    Typeface typeface;
    std::wstring_view name;
    std::wstring_view file;
};

// The count 8 is part of the type: a ninth row does not compile until it is raised, while a count
// above the rows would leave blank entries at the end.
inline constexpr std::array<TypefaceEntry, 8> TypefaceTable{{
    {Typeface::UmePlusPGothic, L"UmePlus P Gothic", L"engine/fonts/umeplus-p-gothic.ttf"},
    {Typeface::MPlus1pThin, L"M+ 1p thin", L"engine/fonts/mplus/mplus-1p-thin.ttf"},
    {Typeface::MPlus1pLight, L"M+ 1p light", L"engine/fonts/mplus/mplus-1p-light.ttf"},
    {Typeface::MPlus1pRegular, L"M+ 1p regular", L"engine/fonts/mplus/mplus-1p-regular.ttf"},
    {Typeface::MPlus1pMedium, L"M+ 1p medium", L"engine/fonts/mplus/mplus-1p-medium.ttf"},
    {Typeface::MPlus1pBold, L"M+ 1p bold", L"engine/fonts/mplus/mplus-1p-bold.ttf"},
    {Typeface::MPlus1pHeavy, L"M+ 1p heavy", L"engine/fonts/mplus/mplus-1p-heavy.ttf"},
    {Typeface::MPlus1pBlack, L"M+ 1p black", L"engine/fonts/mplus/mplus-1p-black.ttf"},
}};

// Same path as the UmePlusPGothic row, so both change together.
inline constexpr std::wstring_view DefaultTypefaceFile = L"engine/fonts/umeplus-p-gothic.ttf";
inline constexpr std::wstring_view MPlusFolder = L"engine/fonts/mplus";

} // namespace orb
