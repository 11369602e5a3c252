/*
 * Refuses both directions of work without opening a file: set-up reports failure, and `load` and
 * `save` log the path before returning an empty wave or false.
 */
#include "Audio/Wave/CMF.hpp"

#include "Orbel/Log.hpp"

namespace orb {

bool CMF::init() {
    return false; // no AAC / WMA codecs on this platform
}

Wave CMF::load(const std::wstring& path) {
    Log(LogLevel::Fail, L"Wave::load() : ファイル\"", path,
        L"\" は AAC / WMA 形式のため、このプラットフォームでは読み込めません。");
    return {};
}

bool CMF::save(const std::wstring& path, const Wave&, AudioFormat format) {
    // A format that is neither MP3 nor AAC is named WMA.
    const wchar_t* name = format == AudioFormat::MP3 ? L"MP3" : format == AudioFormat::AAC ? L"AAC" : L"WMA";
    Log(LogLevel::Fail, L"Wave::save() : ファイル\"", path, L"\" を ", name,
        L" 形式で保存できません。このプラットフォームは ", name, L" の書き出しに対応していません。");
    return false;
}

} // namespace orb
