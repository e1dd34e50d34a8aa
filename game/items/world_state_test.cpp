// A door that takes a key, and the pieces that keep the world as the save has it: the drop
// target's apply and restore, the scene restore, the on-enable toggle, the animation events,
// the reveal, and both orders of the first-frame restores.
#include <gtest/gtest.h>

#include "engine/anim/animation_player.h"
#include "engine/assets/assets.h"
#include "engine/platform/culture.h"
#include "engine/world/sprite.h"
#include "game/core/world_object_id.h"
#include "game/items/animation_objects_toggle.h"
#include "game/items/apply_level_state_to_scene.h"
#include "game/items/hierarchy_objects_toggle_on_active.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/items/object_after_reveal_controller.h"
#include "game/items/testing/items_fixture.h"
#include "game/items/world_item_drop_target.h"

namespace {

using items_testing::ItemsTest;
using Texts = std::vector<std::string>;

// Starts a save service for each test and builds the door most of them work on. The raw pointers
// belong to the door built last: after Fresh a test has to call StartSaveService and MakeDoor
// again before it uses them.
class WorldStateTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    StartSaveService();
  }
  SaveService& Save() const { return *SaveService::Instance(); }
  std::shared_ptr<LevelState> Level() const { return Save().State()->GetOrCreateLevel(kLevel); }
  // No test stores -99, so getting it back means that the id has no saved value.
  int State(std::string_view id, int fallback = -99) const {
    return Save().GetWorldState(kLevel, id, fallback);
  }
  static engine::Entity* Keyed(engine::Entity* e, std::string_view id) {
    e->AddComponent<WorldObjectId>()->id = std::string(id);
    return e;
  }

  // Door (key "door") { Closed, Open (inactive) { A "a", B "b" (inactive), Lamp (lamp "3") } };
  // built in one batch, as a scene is; the first frame is left to the test.
  void MakeDoor(std::string_view key = "door") {
    runtime().BeginBatch();
    door = Make("Door");
    // With an empty key the door gets no WorldObjectId, so the target's Key() is empty and it
    // neither reads nor writes the save.
    if (!key.empty()) Keyed(door, key);
    sprite = door->AddComponent<engine::Sprite>();
    closed = Make("Closed", door);
    open = Make("Open", door);
    a = Keyed(Make("A", open), "a");
    b = Keyed(Make("B", open), "b");
    // B starts off and A on, which lets a test tell a restored value from an untouched flag.
    b->SetActive(false);
    lampObject = Make("Lamp", open);
    lamp = lampObject->AddComponent<LampQuizTrigger>();
    lamp->lampId = "3";
    Keyed(lampObject, "lamp3");
    open->SetActive(false);
    target = door->AddComponent<WorldItemDropTarget>();
    target->requiredItem = Item("whole");
    target->objectBefore = closed;
    target->objectAfter = open;
    target->spriteRenderer = sprite;
    target->newSprite = engine::Assets::Load<engine::Picture>("Sprites/UI/frame");
    // Only lampToEnable is set. lampObjectToEnable stays empty, so the lamp is reached through its
    // component, and its "lamp3" id through that component's entity.
    target->lampToEnable = lamp;
    runtime().EndBatch();
  }

  engine::Entity *door = nullptr, *closed = nullptr, *open = nullptr, *a = nullptr, *b = nullptr,
                 *lampObject = nullptr;
  engine::Sprite* sprite = nullptr;
  LampQuizTrigger* lamp = nullptr;
  WorldItemDropTarget* target = nullptr;
};

TEST_F(WorldStateTest, TheRequiredItemSwitchesTheWorldOverOnceAndIsSaved) {
  MakeDoor();
  // Runs the first-frame restore. Nothing is saved, so 0 is compared with the applied value 1 and
  // the door settles on Closed before the drops begin.
  Frame();
  TakeHeard();
  ResetSaveWrites();
  EXPECT_FALSE(target->TryApplyItem(Item("nut")));
  EXPECT_FALSE(target->TryApplyItem(nullptr));
  EXPECT_TRUE(closed->ActiveSelf());
  EXPECT_EQ(SaveWrites(), 0);
  EXPECT_TRUE(target->TryApplyItem(Item("whole")));
  EXPECT_FALSE(closed->ActiveSelf());
  EXPECT_TRUE(open->ActiveSelf());
  EXPECT_EQ(sprite->picture, target->newSprite);
  EXPECT_TRUE(lampObject->ActiveInHierarchy());
  EXPECT_TRUE(lamp->Enabled());
  EXPECT_EQ(TakeHeard(), Texts{"Sounds/inv_get"});
  EXPECT_EQ(State("door"), 1);
  // One write for the whole drop: the door's own key. Neither the lamp nor the keyed children are
  // written by TryApplyItem.
  EXPECT_EQ(SaveWrites(), 1);
  EXPECT_FALSE(target->TryApplyItem(Item("whole"))) << "one time";
  // The _used flag is still set here; it refuses an item only together with oneTime.
  target->oneTime = false;
  EXPECT_TRUE(target->TryApplyItem(Item("whole")));
  // Items match by id: another asset with the same id does; two missing ids are equal.
  auto twin = std::make_shared<ItemDefinition>();
  twin->id = "whole";
  EXPECT_TRUE(target->TryApplyItem(twin));
  target->requiredItem = std::make_shared<ItemDefinition>();
  EXPECT_TRUE(target->TryApplyItem(std::make_shared<ItemDefinition>()));
}

// Covers the equality test in ApplySavedState and its three-way guard. With nothing saved the
// fallback 0 equals an applied value of 0, so that door opens. In the "no key" case 1 is stored
// under "door", but a target without an id cannot look it up.
TEST_F(WorldStateTest, TheRestoreComparesTheSavedValueWithTheAppliedOne) {
  struct Case {
    const char* name;
    std::optional<int> saved;
    int appliedValue;
    bool keyed;
    bool saveState;
    bool applied;
  };
  const Case cases[] = {
      {"nothing saved", std::nullopt, 1, true, true, false},
      {"saved applied", 1, 1, true, true, true},
      {"saved another value", 2, 1, true, true, false},
      {"nothing saved, applied value 0", std::nullopt, 0, true, true, true},
      {"saved 1, applied value 0", 1, 0, true, true, false},
      {"no key", 1, 1, false, true, false},
      {"saveState off", 1, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    StartSaveService();
    if (c.saved) Save().SetWorldState(kLevel, "door", *c.saved);
    MakeDoor(c.keyed ? "door" : "");
    // Setting the fields after the batch is early enough, because the restore reads them only in
    // the Frame call below.
    target->appliedStateValue = c.appliedValue;
    target->saveState = c.saveState;
    // Storing the case's value above has written the save already, so the count starts again here.
    ResetSaveWrites();
    Frame();
    EXPECT_EQ(target->IsUsed(), c.applied);
    EXPECT_EQ(open->ActiveSelf(), c.applied);
    EXPECT_EQ(closed->ActiveSelf(), !c.applied);
    EXPECT_EQ(lampObject->ActiveInHierarchy(), c.applied);
    EXPECT_EQ(SaveWrites(), 0) << "a restore only reads";
  }
}

// Each case crosses a saved value for B with B's own flag. Saved 2 gives off even when the flag is
// on, since only 1 means on; with nothing saved the flag decides.
TEST_F(WorldStateTest, TheRestoreSetsTheKeyedDescendantsFromTheirSavedValues) {
  struct Case {
    std::optional<int> saved;
    bool ownFlag;
    bool active;
  };
  const Case cases[] = {
      {0, true, false},  {0, false, false}, {1, true, true},  {1, false, true},
      {2, true, false},  {2, false, false}, {std::nullopt, true, true},
      {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.saved ? std::to_string(*c.saved) : "absent") << " own "
                                      << c.ownFlag);
    Fresh();
    StartSaveService();
    Save().SetWorldState(kLevel, "door", 1);
    if (c.saved) Save().SetWorldState(kLevel, "b", *c.saved);
    // If lamps were restored like other keyed objects, this 0 would switch the lamp object off; it
    // is expected to stay on.
    Save().SetWorldState(kLevel, "lamp3", 0);  // lamps keep their own state
    MakeDoor();
    b->SetActive(c.ownFlag);
    Frame();
    EXPECT_EQ(b->ActiveSelf(), c.active);
    EXPECT_TRUE(lampObject->ActiveSelf());
  }
  // An after-object that is not shown in the scene restores nothing below it.
  Fresh();
  StartSaveService();
  Save().SetWorldState(kLevel, "door", 1);
  // A is on in the scene, so this 0 would switch it off if the restore reached it. A still being
  // on at the end shows that it did not.
  Save().SetWorldState(kLevel, "a", 0);
  engine::Entity* shelf = Make("Shelf");
  MakeDoor();
  door->SetParent(shelf);
  shelf->SetActive(false);
  Frame();
  EXPECT_TRUE(a->ActiveSelf());
}

// The two cases stop the lamp in different places. A collected "lamp3" makes EnableLampIfNeeded
// return before it touches the lamp; for a rewarded lamp 3 the target does enable it, and the
// lamp's own enable step takes that back.
TEST_F(WorldStateTest, AFollowUpLampThatWasPaidOrIsListedCollectedStaysOff) {
  for (bool collected : {false, true}) {
    SCOPED_TRACE(collected ? "listed collected" : "rewarded");
    Fresh();
    StartSaveService();
    if (collected) {
      Level()->collectedWorldObjectIds = {"lamp3"};
    } else {
      Save().MarkLampRewarded(kLevel, 3);
    }
    MakeDoor();
    // Starts the lamp disabled, so that in the collected case a lamp enabled by mistake would show
    // up as Enabled().
    lamp->SetEnabled(false);
    Frame();
    EXPECT_TRUE(target->TryApplyItem(Item("whole")));
    EXPECT_TRUE(open->ActiveSelf());
    EXPECT_FALSE(lampObject->ActiveSelf() && lamp->Enabled());
    EXPECT_EQ(lamp->Enabled(), false);
  }
}

TEST_F(WorldStateTest, SavingTheTreeWritesOncePerKeyedDescendant) {
  Save().SetWorldState(kLevel, "door", 1);
  MakeDoor();
  // C hangs below A, not directly below Open, so the count also proves that the walk goes deeper
  // than one level.
  Keyed(Make("C", a), "c");
  // The restore in this frame finds the saved 1 and sets the target as used; without that
  // SaveObjectAfterTreeFinalState returns before writing.
  Frame();
  ResetSaveWrites();
  target->SaveObjectAfterTreeFinalState();
  // One write each for A, B and C. The lamp has a key too but is left out, so its id still has no
  // value.
  EXPECT_EQ(SaveWrites(), 3);
  EXPECT_EQ(State("a"), 1);
  EXPECT_EQ(State("b"), 0);
  EXPECT_EQ(State("lamp3"), -99);
  target->ForceRefreshFromSave();
  EXPECT_TRUE(open->ActiveSelf());
}

TEST_F(WorldStateTest, TheSceneRestoreHidesPaidLampsAndCollectedObjects) {
  Save().MarkLampRewarded(kLevel, 3);
  Save().MarkLampRewarded(kLevel, 4);
  Level()->collectedWorldObjectIds = {"gone"};
  runtime().BeginBatch();
  Make("Restore")->AddComponent<ApplyLevelStateToScene>();
  struct Lamp {
    const char* id;
    bool active;
    bool hidden;
  };
  // Lamp 4 is paid but already inactive: its own flag proves nothing, and its reward object going
  // off shows that inactive lamps are handled too. The id "x" is no number and matches no paid
  // lamp, and 5 was not paid, so both stay with their rewards.
  const Lamp lamps[] = {{"3", true, true}, {"4", false, true}, {"x", true, false}, {"5", true, false}};
  std::vector<std::pair<engine::Entity*, engine::Entity*>> made;
  for (const Lamp& l : lamps) {
    engine::Entity* object = Make(std::string("Lamp ") + l.id);
    engine::Entity* rewardObject = Make(std::string("Reward ") + l.id);
    auto* trigger = object->AddComponent<LampQuizTrigger>();
    trigger->lampId = l.id;
    trigger->rewardWorldObject = rewardObject;
    object->SetActive(l.active);
    made.emplace_back(object, rewardObject);
  }
  engine::Entity* gone = Keyed(Make("Gone"), "gone");
  engine::Entity* kept = Keyed(Make("Kept"), "kept");
  runtime().EndBatch();
  Frame();
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(lamps[i].id);
    EXPECT_EQ(made[i].first->ActiveSelf(), lamps[i].active && !lamps[i].hidden);
    EXPECT_EQ(made[i].second->ActiveSelf(), !lamps[i].hidden);
  }
  EXPECT_FALSE(gone->ActiveSelf());
  EXPECT_TRUE(kept->ActiveSelf());
}

TEST_F(WorldStateTest, TheToggleSwitchesItsListsAndWritesEachKeyedObjectThenOnceMore) {
  // With the door saved as applied, Open is on after the first frame, and a switcher made below it
  // becomes active as soon as its batch ends.
  Save().SetWorldState(kLevel, "door", 1);
  MakeDoor();
  Frame();
  engine::Entity* outside = Keyed(Make("Outside"), "outside");
  runtime().BeginBatch();
  engine::Entity* switcher = Make("Switcher", open);
  auto* toggle = switcher->AddComponent<HierarchyObjectsToggleOnActive>();
  toggle->disableOnEnable = {a, b, outside};
  // The empty entry has to be skipped without stopping the rest of the list.
  toggle->enableOnEnable = {b, nullptr};
  toggle->revertOnDisable = true;
  // Reset inside the batch, because the toggle acts when EndBatch enables it and its writes come
  // at that moment.
  ResetSaveWrites();
  runtime().EndBatch();
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf()) << "in both lists: off, then on";
  EXPECT_FALSE(outside->ActiveSelf());
  // B was off to begin with, yet going through the first list still writes it. That makes A 0, B
  // 0, B 1 and then the pass over the tree: four.
  EXPECT_EQ(SaveWrites(), 4) << "a, b twice, and the pass; the object outside is not persisted";
  EXPECT_EQ(State("a"), 0);
  EXPECT_EQ(State("b"), 1);
  EXPECT_EQ(State("outside"), -99);
  switcher->SetActive(false);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf()) << "its second record holds the state after the first list";
  EXPECT_EQ(State("a"), 0) << "the revert is not written into the world state";
  toggle->onlyIfUnderDropTarget = false;
  // The second enable shows the other setting: with onlyIfUnderDropTarget off, the object outside
  // the door is written as well.
  switcher->SetActive(true);
  EXPECT_EQ(State("outside"), 0);
}

// B is switched on from outside the door while Open is still hidden, so its flag alone would not
// make it visible. With a key the door is saved as applied and its two objects swap; without one
// B's flag changes but the door stays closed.
TEST_F(WorldStateTest, SwitchingOnUnderAHiddenAfterObjectForcesTheTargetAppliedWhenItHasAKey) {
  for (bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "keyed" : "no key");
    Fresh();
    StartSaveService();
    MakeDoor(keyed ? "door" : "");
    // Lets the target finish its own restore first; run later, it would decide the door's look
    // again from the save.
    Frame();
    ASSERT_FALSE(open->ActiveSelf());
    runtime().BeginBatch();
    auto* toggle = Make("Switcher")->AddComponent<HierarchyObjectsToggleOnActive>();
    toggle->enableOnEnable = {b};
    runtime().EndBatch();
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(open->ActiveSelf(), keyed);
    EXPECT_EQ(closed->ActiveSelf(), !keyed);
    EXPECT_EQ(State("door"), keyed ? 1 : -99);
    EXPECT_FALSE(target->IsUsed()) << "its own flag follows from the save at the next load";
  }
}

// Feeds start and end events in several orders and checks the end result. An end acts even without
// a start before it, and a second start in a row is ignored.
TEST_F(WorldStateTest, AnimationEventsAlternateAndBringTheLampBackUnlessPaid) {
  enum class Paid { No, Yes, NonNumeric };
  struct Case {
    const char* name;
    Texts events;
    Paid paid;
    int chainOffs;  // times the chain was switched off by a start event that acted
    bool lampShown;
  };
  const Case cases[] = {
      {"end alone", {"end"}, Paid::No, 0, true},
      {"start, end, end", {"start", "end", "end"}, Paid::No, 1, true},
      {"start, start, end", {"start", "start", "end"}, Paid::No, 1, true},
      {"end, paid lamp", {"end"}, Paid::Yes, 0, false},
      {"start, end, end, paid", {"start", "end", "end"}, Paid::Yes, 1, false},
      {"end, lamp without a number", {"end"}, Paid::NonNumeric, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    StartSaveService();
    // The door has to be used before the toggle saves through it, since the target writes its tree
    // only when _used is set.
    Save().SetWorldState(kLevel, "door", 1);
    if (c.paid == Paid::Yes) Save().MarkLampRewarded(kLevel, 3);
    MakeDoor();
    // An id that is no number cannot match a paid lamp, so this lamp is expected to come back.
    if (c.paid == Paid::NonNumeric) lamp->lampId = "three";
    Frame();
    // Made after the first frame, so the restore has not touched Chain or Path and they start as
    // set here.
    engine::Entity* chain = Keyed(Make("Chain", open), "chain");
    engine::Entity* path = Keyed(Make("Path", open), "path");
    path->SetActive(false);
    auto* toggle = Make("Gate", open)->AddComponent<AnimationObjectsToggle>();
    toggle->disableOnAnimationStart = {chain};
    toggle->enableAfterAnimation = {path};
    toggle->disableAfterAnimation = {a};
    toggle->lampTrigger = lamp;
    toggle->lampObject = lampObject;
    toggle->saveTarget = target;
    int offs = 0;
    ResetSaveWrites();
    for (const auto& e : c.events) {
      // The chain is switched on again before each event, so every start that acts leaves it off
      // and is counted. For start, start, end the second start leaves it on, which gives 1.
      chain->SetActive(true);
      if (e == "start") {
        toggle->OnAnimationStarted();
        if (!chain->ActiveSelf()) ++offs;
      } else {
        toggle->OnAnimationFinished();
      }
    }
    EXPECT_EQ(offs, c.chainOffs);
    EXPECT_TRUE(path->ActiveSelf());
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(lampObject->ActiveSelf(), c.lampShown);
    EXPECT_EQ(State("path"), 1);
    EXPECT_EQ(State("a"), 0);
    // Four is the number of keyed objects below Open that are no lamps: A, B, Chain and Path, one
    // write each.
    EXPECT_GE(SaveWrites(), 4) << "the tree is saved after the end event that acted";
  }
}

// Uses the save setup of WorldStateTest but builds no door: of the inherited pointers only
// lampObject is filled, and the others stay null.
class RevealTest : public WorldStateTest {
 protected:
  // Root { Lamp, Apple, Static, Animated { Shoot } } with a player of `machine`, built in a
  // batch; the controller created with it.
  void MakeReveal(std::string_view machine = "TestItems/Anim/Grow.machine") {
    // The controller acts when the batch ends, so its references must all be set before EndBatch.
    runtime().BeginBatch();
    root = Make("Sprout");
    lampObject = Make("Lamp", root);
    apple = Make("Apple", root);
    staticImage = Make("Static", root);
    animated = Make("Animated", root);
    Make("Shoot", root);
    player = root->AddComponent<engine::AnimationPlayer>();
    player->stateMachine = engine::Assets::Load<engine::StateMachine>(machine);
    reveal = root->AddComponent<ObjectAfterRevealController>();
    reveal->lampSaveId = "tree";
    reveal->lamp = lampObject;
    reveal->apple = apple;
    reveal->staticImage = staticImage;
    reveal->animatedRoot = animated;
    reveal->animator = player;
    runtime().EndBatch();
  }
  void ExpectRevealed() const {
    EXPECT_TRUE(staticImage->ActiveSelf());
    EXPECT_TRUE(apple->ActiveSelf());
    EXPECT_TRUE(lampObject->ActiveSelf());
    EXPECT_FALSE(animated->ActiveSelf());
  }
  Texts Reveals() const {
    Texts out;
    // Takes records of every level, so an empty result also means that no warning with this prefix
    // was logged.
    for (const auto& r : log->Records())
      if (r.message.starts_with("[Reveal] ")) out.push_back(r.message);
    return out;
  }
  engine::Entity *root = nullptr, *apple = nullptr, *staticImage = nullptr, *animated = nullptr;
  engine::AnimationPlayer* player = nullptr;
  ObjectAfterRevealController* reveal = nullptr;
};

// Follows a whole reveal at 60 frames a second. Four frames are about 0.067 s, past the event at
// 0.05 s; forty more make about 0.73 s, past the clip's length of 0.5 s. It runs under two
// cultures because the logged length uses the current decimal sign.
TEST_F(RevealTest, TheClipsEventStartsTheRevealWhichEndsWithTheClip) {
  for (bool ukrainian : {false, true}) {
    SCOPED_TRACE(ukrainian ? "uk-UA" : "invariant");
    Fresh();
    StartSaveService();
    engine::Culture::SetCurrent(ukrainian ? engine::Culture::Ukrainian() : engine::Culture::Invariant());
    MakeReveal();
    EXPECT_TRUE(animated->ActiveSelf());
    // Static was created active and no frame has run yet, so finding it off shows that the
    // controller prepared the scene when the batch ended.
    EXPECT_FALSE(staticImage->ActiveSelf());
    Frame(4);  // past the event at 0.05 s
    EXPECT_TRUE(reveal->IsRevealing());
    EXPECT_FALSE(lampObject->ActiveSelf());
    Frame(40);
    EXPECT_FALSE(reveal->IsRevealing());
    ExpectRevealed();
    EXPECT_EQ(Reveals(), (Texts{"[Reveal] Lamp was ON before animation -> turning OFF",
                                std::string("[Reveal] Waiting clip 'Grow' length=") +
                                    (ukrainian ? "0,5" : "0.5") + "s",
                                "[Reveal] Animation finished -> enabling lamp/apple/static, "
                                "disabling animatedRoot"}));
  }
  // The last pass leaves Ukrainian current; the invariant culture is put back so that later tests
  // do not format numbers with a comma.
  engine::Culture::SetCurrent(engine::Culture::Invariant());
}

TEST_F(RevealTest, AStateAlreadyAtItsEndFinishesInTheSameFrame) {
  MakeReveal();
  // Sixty frames are one second, twice the clip's length, so the state stands at its end when the
  // reveal is asked for again. No frame follows, so the checks below see what that single call
  // did.
  Frame(60);
  ASSERT_FALSE(reveal->IsRevealing());
  reveal->PlayRevealIfNeeded();
  EXPECT_FALSE(reveal->IsRevealing());
  ExpectRevealed();
}

TEST_F(RevealTest, ASavedLampShowsOnlyTheStaticPicture) {
  // The id equals the controller's lampSaveId, which is how it finds out that the lamp was taken.
  Level()->collectedWorldObjectIds = {"tree"};
  MakeReveal();
  EXPECT_TRUE(staticImage->ActiveSelf());
  EXPECT_FALSE(animated->ActiveSelf());
  EXPECT_FALSE(lampObject->ActiveSelf());
  EXPECT_FALSE(apple->ActiveSelf());
  Frame(40);
  EXPECT_FALSE(lampObject->ActiveSelf()) << "the event takes the saved path again";
  // One line from the build and one from the clip's event. The player sits on the root, so the
  // clip runs and raises its event although Animated is off.
  EXPECT_EQ(Reveals().size(), 2u);
}

TEST_F(RevealTest, AStoppedRevealDoesNotBlockTheNextOne) {
  MakeReveal();
  Frame(4);
  ASSERT_TRUE(reveal->IsRevealing());
  // Switching the root off breaks the reveal in the middle; IsRevealing has to drop at once, or
  // the next start would be taken for one still running.
  root->SetActive(false);
  EXPECT_FALSE(reveal->IsRevealing());
  root->SetActive(true);
  // Plays the clip from its beginning, so its event comes round again and the forty frames, about
  // 0.67 s, cover the full 0.5 s.
  player->Play("Grow", 0, 0);
  Frame(40);
  ExpectRevealed();
}

TEST_F(RevealTest, WithoutAnAnimatorTheRevealEndsAtOnce) {
  MakeReveal();
  reveal->animator = nullptr;
  // The controller has lost its reference but the player is still on the root; disabling it leaves
  // the direct call below as the only start of a reveal.
  player->SetEnabled(false);
  reveal->PlayRevealIfNeeded();
  ExpectRevealed();
  EXPECT_EQ(Lines(engine::LogLevel::Warning), Texts{"[Reveal] Animator is NULL -> skipping wait"});
  reveal->logDebug = false;
  log->Clear();
  reveal->PlayRevealIfNeeded();
  EXPECT_TRUE(Reveals().empty());
}

// What changes between the passes is whether the Restore object is created before or after the
// door; its component is added after the door both times.
TEST_F(WorldStateTest, BothOrdersOfTheFirstFrameRestoresGiveTheSameScene) {
  std::vector<std::vector<bool>> scenes;
  for (bool restoreFirst : {true, false}) {
    Fresh();
    StartSaveService();
    Save().SetWorldState(kLevel, "door", 1);
    Save().SetWorldState(kLevel, "b", 1);
    Save().MarkLampRewarded(kLevel, 3);
    engine::Entity* restore = nullptr;
    if (restoreFirst) restore = Make("Restore");
    MakeDoor();
    if (!restoreFirst) restore = Make("Restore");
    restore->AddComponent<ApplyLevelStateToScene>();
    Frame();
    scenes.push_back({closed->ActiveSelf(), open->ActiveSelf(), a->ActiveSelf(), b->ActiveSelf(),
                      lampObject->ActiveSelf(), lamp->Enabled()});
  }
  EXPECT_EQ(scenes[0], scenes[1]);
  // Pins the scene itself, since two equal but wrong results would pass the line above. Closed is
  // off and Open on from the saved door, A keeps its own flag, B is on from its saved 1, and the
  // paid lamp is off and disabled.
  EXPECT_EQ(scenes[0], (std::vector<bool>{false, true, true, true, false, false}));
}

}  // namespace
