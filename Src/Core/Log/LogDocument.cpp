/*
 * Builds the two ends of the log's HTML page as strings; nothing is written to a file here.
 * LogHeader opens the document and leaves its body open, and LogFooter adds the credits and closes
 * it, so the two must be used as a pair. Footer text passes through AppendParagraph, which escapes
 * it, while the header takes a name that is already escaped.
 */
#include "Core/Log/LogDocument.hpp"

#include <string_view>

#include "Orbel/Text.hpp"

namespace orb {

namespace {

// The rules p.error to p.debug carry the names LogLevelName returns for levels 0 to 6, so a level
// renamed there needs its rule renamed here. The classes credit0 and credit1 are the ones
// LogFooter uses for titles and small print.
constexpr std::wstring_view StyleSheet =
    L"<style>\n"
    L"body {\n"
    L"\tbackground-color: #18202A;\n"
    L"\tfont-family: 'Segoe UI','メイリオ','Meiryo','ヒラギノ角ゴ Pro W3','Hiragino Kaku Gothic Pro','Osaka','ＭＳ "
    L"Ｐゴシック','MS PGothic','Arial',sans-serif;\n"
    L"}\n"
    L"h2\t\t\t{ color: #FFEEDD; text-align: center; }\n"
    L"p\t\t\t{ margin: 0px 12% 0px; padding: 5px 20px 5px; font-size: 14px; }\n"
    L"p.error\t\t{ background: #F03000; color: #000011; }\n"
    L"p.fail\t\t{ background: #E08000; color: #001122; }\n"
    L"p.warning\t{ background: #D0D020; color: #001133; }\n"
    L"p.script\t{ background: #20AA4A; color: #FFEEFF; }\n"
    L"p.app\t\t{ background: #202A2A; color: #FFEEDD; }\n"
    L"p.info\t\t{ background: #000A0A; color: #FFEEDD; }\n"
    L"p.debug\t\t{ background: #001F2F; color: #FFEEDD; }\n"
    L"p.advice\t{ background: #000A0A; color: #FFEEDD; }\n"
    L"p.resource\t{ background: #008A20; color: #FFEEDD; }\n"
    L"p.credit0\t{ color: #FFEEDD; text-align: center; font-size: 20px; }\n"
    L"p.credit1\t{ color: #FFEEDD; text-align: center; font-size: 12px; }\n"
    L"</style>\n";

// Views into string literals, which live for the whole run, so the table can be constexpr and
// copies nothing.
struct KnownNotice {
    std::wstring_view name;
    std::wstring_view line;
};

// Attribution lines from the libraries' own licences, for registrations that bring none.
constexpr KnownNotice KnownNotices[] = {
    {L"libpng", L"Copyright (c) 1995-2022 The PNG Reference Library Authors."},
    {L"zlib", L"Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler"},
    {L"libjpeg-turbo", L"This software is based in part on the work of the Independent JPEG Group."},
    {L"OpenJPEG",
     L"Copyright (c) 2002-2014, Universite catholique de Louvain (UCL), Belgium, and the OpenJPEG contributors"},
    {L"libwebp", L"Copyright (C) 2010, Google Inc. All rights reserved."},
    {L"libmpg123", L"Copyright (c) 1995-2020 by the mpg123 project, distributed under the LGPL 2.1"},
    {L"libogg", L"Copyright (c) 1994-2020, the Xiph.Org Foundation"},
    {L"libvorbis", L"Copyright (c) 2002-2020, Xiph.org Foundation"},
    {L"OpenCV", L"Copyright (C) 2000-2022, Intel Corporation, all rights reserved."},
    {L"Boost", L"Distributed under the Boost Software License, Version 1.0."},
    {L"giflib", L"Copyright (c) 1997 Eric S. Raymond"},
    {L"libtiff", L"Copyright (c) 1988-1997 Sam Leffler, Copyright (c) 1991-1997 Silicon Graphics, Inc."},
    {L"FreeType",
     L"Portions of this software are copyright (C) The FreeType Project (www.freetype.org). All rights reserved."},
    {L"SDL", L"Copyright (C) 1997-2023 Sam Lantinga"},
    {L"FluidSynth", L"Copyright (C) 2003 Peter Hanappe and others, distributed under the LGPL 2.1"},
    {L"GTK", L"Copyright (C) the GTK Team, distributed under the LGPL 2.1"},
    {L"fontconfig", L"Copyright (C) 2001, 2003 Keith Packard"},
    {L"libimagequant", L"Copyright (C) 2009-2018 by Kornel Lesiński, distributed under the GPL 3"},
};

// Only the text is escaped; cssClass goes into the attribute as it stands, so it must be a plain
// class name such as credit0.
void AppendParagraph(std::wstring& out, std::wstring_view cssClass, std::wstring_view text) {
    out += L"<p class=\"";
    out += cssClass;
    out += L"\">";
    out += XMLEscape(text);
    out += L"</p>\n";
}

// The registration's own lines win, then the table's line for the name, then a generic sentence,
// so the result is never empty. The match is exact, case included: "libpng" finds its line, while
// "LibPNG" would get "LibPNG is used under the terms of its licence."
std::vector<std::wstring> NoticeOf(const LibraryCredit& credit) {
    if (!credit.notice.empty())
        return credit.notice;
    for (const KnownNotice& known : KnownNotices) {
        if (known.name == credit.name)
            return {std::wstring(known.line)};
    }
    return {credit.name + L" is used under the terms of its licence."};
}

} // namespace

// The name goes into both the title and the heading unchanged, so a raw ampersand or angle bracket
// in it would be read as markup.
std::wstring LogHeader(const std::wstring& escapedName) {
    std::wstring header;
    header += L"<!DOCTYPE html>\n";
    header += L"<html lang=\"ja\">\n";
    header += L"<head>\n";
    header += L"<meta charset=\"UTF-8\" />\n";
    header += L"<title>" + escapedName + L" Log</title>\n";
    header += StyleSheet;
    header += L"</head>\n";
    header += L"<body>\n";
    header += L"<h2>" + escapedName + L" Log</h2>\n";
    return header;
}

std::wstring LogFooter(const std::vector<LibraryCredit>& libraries) {
    std::wstring footer = L"\n<br>\n";
    AppendParagraph(footer, L"credit0", L"Orbel Engine May 2014 v2");
    AppendParagraph(footer, L"credit1", L"The Orbel engine and the Tessel editor.");
    AppendParagraph(footer, L"credit1",
                    L"Built for Linux with the libraries listed below, each under its own licence.");
    footer += L"<br>\n";
    for (const LibraryCredit& library : libraries) {
        std::wstring title = library.name;
        // Version "1.6.39" gives the title "libpng version 1.6.39"; an empty one leaves the bare
        // name, without a dangling "version".
        if (!library.version.empty())
            title += L" version " + library.version;
        AppendParagraph(footer, L"credit0", title);
        for (const std::wstring& line : NoticeOf(library))
            AppendParagraph(footer, L"credit1", line);
        footer += L"<br>\n";
    }
    footer += L"</body>\n</html>";
    return footer;
}

} // namespace orb
