// Text input is on from the application window's creation: characters typed before the
// application first reads typed text are handed on too (WindowInputTest types some).

#include "Input/CInput.hpp"
#include "Platform/WindowSystem.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(TextInput, IsOnFromTheWindowsCreationAndStaysOn) {
    ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
    void* window = platform::CreateAppWindow("Orbel App", 100, 100, 320, 240, 3);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_IsTextInputActive()) << "off before any typed text was read";

    CInput input;
    input.update(); // key and pointer snapshots leave it as it is
    EXPECT_TRUE(SDL_IsTextInputActive());
    (void)input.text();
    EXPECT_TRUE(SDL_IsTextInputActive());

    platform::DestroyAppWindow(window);
    platform::QuitVideo();
}

} // namespace
} // namespace orb
