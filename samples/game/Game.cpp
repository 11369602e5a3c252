// A small game: move the ball with the arrow keys (or WASD), or hold the left button to make it
// follow the mouse; pick up the gold coins, keep away from the red blocks. M pauses the music
// (a MIDI file played in a loop), Space starts again after the last life.
//   sample_game [--frames=N]

#include "Orbel.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

using namespace orb;

namespace {

// Gives the number after the first "--frames=" argument, or 0 when there is none; Main takes 0 as
// no limit.
std::int32_t FramesToRun() {
    for (const std::wstring& argument : System::Arguments()) {
        // With a start position of 0, rfind matches at the very beginning or not at all. The
        // prefix is 9 characters long, so "--frames=60" leaves "60" for stoi.
        if (argument.rfind(L"--frames=", 0) == 0) {
            return std::stoi(argument.substr(9));
        }
    }
    return 0;
}

// Places on the field from a fixed seed: every game goes the same way.
struct Dice {
    std::uint32_t state = 12345;
    double next(double low, double high) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the sequence the same on every
        // platform.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a fraction from 0 up to but not including 1. For
        // next(-3, 3), a shifted state of 2^23 is one half and gives 0.
        return low + (high - low) * (state >> 8) / double(1u << 24);
    }
};

struct Block {
    RectF rect;
    Vec2 velocity;
};

// Clamping the centre to the rectangle gives the rectangle's nearest point, and comparing squares
// avoids a root. For a 40 x 40 block at (0, 0), a centre at (50, 20) and radius 14, the nearest
// point is (40, 20) and 100 < 196 is a hit. Merely touching at exactly the radius is not.
bool Touches(const Vec2& centre, double radius, const RectF& rect) {
    const double x = std::clamp(centre.x, rect.x, rect.x + rect.w);
    const double y = std::clamp(centre.y, rect.y, rect.y + rect.h);
    return (centre.x - x) * (centre.x - x) + (centre.y - y) * (centre.y - y) < radius * radius;
}

struct Game {
    static constexpr double Radius = 14.0;
    Dice dice;
    Vec2 ball{320.0, 240.0};
    std::array<Vec2, 5> coins{};
    std::array<Block, 3> blocks{};
    std::int32_t score = 0;
    std::int32_t lives = 3;
    std::int32_t safeFrames = 0; // after a hit, a moment to get away

    // Resets neither the dice nor safeFrames. A restart therefore continues the number sequence,
    // and it begins with the 89 safe frames left over from the last hit, because step() does not
    // run once the lives are gone.
    void start(double width, double height) {
        ball = {width / 2.0, height / 2.0};
        score = 0;
        lives = 3;
        for (Vec2& coin : coins) {
            coin = {dice.next(20, width - 20), dice.next(50, height - 20)};
        }
        for (Block& block : blocks) {
            // The block's size of 40 is taken off the upper limits so that it starts wholly inside
            // the area.
            block.rect = {dice.next(0, width - 40), dice.next(40, height - 40), 40, 40};
            block.velocity = {dice.next(-3, 3), dice.next(-3, 3)};
        }
    }

    void step(double width, double height) {
        Vec2 move;
        if (Input::KeyLeft.pressed() || Input::KeyA.pressed()) move.x -= 4;
        if (Input::KeyRight.pressed() || Input::KeyD.pressed()) move.x += 4;
        if (Input::KeyUp.pressed() || Input::KeyW.pressed()) move.y -= 4;
        if (Input::KeyDown.pressed() || Input::KeyS.pressed()) move.y += 4;
        // A held button replaces the movement from the keys instead of adding to it.
        if (Input::MouseL.pressed()) {
            const Point mouse = Mouse::Pos();
            const double dx = mouse.x - ball.x;
            const double dy = mouse.y - ball.y;
            const double distance = std::hypot(dx, dy);
            // Within one pixel the pointer counts as reached, which also keeps the division below
            // away from zero. Farther off, the step is at most 6 pixels: an offset of (30, 40) is
            // 50 long and gives (3.6, 4.8).
            if (distance > 1.0) {
                move = {dx / distance * std::min(distance, 6.0), dy / distance * std::min(distance, 6.0)};
            }
        }
        ball.x = std::clamp(ball.x + move.x, Radius, width - Radius);
        ball.y = std::clamp(ball.y + move.y, Radius, height - Radius);
        for (Vec2& coin : coins) {
            // The 8 is the coin's radius and must match the one in draw().
            if (std::hypot(coin.x - ball.x, coin.y - ball.y) < Radius + 8.0) {
                score += 10;
                coin = {dice.next(20, width - 20), dice.next(50, height - 20)};
            }
        }
        for (Block& block : blocks) {
            block.rect.x += block.velocity.x;
            block.rect.y += block.velocity.y;
            // The test comes after the move, so a block may overstep an edge for one frame: at x =
            // -2 with velocity -3 it turns to +3 and stands at 1 on the next frame.
            if (block.rect.x < 0 || block.rect.x + block.rect.w > width) block.velocity.x = -block.velocity.x;
            if (block.rect.y < 0 || block.rect.y + block.rect.h > height) block.velocity.y = -block.velocity.y;
            // Setting safeFrames inside the loop also stops a second block from taking another
            // life in the same frame.
            if (safeFrames == 0 && Touches(ball, Radius, block.rect)) {
                --lives;
                safeFrames = 90;
            }
        }
        // Counts down in the frame of the hit too, from 90 to 89, so the next hit can come 90
        // frames later at the earliest.
        safeFrames = std::max(0, safeFrames - 1);
    }

    void draw(const Font& font) const {
        for (const Vec2& coin : coins) {
            Graphics2D::DrawCircle(coin, 8.0, Color(250, 200, 40, 255));
        }
        for (const Block& block : blocks) {
            Graphics2D::DrawRect(block.rect, Color(210, 50, 50, 255));
        }
        // Switches every 6 frames: 89 / 6 is 14, even, so the ball is faint; from 83 down the
        // quotient is 13 and it is solid.
        const bool blink = safeFrames > 0 && (safeFrames / 6) % 2 == 0;
        Graphics2D::DrawCircle(ball, Radius, blink ? Color(120, 200, 255, 120) : Color(120, 200, 255, 255));
        font.draw(L"Score " + std::to_wstring(score) + L"   Lives " + std::to_wstring(lives), 10, 8);
    }
};

} // namespace

void Main() {
    const std::int32_t frames = FramesToRun();
    Window::SetTitle(L"Coins");
    Graphics::SetBackground(Color(20, 60, 40, 255));
    const Font font(20);
    const Font big(40);
    // The music is optional: without a sound device the game plays silently (the log says why).
    const bool music = Midi::Open(L"sample_game_music.mid") && Midi::Play(true);
    Game game;
    game.start(Window::GetState().clientWidth, Window::GetState().clientHeight);
    while (System::Update()) {
        // Read anew in each frame, so the field follows the current client size.
        const WindowState& window = Window::GetState();
        if (game.lives > 0) {
            game.step(window.clientWidth, window.clientHeight);
        } else {
            big.drawCenter(L"Game over", window.clientWidth / 2.0, window.clientHeight / 2.0);
            if (Input::KeySpace.clicked()) {
                game.start(window.clientWidth, window.clientHeight);
            }
        }
        if (music && Input::KeyM.clicked()) {
            // Both branches of ?: must be void here, hence the cast that drops the result of Play.
            Midi::IsPaused() ? static_cast<void>(Midi::Play(true)) : Midi::Pause();
        }
        // Runs after the last life as well, so the final score stays on the screen.
        game.draw(font);
        if (frames > 0 && System::FrameCount() >= frames) {
            System::Exit();
        }
    }
    Midi::Stop();
}
