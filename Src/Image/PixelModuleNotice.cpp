/*
 * Passes the reason why the pixel module could not be opened to the installed notice function, at
 * most once per process.
 */
#include "Image/PixelModuleNotice.hpp"

#include "Orbel/Text.hpp"
#include "Platform/PixelOperations.hpp"

#include <atomic>
#include <mutex>

namespace orb {

namespace {

std::atomic<PixelModuleNotice> g_notice{nullptr};
std::once_flag g_told;

} // namespace

void SetPixelModuleNotice(PixelModuleNotice notice) { g_notice.store(notice); }

void NoticeMissingPixelModule() {
    const std::string failure = platform::PixelModuleFailure();
    // No failure text means that the module is not the reason the operation did not run.
    if (failure.empty()) {
        return;
    }
    const PixelModuleNotice notice = g_notice.load();
    // Tested before call_once, so a call without a function doesn't use up the single notice.
    if (notice == nullptr) {
        return;
    }
    std::call_once(g_told, [&] {
        notice(L"画像処理のモジュール " + NarrowToWide(platform::PixelModuleFileName) +
               L" を読み込めないため、画像の拡大・縮小と線の描画ができません。\n(" + NarrowToWide(failure) +
               L")\nプログラムと同じビルドの engine フォルダを置いてから、起動し直してください。");
    });
}

} // namespace orb
