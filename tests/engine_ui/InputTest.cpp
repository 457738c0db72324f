// The frame's input: touch phases, presses that never get lost, keys, the back key and the
// primary pointer.
#include "UiTestSupport.h"

#include "engine/input/Input.h"

namespace engine::test {
namespace {

class InputTest : public UiTest {
 protected:
  Input& in() { return services_.input; }
};

TEST_F(InputTest, TouchPhasesOverFrames) {
  // The id is arbitrary: touch() looks a finger up by its id, while touches() is indexed by
  // position in the list.
  in().touchDown(7, {10, 20});
  EXPECT_TRUE(in().touches().empty());  // applied at the next frame start
  step();
  ASSERT_EQ(in().touches().size(), 1u);
  EXPECT_EQ(in().touches()[0].phase, PointerPhase::Began);
  step();
  EXPECT_EQ(in().touch(7)->phase, PointerPhase::Stationary);
  in().touchMove(7, {15, 20});
  in().touchMove(7, {18, 25});  // moves of one frame add up
  step();
  EXPECT_EQ(in().touch(7)->phase, PointerPhase::Moved);
  // Measured from the previous frame's position: (18, 25) - (10, 20). The press position below
  // stays where the finger landed.
  EXPECT_EQ(in().touch(7)->delta, Vec2(8, 5));
  EXPECT_EQ(in().touch(7)->pressPosition, Vec2(10, 20));
  in().touchUp(7, {18, 25});
  step();
  EXPECT_EQ(in().touch(7)->phase, PointerPhase::Ended);
  // An ended touch stays readable for one frame and is then removed, after which the lookup
  // returns null.
  step();
  EXPECT_EQ(in().touch(7), nullptr);
}

TEST_F(InputTest, ATapBetweenTwoFramesIsSeenDownThenUp) {
  in().touchDown(1, {5, 5});
  in().touchUp(1, {5, 5});
  in().touchDown(1, {6, 6});  // a second tap with the same id waits its turn
  in().touchUp(1, {6, 6});
  // Four events queued before a single step take four frames, one phase each, so a fast tap cannot
  // vanish between two frames.
  const PointerPhase expected[] = {PointerPhase::Began, PointerPhase::Ended, PointerPhase::Began, PointerPhase::Ended};
  for (const PointerPhase phase : expected) {
    step();
    ASSERT_NE(in().touch(1), nullptr);
    EXPECT_EQ(in().touch(1)->phase, phase);
  }
  step();
  EXPECT_TRUE(in().touches().empty());
}

TEST_F(InputTest, KeysAndTheBackKey) {
  in().key(Key::Escape, true);
  in().key(Key::Escape, false);
  step();
  EXPECT_TRUE(in().backKeyDown());
  // Down and up arrived before the same frame. The up is put off to the next one, so the key
  // counts as held here.
  EXPECT_TRUE(in().keyHeld(Key::Escape));
  step();
  EXPECT_FALSE(in().backKeyDown());
  EXPECT_TRUE(in().keyUp(Key::Escape));
  EXPECT_FALSE(in().keyHeld(Key::Escape));
  in().key(Key::LeftShift, true);
  step();
  EXPECT_TRUE(in().shiftHeld());
  in().key(Key::LeftShift, true);  // a repeat changes nothing
  step();
  EXPECT_FALSE(in().keyDown(Key::LeftShift));
  EXPECT_TRUE(in().shiftHeld());
}

TEST_F(InputTest, PrimaryPointerIsTheFirstTouchOrTheLeftButton) {
  in().touchDown(1, {100, 100});
  step();
  EXPECT_TRUE(in().primaryWentDown());
  EXPECT_EQ(in().primaryPosition(), Vec2(100, 100));
  in().touchDown(2, {300, 300});  // a second finger is not a new primary press
  step();
  EXPECT_FALSE(in().primaryWentDown());
  in().touchUp(2, {300, 300});
  step();
  // Finger 2 is gone, but the primary pointer follows finger 1, which is still down.
  EXPECT_FALSE(in().primaryWentUp());
  EXPECT_TRUE(in().primaryHeld());
  // The finger goes up at a new place without a move before it; the position of the up event still
  // counts.
  in().touchUp(1, {110, 100});
  step();
  EXPECT_TRUE(in().primaryWentUp());
  EXPECT_EQ(in().primaryPosition(), Vec2(110, 100));
  step();
  EXPECT_FALSE(in().primaryHeld());

  // With no touch left, the mouse takes over as the primary pointer.
  in().mouseMove({50, 60});
  in().mouseButton(MouseButton::Left, true);
  step();
  EXPECT_TRUE(in().primaryWentDown());
  EXPECT_EQ(in().primaryPosition(), Vec2(50, 60));
  in().mouseButton(MouseButton::Left, false);
  step();
  EXPECT_TRUE(in().primaryWentUp());
}

TEST_F(InputTest, MouseWheelAndReleaseAll) {
  in().mouseMove({10, 10});
  in().mouseWheel(1);
  // Wheel turns within one frame add up: 1 + 2 = 3. The next frame starts again from 0.
  in().mouseWheel(2);
  in().mouseButton(MouseButton::Middle, true);
  in().touchDown(4, {1, 1});
  in().key(Key::A, true);
  step();
  EXPECT_FLOAT_EQ(in().mouse().wheel, 3);
  EXPECT_TRUE(in().mouse().held[static_cast<int>(MouseButton::Middle)]);
  // Lets go of everything still down. Button and key report a normal release, while the touch is
  // canceled and not ended, so the two cases can be told apart.
  in().releaseAll();
  step();
  EXPECT_FLOAT_EQ(in().mouse().wheel, 0);
  EXPECT_TRUE(in().mouse().wentUp[static_cast<int>(MouseButton::Middle)]);
  EXPECT_EQ(in().touch(4)->phase, PointerPhase::Canceled);
  EXPECT_TRUE(in().keyUp(Key::A));
}

}  // namespace
}  // namespace engine::test
