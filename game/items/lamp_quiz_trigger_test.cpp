// The lamp: its tap guards, the result's threshold and rounding, each way a pass may end, the
// lamp number, and the reward flight frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/items/testing/items_fixture.h"
#include "game/quiz/quiz_runner.h"

namespace {

using items_testing::ItemsTest;
using Texts = std::vector<std::string>;

// Stands in for the quiz scene: it notes which lamp and file name a tap hands over and does
// nothing on accept or abort, so the tests call OnResultAccepted themselves. It is also a
// Component because the lamp's quizControllerBehaviour field holds a Component handle.
class FakeRunner : public engine::Component, public IQuizRunner {
 public:
  void SetCurrentLamp(LampQuizTrigger* l) override { lamp = l; }
  void StartQuizFromFile(std::string_view file) override { started.emplace_back(file); }
  void AcceptResultsAndReturnToMap() override {}
  void AbortAndReturnToMap() override {}
  LampQuizTrigger* lamp = nullptr;
  std::vector<std::string> started;
};

// Gives each test one lamp with number 7, a recording runner, a reward object one unit above the
// lamp and an inventory of two empty slots. The members are plain pointers into the scene, so
// after Fresh() they are stale until Build() runs again.
class LampTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Build();
  }
  void Build(bool withSave = true) {
    if (withSave) StartSaveService();
    camera = MainCamera();
    runner = Make("Quiz")->AddComponent<FakeRunner>();
    MakeInventory(2);
    reward = Make("Reward");
    reward->GetTransform().SetPosition({-2, 1, 0});
    // The batch stays open until the fields are filled, so the lamp's creation and first enable
    // see lampId and the reward object rather than defaults.
    runtime().BeginBatch();
    lampObject = Make("Lamp");
    lampObject->GetTransform().SetPosition({-2, 0, 0});
    lamp = lampObject->AddComponent<LampQuizTrigger>();
    lamp->quizFileName = "quiz";
    lamp->quizControllerBehaviour = runner;
    lamp->rewardItem = Item("half_left");
    lamp->rewardWorldObject = reward;
    lamp->hudCanvas = canvas;
    lamp->lampId = "7";
    runtime().EndBatch();
    Frame();
    // Sounds made while building are dropped, so a test hears only what it causes.
    TakeHeard();
  }
  // Null unless an icon is in the air; the lamp names it "FlyingItem" and puts it directly under
  // the canvas.
  engine::Entity* Flying() const { return canvasEntity->FindChild("FlyingItem"); }
  // Reads the save rather than the lamp, so it shows whether the mark was really stored. A level
  // without a record gives an empty list.
  std::vector<std::int32_t> Rewarded() const {
    auto level = SaveService::Instance()->State()->GetLevel(kLevel);
    return level ? level->rewardedLampIds : std::vector<std::int32_t>{};
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& line : Analytics()) {
      // The prefix is 12 characters long, so in "[Analytics] lamp_result | scene=..." the name
      // starts at 12, " |" is found at 23, and substr takes the 11 characters between.
      auto start = std::string("[Analytics] ").size();
      names.push_back(line.substr(start, line.find(" |") - start));
    }
    return names;
  }

  engine::Camera* camera = nullptr;
  FakeRunner* runner = nullptr;
  engine::Entity* reward = nullptr;
  engine::Entity* lampObject = nullptr;
  LampQuizTrigger* lamp = nullptr;
};

// The pass is decided on the raw score while the log shows a rounded one, so 129.999 is printed as
// 130 and still fails.
TEST_F(LampTest, TheThresholdUsesTheScoreAndTheLinesRoundItHalfToEven) {
  struct Case {
    float score;
    bool passed;
    const char* scoreText;
  };
  // Ties go to the even neighbour: 130.5 prints 130 and 131.5 prints 132. NaN fails the comparison
  // and prints 0; 1e30 passes and is held at the largest 32-bit integer.
  const Case cases[] = {
      {129.999f, false, "130"}, {130, true, "130"},  {130.5f, true, "130"},
      {131.5f, true, "132"},    {std::nanf(""), false, "0"}, {1e30f, true, "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scoreText);
    log->Clear();
    // With no inventory to pay into, no flight starts, and the same lamp can take the next score.
    inventory->GetEntity().SetActive(false);  // a pass then ends quietly
    lamp->OnResultAccepted(c.score, true);
    const std::string base = "scene=TestLevel, lamp_id=7, quiz_file=quiz, quiz_type=Practice, score=";
    // Comparing the whole list also proves that the line was written exactly once.
    EXPECT_EQ(Analytics("lamp_result"),
              Texts{"[Analytics] lamp_result | " + base + c.scoreText + ", passed=" +
                    (c.passed ? "True" : "False") + ", ended_by_time=True"});
    if (c.passed) {
      EXPECT_TRUE(Analytics("lamp_reward_failed").empty());
    } else {
      EXPECT_EQ(Analytics("lamp_reward_failed"),
                Texts{"[Analytics] lamp_reward_failed | " + base + c.scoreText +
                      ", min_score=130, ended_by_time=True"});
    }
  }
}

TEST_F(LampTest, EachWayAResultEnds) {
  enum class Setup { None, Rewarded, NoItem, NoInventory, SlotsFull, NoCamera, NoHud, NoIcon, SlotTaken };
  struct Case {
    const char* name;
    float score;
    Setup setup;
    Texts events;
    Texts heard;
    Texts warnings;
    bool landed;       // the item is in the first slot and the lamp marked and off
    // False only where the lamp is rewarded. When the slot is taken in flight, the object was
    // hidden at the start and has to be shown again.
    bool rewardShown;  // the reward object at the end
  };
  const Texts pass = {"lamp_result"};
  // Marks the order of the lamp's checks: a missing item, inventory or free slot ends the pass
  // before this sound, while a missing camera, canvas or slot icon is found after it and adds a
  // warning.
  const Texts rewardSound = {"Sounds/quiz_reward"};
  const Case cases[] = {
      {"a failure", 100, Setup::None, {"lamp_result", "lamp_reward_failed"}, {"Sounds/quiz_deny"}, {},
       false, true},
      {"a pass", 180, Setup::None, {"lamp_result", "lamp_reward_granted"},
       {"Sounds/quiz_reward", "Sounds/inv_item_received"}, {}, true, false},
      {"already rewarded", 180, Setup::Rewarded, pass, {}, {}, false, false},
      {"no reward item", 180, Setup::NoItem, pass, {}, {}, false, true},
      {"no inventory", 180, Setup::NoInventory, pass, {}, {}, false, true},
      {"no free slot", 180, Setup::SlotsFull, pass, {}, {}, false, true},
      {"no camera", 180, Setup::NoCamera, pass, rewardSound, {"[LampQuizTrigger] Немає головної камери."},
       false, true},
      {"no hudCanvas", 180, Setup::NoHud, pass, rewardSound, {"[LampQuizTrigger] hudCanvas не заданий."},
       false, true},
      {"no iconImage", 180, Setup::NoIcon, pass, rewardSound,
       {"[LampQuizTrigger] slot.iconImage не заданий."}, false, true},
      {"the slot taken during the flight", 180, Setup::SlotTaken, pass, rewardSound,
       {"[LampQuizTrigger] Слот для нагороди зайняли під час польоту: half_left"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row needs a new scene and an empty save, since a landed reward leaves the lamp off and
    // its number stored.
    Fresh();
    Build();
    switch (c.setup) {
      case Setup::Rewarded:
        // The mark goes into the save first because the lamp looks for it when it is enabled. The
        // result is then delivered to a lamp that is already off, and must still be reported.
        SaveService::Instance()->MarkLampRewarded(kLevel, 7);
        lampObject->SetActive(false);
        lampObject->SetActive(true);  // its enable finds the mark and switches it off
        break;
      case Setup::NoItem: lamp->rewardItem.reset(); break;
      case Setup::NoInventory: engine::Destroy(inventory); break;
      case Setup::SlotsFull:
        Slot(0)->SetItem(Item("nut"));
        Slot(1)->SetItem(Item("nut"));
        break;
      case Setup::NoCamera: camera->GetEntity().SetActive(false); break;
      case Setup::NoHud: lamp->hudCanvas = nullptr; break;
      case Setup::NoIcon: Slot(0)->iconImage = nullptr; break;
      default: break;
    }
    const bool wasRewarded = c.setup == Setup::Rewarded;
    // Setup may write lines of its own; only those from the result onwards are compared.
    log->Clear();
    lamp->OnResultAccepted(c.score, false);
    if (c.setup == Setup::SlotTaken) {
      // Far enough for the icon to be in the air, with the target slot still empty and open to
      // another item.
      Frame(3);
      ASSERT_NE(Flying(), nullptr);
      Slot(0)->SetItem(Item("gear"));  // the player drops an item into it meanwhile
    }
    Frame(60);
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(TakeHeard(), c.heard);
    EXPECT_EQ(Lines(engine::LogLevel::Warning), c.warnings);
    EXPECT_EQ(Flying(), nullptr) << "no icon is left on the HUD";
    EXPECT_EQ(lamp->IsRewarded(), c.landed || wasRewarded);
    EXPECT_EQ(lampObject->ActiveSelf(), !c.landed && !wasRewarded);
    EXPECT_EQ(lamp->Enabled(), !c.landed && !wasRewarded);
    EXPECT_EQ(Rewarded(), (c.landed || wasRewarded) ? std::vector<std::int32_t>{7}
                                                    : std::vector<std::int32_t>{});
    EXPECT_EQ(reward->ActiveSelf(), c.rewardShown);
    if (c.landed) {
      // SlotIds() and SavedIds() give the item's id, "left", not its asset name, "half_left".
      EXPECT_EQ(SlotIds()[0], "left");
      EXPECT_EQ(SavedIds(), (Texts{"left"}));
    }
    if (c.setup == Setup::SlotTaken) {
      // The newcomer stays, and the reward does not move on to the second slot although that one
      // is free.
      EXPECT_EQ(SlotIds(), (Texts{"gear", ""}));
    }
    float value = 0;
    // Only the presence of a score is checked here, not its value.
    EXPECT_TRUE(LevelScoreManager::TryGetHudValue(kLevel, value)) << "reported, pass or fail";
  }
}

TEST_F(LampTest, TapGuardsAndATapDuringTheFlight) {
  lamp->OnTap();
  EXPECT_EQ(runner->started, Texts{"quiz"});
  EXPECT_EQ(runner->lamp, lamp);
  EXPECT_TRUE(lamp->IsUsed());
  EXPECT_EQ(TakeHeard(), Texts{"Sounds/quiz_open"});
  EXPECT_EQ(Analytics("lamp_open"),
            Texts{"[Analytics] lamp_open | scene=TestLevel, lamp_id=7, quiz_file=quiz, quiz_type=Practice"});
  // 10 is below the threshold of 130, so nothing is paid and the lamp can be tapped again.
  lamp->OnResultAccepted(10, false);
  lamp->OnTap();
  EXPECT_EQ(runner->started.size(), 2u) << "opens again after a failure";

  lamp->OnResultAccepted(190, false);
  Frame(2);
  ASSERT_TRUE(lamp->IsFlying());
  lamp->OnTap();
  EXPECT_EQ(runner->started.size(), 2u) << "ignored while its item flies";
  // The camera is needed only when the flight begins; losing it midway must not cost the player
  // the item.
  camera->GetEntity().SetActive(false);
  Frame(60);
  EXPECT_FALSE(lamp->IsFlying());
  EXPECT_TRUE(lamp->IsRewarded());
  lamp->OnTap();
  EXPECT_EQ(runner->started.size(), 2u) << "rewarded";

  // oneTimeOnly: once per visit, even after a failure; a flight that pays nothing frees taps.
  Fresh();
  Build();
  lamp->oneTimeOnly = true;
  lamp->OnTap();
  lamp->OnResultAccepted(10, false);
  lamp->OnTap();
  EXPECT_EQ(runner->started.size(), 1u);
  // The lamp still counts as used from the first tap, so the limit is lifted to show that the
  // failed flight itself no longer blocks taps.
  lamp->oneTimeOnly = false;
  lamp->hudCanvas = nullptr;
  lamp->OnResultAccepted(190, false);
  Frame();
  EXPECT_FALSE(lamp->IsFlying());
  lamp->OnTap();
  EXPECT_EQ(runner->started.size(), 2u);
}

// Both faults are found before the lamp is marked as used, so a refused tap does not spend a
// one-time lamp. The runner field is read at the tap, which is why it can be swapped here after
// creation.
TEST_F(LampTest, TapErrorsStopTheTapAndLeaveTheLampReady) {
  // The lamp is a Component, so the handle accepts it, but it does not implement IQuizRunner.
  lamp->quizControllerBehaviour = lamp;  // not a runner
  lamp->OnTap();
  lamp->quizControllerBehaviour = runner;
  lamp->quizFileName.clear();
  lamp->OnTap();
  EXPECT_EQ(Lines(engine::LogLevel::Error),
            (Texts{"[LampQuizTrigger] quizControllerBehaviour не реалізує IQuizRunner на Lamp",
                   "[LampQuizTrigger] Не заповнено quizFileName на Lamp"}));
  EXPECT_FALSE(lamp->IsUsed());
  EXPECT_TRUE(runner->started.empty());
}

TEST_F(LampTest, TheLampNumberIsAWholeNumberOrAnErrorAtEachEnable) {
  struct Case {
    const char* id;
    std::optional<std::int32_t> number;
    bool remembered;
  };
  // Outer spaces and a plus sign are accepted. -3 is a valid number but is not remembered,
  // 99999999999 does not fit 32 bits, and "7.0" is not a whole number.
  const Case cases[] = {
      {"7", 7, true},         {" 7 ", 7, true},          {"+7", 7, true},
      {"-3", -3, false},      {"", std::nullopt, false}, {"abc", std::nullopt, false},
      {"99999999999", std::nullopt, false}, {"7.0", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.id + "'");
    Fresh();
    Build();
    lamp->lampId = c.id;
    log->Clear();
    // Must stay silent: the error count below allows for the two enables only.
    EXPECT_EQ(lamp->LampNumber(false), c.number);
    // Two rounds of off and on, so a bad id has to give two errors, one for each enable.
    lampObject->SetActive(false);
    lampObject->SetActive(true);
    lampObject->SetActive(false);
    lampObject->SetActive(true);
    const std::string error = std::string("[LampQuizTrigger] lampId має бути числом. Об\u2019єкт: Lamp, lampId: '") + c.id + "'";
    EXPECT_EQ(Lines(engine::LogLevel::Error), (c.number ? Texts{} : Texts{error, error}));
    log->Clear();
    lamp->OnResultAccepted(200, false);
    Frame(60);
    // Reading *c.number needs a number to be present; every row marked as remembered has one.
    EXPECT_EQ(Rewarded(), c.remembered ? std::vector<std::int32_t>{*c.number} : std::vector<std::int32_t>{});
    // The key is the raw text: " 7 " keeps its spaces here although its number is 7, and an empty
    // id falls back to the object's name.
    const std::string key = std::string(c.id).empty() ? "Lamp" : c.id;
    // A lamp without a usable number still pays its reward; it just cannot be remembered. at(0)
    // throws if the line is absent, so the test fails instead of reading past the end.
    EXPECT_NE(Analytics("lamp_reward_granted").at(0).find("lamp_id=" + key + ","), std::string::npos);
    // The next visit: a remembered lamp hides itself at its enable, with its reward object.
    ASSERT_FALSE(lampObject->ActiveSelf());
    // Landing switched off the component as well as its object. The object goes back on last,
    // because its activation is the enable being tested.
    lamp->SetEnabled(true);
    reward->SetActive(true);
    lampObject->SetActive(true);
    EXPECT_EQ(lampObject->ActiveSelf(), !c.remembered);
    EXPECT_EQ(reward->ActiveSelf(), !c.remembered);
  }
}

TEST_F(LampTest, TheFlightFrameByFrame) {
  constexpr float kTick = 0.0625f;  // 8 ticks make the half second exactly
  lamp->flyDuration = 0.5f;
  lamp->OnResultAccepted(150, false);
  EXPECT_EQ(Flying(), nullptr) << "the icon comes a frame after the snap";
  // The reward stays visible until the icon exists, so the item does not vanish for a frame.
  EXPECT_TRUE(reward->ActiveSelf());
  Frame(1, kTick);
  engine::Handle<engine::Entity> icon = Flying();
  ASSERT_TRUE(icon);
  EXPECT_EQ(canvasEntity->Children().back(), icon.Get()) << "the last child of the HUD";
  EXPECT_FALSE(reward->ActiveSelf());
  EXPECT_EQ(icon->GetComponent<engine::Image>()->GetPicture(), Item("half_left")->icon);
  // The flying icon has a size of its own, not the 100 of the slot's icon.
  EXPECT_FLOAT_EQ(icon->GetComponent<engine::UiRect>()->Size().x, 80);
  const engine::Vec3 end = Slot(0)->iconImage->GetEntity().GetTransform().Position();
  const engine::Vec3 start = canvas->ScreenToWorld(ScreenOfWorld({-2, 1, 0}));
  // Guards the checks below: if start and end nearly met, every position would be within the 0.01
  // tolerance and prove nothing.
  ASSERT_GT(std::hypot(start.x - end.x, start.y - end.y), 100);
  // The frame that made the icon also moved it, so step 1 already expects 1/8 of the way. At step
  // 8 the icon is on the slot, which is still empty; the Frame at the end of that pass lands it.
  for (int step = 1; step <= 8; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(icon);
    const engine::Vec3 at = icon->GetTransform().Position();
    const float k = step / 8.0f;
    EXPECT_NEAR(at.x, start.x + (end.x - start.x) * k, 0.01f);
    EXPECT_NEAR(at.y, start.y + (end.y - start.y) * k, 0.01f);
    EXPECT_TRUE(Slot(0)->IsEmpty());
    Frame(1, kTick);
  }
  EXPECT_FALSE(icon) << "landed in the frame after it reached the slot";
  EXPECT_EQ(SlotIds()[0], "left");
}

TEST_F(LampTest, WithoutLengthTheItemArrivesInTheFirstFrameThatTimeMovesAndLandsInTheNext) {
  lamp->flyDuration = 0;
  lamp->rewardWorldObject = nullptr;  // from the lamp itself
  // Frames go by without game time, so the icon appears but must stay at its start however many
  // frames run.
  engine::Time::SetScale(0);
  lamp->OnResultAccepted(150, false);
  Frame(5);
  engine::Handle<engine::Entity> icon = Flying();
  ASSERT_TRUE(icon);
  // Without a reward object the flight starts at the lamp, at height 0 rather than the reward's 1.
  const engine::Vec3 start = canvas->ScreenToWorld(ScreenOfWorld({-2, 0, 0}));
  EXPECT_NEAR(icon->GetTransform().Position().x, start.x, 0.01f) << "no game time: no flight";
  EXPECT_TRUE(Slot(0)->IsEmpty());
  engine::Time::SetScale(1);
  Frame();
  const engine::Vec3 end = Slot(0)->iconImage->GetEntity().GetTransform().Position();
  EXPECT_NEAR(icon->GetTransform().Position().x, end.x, 0.01f);
  EXPECT_TRUE(Slot(0)->IsEmpty());
  Frame();
  EXPECT_FALSE(static_cast<bool>(icon));
  EXPECT_EQ(SlotIds()[0], "left");
  for (float duration : {-1.0f}) {
    // The first lamp is rewarded by now, so the negative length needs a new one.
    Fresh();
    Build();
    lamp->flyDuration = duration;
    lamp->OnResultAccepted(150, false);
    Frame(3);
    EXPECT_EQ(SlotIds()[0], "left") << "a negative length lands too";
  }
}

TEST_F(LampTest, ALampSwitchedOffMidFlightTakesItsIconAlongAndPaysNothing) {
  lamp->OnResultAccepted(150, false);
  Frame(5);
  // A handle turns false once its entity is destroyed, so it can be tested after the icon is gone,
  // unlike a plain pointer.
  engine::Handle<engine::Entity> icon = Flying();
  ASSERT_TRUE(icon);
  lampObject->SetActive(false);
  Frame();
  EXPECT_FALSE(static_cast<bool>(icon));
  EXPECT_FALSE(lamp->IsRewarded());
  EXPECT_TRUE(Slot(0)->IsEmpty());
  // Switching the lamp on again does not resume the flight; the tap shows that the stopped routine
  // released its flag.
  lampObject->SetActive(true);
  lamp->OnTap();
  EXPECT_EQ(runner->started.size(), 1u) << "taps work again";
  // Destroyed under the flight: the same.
  lamp->OnResultAccepted(150, false);
  Frame(5);
  icon = Flying();
  ASSERT_TRUE(icon);
  // From here lamp and lampObject point to a destroyed object, so only the icon and the slot may
  // be looked at.
  engine::Destroy(lampObject);
  Frame();
  EXPECT_FALSE(static_cast<bool>(icon));
  EXPECT_TRUE(Slot(0)->IsEmpty());
}

// The flight hides the reward object when it starts. If that object were the lamp or its parent,
// the lamp would go off with it and stop its own flight.
TEST_F(LampTest, ARewardObjectThatIsTheLampOrAboveItIsAnErrorAtCreation) {
  for (bool own : {true, false}) {
    log->Clear();
    engine::Entity* parent = Make("Post");
    engine::Entity* object = Make("Bulb", parent);
    runtime().BeginBatch();
    auto* other = object->AddComponent<LampQuizTrigger>();
    other->rewardWorldObject = own ? object : parent;
    other->lampId = "9";
    runtime().EndBatch();
    ASSERT_EQ(Lines(engine::LogLevel::Error).size(), 1u);
    // The record names the lamp's object even when the parent is the one wrongly assigned, so the
    // scene's author can find the lamp.
    EXPECT_EQ(log->Records().back().context, "Bulb");
  }
}

}  // namespace
