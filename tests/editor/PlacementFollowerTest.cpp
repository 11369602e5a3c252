/*
 * Feeds window states to a follower, one per frame, and checks which frames ask for the canvas to
 * be recentred. The maximized flag and the size can change in different frames, so a flag change
 * recentres at once and the size change that follows it recentres again. A size change with no
 * flag change waiting for it is a border drag and moves nothing. The follower remembers earlier
 * frames, so the order of the calls decides the answers.
 */
#include "PlacementFollower.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Frame {
    bool maximized;
    int width;
    int height;
    bool recentres;
};

struct Sequence {
    std::string name;
    std::vector<Frame> frames;
};

// Frames of the window record as the editor sees them; in each, whether the canvas goes to the
// window centre. Normal size 640 × 480, maximized 1280 × 1000.
const std::vector<Sequence> kSequences = {
    {"flag and size in one frame",
     {{false, 640, 480, false}, {true, 1280, 1000, true}, {true, 1280, 1000, false}, {false, 640, 480, true}}},
    {"flag first, size frames later",
     {{false, 640, 480, false},
      {true, 640, 480, true},
      {true, 640, 480, false},
      {true, 640, 480, false},
      {true, 1280, 1000, true},
      {true, 1280, 1000, false}}},
    {"size first, flag frames later",
     {{false, 640, 480, false}, {false, 1280, 1000, false}, {false, 1280, 1000, false}, {true, 1280, 1000, true}}},
    {"restore with the flag first",
     {{false, 640, 480, false},
      {true, 1280, 1000, true},
      {true, 1280, 1000, false},
      {false, 1280, 1000, true},
      {false, 640, 480, true}}},
    {"border drags without a flag change never move the canvas",
     {{false, 640, 480, false}, {false, 700, 480, false}, {false, 700, 520, false}}},
    {"a border drag after a completed maximize and restore",
     {{false, 640, 480, false},
      {true, 640, 480, true},
      {true, 1280, 1000, true},
      {false, 1280, 1000, true},
      {false, 640, 480, true},
      {false, 700, 500, false}}},
};

TEST(PlacementFollower, RecentresOnTheSizeThatBelongsToTheNewStateInEitherOrder) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        // Each sequence gets a new follower, so its first frame only sets the state that later
        // frames are compared with.
        tessel::PlacementFollower follower;
        for (std::size_t i = 0; i < sequence.frames.size(); ++i) {
            const Frame& f = sequence.frames[i];
            EXPECT_EQ(follower.update(f.maximized, f.width, f.height), f.recentres) << "frame " << i;
        }
    }
}

TEST(PlacementFollower, MovingTheViewByHandStopsFollowingTheSize) {
    tessel::PlacementFollower follower;
    // Gives the follower its starting state; without it the next call would be the first frame and
    // not a flag change.
    follower.update(false, 640, 480);
    EXPECT_TRUE(follower.update(true, 640, 480)); // the flag, its size still to come
    // Without this call the next frame would recentre, as it does in the "flag first" sequence.
    follower.viewMovedByUser();
    EXPECT_FALSE(follower.update(true, 1280, 1000));
}

} // namespace
