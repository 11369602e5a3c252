// Outside the application window no event of the window tells where the pointer is. The window
// thread sleeps until the pointer moves anywhere on the display and then reads its place: moves
// made with real X input (the XTest extension, as a device would) reach the published pointer
// while every wait may last a minute, so a wait that ends by running out of time is a move that
// did not wake the window thread.

#include "Platform/Sdl/SdlState.hpp"
#include "Platform/WindowSystem.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
// After the test framework: the X headers define names the framework uses.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdint>

namespace orb {
namespace {

void DrainEvents() {
    while (platform::PumpOneEvent() == platform::PumpResult::Handled) {
    }
}

// One turn of the window thread's loop, as the engine runs it.
void Turn() {
    DrainEvents();
    platform::SamplePointer();
    platform::RunWindowThreadTasks();
    platform::WaitForWindowWork();
}

// Where the next input snapshot puts the pointer, on the screen.
SDL_Point PublishedScreenPoint() {
    const platform::PointerState p = platform::ReadPointerState();
    return SDL_Point{p.clientX + p.originX, p.clientY + p.originY};
}

bool Same(SDL_Point a, SDL_Point b) { return a.x == b.x && a.y == b.y; }

TEST(PointerOutsideTheWindow, ThePublishedPlaceFollowsMovesWithoutPolling) {
    platform::MarkWindowThread();
    ASSERT_TRUE(platform::InitVideo()) << SDL_GetError();
    void* window = platform::CreateAppWindow("Orbel App", 300, 300, 320, 240, 3);
    ASSERT_NE(window, nullptr);
    platform::ShowAppWindow(window);
    Display* input = XOpenDisplay(nullptr);
    ASSERT_NE(input, nullptr);

    // The pointer starts outside, and the window thread has served a while with its usual waits.
    XTestFakeMotionEvent(input, -1, 20, 20, CurrentTime);
    XSync(input, False);
    for (int k = 0; k < 5; ++k) {
        Turn();
    }

    constexpr int MinuteMilliseconds = 60000;
    platform::SetLongestWindowThreadWait(MinuteMilliseconds);
    // Places around the window (at 300, 300, 320 x 240 where it was asked for), each reached
    // from the one before without crossing it.
    const SDL_Point places[] = {{40, 30}, {1000, 60}, {1100, 900}, {60, 1000}, {250, 500}};
    for (const SDL_Point target : places) {
        SCOPED_TRACE(testing::Message() << "pointer moved to " << target.x << ", " << target.y);
        const std::uint64_t runOutBefore = platform::WindowThreadWaitsRunOut();
        XTestFakeMotionEvent(input, -1, target.x, target.y, CurrentTime);
        XSync(input, False);
        // Turns of the window thread's loop, each waiting only while the move is not yet seen.
        for (;;) {
            DrainEvents();
            platform::SamplePointer();
            platform::RunWindowThreadTasks();
            if (Same(PublishedScreenPoint(), target) || platform::WindowThreadWaitsRunOut() != runOutBefore) {
                break;
            }
            platform::WaitForWindowWork();
        }
        ASSERT_EQ(platform::WindowThreadWaitsRunOut(), runOutBefore) << "a wait ran out of time: the move woke nothing";
        const SDL_Point published = PublishedScreenPoint();
        EXPECT_TRUE(Same(published, target)) << "published " << published.x << ", " << published.y;
    }
    platform::SetLongestWindowThreadWait(0);

    XCloseDisplay(input);
    platform::DestroyAppWindow(window);
    DrainEvents();
    platform::UnmarkWindowThread();
    platform::QuitVideo();
}

} // namespace
} // namespace orb
