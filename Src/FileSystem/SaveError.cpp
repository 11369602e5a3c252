/*
 * Keeps the reason of the last failed save separately for each thread and words errno values for
 * the user. ReplacingFile clears the text on open and sets it at its first failure, so after a
 * successful save it is empty.
 */
#include "FileSystem/SaveError.hpp"

#include <cerrno>
#include <cstring>

#include "Orbel/FileSystem.hpp"
#include "Orbel/Text.hpp"

namespace orb {

namespace {
thread_local std::wstring t_lastSaveError;
} // namespace

void SetLastSaveError(const std::wstring& reason) { t_lastSaveError = reason; }

void ClearLastSaveError() { t_lastSaveError.clear(); }

// Returns a copy, so a later save on this thread does not change what the caller holds.
std::wstring FileSystem::LastSaveError() { return t_lastSaveError; }

std::wstring SaveErrorReason(int error) {
    switch (error) {
    case ENOSPC: return L"ディスクの空き容量が足りません";
    case EDQUOT: return L"ディスクの使用量の上限を超えています";
    case EFBIG: return L"ファイルが大きすぎます";
    case EACCES:
    case EPERM: return L"書き込む権限がありません";
    case EROFS: return L"読み取り専用の場所です";
    case ENAMETOOLONG: return L"ファイル名が長すぎます";
    case ENOENT: return L"フォルダが見つかりません";
    case ENOTDIR: return L"パスの途中がフォルダではありません";
    case EISDIR: return L"同じ名前のフォルダがあります";
    case ELOOP: return L"シンボリックリンクが多すぎます";
    case EINVAL: return L"ファイル名が正しくありません";
    case EIO: return L"入出力エラーが発生しました";
    default: break;
    }
    char buffer[256] = {};
    // This is the GNU form of strerror_r: the text may lie outside `buffer`, so the returned
    // pointer must be used.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return NarrowToWide(text != nullptr ? text : "");
}

} // namespace orb
