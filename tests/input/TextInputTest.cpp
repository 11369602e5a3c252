// Text input waits until typed text is wanted, so that an input method cannot take the keys of
// an application that only reads keys (shortcuts such as R, F, D and Ctrl+...).

#include "Input/CInput.hpp"
#include "Platform/WindowSystem.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace orb {
namespace {

TEST(TextInput, StartsOffAndComesOnWhenTypedTextIsFirstAskedFor) {
    ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
    // SDL itself turns text input on when video starts.
    ASSERT_TRUE(SDL_IsTextInputActive());
    void* window = platform::CreateAppWindow("Orbel App", 100, 100, 320, 240, 3);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "on before any typed text was wanted";

    CInput input;
    input.update(); // key and pointer snapshots do not want text
    EXPECT_FALSE(SDL_IsTextInputActive());
    (void)input.text();
    // Without a window thread running, the request is carried out at once.
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(platform::TextInputWanted());

    platform::DestroyAppWindow(window);
    platform::QuitVideo();
}

} // namespace
} // namespace orb
