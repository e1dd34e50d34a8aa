// The camera's conversions between the world and the screen (origin top left, y down).
#include "engine/world/camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/input.h"
#include "engine/world/testing/world_fixture.h"

namespace engine {
namespace {

class CameraTest : public testing::WorldTest {
 protected:
  // The size is half the view's height in world units. The default tag is the one Camera::Main()
  // looks for.
  Camera* MakeCamera(Vec3 at, float size, const char* tag = "MainCamera") {
    Entity* e = Make("Camera");
    e->SetTag(tag);
    e->GetTransform().SetPosition(at);
    auto* c = e->AddComponent<Camera>();
    c->orthographicSize = size;
    return c;
  }
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(CameraTest, ConversionTable) {
  // 800 x 600 pixels, half height 5 units: 60 pixels per unit, half width 6.667 units.
  Camera* cam = MakeCamera({2, 1, -10}, 5);
  EXPECT_NEAR(cam->Aspect(), 800.0f / 600.0f, 1e-6f);
  EXPECT_NEAR(cam->PixelsPerUnit(), 60, 1e-4f);
  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // Screen z is the distance in front of the camera at z -10, so world z 5 gives 15. The depth
  // moves no pixel, but the way back needs it to restore the world z.
  const std::vector<Case> cases = {
      {{2, 1, 0}, {400, 300, 10}},                  // the centre of the view
      {{2 - 20.0f / 3.0f, 6, 0}, {0, 0, 10}},       // top-left corner
      {{2 + 20.0f / 3.0f, -4, 0}, {800, 600, 10}},  // bottom-right corner
      {{3, 1, 5}, {460, 300, 15}},                  // one unit right, farther away
      {{2, 2, -10}, {400, 240, 0}},                 // up is up the screen: y shrinks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    ExpectNear(cam->WorldToScreen(c.world), c.screen);
    ExpectNear(cam->ScreenToWorld(c.screen), c.world);
  }
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
  Camera* cam = MakeCamera({0, 0, -10}, 2);
  // Resized after the camera was made: the aspect becomes 2, so a half height of 2 gives a half
  // width of 4 without touching the camera.
  Input::SetScreenSize(1000, 500);
  EXPECT_NEAR(cam->ViewHalfSize().x, 4, 1e-5f);
  ExpectNear(cam->ScreenToWorld({1000, 0, 0}), {4, 2, -10});
}

TEST_F(CameraTest, RayThroughAScreenPointLooksAlongTheCamera) {
  Camera* cam = MakeCamera({0, 0, -10}, 5);
  // At 60 pixels per unit, (460, 240) is 60 right of and 60 above the centre (400, 300), hence (1,
  // 1). The ray starts at the camera's own z, and 10 units along it reach the plane z 0.
  Ray r = cam->RayThrough({460, 240});
  ExpectNear(r.origin, {1, 1, -10});
  ExpectNear(r.direction, {0, 0, 1});
  ExpectNear(r.At(10), {1, 1, 0});
}

TEST_F(CameraTest, AsAScreenViewItMeetsThePlaneZeroWhateverItsDepth) {
  Camera* cam = MakeCamera({2, 1, -10}, 5);
  const ScreenView& view = *cam;
  ExpectNear(view.ScreenToWorldPoint({460, 240}), {3, 2, 0});
  // Going to the screen, the world z of 7 makes no difference: the pixel is the same as for a
  // point on the plane z 0.
  const ScreenPoint p = view.WorldToScreenPoint({3, 2, 7});
  EXPECT_NEAR(p.x, 460, 1e-3f);
  EXPECT_NEAR(p.y, 240, 1e-3f);
}

TEST_F(CameraTest, RotatedCameraTurnsTheView) {
  Camera* cam = MakeCamera({0, 0, -10}, 5);
  cam->GetTransform().SetLocalEuler({0, 0, 90});  // the view's right is the world's up
  // Undoing the 90 degree turn makes world (0, 1) local (1, 0), one unit or 60 pixels right of the
  // centre.
  ExpectNear(cam->WorldToScreen({0, 1, 0}), {460, 300, 10});
  ExpectNear(cam->ScreenToWorld({460, 300, 10}), {0, 1, 0});
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  Camera* other = MakeCamera({0, 0, -10}, 5, "Untagged");
  // An enabled camera without the tag does not count.
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* main = MakeCamera({0, 0, -10}, 5);
  EXPECT_EQ(Camera::Main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  main->SetEnabled(true);
  main->GetEntity().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  // The tag is read at each search, so retagging takes effect at once; the first camera is still
  // inactive and cannot win.
  other->GetEntity().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), other);
}

}  // namespace
}  // namespace engine
