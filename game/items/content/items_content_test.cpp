// The items' content, over every scene of the build list and the item files: lamps with whole,
// unique numbers, a real quiz runner and quiz file, a reward item where the scene has an
// inventory and a reward object apart from the lamp; drop targets that consume an item keyed,
// saving, and reachable by a drop; world object ids unique; the database whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/number_text.h"
#include "engine/render/picture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/serial/json_record.h"
#include "engine/world/collider.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/core/world_object_id.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_database.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/items/world_item_drop_target.h"
#include "game/quiz/quiz_runner.h"

namespace {

namespace fs = std::filesystem;

// Runs the scenes with the audio system up. TearDown goes in the reverse order: the engine's test
// state is taken down before the audio is shut down.
class ItemsContentTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Audio::Shutdown();
  }
  // Everything above Info or otherwise not Info counts, so a warning fails a test just as an error
  // does.
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const auto& r : log->Records())
      if (r.level != engine::LogLevel::Info) out.push_back(r.message);
    return out;
  }
};

TEST_F(ItemsContentTest, EveryBuildListSceneHasSoundLampsDropTargetsAndIds) {
  const auto scenes = runtime().BuildSceneList();
  ASSERT_FALSE(scenes.empty());
  int lampsSeen = 0, targetsSeen = 0;
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    // Cleared for each scene, so a problem is reported under the scene that caused it.
    log->Clear();
    ASSERT_TRUE(runtime().LoadSceneNow(scene));
    // One step lets first-frame code run before the log is read.
    Step();
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    // Stays null in a scene without an inventory, which relaxes the lamp checks below. One that
    // survives loads is passed over, as it does not belong to this scene.
    InventoryManager* inventory = nullptr;
    for (auto* m : engine::FindAll<InventoryManager>(true))
      if (m->IsAlive() && !m->GetEntity().SurvivesLoads()) inventory = m;

    // The set is new for each scene because rewards are saved by scene and number: lamp 0 may
    // stand in two scenes, but two lamps 0 in one scene would both be hidden once either was paid.
    std::set<std::int32_t> numbers;
    for (LampQuizTrigger* lamp : engine::FindAll<LampQuizTrigger>(true)) {
      SCOPED_TRACE(lamp->GetEntity().Name());
      ++lampsSeen;
      auto number = engine::TryParseInt32(lamp->lampId);
      // ASSERT rather than EXPECT, since the number is read right after; a bad lampId ends the
      // whole test, later scenes included.
      ASSERT_TRUE(number) << "lampId '" << lamp->lampId << "'";
      EXPECT_GE(*number, 0);
      EXPECT_TRUE(numbers.insert(*number).second) << "lamp number used twice";
      // The cast comes out empty when the field is unset or points to a component that is no quiz
      // runner.
      EXPECT_TRUE(engine::HandleCast<IQuizRunner>(lamp->quizControllerBehaviour));
      EXPECT_TRUE(engine::Assets::Resolve("Quizzes/" + lamp->quizFileName, {".json"}))
          << lamp->quizFileName;
      if (inventory) {
        EXPECT_TRUE(lamp->rewardItem) << "a lamp of a level pays an item";
        EXPECT_TRUE(lamp->hudCanvas);
      }
      if (lamp->rewardWorldObject) {
        EXPECT_FALSE(lamp->GetEntity().IsChildOf(lamp->rewardWorldObject.Get()))
            << "the reward object would take the lamp's flight down with it";
      }
    }

    for (WorldItemDropTarget* target : engine::FindAll<WorldItemDropTarget>(true)) {
      SCOPED_TRACE(target->GetEntity().Name());
      ++targetsSeen;
      EXPECT_TRUE(target->requiredItem);
      // The checks below concern consumed items, so other targets need only a required item.
      if (!target->consumeItem) continue;
      EXPECT_FALSE(target->Key().empty()) << "a consumed item would come back at the next load";
      EXPECT_TRUE(target->saveState);
      ASSERT_TRUE(inventory) << "a drop target needs the scene's inventory";
      // One collider is enough, on the target or anywhere below it, if its layer is in the
      // inventory's drop mask.
      bool reachable = false;
      for (auto* collider : target->GetEntity().GetComponentsInChildren<engine::Collider>(true))
        reachable |= inventory->worldDropMask.Contains(collider->Layer());
      EXPECT_TRUE(reachable) << "no collider on the inventory's drop layers";
    }

    // Unique within a scene only, as the save is asked by scene and id. With a shared id,
    // collecting one object would hide the other at the next visit.
    std::set<std::string> ids;
    for (WorldObjectId* id : engine::FindAll<WorldObjectId>(true)) {
      if (id->GetEntity().SurvivesLoads()) continue;
      EXPECT_FALSE(id->id.empty()) << id->GetEntity().Name();
      EXPECT_TRUE(ids.insert(id->id).second) << "id '" << id->id << "' used twice";
    }
  }
  // Totals over all scenes: without them the loops above would pass even if they found nothing to
  // check.
  EXPECT_GE(lampsSeen, 3);
  EXPECT_GE(targetsSeen, 1);
}

// Checks both directions: each listed item is whole, and each file in the folder is listed.
TEST_F(ItemsContentTest, TheDatabaseListsEveryItemOnceWithItsIcon) {
  auto database = engine::Assets::Load<ItemDatabase>("Items/ItemDatabase");
  ASSERT_TRUE(database);
  std::set<std::string> ids, listed;
  for (const ItemPtr& item : database->items) {
    // A null entry must stop the test here, before the item is used.
    ASSERT_TRUE(item);
    SCOPED_TRACE(item->id);
    EXPECT_FALSE(item->id.empty());
    EXPECT_TRUE(ids.insert(item->id).second) << "id used twice";
    EXPECT_TRUE(item->icon) << "no icon";
    EXPECT_FALSE(item->displayName.empty());
    listed.insert(engine::Assets::PathOf(item.get()));
    for (const auto& rule : item->combinations) {
      EXPECT_TRUE(rule.otherItem.Get());
      EXPECT_TRUE(rule.resultItem.Get());
    }
  }
  for (const auto& entry : fs::directory_iterator(engine::Assets::Root() / "Items")) {
    // The extension is cut to match the asset path: a file named key.json gives Items/key. The
    // database itself is left out, as it is not an item.
    const std::string path = "Items/" + entry.path().stem().string();
    if (path != "Items/ItemDatabase") {
      EXPECT_TRUE(listed.count(path)) << path << " is not listed";
    }
  }
  // The log covers the loads of this test, so an item that loads with a warning fails here.
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(ItemsContentTest, TheLevelQuizFilesHaveWholeQuestionsAndTheirRulePictures) {
  // Files are named by hand, so a new quiz is checked only after it is added to this list.
  for (const char* name : {"level1_prefixes"}) {
    SCOPED_TRACE(name);
    auto text = engine::Assets::Load<engine::TextAsset>(std::string("Quizzes/") + name);
    ASSERT_TRUE(text);
    auto json = engine::ParseJson(text->text);
    ASSERT_TRUE(json && json->contains("questions"));
    std::set<std::string> questionIds;
    for (const auto& q : (*json)["questions"]) {
      SCOPED_TRACE(q.value("id", ""));
      EXPECT_TRUE(questionIds.insert(q.value("id", "")).second);
      // One correct word and two extra ones, so three words for each question.
      EXPECT_EQ(q["correctAnswers"].size(), 1u);
      EXPECT_EQ(q["extraWords"].size(), 2u);
      EXPECT_FALSE(q.value("explanation", "").empty());
      EXPECT_FALSE(q.value("hint", "").empty());
      EXPECT_TRUE(engine::Assets::Load<engine::Picture>("Rules/" + q.value("ruleSprite", "")));
    }
    // Counts distinct ids, so a repeated id lowers the number as a lost question does.
    EXPECT_EQ(questionIds.size(), 5u);
  }
}

}  // namespace
