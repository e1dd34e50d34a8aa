#include "engine/ui/ui_rect.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/testing/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

void ExpectNear(ScreenPoint a, ScreenPoint b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

class UiRectTest : public UiTest {};

TEST_F(UiRectTest, AnchorsPivotAndSizeDecideTheRectangle) {
  Entity* panel = MakeRect("Panel", nullptr, {0, 0}, {400, 300});
  Entity* child = Make("Child", panel);
  auto* r = child->AddComponent<UiRect>();
  // Stretched to the panel with 10 units of margin on each side.
  r->SetAnchors({0, 0}, {1, 1});
  r->SetExtraSize({-20, -20});
  EXPECT_EQ(r->Size(), Vec2(380, 280));
  Rect b = r->ScreenBounds();
  EXPECT_NEAR(b.x, 400 - 200 + 10, 1e-3);
  EXPECT_NEAR(b.y, 300 - 150 + 10, 1e-3);
  EXPECT_NEAR(b.width, 380, 1e-3);

  // A point anchor at the panel's top-right corner, pivot at the child's top-right.
  r->SetAnchors({1, 1}, {1, 1});
  r->SetPivot({1, 1});
  r->SetExtraSize({50, 40});
  r->SetAnchoredPosition({-5, -5});
  b = r->ScreenBounds();
  EXPECT_NEAR(b.x + b.width, 400 + 200 - 5, 1e-3);
  EXPECT_NEAR(b.y, 300 - 150 + 5, 1e-3);
  EXPECT_EQ(r->LocalRect(), (Rect{-50, -40, 50, 40}));

  // The parent grows: the stretched and anchored child follows without being touched.
  panel->GetComponent<UiRect>()->SetExtraSize({600, 300});
  b = r->ScreenBounds();
  EXPECT_NEAR(b.x + b.width, 400 + 300 - 5, 1e-3);
}

TEST_F(UiRectTest, ScreenPointsComeIntoLocalSpace) {
  Entity* e = MakeRect("Box", nullptr, {100, 50}, {200, 100});
  auto* r = e->GetComponent<UiRect>();
  Vec2 local;
  ASSERT_TRUE(r->ScreenPointToLocal(Screen({100, 50}), &local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  ASSERT_TRUE(r->ScreenPointToLocal({400 + 100 - 100, 300 - 50 - 50}, &local));  // top-left
  EXPECT_NEAR(local.x, -100, 1e-3);
  EXPECT_NEAR(local.y, 50, 1e-3);
  EXPECT_TRUE(r->ContainsScreenPoint(Screen({190, 95})));
  EXPECT_FALSE(r->ContainsScreenPoint(Screen({210, 50})));
  // A rectangle outside any canvas has no screen.
  auto* loose = Make("Loose")->AddComponent<UiRect>();
  EXPECT_FALSE(loose->ScreenPointToLocal({0, 0}, &local));
}

TEST_F(UiRectTest, MovesThroughTheTransformAndReparentingKeepTheScreenPlace) {
  Entity* bank = MakeRect("Bank", nullptr, {-200, 0}, {200, 200});
  Entity* word = MakeRect("Word", bank, {30, 40}, {80, 30});
  auto* r = word->GetComponent<UiRect>();
  ScreenPoint before = CentreOf(word);
  ExpectNear(before, Screen({-170, 40}));

  word->SetParent(canvasEntity, true);
  ExpectNear(CentreOf(word), before);
  EXPECT_NEAR(r->AnchoredPosition().x, -170, 1e-3);
  EXPECT_NEAR(r->AnchoredPosition().y, 40, 1e-3);

  // Placed by world position (as flying pictures are): the anchored position follows.
  word->GetTransform().SetPosition(Vec3{400 + 10, 300 + 20, 0});
  EXPECT_NEAR(r->AnchoredPosition().x, 10, 1e-3);
  EXPECT_NEAR(r->AnchoredPosition().y, 20, 1e-3);

  // Back under the bank by local placement: the anchored position is what counts.
  word->SetParent(bank, false);
  r->SetAnchoredPosition({0, 0});
  ExpectNear(CentreOf(word), Screen({-200, 0}));
}

TEST_F(UiRectTest, CanvasScalesFromItsReferenceResolution) {
  struct Case {
    Vec2 reference;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1600, 1200}, 0, 0.5f},  // 800×600 screen: half the reference size
      {{800, 300}, 0, 1.0f},    // by width
      {{800, 300}, 1, 2.0f},    // by height
      {{0, 0}, 0, 1.0f},        // no reference: the scale factor as given
  };
  for (const Case& c : cases) {
    canvas->referenceResolution = c.reference;
    canvas->heightWeight = c.match;
    Canvas::UpdateAll();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5);
    Vec2 size = canvasEntity->GetComponent<UiRect>()->Size();
    EXPECT_NEAR(size.x, 800 / c.scale, 1e-3);
    EXPECT_NEAR(size.y, 600 / c.scale, 1e-3);
  }
  canvas->referenceResolution = {1600, 1200};
  Canvas::UpdateAll();
  Entity* e = MakeRect("Box", nullptr, {0, 0}, {200, 100});
  Rect b = e->GetComponent<UiRect>()->ScreenBounds();
  EXPECT_NEAR(b.width, 100, 1e-3);
  EXPECT_NEAR(b.height, 50, 1e-3);
  EXPECT_NEAR(b.x, 350, 1e-3);

  // A canvas inside it is drawn at the root's scale, whatever its own settings say, so that
  // pointer movement divided by its scale factor is movement in its units.
  Entity* inner = MakeRect("Inner Canvas", nullptr, {0, 0}, {400, 400});
  auto* nested = inner->AddComponent<Canvas>();
  nested->scaleFactor = 3;
  nested->referenceResolution = {800, 600};
  EXPECT_NEAR(nested->ScaleFactor(), 0.5f, 1e-5);
  Entity* word = MakeRect("Word", inner, {0, 0}, {10, 10});
  auto* r = word->GetComponent<UiRect>();
  ScreenPoint before = CentreOf(word);
  r->SetAnchoredPosition(Vec2{30, 0} / nested->ScaleFactor());
  EXPECT_NEAR(CentreOf(word).x - before.x, 30, 1e-3);
}

// A camera that shows world units at 100 pixels each, centred on (cx, cy).
class FakeCamera : public Component, public ScreenView {
 public:
  Vec2 centre{0, 0};
  ScreenPoint WorldToScreenPoint(Vec3 w) const override {
    return {400 + (w.x - centre.x) * 100, 300 - (w.y - centre.y) * 100};
  }
  Vec3 ScreenToWorldPoint(ScreenPoint s) const override {
    return {centre.x + (s.x - 400) / 100, centre.y - (s.y - 300) / 100, 0};
  }
};

TEST_F(UiRectTest, CameraCanvasIsPlacedInTheWorldWhereTheCameraLooks) {
  auto* cam = Make("Camera")->AddComponent<FakeCamera>();
  cam->centre = {5, 2};
  canvas->mode = CanvasMode::Camera;
  canvas->camera = cam;
  Canvas::UpdateAll();
  Entity* e = MakeRect("Box", nullptr, {100, 0}, {200, 100});
  // Still 200×100 pixels on screen, 100 pixels right of the centre.
  Rect b = e->GetComponent<UiRect>()->ScreenBounds();
  EXPECT_NEAR(b.x, 400, 1e-3);
  EXPECT_NEAR(b.width, 200, 1e-3);
  // Its world position is in world units, in front of the camera.
  Vec3 w = e->GetTransform().Position();
  EXPECT_NEAR(w.x, 6, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  Vec2 local;
  ASSERT_TRUE(e->GetComponent<UiRect>()->ScreenPointToLocal({500, 300}, &local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  // Without a live camera the canvas works as an overlay.
  Runtime::Get().DestroyImmediate(&cam->GetEntity());
  Canvas::UpdateAll();
  EXPECT_NEAR(e->GetTransform().Position().x, 500, 1e-3);
}

}  // namespace
}  // namespace engine
