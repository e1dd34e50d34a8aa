/*
 * Plays the platform layer by hand: events are fed to Input, and whatever happens between two
 * calls of BeginFrame counts as one frame. Input's state is shared by the whole process, so the
 * fixture resets it before and after each test. The tests cover pointers first, then the choice of
 * the primary one, then keys, the stick and Reset.
 */
#include "engine/platform/input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Reset leaves the screen size and last mouse position alone and raises the version instead of
// zeroing it. Tests therefore compare versions with one they read earlier, never with a fixed
// number.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::Reset(); }
  ~InputTest() override { Input::Reset(); }
};

constexpr int kMouse = Input::kMousePointer;

TEST_F(InputTest, PressAndReleaseInOneFrameReadBothThisFrame) {
  Input::BeginFrame();
  Input::PointerDown(kMouse, {10, 20}, false);
  // Lifted at another place than it was pressed, so the checks can tell pressPosition (10, 20)
  // from position (12, 22).
  Input::PointerUp(kMouse, {12, 22});
  const PointerState* p = Input::Pointer(kMouse);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->pressedThisFrame);
  EXPECT_TRUE(p->releasedThisFrame);
  EXPECT_FALSE(p->down);
  EXPECT_FLOAT_EQ(p->pressPosition.x, 10);
  EXPECT_FLOAT_EQ(p->position.x, 12);
  ScreenPoint where;
  EXPECT_TRUE(Input::PrimaryPressedThisFrame(&where));
  // 20 and not 22: the place reported is where the press began, even though the pointer has moved
  // since.
  EXPECT_FLOAT_EQ(where.y, 20);

  Input::BeginFrame();  // the released pointer is gone the frame after
  EXPECT_EQ(Input::Pointer(kMouse), nullptr);
  EXPECT_TRUE(Input::Pointers().empty());
  EXPECT_FALSE(Input::PrimaryPressedThisFrame());
}

TEST_F(InputTest, HeldPointerStaysWithItsFlagsClearedEachFrame) {
  Input::PointerDown(3, {5, 5}, true);
  // Ends the frame of the press: from here the pointer is held, but no longer newly pressed.
  Input::BeginFrame();
  Input::PointerMove(3, {8, 9});
  const PointerState* p = Input::Pointer(3);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->down);
  EXPECT_FALSE(p->pressedThisFrame);
  EXPECT_FLOAT_EQ(p->position.y, 9);
  // The move changed only `position`; the press stays at 5, so a drag can be measured from it.
  EXPECT_FLOAT_EQ(p->pressPosition.y, 5);
  Input::PointerUp(3, {8, 9});
  EXPECT_TRUE(Input::Pointer(3)->releasedThisFrame);
  Input::BeginFrame();
  EXPECT_EQ(Input::Pointer(3), nullptr);
}

TEST_F(InputTest, ReleaseThenPressAgainInOneFrameKeepsThePointerDown) {
  Input::PointerDown(kMouse, {1, 1}, false);
  Input::BeginFrame();
  Input::PointerUp(kMouse, {1, 1});
  // The released entry is still in the list, so this press reuses it and leaves its release flag
  // set.
  Input::PointerDown(kMouse, {4, 4}, false);
  const PointerState* p = Input::Pointer(kMouse);
  EXPECT_TRUE(p->down && p->pressedThisFrame && p->releasedThisFrame);
  EXPECT_FLOAT_EQ(p->pressPosition.x, 4);
  // BeginFrame goes by `down`, not by the release flag, so the pointer survives the frame.
  Input::BeginFrame();
  ASSERT_NE(Input::Pointer(kMouse), nullptr);
  EXPECT_TRUE(Input::Pointer(kMouse)->down);
}

TEST_F(InputTest, PrimaryPrefersTheFirstTouchOverTheMouse) {
  Input::PointerDown(kMouse, {1, 1}, false);
  EXPECT_EQ(Input::Primary()->id, kMouse);
  Input::PointerDown(7, {2, 2}, true);
  Input::PointerDown(4, {3, 3}, true);
  EXPECT_EQ(Input::Primary()->id, 7);  // first down, not lowest id
  Input::PointerUp(7, {2, 2});
  // Needed before the next check: until then the lifted touch 7 is still first in the list and
  // would be the primary one.
  Input::BeginFrame();
  EXPECT_EQ(Input::Primary()->id, 4);
  Input::PointerUp(4, {3, 3});
  Input::BeginFrame();
  // The mouse has been held all along and counts again once no touch is left.
  EXPECT_EQ(Input::Primary()->id, kMouse);
  Input::PointerUp(kMouse, {1, 1});
  Input::BeginFrame();
  EXPECT_EQ(Input::Primary(), nullptr);
}

TEST_F(InputTest, PressedThisFrameTakesTheTouchFirstThenTheMouse) {
  struct Case {
    const char* name;
    bool touchHeld;      // a finger already down since an earlier frame
    bool touchPressed;   // a finger that goes down this frame
    bool mousePressed;
    bool expected;
    int expectedId;
  };
  // The ids tell the sources apart: 3 is the finger held from before, 9 the new one and kMouse the
  // mouse. In rows that expect no press the id is not checked, and 0 only fills the place.
  const Case cases[] = {
      {"nothing", false, false, false, false, 0},
      {"mouse alone", false, false, true, true, kMouse},
      {"touch alone", false, true, false, true, 9},
      {"touch and mouse in one frame: the touch", false, true, true, true, 9},
      {"a held finger does not hide a click", true, false, true, true, kMouse},
      {"a held finger is no new tap", true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One fixture serves all rows, so pointers of the row before have to be cleared here.
    Input::Reset();
    if (c.touchHeld) {
      Input::PointerDown(3, {5, 5}, true);
      // Puts the touch into an earlier frame; without this it would count as a new press and win
      // over the mouse.
      Input::BeginFrame();
    }
    if (c.touchPressed) Input::PointerDown(9, {6, 6}, true);
    if (c.mousePressed) Input::PointerDown(kMouse, {7, 7}, false);
    ScreenPoint where;
    int id = 0;
    EXPECT_EQ(Input::PrimaryPressedThisFrame(&where, &id), c.expected);
    if (c.expected) {
      EXPECT_EQ(id, c.expectedId);
    }
  }
}

TEST_F(InputTest, MouseHoverMovesTheMouseOnly) {
  Input::PointerMove(kMouse, {30, 40});
  EXPECT_FLOAT_EQ(Input::MousePosition().x, 30);
  // Hovering updates the mouse position but adds no pointer, since only a press does that.
  EXPECT_TRUE(Input::Pointers().empty());
  Input::PointerMove(9, {1, 1});  // a touch that never went down
  Input::PointerUp(9, {1, 1});
  EXPECT_TRUE(Input::Pointers().empty());
}

TEST_F(InputTest, KeysReadHeldPressedAndReleased) {
  const auto before = Input::Version();
  // Space goes down and up within one frame, so it must read as pressed and released but not held.
  Input::KeyDown("Space");
  Input::KeyUp("Space");
  Input::KeyDown("W");
  EXPECT_TRUE(Input::KeyPressedThisFrame("Space"));
  EXPECT_TRUE(Input::KeyReleasedThisFrame("Space"));
  EXPECT_FALSE(Input::KeyHeld("Space"));
  EXPECT_TRUE(Input::KeyHeld("W"));
  EXPECT_GT(Input::Version(), before);

  Input::BeginFrame();
  // Read after BeginFrame, so that the repeat of W is the only thing that could raise it.
  const auto held = Input::Version();
  Input::KeyDown("W");  // key repeat: no new press
  EXPECT_FALSE(Input::KeyPressedThisFrame("W"));
  EXPECT_FALSE(Input::KeyReleasedThisFrame("Space"));
  EXPECT_TRUE(Input::KeyHeld("W"));
  EXPECT_EQ(Input::Version(), held);
  Input::KeyUp("A");  // never held
  EXPECT_FALSE(Input::KeyReleasedThisFrame("A"));
}

TEST_F(InputTest, StickChangesBumpTheVersion) {
  const auto v0 = Input::Version();
  Input::SetStick(0.5f, -1);
  EXPECT_FLOAT_EQ(Input::StickX(), 0.5f);
  EXPECT_FLOAT_EQ(Input::StickY(), -1);
  const auto v1 = Input::Version();
  EXPECT_GT(v1, v0);
  // The same values again are no change, so the version must stay; otherwise a stick held still
  // would look like new input on every call.
  Input::SetStick(0.5f, -1);
  EXPECT_EQ(Input::Version(), v1);
}

TEST_F(InputTest, ResetReleasesEverything) {
  Input::PointerDown(1, {1, 1}, true);
  Input::KeyDown("Up");
  Input::SetStick(1, 0);
  // Differs from the initial 1280 x 720, so the checks below would notice if Reset put the size
  // back.
  Input::SetScreenSize(800, 600);
  Input::Reset();
  EXPECT_TRUE(Input::Pointers().empty());
  EXPECT_FALSE(Input::KeyHeld("Up"));
  // The press was made in this same frame, with no BeginFrame since, so it is Reset that has to
  // clear it.
  EXPECT_FALSE(Input::KeyPressedThisFrame("Up"));
  EXPECT_FLOAT_EQ(Input::StickX(), 0);
  EXPECT_EQ(Input::ScreenWidth(), 800);  // the screen did not change
  EXPECT_EQ(Input::ScreenHeight(), 600);
}

}  // namespace
}  // namespace engine
