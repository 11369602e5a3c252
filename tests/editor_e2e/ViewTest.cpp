// Where the canvas sits in the window: panning with the right button, D, maximizing; strokes
// that start or end outside the canvas.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TesselSession.hpp"
#include "support/WindowManager.hpp"

namespace tessel_e2e {
namespace {

constexpr int kSize = 128;

// Checks that the canvas is shown at zoom 1 with its top-left pixel at the given client
// position: the expected picture inside, a grey frame one pixel wide around it.
struct CanvasSeen {
    Picture shown;
    Picture inside;
    int frame = 0; // pixels of the one-pixel frame that are not background grey
};

CanvasSeen SeeCanvasAt(TesselSession& tessel, ClientPoint origin) {
    CanvasSeen seen;
    seen.shown = tessel.grab(origin.x - 1, origin.y - 1, kSize + 2, kSize + 2);
    if (seen.shown.empty()) {
        return seen;
    }
    const Picture& shown = seen.shown;
    Picture& inside = seen.inside;
    inside.width = kSize;
    inside.height = kSize;
    for (int y = 1; y <= kSize; ++y) {
        const auto row = shown.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * shown.width + 1) * 4;
        inside.rgba.insert(inside.rgba.end(), row, row + kSize * 4);
    }
    for (int i = 0; i < kSize + 2; ++i) {
        for (const auto& [x, y] :
             {std::pair{i, 0}, std::pair{i, kSize + 1}, std::pair{0, i}, std::pair{kSize + 1, i}}) {
            seen.frame += shown.at(x, y) == 0x808080FFu ? 0 : 1;
        }
    }
    return seen;
}

void ExpectSeen(const CanvasSeen& seen, const Picture& expected, const std::string& when) {
    ASSERT_FALSE(seen.shown.empty()) << when;
    EXPECT_EQ(seen.inside, expected) << when << ":" << DescribeDifference(seen.inside, expected);
    EXPECT_EQ(seen.frame, 0) << when << ": pixels of the frame around the canvas that are not background grey";
}

void ExpectCanvasAt(TesselSession& tessel, ClientPoint origin, const Picture& expected, const std::string& when) {
    ExpectSeen(SeeCanvasAt(tessel, origin), expected, when);
}

// The same after a change the desktop makes in several steps (maximizing, restoring): the frames
// shown until the program has followed the last step may still be scaled from the old size, so
// the canvas is looked at again (each time after a frame handshake) until it is in place, for
// up to 30 seconds.
void ExpectCanvasSettlesAt(TesselSession& tessel, ClientPoint origin, const Picture& expected,
                           const std::string& when) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    CanvasSeen seen = SeeCanvasAt(tessel, origin);
    while (!(seen.inside == expected && seen.frame == 0) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tessel.sync();
        seen = SeeCanvasAt(tessel, origin);
    }
    ExpectSeen(seen, expected, when);
}

ClientPoint Offset(ClientPoint p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// The test's reference drawing on the canvas before the view is moved.
const std::string kMark = LineOp(10, 20, 100, 90, 3);

TEST(View, ARightButtonDragMovesTheCanvasByTheMouseMovementAndDRecentres) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 2);
    tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(100, 90)});
    const Picture marked = ExpectedCanvas({kMark});
    ExpectCanvasAt(tessel, tessel.canvasOrigin(), marked, "before panning");

    // Right-button drag in three jumps, starting over the canvas: (+150, -40) in all; it paints nothing.
    const ClientPoint start = tessel.atCanvas(60, 60);
    tessel.drag({start, Offset(start, 70, 10), Offset(start, 120, -60), Offset(start, 150, -40)}, "3");
    const ClientPoint moved = Offset(tessel.canvasOrigin(), 150, -40);
    ExpectCanvasAt(tessel, moved, marked, "after panning by (150, -40)");

    // Painting hits the pixel under the cursor on the moved canvas.
    tessel.click(Offset(moved, 5, 120));
    const Picture withDot = ExpectedCanvas({kMark, LineOp(5, 120, 5, 120, 3)});
    ExpectCanvasAt(tessel, moved, withDot, "after a click on the moved canvas");

    // A second drag adds to the first.
    tessel.drag({tessel.windowCentre(), Offset(tessel.windowCentre(), -200, 30)}, "3");
    ExpectCanvasAt(tessel, Offset(moved, -200, 30), withDot, "after panning by (-200, 30) more");

    tessel.tap("d");
    ExpectCanvasAt(tessel, tessel.canvasOrigin(), withDot, "after D");
}

// Pressed outside the canvas at (-20, 10), in at (30, 60), out below at (30, 140), in again at
// (70, 100), released outside at (200, 100). Each frame inside paints from the previous
// position, clipped by the canvas; the jump out paints nothing.
TEST(View, AStrokeFromOutsidePaintsFromThePreviousPositionAndEndsOnReleaseOutside) {
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.drag({tessel.atCanvas(-20, 10), tessel.atCanvas(30, 60), tessel.atCanvas(30, 140), tessel.atCanvas(70, 100),
                 tessel.atCanvas(200, 100)});
    // Diagonals at 45 degrees, so the clipped pixels are the same for every line rasteriser.
    const std::vector<std::string> strokeA = {LineOp(-20, 10, 30, 60, 1), LineOp(30, 140, 70, 100, 1)};
    const Picture a = ExpectedCanvas(strokeA);
    ExpectCanvasAt(tessel, tessel.canvasOrigin(), a, "after the stroke");

    // Moving with the button up paints nothing; a normal stroke B follows.
    tessel.moveTo(tessel.atCanvas(64, 64));
    tessel.drag({tessel.atCanvas(10, 120), tessel.atCanvas(120, 120)});
    std::vector<std::string> strokesAB = strokeA;
    strokesAB.push_back(LineOp(10, 120, 120, 120, 1));
    const Picture ab = ExpectedCanvas(strokesAB);
    ExpectCanvasAt(tessel, tessel.canvasOrigin(), ab, "after stroke B");

    // Exactly one snapshot for each stroke: B's, then A's, then nothing further back.
    tessel.ctrlTap("z");
    ExpectCanvasAt(tessel, tessel.canvasOrigin(), ab, "first Ctrl+Z");
    tessel.ctrlTap("z");
    ExpectCanvasAt(tessel, tessel.canvasOrigin(), a, "second Ctrl+Z");
    tessel.ctrlTap("z");
    ExpectCanvasAt(tessel, tessel.canvasOrigin(), a, "third Ctrl+Z");
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

Geometry ClientGeometry(const std::string& window) {
    const std::string info = Shell("xwininfo -id " + window);
    const auto field = [&info](const std::string& name) {
        const auto at = info.find(name + ":");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size() + 1);
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

// Double-clicks the middle of the frame's title bar (the window manager toggles maximizing),
// then waits until the client size has changed and stays put, and until the program has taken
// every event of the change into a frame and presented it.
Geometry ToggleMaximized(TesselSession& tessel) {
    const std::string window = tessel.windowId();
    const Geometry before = ClientGeometry(window);
    const std::string extents = Shell("xprop -id " + window + " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    const auto eq = extents.find('=');
    if (eq == std::string::npos ||
        std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom) != 4 || top == 0) {
        return before;
    }
    Shell("xdotool mousemove --sync " + std::to_string(before.x + before.width / 2) + " " +
          std::to_string(before.y - top / 2) + "; xdotool click --repeat 2 --delay 80 1");
    Geometry now = before;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Geometry seen = ClientGeometry(window);
        if (!(seen == before) && seen == now) {
            break;
        }
        now = seen;
    }
    tessel.sync();
    return now;
}

ClientPoint CentredOrigin(const Geometry& g) { return {g.width / 2 - kSize / 2, g.height / 2 - kSize / 2}; }

TEST(View, MaximizingAndRestoringMoveTheCanvasToTheNewWindowCentre) {
    WindowManager openbox;
    TesselSession tessel;
    ASSERT_TRUE(tessel.ready()) << tessel.output();
    tessel.tap("Right", 2);
    tessel.drag({tessel.atCanvas(10, 20), tessel.atCanvas(100, 90)});
    const Picture marked = ExpectedCanvas({kMark});
    const Geometry normal = ClientGeometry(tessel.windowId());

    tessel.drag({tessel.windowCentre(), Offset(tessel.windowCentre(), -90, -50)}, "3");
    ExpectCanvasAt(tessel, Offset(tessel.canvasOrigin(), -90, -50), marked, "after panning");

    const Geometry maximized = ToggleMaximized(tessel);
    ASSERT_GT(maximized.width, normal.width) << "the window was not maximized";
    ASSERT_GT(maximized.height, normal.height) << "the window was not maximized";
    ExpectCanvasSettlesAt(tessel, CentredOrigin(maximized), marked, "after maximizing");

    const Geometry restored = ToggleMaximized(tessel);
    ASSERT_EQ(restored.width, normal.width) << "the window was not restored";
    ASSERT_EQ(restored.height, normal.height) << "the window was not restored";
    ExpectCanvasSettlesAt(tessel, CentredOrigin(restored), marked, "after restoring");
}

} // namespace
} // namespace tessel_e2e
