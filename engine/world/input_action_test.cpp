// The "Move" action: values from keys and the stick, performed and canceled notifications, and
// what happens when it is switched off and on while a key is held.
#include "engine/world/input_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/world/testing/world_fixture.h"

namespace engine {
namespace {

class MoveActionTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    controls = ActionSet::MakeDefault();
    move = controls->FindAction("Player", "Move");
    ASSERT_NE(move, nullptr);
    move->performed.Subscribe(
        [this](const InputAction::Context& c) { heard.push_back("performed " + Text(c.Value())); });
    move->canceled.Subscribe([this](const InputAction::Context&) { heard.push_back("canceled"); });
  }
  void TearDown() override {
    controls.reset();
    WorldTest::TearDown();
  }
  static std::string Text(Vec2 v) {
    auto r = [](float f) { return std::to_string(static_cast<int>(std::lround(f * 100))); };
    return r(v.x) + "," + r(v.y);
  }
  std::unique_ptr<ActionSet> controls;
  InputAction* move = nullptr;
  std::vector<std::string> heard;
};

TEST_F(MoveActionTest, NotificationsTable) {
  struct Change {
    std::string what;  // "+Key", "-Key", "stick x y", "frame"
    std::vector<std::string> expected;
  };
  const std::vector<Change> steps = {
      {"+D", {"performed 100,0"}},
      {"+W", {"performed 71,71"}},  // a diagonal is as long as a straight push
      {"+Right", {}},               // a second key for the same side changes nothing
      {"-D", {}},
      {"-Right", {"performed 0,100"}},
      {"-W", {"canceled"}},
      {"+Left", {"performed -100,0"}},
      {"+Right", {"canceled"}},  // left and right cancel out
      {"-Left", {"performed 100,0"}},
      {"-Right", {"canceled"}},
      {"stick 0.3 0", {"performed 30,0"}},
      {"+A", {"performed -100,0"}},  // the control pushed furthest wins
      {"-A", {"performed 30,0"}},
      {"stick 0 0", {"canceled"}},
  };
  controls->FindMap("Player")->Enable();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    heard.clear();
    if (s.what[0] == '+') Input::KeyDown(s.what.substr(1));
    if (s.what[0] == '-') Input::KeyUp(s.what.substr(1));
    if (s.what.rfind("stick", 0) == 0) {
      float x = 0, y = 0;
      std::sscanf(s.what.c_str(), "stick %f %f", &x, &y);
      Input::SetStick(x, y);
    }
    Step(1);
    EXPECT_EQ(heard, s.expected);
  }
}

TEST_F(MoveActionTest, DisableAndEnableWithAKeyHeld) {
  ActionMap* player = controls->FindMap("Player");
  player->Enable();
  Input::KeyDown("A");
  Step(1);
  player->Disable();  // canceled at once, as it is switched off
  EXPECT_EQ(heard, (std::vector<std::string>{"performed -100,0", "canceled"}));
  EXPECT_EQ(move->Value(), Vec2(0, 0));
  Step(3);
  EXPECT_EQ(heard.size(), 2u);  // nothing is read while off

  heard.clear();
  player->Enable();
  EXPECT_TRUE(heard.empty());  // the held key is seen at the next read
  Step(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"performed -100,0"}));
  Step(2);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(MoveActionTest, WithoutTheInitialCheckAHeldKeyWaitsForAChange) {
  ActionSet set;
  InputAction& a = set.AddMap("M").AddAction("A", false);
  a.AddBinding(move->Bindings()[1]);
  int performed = 0;
  a.performed.Subscribe([&](const InputAction::Context&) { ++performed; });
  Input::KeyDown("W");
  a.Enable();
  Step(2);
  EXPECT_EQ(performed, 0);
  Input::KeyDown("D");
  Step(1);
  EXPECT_EQ(performed, 1);
}

TEST_F(MoveActionTest, ListenerMayDisableTheActionsItHears) {
  ActionMap* player = controls->FindMap("Player");
  move->performed.Subscribe([&](const InputAction::Context&) { player->Disable(); });
  player->Enable();
  Input::KeyDown("S");
  Step(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"performed 0,-100", "canceled"}));
  EXPECT_FALSE(move->Enabled());
}

}  // namespace
}  // namespace engine
