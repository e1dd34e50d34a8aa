// The crystal book: placed crystals, the white or green book, and the fly-in of the crystal
// just won, step by step on real time.
#include "game/home/home_crystal_book_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "game/core/level_progress_manager.h"
#include "game/home/testing/home_fixture.h"

namespace {

using engine::Vec3;

// Progress is set up with Win before the first Step, because the book reads it in its first frame.
// Changes to the book or buttons go between Build and that Step for the same reason.
class BookTest : public home_testing::HomeTest {
 protected:
  // `count` sibling buttons L1.. under one parent, `count` slots, the book over them.
  void Build(int count) {
    levels = Make("Levels", canvasEntity);
    levels->AddComponent<engine::UiRect>()->SetExtraSize({1200, 300});
    // Build may run again after a scene change, when the old pointers refer to entities of the
    // scene just left.
    buttons.clear();
    slots.clear();
    // Button i and slot i get the same x, with y at 150 and -250; the third pair gets x = -320.
    for (int i = 0; i < count; ++i) {
      buttons.push_back(
          MakeButton("L" + std::to_string(i + 1), i + 1, levels, {-500.0f + 90.0f * i, 150}));
      slots.push_back(MakeSlot({-500.0f + 90.0f * i, -250}));
    }
    book = MakeBook(slots);
  }
  // Looks the flyer up by the name PlayReturnAnimation gives it, so the two strings must stay
  // equal. Null means no flight is under way.
  engine::Entity* Flyer() const { return engine::Runtime::Get().FindEntity("HomeFlyingCrystal_UI"); }
  engine::Picture const* BookPicture() const { return book->bookImage->GetPicture().get(); }


 public:  // the table of setup failures reaches in
  engine::Entity* levels = nullptr;
  std::vector<HomeLevelButtonScoreUI*> buttons;
  std::vector<Slot> slots;
  HomeCrystalBookAnimation* book = nullptr;
};

TEST_F(BookTest, TwelveWonLevelsMakeTheBookGreen) {
  // The two counts lie on either side of kGreenBookLevels.
  for (int won : {11, 12}) {
    Enter("HomeScene");
    // Saved progress outlives the scene change, so the second pass would otherwise begin with the
    // wins of the first.
    for (int i = 1; i <= 12; ++i) SaveService::Instance()->ResetLevel("L" + std::to_string(i));
    for (int i = 1; i <= won; ++i) Win("L" + std::to_string(i));
    Build(12);
    Step(1);
    EXPECT_EQ(BookPicture(), won == 12 ? book->bookGreenSprite.get() : book->bookWhiteSprite.get())
        << won;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(slots[i].placed->ActiveSelf(), i < won) << i;
  }
}

// The level handed off is already won, so it counts as the twelfth in the first frame, while its
// own crystal is still held back.
TEST_F(BookTest, TheTwelfthHandedOffTurnsTheBookGreenBeforeItsCrystalLands) {
  for (int i = 1; i <= 11; ++i) Win("L" + std::to_string(i));
  Win("L12", true);
  Build(12);
  Step(1);
  EXPECT_EQ(BookPicture(), book->bookGreenSprite.get());
  EXPECT_FALSE(slots[11].placed->ActiveSelf());
  EXPECT_TRUE(slots[10].placed->ActiveSelf());
  EXPECT_NE(Flyer(), nullptr);
  // The hand-off is spent when the flight starts, not when it lands.
  EXPECT_EQ(HandOffScene(), "");
  // Sixty default steps of 1/60 s last a full second, longer than the 0.6 s flight.
  Step(60);
  EXPECT_TRUE(slots[11].placed->ActiveSelf());
  EXPECT_EQ(Flyer(), nullptr);
}

// L7 is won but has no button among L1 and L2, so the search finds no index and the routine ends
// before it creates a flyer.
TEST_F(BookTest, AHandOffNamingNoButtonPlacesEverythingAndFliesNothing) {
  Win("L1");
  Win("L7", true);
  Build(2);
  Step(1);
  EXPECT_TRUE(slots[0].placed->ActiveSelf());
  EXPECT_FALSE(slots[1].placed->ActiveSelf());
  EXPECT_EQ(Flyer(), nullptr);
  EXPECT_EQ(HandOffScene(), "");
}

TEST_F(BookTest, TheCrystalFliesOnRealTimeAndLandsExactlyOnItsSlot) {
  // With scaled time standing still, any movement must come from unscaled time.
  engine::Time::SetScale(0);
  constexpr float dt = 1.0f / 16.0f;  // sums exactly: the tenth step passes 0.6 s
  Win("L1");
  Win("L2", true);
  Build(2);
  // No layout group moves these buttons, so the places read before the first frame still hold
  // during the flight.
  const Vec3 from = buttons[1]->CrystalFlyStart()->GetTransform().Position();
  const Vec3 to = slots[1].rect->GetTransform().Position();
  for (int k = 1; k <= 10; ++k) {
    Step(1, dt);
    engine::Entity* flyer = Flyer();
    ASSERT_NE(flyer, nullptr) << k;
    if (k == 1) {
      EXPECT_EQ(canvasEntity->Children().back(), flyer);
      auto* image = flyer->GetComponent<engine::Image>();
      EXPECT_EQ(image->GetPicture(), Crystal());
      EXPECT_EQ(image->GetColor(), engine::Color::White());
      EXPECT_FALSE(image->raycastTarget);
      EXPECT_EQ(flyer->GetComponent<engine::UiRect>()->Size(), book->flySize);
    }
    // The first step already moves the crystal: k = 1 gives 0.0625 / 0.6, about 0.104. At k = 10
    // the quotient is about 1.04 and is cut to 1.
    const float a = std::min(1.0f, k * dt / 0.6f);
    const Vec3 at = flyer->GetTransform().Position();
    const Vec3 expected = from + (to - from) * a;
    EXPECT_NEAR(at.x, expected.x, 1e-3) << k;
    EXPECT_NEAR(at.y, expected.y, 1e-3) << k;
    // Turning the unit x vector about z gives the cosine and sine of the angle, which compares
    // rotations without extracting Euler angles. The 540 below is 1.5 turns.
    const Vec3 right = flyer->GetTransform().Rotation().Rotate({1, 0, 0});
    const float radians = a * 540.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(right.x, std::cos(radians), 1e-3) << k;
    EXPECT_NEAR(right.y, std::sin(radians), 1e-3) << k;
    EXPECT_FALSE(slots[1].placed->ActiveSelf()) << k;
  }
  EXPECT_EQ(Flyer()->GetTransform().Position(), to);  // the last step, exactly on the slot
  // The eleventh step finds the time used up, removes the flyer and shows the placed crystal.
  Step(1, dt);
  EXPECT_EQ(Flyer(), nullptr);
  EXPECT_TRUE(slots[1].placed->ActiveSelf());
  engine::Time::SetScale(1);
}

TEST_F(BookTest, AFlightOfNoLengthIsOverWithinTheFirstFrame) {
  Win("L1", true);
  Build(1);
  // Set before the first Step, since the routine tests the duration as soon as it starts: 0 >= 0
  // ends it before it ever waits for a frame.
  book->flyDuration = 0;
  Step(1);
  EXPECT_EQ(Flyer(), nullptr);
  EXPECT_TRUE(slots[0].placed->ActiveSelf());
}

// The cases cover the early exits of PlayReturnAnimation. Each breaks one thing in a setup that
// would otherwise fly, and the hand-off must be spent all the same.
TEST_F(BookTest, EachSetupFailureLeavesNoPictureAndTheCrystalHidden) {
  struct Case {
    const char* name;
    std::function<void(BookTest&)> breakIt;
  };
  const std::vector<Case> cases = {
      {"no canvas", [](BookTest& t) { t.book->homeCanvas = nullptr; }},
      {"no button",
       [](BookTest& t) { engine::Runtime::Get().DestroyImmediate(&t.buttons[0]->GetEntity()); }},
      {"past the targets", [](BookTest& t) { t.book->crystalTargets.clear(); }},
      {"past the placed crystals", [](BookTest& t) { t.book->placedCrystals.resize(0); }},
      {"not completed", [](BookTest&) { SaveService::Instance()->State()->levels.clear(); }},
      {"no start", [](BookTest& t) { t.buttons[0]->crystalFlyStart = nullptr; }},
      {"no target", [](BookTest& t) { t.book->crystalTargets[0] = nullptr; }},
      {"no picture",
       [](BookTest& t) {
         // The image itself stays, so GetCrystalSprite returns its empty picture and does not
         // search the children.
         t.buttons[0]->colorKristal->GetComponent<engine::Image>()->SetPicture(nullptr);
       }},
  };
  for (const Case& c : cases) {
    Enter("HomeScene");
    Win("L1", true);
    Build(1);
    c.breakIt(*this);
    Step(1);
    EXPECT_EQ(Flyer(), nullptr) << c.name;
    EXPECT_FALSE(slots[0].placed->ActiveSelf()) << c.name;
    EXPECT_EQ(HandOffScene(), "") << c.name;
    // Waiting longer than a flight shows that no late landing reveals the crystal.
    Step(60);
    EXPECT_FALSE(slots[0].placed->ActiveSelf()) << c.name;
    EXPECT_TRUE(log->Count(engine::LogLevel::Error) == 0) << c.name;
  }
}

TEST_F(BookTest, ButtonsInALayoutGroupFlyFromTheirLaidOutPlace) {
  engine::Time::SetScale(0);
  Win("L1");
  Win("L2", true);
  Build(2);
  // Added after Build, so the buttons leave the places Build gave them once the layout runs. A
  // flight that read its start too early would begin at the old place.
  auto* row = levels->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 40;
  row->childAlignment = engine::Alignment::MiddleCenter;
  row->setChildWidths = row->setChildHeights = false;
  Step(1);
  Step(1);  // drawn twice: laid out for sure
  const Vec3 start = buttons[1]->CrystalFlyStart()->GetTransform().Position();
  const Vec3 to = slots[1].rect->GetTransform().Position();
  // Two frames of 1/60 s out of 0.6 s: about 0.056 of the way.
  const float a = 2 * (1.0f / 60.0f) / 0.6f;
  const Vec3 at = Flyer()->GetTransform().Position();
  EXPECT_NEAR(at.x, start.x + (to.x - start.x) * a, 1e-2);
  EXPECT_NEAR(at.y, start.y + (to.y - start.y) * a, 1e-2);
  engine::Time::SetScale(1);
}

TEST_F(BookTest, LeavingMidFlightSpendsTheHandOffForGood) {
  Win("L1", true);
  Build(1);
  // Ten frames are about 0.17 s, well inside the flight.
  Step(10);
  ASSERT_NE(Flyer(), nullptr);
  // The scene change interrupts the routine between two frames, and that must not log an error.
  Enter("L1");
  Step(2);
  EXPECT_TRUE(log->Count(engine::LogLevel::Error) == 0);
  Enter("HomeScene");
  Build(1);
  Step(1);
  // No hand-off is left on the return, so completion alone decides and the crystal is in place
  // from the first frame.
  EXPECT_TRUE(slots[0].placed->ActiveSelf());
  EXPECT_EQ(Flyer(), nullptr);
}

}  // namespace
