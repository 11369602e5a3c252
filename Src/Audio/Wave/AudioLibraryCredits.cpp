#include "Audio/Wave/AudioLibraryCredits.hpp"

#include <vorbis/codec.h>

#include "Orbel/Text.hpp"
#include "Core/Log/LibraryCredits.hpp"

// libogg and libmpg123 (before 1.32) report no version at run time, and libvorbis only its
// encoder's vendor string: the release numbers come from the build (pkg-config).
#define ORB_WIDEN_LITERAL(x) L##x
#define ORB_WIDEN(x) ORB_WIDEN_LITERAL(x)
#ifndef ORB_LIBVORBIS_VERSION
#define ORB_LIBVORBIS_VERSION ""
#endif
#ifndef ORB_LIBOGG_VERSION
#define ORB_LIBOGG_VERSION ""
#endif
#ifndef ORB_LIBMPG123_VERSION
#define ORB_LIBMPG123_VERSION ""
#endif

namespace orb {

void RegisterAudioLibraryCredits() {
    AddLibraryCredit(
        L"libmpg123", ORB_WIDEN(ORB_LIBMPG123_VERSION),
        {L"Copyright (c) 1995-2023 by Michael Hipp and others,", L"free software under the terms of the LGPL v2.1"});
    AddLibraryCredit(L"libogg", ORB_WIDEN(ORB_LIBOGG_VERSION), {L"Copyright (c) 2002, Xiph.org Foundation"});
    std::vector<std::wstring> vorbisNotice = {L"Copyright (c) 2002-2020 Xiph.org Foundation"};
    if (const char* vendor = vorbis_version_string()) {
        vorbisNotice.push_back(NarrowToWide(vendor));
    }
    AddLibraryCredit(L"libvorbis", ORB_WIDEN(ORB_LIBVORBIS_VERSION), std::move(vorbisNotice));
}

} // namespace orb
