// The level's end: the crystal's tap, the flight into the HUD on real time, the record of the
// win, the popup with time stopped, the way home, and time given back on every road out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/picture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "engine/serial/json_record.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/world/physics_body.h"
#include "engine/world/sprite.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/audio/audio_service.h"
#include "game/world/crystal_collectible.h"
#include "game/world/level_complete_controller.h"
#include "game/world/testing/world_scene.h"

namespace {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;

// Runs a callback when its object is switched on (the popup's moment).
class OnEnableProbe : public engine::Component {
 public:
  std::function<void()> action;

 protected:
  void OnEnable() override {
    // Tests that set no action still switch the popup on, and calling an empty std::function would
    // throw.
    if (action) action();
  }
};

class LevelCompletionTest : public world_testing::WorldSceneTest {
 protected:
  void SetUp() override {
    WorldSceneTest::SetUp();
    engine::Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
    auto library = std::make_shared<SoundLibrary>();
    SoundLibrary::SoundDef def;
    def.id = "level.complite";
    // The clip's name is the key here: Heard() counts the played sounds that carry exactly this
    // name.
    def.clips = {std::make_shared<engine::Sound>("Sounds/level_complete", 1000, 1,
                                                 std::vector<std::int16_t>(100))};
    library->sounds = {def};
    auto config = std::make_shared<AudioConfig>();
    config->library = library;
    AudioService::Instance()->config = config;
    StartSaveService();
    // The builder that was in place is kept so that TearDown can put it back. The lambda holds
    // this fixture's address, so it must not stay installed once the fixture is gone.
    previous = engine::Runtime::SetSceneBuilder(
        [this](std::string_view name, std::string*) -> std::function<void()> {
          // Loading "Level1" refills the fixture's pointers through BuildLevel; any other name,
          // "HomeScene" included, gives the small next scene.
          if (name == "Level1") return [this] { BuildLevel(); };
          return [this] {
            // Read while the next scene is being built, so it shows the scale that scene starts
            // with and not one corrected a frame later.
            scaleAtLoad = engine::Time::Scale();
            nextScene = Make("NextScene");
            nextScene->AddComponent<engine::PhysicsBody>();
            nextScene->AddComponent<engine::RectCollider>();
          };
        });
  }
  void TearDown() override {
    engine::Runtime::SetSceneBuilder(std::move(previous));
    // A won level leaves the scale at 0 and some tests set it by hand; the scale is global, so the
    // next test would inherit it.
    engine::Time::SetScale(1);
    WorldSceneTest::TearDown();
    engine::Audio::Shutdown();
  }

  // A camera at the origin, a crystal at (2, 1), and the HUD: an overlay canvas in screen
  // pixels with the slot near the top-left corner holding the grey and the coloured crystal,
  // the popup (off) with its button.
  void BuildLevel() {
    MainCamera();
    crystalObject = Make("Crystal");
    crystalObject->GetTransform().SetPosition({2, 1, 0});
    const std::uint8_t rgba[4] = {255, 0, 0, 255};
    crystalPicture = engine::Picture::FromRgba(1, 1, rgba, "Sprites/World/crystal");
    crystalObject->AddComponent<engine::Sprite>()->picture = crystalPicture;
    crystalObject->AddComponent<engine::CircleCollider>()->SetTrigger(true);

    Entity* hud = Make("HUD");
    canvas = hud->AddComponent<engine::Canvas>();
    Entity* slotObject = Make("Slot", hud);
    slot = slotObject->AddComponent<engine::UiRect>();
    slot->SetAnchors({0, 1}, {0, 1});
    slot->SetAnchoredPosition({60, -60});
    slot->SetExtraSize({80, 80});
    grey = Make("Grey", slotObject);
    colour = Make("Colour", slotObject);
    colour->SetActive(false);
    popup = Make("Popup", hud);
    probe = popup->AddComponent<OnEnableProbe>();
    Entity* buttonObject = Make("ToMap", popup);
    buttonObject->AddComponent<engine::UiRect>();
    buttonObject->AddComponent<engine::Image>();
    button = buttonObject->AddComponent<engine::Button>();
    popup->SetActive(false);

    controller = hud->AddComponent<LevelCompleteController>();
    controller->hudCanvas = canvas;
    controller->kristalFlyTarget = slot;
    controller->greyKristalHUD = grey;
    controller->colorKristalHUD = colour;
    controller->levelCompletePopup = popup;
    controller->btnToMap = button;
    crystal = crystalObject->AddComponent<CrystalCollectible>();
    // The id is not zero, so finding 4 in the save shows that it came from this crystal and not
    // from a default.
    crystal->crystalId = 4;
  }
  void OpenLevel() {
    ASSERT_TRUE(runtime().LoadSceneNow("Level1"));
    // Lays the canvas out first, so that the slot has its place on the screen before a test taps
    // the crystal.
    engine::Canvas::UpdateAll();
    Frame(3);  // past the sound gate that follows a load
  }
  // Null before the tap and again once the flight is over; the tests use that change as the end of
  // the sequence.
  static Entity* Flying() { return engine::Runtime::Get().FindEntity("FlyingCrystal_UI"); }
  static int Heard() {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& p : engine::Audio::Played()) n += p.clip == "Sounds/level_complete";
    return n;
  }

  engine::Runtime::SceneBuilder previous;
  Entity* crystalObject = nullptr;
  std::shared_ptr<engine::Picture> crystalPicture;
  engine::Canvas* canvas = nullptr;
  engine::UiRect* slot = nullptr;
  // Stays -1 until a scene other than Level1 is built, so a load that did not happen cannot pass
  // for scale 0 or 1.
  float scaleAtLoad = -1;
  Entity *grey = nullptr, *colour = nullptr, *popup = nullptr, *nextScene = nullptr;
  OnEnableProbe* probe = nullptr;
  engine::Button* button = nullptr;
  LevelCompleteController* controller = nullptr;
  CrystalCollectible* crystal = nullptr;
};

// The second pass runs the whole sequence at scale 0, where anything driven by scaled time would
// stand still. Both passes must meet the same times, and each opens the level anew because the
// first one has used up its crystal.
TEST_F(LevelCompletionTest, TheSequenceRunsOnRealTimeWhateverTheTimeScale) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    OpenLevel();
    engine::Time::SetScale(scale);
    crystal->OnTap();
    // No frame has run since the tap, so the picture must be made within the tap itself.
    ASSERT_NE(Flying(), nullptr);
    EXPECT_FALSE(crystalObject->ActiveSelf());
    EXPECT_TRUE(controller->IsCompleting());
    auto* image = Flying()->GetComponent<engine::Image>();
    EXPECT_EQ(image->GetPicture(), crystalPicture);

    // Frame by frame: when the picture reaches its full size, starts to shrink, and is gone.
    const engine::Quat startRotation = Flying()->GetTransform().Rotation();
    // The value -1 means "not seen yet". The loop gives up after 120 frames, which is 2 s against
    // an expected 1.25 s, so a sequence that hangs fails the checks below instead of blocking the
    // run.
    float firstBig = -1, lastBig = -1, gone = -1, maxTurn = 0;
    bool rotationBackWhenShrinking = false;
    for (int frame = 1; frame <= 120 && gone < 0; ++frame) {
      Frame();
      const float t = frame / 60.0f;
      Entity* f = Flying();
      if (!f) {
        gone = t;
        break;
      }
      const Vec2 size = f->GetComponent<engine::UiRect>()->Size();
      // 264 is the starting size of 120 times centerScaleMul: 120 * 2.2 = 264. The picture keeps
      // it for the whole spin, so the first and the last frame at this size mark the spin's start
      // and end.
      if (std::abs(size.x - 264) < 0.01f) {
        if (firstBig < 0) firstBig = t;
        lastBig = t;
      } else if (lastBig > 0 && !rotationBackWhenShrinking) {
        // Looked at only after the full size has been seen and left, and kept once true: one frame
        // of the last flight with the starting rotation is enough.
        rotationBackWhenShrinking = f->GetTransform().Rotation() == startRotation;
      }
      maxTurn = std::max(maxTurn, std::abs(f->GetTransform().Rotation().ToEuler().z));
    }
    // The default durations add up: full size at 0.35 s, end of the spin at 0.35 + 0.45 = 0.8 s,
    // gone at 0.8 + 0.45 = 1.25 s. A frame is about 0.017 s, so the tolerances allow one to three
    // frames.
    EXPECT_NEAR(firstBig, 0.35f, 0.02f);
    EXPECT_NEAR(lastBig, 0.35f + 0.45f, 0.04f);
    EXPECT_NEAR(gone, 1.25f, 0.05f);
    EXPECT_GT(maxTurn, 90);  // it did spin
    EXPECT_TRUE(rotationBackWhenShrinking);

    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_FALSE(grey->ActiveSelf());
    EXPECT_TRUE(colour->ActiveSelf());
    EXPECT_EQ(engine::Time::Scale(), 0);
    EXPECT_FALSE(controller->IsCompleting());
    EXPECT_TRUE(LevelProgressManager::IsCrystalCollected("Level1"));
    engine::Time::SetScale(1);
  }
}

TEST_F(LevelCompletionTest, ThePictureStartsWhereTheCrystalIsOnTheScreen) {
  OpenLevel();
  const engine::ScreenPoint onScreen = ScreenOf({2, 1, 0});  // right of and above the middle
  // One frame covers 1/60 of 1000 s, so the picture is still at its starting point when it is
  // compared with the crystal.
  controller->toCenterDuration = 1000;  // barely moves in the first step
  crystal->OnTap();
  const engine::ScreenPoint picture = canvas->WorldToScreen(Flying()->GetTransform().Position());
  EXPECT_NEAR(picture.x, onScreen.x, 0.5f);
  EXPECT_NEAR(picture.y, onScreen.y, 0.5f);
  EXPECT_NEAR(Flying()->GetComponent<engine::UiRect>()->Size().x, 120, 0.01f);
  EXPECT_NEAR(Flying()->GetComponent<engine::UiRect>()->Size().y, 120, 0.01f);
}

TEST_F(LevelCompletionTest, TheWinIsSavedBeforeThePopupShowsAndASecondTapIsSilent) {
  OpenLevel();
  std::optional<engine::Json> atPopup;
  // The save is read at the moment the popup is switched on, so a win written later in the same
  // frame would not be seen here.
  probe->action = [&] { atPopup = engine::ParseJson(ReadSave().value_or("")); };
  crystal->OnTap();
  // This tap comes during the flight and the one further down after the win; neither may play the
  // sound again.
  crystal->OnTap();
  EXPECT_EQ(Heard(), 1);
  // 1.4 s is just past the 1.25 s of the sequence.
  Seconds(1.4f);
  ASSERT_TRUE(atPopup);
  EXPECT_EQ((*atPopup)["lastCompletedScene"], "Level1");
  EXPECT_EQ((*atPopup)["lastCompletedCrystalId"], 4);
  const engine::Json& level = (*atPopup)["levels"][0];
  EXPECT_EQ(level["sceneName"], "Level1");
  EXPECT_EQ(level["crystalCollected"], true);
  EXPECT_EQ(level["crystalId"], 4);
  crystal->OnTap();
  EXPECT_EQ(Heard(), 1);
}

TEST_F(LevelCompletionTest, MissingPiecesGiveTheirErrorAndRecordNothing) {
  OpenLevel();
  controller->hudCanvas = nullptr;
  crystal->OnTap();
  EXPECT_EQ(log->Count(engine::LogLevel::Error,
                       "[LevelCompleteController] Не заповнені hudCanvas або kristalFlyTarget."),
            1);
  // The crystal counts as collected although the controller gave up, which is why the next tap
  // does nothing. Its object stays visible because no flight began.
  EXPECT_TRUE(crystal->Collected());
  EXPECT_TRUE(crystalObject->ActiveSelf());
  EXPECT_EQ(Heard(), 1);  // the sound plays all the same
  crystal->OnTap();       // nothing more
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  Seconds(2);
  EXPECT_FALSE(LevelProgressManager::IsCrystalCollected("Level1"));

  // A crystal of a scene without a controller: the error, and it can be tapped again.
  engine::Destroy(&controller->GetEntity());
  // Lets the destruction take effect, so that the new crystal finds no controller.
  Frame();
  auto* other = Make("Other")->AddComponent<CrystalCollectible>();
  other->OnTap();
  other->OnTap();
  EXPECT_EQ(log->Count(engine::LogLevel::Error,
                       "[CrystalCollectible] Не знайдено LevelCompleteController у сцені."),
            2);
  // Without a controller the crystal does not mark itself collected, so each of the two taps gives
  // its own error.
  EXPECT_FALSE(other->Collected());
}

TEST_F(LevelCompletionTest, TheSlotIsMetWhereItStandsWhenTheLastFlightBegins) {
  OpenLevel();
  crystal->OnTap();
  // 0.5 s lies between the arrival in the middle (0.35 s) and the last flight (0.8 s). A target
  // read at the tap would send the picture to the slot's old place.
  Seconds(0.5f);  // in the spin
  slot->SetAnchoredPosition({300, -200});
  engine::Canvas::UpdateAll();
  const Vec3 there = slot->GetTransform().Position();
  Vec3 last;
  for (int i = 0; i < 60 && Flying(); ++i) {
    // Taken before each frame, so after the loop it holds the picture's place in the last frame in
    // which it existed.
    last = Flying()->GetTransform().Position();
    Frame();
  }
  EXPECT_NEAR(last.x, there.x, 0.01f);
  EXPECT_NEAR(last.y, there.y, 0.01f);
}

TEST_F(LevelCompletionTest, TheButtonGivesTimeBackAndThenGoesHome) {
  OpenLevel();
  crystal->OnTap();
  Seconds(1.4f);
  ASSERT_EQ(engine::Time::Scale(), 0);
  button->onClick.Invoke();
  // Checked before any frame runs: the click itself restores the scale, while the scene changes in
  // the next frame.
  EXPECT_EQ(engine::Time::Scale(), 1);
  Frame();
  EXPECT_EQ(runtime().ActiveSceneName(), "HomeScene");
  EXPECT_EQ(scaleAtLoad, 1);
}

TEST_F(LevelCompletionTest, AnyOtherRoadOutOfAWonLevelReachesTheNextSceneAtFullSpeed) {
  OpenLevel();
  crystal->OnTap();
  Seconds(1.4f);
  ASSERT_EQ(engine::Time::Scale(), 0);
  // This load does not pass through the button's GoToMap. The scale comes back because the
  // controller's OnDisable calls RestoreStoppedTime as the old scene goes.
  runtime().LoadScene("HomeScene");  // as the home button or a reset prompt would
  Frame();
  ASSERT_NE(nextScene, nullptr);
  EXPECT_EQ(scaleAtLoad, 1);
  const float y0 = nextScene->GetTransform().Position().y;
  Frame(10);
  EXPECT_LT(nextScene->GetTransform().Position().y, y0 - 0.01f);  // physics runs: it falls

  // A controller that did not stop time leaves the scale as it finds it.
  ASSERT_TRUE(runtime().LoadSceneNow("Level1"));
  // The test stops time here and no level was won, so the controller has nothing to give back and
  // the 0 must outlive the change of scene.
  engine::Time::SetScale(0);
  runtime().LoadScene("HomeScene");
  Frame();
  EXPECT_EQ(engine::Time::Scale(), 0);
}

}  // namespace
