// What the program reads through the public input API while the GUI has taken keys, mouse
// buttons or the wheel of the snapshot: taken ones read as up, the rest as they are.

#include <gtest/gtest.h>

#include "Input/IOrbelInput.hpp"
#include "Orbel/Input.hpp"
#include "runtime/TestEngine.hpp"

namespace orb {
namespace {

class SnapshotInput final : public IOrbelInput {
public:
    void init(void*) override {}
    void update() override {}
    const KeyboardRecord& keyboard() override { return keys; }
    void addChar(char32_t) override {}
    void addText(std::string_view) override {}
    const std::wstring& text() override { return typed; }
    void addWheel(std::int32_t) override {}
    void addHorizontalWheel(std::int32_t) override {}
    void devicesChanged() override {}
    const MouseRecord& mouse() override { return pointer; }
    const PenTabletRecord& penTablet() override { return pen; }
    const ControllerRecord& controllers() override { return pads; }
    void setVibration(std::int32_t, std::uint16_t, std::uint16_t) override {}
    const JoystickRecord& joysticks() override { return sticks; }
    void addTouches(const RawTouchPoint*, std::int32_t) override {}
    const std::vector<TouchEntry>& touches() override { return touchList; }
    void take(const TakenInput& t) override { takenNow = t; }
    const TakenInput& taken() override { return takenNow; }

    KeyboardRecord keys;
    MouseRecord pointer;
    std::wstring typed;
    TakenInput takenNow;
    PenTabletRecord pen;
    ControllerRecord pads;
    JoystickRecord sticks;
    std::vector<TouchEntry> touchList;
};

class TakenInputTest : public ::testing::Test {
protected:
    TakenInputTest() {
        auto owned = std::make_unique<SnapshotInput>();
        // The plain pointer is fetched before the move, which leaves owned null; the engine then
        // owns the object and the tests reach it through input.
        input = owned.get();
        OrbelEngineAccess::input(engine) = std::move(owned);
        // The left button and Space went down in this snapshot, A is held, the wheel turned.
        input->keys.current[0x01] = 0x80;
        input->keys.current[0x20] = 0x80;
        input->keys.current['A'] = 0x80;
        // Down in both current and previous makes A held, not newly pressed, so with Space taken
        // no key is left that counts as clicked.
        input->keys.previous['A'] = 0x80;
        input->keys.activeKeys = {0x20, 'A'};
        // Taking keys does not clear these two flags, so AnyKey::Clicked can only turn false by
        // regarding the taken keys as well.
        input->keys.anyKeyClicked = true;
        input->keys.anyKeyPressed = true;
        // Inside the 10 by 10 rectangles of the tests, so their answers turn on the button alone.
        input->pointer.clientPos = Point{5, 5};
        input->pointer.wheel = 2;
        input->typed = L"a b";
    }
    // Codes index the same table as the keys, with 0x01 for the left button. The wheel alone
    // leaves any false.
    void takeFromTheProgram(std::initializer_list<std::uint8_t> codes, bool wheel) {
        TakenInput taken;
        for (const std::uint8_t code : codes) {
            taken.keys[code] = true;
            taken.any = true;
        }
        taken.wheel = wheel;
        // Replaces the whole record, so a second call would drop the codes of the first.
        input->take(taken);
    }

    OrbelEngine engine;
    SnapshotInput* input = nullptr;
};

TEST_F(TakenInputTest, NothingTakenReadsAsTheSnapshot) {
    EXPECT_TRUE(Input::MouseL.clicked());
    EXPECT_TRUE(Input::MouseL.pressed());
    EXPECT_FALSE(Input::MouseL.taken());
    EXPECT_TRUE((Rect{0, 0, 10, 10}).leftClicked());
    EXPECT_TRUE(Input::KeySpace.clicked());
    EXPECT_TRUE(AnyKey::Clicked());
    EXPECT_EQ(Mouse::Wheel(), 2);
    EXPECT_EQ(TypedText(), L"a b");
}

TEST_F(TakenInputTest, TakenButtonsKeysAndWheelReadAsUpAndStill) {
    takeFromTheProgram({0x01, 0x20}, true);
    EXPECT_FALSE(Input::MouseL.clicked());
    EXPECT_FALSE(Input::MouseL.pressed());
    EXPECT_FALSE(Input::MouseL.released());
    EXPECT_TRUE(Input::MouseL.taken());
    EXPECT_FALSE((Rect{0, 0, 10, 10}).leftClicked());
    EXPECT_FALSE((RectF{0, 0, 10, 10}).leftPressed());
    EXPECT_FALSE(Input::KeySpace.clicked());
    EXPECT_FALSE((Input::KeyControl + Input::KeySpace).clicked());
    EXPECT_FALSE(AnyKey::Clicked()) << "the only key that went down is taken";
    EXPECT_TRUE(AnyKey::Pressed()) << "A is held and not taken";
    EXPECT_EQ(Mouse::Wheel(), 0);
    EXPECT_EQ(Mouse::HorizontalWheel(), 0);
    // Typed text carries no key codes: "a b" loses its blank because code 0x20 is taken, while the
    // letters stay.
    EXPECT_EQ(TypedText(), L"ab") << "the space typed by the Space the GUI used";
    EXPECT_TRUE(Key('A').pressed());
    EXPECT_EQ(Mouse::Pos(), (Point{5, 5})) << "the pointer's place stays readable";
}

} // namespace
} // namespace orb
