// Characters' dialogue: finding the character, the bubble's pictures on their schedule, and
// the scene's one bubble manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/world/sprite.h"
#include "game/world/base_npc_related.h"
#include "game/world/bubble_manager.h"
#include "game/world/interaction_object.h"
#include "game/world/testing/world_scene.h"

namespace {

using engine::Entity;
using Picture = std::shared_ptr<const engine::Picture>;

// Lets a test call the protected search.
class NpcFinder : public BaseNpcRelated {
 public:
  Entity* Find() const { return FindNpcTransform(); }
};

// A one-pixel white picture; the path is what tells the pictures apart in the tests.
Picture Dot(const char* path) {
  const std::uint8_t rgba[4] = {255, 255, 255, 255};
  return engine::Picture::FromRgba(1, 1, rgba, path);
}

// Puts characters and a bubble manager into a test scene. Timings in the tests follow displayTime,
// and what is on show is read back from the manager's bubble by the path of its picture.
class DialogueTest : public world_testing::WorldSceneTest {
 protected:
  void SetUp() override {
    WorldSceneTest::SetUp();
    std::string error;
    bubbleTemplate = engine::Template::Parse(
        R"({ "name": "Bubble", "components": [{ "type": "Sprite" }] })", "Templates/Test/Bubble",
        &error);
    ASSERT_TRUE(bubbleTemplate) << error;
  }
  BubbleManager* Manager() {
    auto* m = Make("Bubbles")->AddComponent<BubbleManager>();
    m->bubblePrefab = bubbleTemplate;
    return m;
  }
  // group / { Body (NPC), Talk (the dialogue) }, the group at `at`.
  InteractionObject* Character(const char* name, engine::Vec3 at, std::vector<Picture> pictures,
                               float displayTime = 2) {
    // Body and Talk are siblings under the group, so the search that starts at Talk finds Body,
    // the child tagged NPC.
    Entity* group = Point(name, at);
    Make("Body", group)->SetTag("NPC");
    auto* talk = Make("Talk", group)->AddComponent<InteractionObject>();
    talk->bubbleSprites = std::move(pictures);
    talk->displayTime = displayTime;
    return talk;
  }
  // A manager must exist by now, as Instance() is used unchecked.
  static Entity* Bubble() { return BubbleManager::Instance()->CurrentBubble(); }
  static const engine::Sprite* Shown() {
    Entity* b = Bubble();
    auto* s = b ? b->GetComponent<engine::Sprite>() : nullptr;
    // A hidden bubble can keep its entity, so only an enabled sprite counts as shown.
    return s && s->Enabled() ? s : nullptr;
  }
  static std::string ShownPath() { return Shown() ? Shown()->picture->Path() : "hidden"; }

  std::shared_ptr<const engine::Template> bubbleTemplate;
  Picture a = Dot("a"), b = Dot("b"), c = Dot("c");
};

TEST_F(DialogueTest, TheCharacterIsTheNearestNpcAmongTheAncestorsChildren) {
  // root / { Npc1 (NPC), Npc2 (NPC), mid / { Other, Self-holder } }
  Entity* root = Make("Root");
  Entity* npc1 = Make("Npc1", root);
  npc1->SetTag("NPC");
  Make("Npc2", root)->SetTag("NPC");
  Entity* mid = Make("Mid", root);
  Make("Other", mid);
  Entity* self = Make("Self", mid);
  Entity* sibling = Make("Sibling", mid);

  struct Case {
    const char* name;
    std::function<void()> arrange;
    Entity* holder;
    Entity* expected;
  };
  // The cases run in order on one tree, and each starts from the tags the previous one left, which
  // is why the third untags the sibling before it tags the holder.
  const Case cases[] = {
      {"a farther ancestor's first NPC child", [] {}, self, npc1},
      {"a sibling wins over the farther ones", [&] { sibling->SetTag("NPC"); }, self, sibling},
      {"the holder itself when it is the one tagged",
       [&] {
         sibling->SetTag("Untagged");
         self->SetTag("NPC");
       },
       self, self},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    auto* finder = c.holder->AddComponent<NpcFinder>();
    EXPECT_EQ(finder->Find(), c.expected);
    finder->SetEnabled(false);
  }
  // A search that succeeds logs no warning; the one below, with no NPC around it, logs exactly
  // one.
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);

  auto* lonely = Make("Lonely")->AddComponent<NpcFinder>();
  EXPECT_EQ(lonely->Find(), nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[BaseNpcRelated] NPC не знайдено для Lonely"), 1);
}

TEST_F(DialogueTest, OnePictureStaysWhileTappedAndHidesDisplayTimeAfterTheLastTap) {
  Manager()->bubbleScale = 2.5f;
  InteractionObject* talk = Character("Olena", {4, 1, 0}, {a});
  talk->OnTap();
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(ShownPath(), "a");
  EXPECT_EQ(Bubble()->GetTransform().Position(), engine::Vec3(3, 3, 0));  // (-1, 2) from her
  EXPECT_EQ(Bubble()->GetTransform().LocalScale(), engine::Vec3(2.5f, 2.5f, 2.5f));
  Seconds(1.5f);
  talk->OnTap();  // restarts the delay
  Seconds(1.5f);
  // The first tap alone would have hidden it at 2 s; this is 3 s in, and the second tap moved the
  // end to 3.5 s.
  EXPECT_EQ(ShownPath(), "a");
  Seconds(0.6f);
  EXPECT_EQ(ShownPath(), "hidden");
  EXPECT_FALSE(talk->DialogActive());
}

TEST_F(DialogueTest, TappingThreePicturesFastShowsEachAtOnceAndTheScheduleEndsIt) {
  Manager();
  InteractionObject* talk = Character("Ostap", {0, 0, 0}, {a, b, c});
  talk->OnTap();
  EXPECT_EQ(ShownPath(), "a");
  Frame();
  talk->OnTap();
  EXPECT_EQ(ShownPath(), "b");
  // Two taps advance the index from 0 to 2 while the timer set by the first tap keeps running.
  talk->OnTap();
  EXPECT_EQ(ShownPath(), "c");
  EXPECT_EQ(talk->CurrentIndex(), 2);
  Seconds(1.9f);
  EXPECT_EQ(ShownPath(), "c");
  Seconds(0.2f);  // the first scheduled advance, 2 s after the start
  // The advance takes the index from 2 to 3, past the last picture, so the dialogue ends although
  // c has been up for less than its full time.
  EXPECT_EQ(ShownPath(), "hidden");
  EXPECT_FALSE(talk->DialogActive());
  EXPECT_EQ(talk->CurrentIndex(), -1);

  // Left alone, a new dialogue walks through its pictures on the schedule.
  talk->OnTap();
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    // Read before each wait, so the samples fall at 0, 2, 4 and 6 s.
    seen.push_back(ShownPath());
    Seconds(2);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "hidden"}));
}

TEST_F(DialogueTest, DisplayTimeZeroAdvancesOncePerFrame) {
  Manager();
  InteractionObject* talk = Character("Fast", {0, 0, 0}, {a, b, c}, 0);
  talk->OnTap();
  std::vector<std::string> seen{ShownPath()};
  for (int i = 0; i < 3; ++i) {
    Frame();
    seen.push_back(ShownPath());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "hidden"}));
}

TEST_F(DialogueTest, TwoCharactersShareOneBubbleAndTheFirstEndHidesIt) {
  Manager();
  InteractionObject* first = Character("First", {0, 0, 0}, {a}, 1);
  InteractionObject* second = Character("Second", {6, 0, 0}, {b, c}, 5);
  // This dialogue ends 1 s after its tap; the second one's first advance comes 5 s after its own.
  first->OnTap();
  Entity* bubble = Bubble();
  Entity* firstGroup = first->GetEntity().Parent();
  EXPECT_EQ(bubble->Parent(), firstGroup);
  Seconds(0.5f);
  second->OnTap();
  EXPECT_EQ(Bubble(), bubble);  // moved, not made again or re-parented
  EXPECT_EQ(bubble->Parent(), firstGroup);
  EXPECT_EQ(bubble->GetTransform().Position(), engine::Vec3(5, 2, 0));
  EXPECT_EQ(ShownPath(), "b");
  Seconds(0.6f);  // the first one's end
  EXPECT_EQ(ShownPath(), "hidden");
  // Each dialogue keeps its own flag, so hiding the shared bubble does not end the second one,
  // whose timer runs on.
  EXPECT_TRUE(second->DialogActive());
}

TEST_F(DialogueTest, ADestroyedBubbleIsMadeAgainAndAMissingPictureOnlyWarns) {
  Manager();
  InteractionObject* talk = Character("Cat", {0, 0, 0}, {a, nullptr, c}, 1);
  talk->OnTap();
  Entity* first = Bubble();
  // The bubble goes while the dialogue runs on; by the third picture, 2 s after the tap, there has
  // to be a new one.
  engine::Destroy(first);
  Frame();
  Seconds(1);  // the second picture is missing
  EXPECT_EQ(log->Count(engine::LogLevel::Warning, "[BubbleManager] npc або sprite = null"), 1);
  EXPECT_TRUE(talk->DialogActive());
  Seconds(1);
  ASSERT_NE(Bubble(), nullptr);
  EXPECT_EQ(ShownPath(), "c");
}

TEST_F(DialogueTest, WithoutAManagerOrItsTemplateTheDialogueStillRunsItsCourse) {
  InteractionObject* talk = Character("Quiet", {0, 0, 0}, {a, b}, 1);
  talk->OnTap();
  EXPECT_TRUE(talk->DialogActive());
  // Two pictures of 1 s each end at 2 s, whether or not a manager shows them.
  Seconds(2.1f);
  EXPECT_FALSE(talk->DialogActive());

  auto* bare = Make("Bubbles")->AddComponent<BubbleManager>();
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "[BubbleManager]"), 1);
  talk->OnTap();
  EXPECT_EQ(bare->CurrentBubble(), nullptr);
  Seconds(2.1f);
  EXPECT_FALSE(talk->DialogActive());
}

TEST_F(DialogueTest, TheFirstManagerOfASceneWinsAndTheNextScenesTakesOver) {
  BubbleManager* first = Manager();
  Entity* secondObject = Make("Second");
  secondObject->AddComponent<BubbleManager>();
  EXPECT_EQ(BubbleManager::Instance(), first);
  Frame();
  // The later manager goes together with its whole object by the next frame.
  EXPECT_EQ(engine::Runtime::Get().FindEntity("Second"), nullptr);

  // The builder is shared by the whole runtime, so the previous one is kept and put back after the
  // load.
  auto old = engine::Runtime::SetSceneBuilder([](std::string_view, std::string*) {
    return std::function<void()>([] { engine::CreateEntity("Next")->AddComponent<BubbleManager>(); });
  });
  ASSERT_TRUE(runtime().LoadSceneNow("Next"));
  engine::Runtime::SetSceneBuilder(std::move(old));
  ASSERT_NE(BubbleManager::Instance(), nullptr);
  // The name shows that the instance is the new scene's and not a leftover of the first.
  EXPECT_EQ(BubbleManager::Instance()->GetEntity().Name(), "Next");
}

}  // namespace
