/*
 * Checks which UI rectangles a screen point hits and in what order. Each test builds rectangles
 * with images, updates the canvases so that their places are current, and compares the names of
 * the hits, topmost first, with an exact list. A wrong order therefore fails just as a missing or
 * extra hit does.
 */
#include "engine/ui/ui_raycast.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/testing/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class RaycastTest : public UiTest {
 protected:
  std::vector<std::string> HitsAt(ScreenPoint p) {
    std::vector<std::string> names;
    for (const UiHit& h : RaycastUi(p)) names.push_back(h.entity->Name());
    return names;
  }
};

TEST_F(RaycastTest, GroupsTargetsAndClipsDecideWhatIsHit) {
  using Names = std::vector<std::string>;
  struct Case {
    // Also picks the probe point: a name containing "clip" is tested at 190 to the right, others
    // at the origin.
    const char* name;
    // Runs after the three rectangles exist and before the canvases update, so a case states only
    // how it differs from the plain scene.
    std::function<void(Entity* back, Entity* front, Entity* inner)> setup;
    Names hits;
  };
  const Case cases[] = {
      {"all hit, top first", [](Entity*, Entity*, Entity*) {}, Names{"Inner", "Front", "Back"}},
      {"not a raycast target",
       [](Entity*, Entity* f, Entity*) { f->GetComponent<Image>()->raycastTarget = false; },
       Names{"Inner", "Back"}},
      {"a disabled image",
       [](Entity*, Entity* f, Entity*) { f->GetComponent<Image>()->SetEnabled(false); },
       Names{"Inner", "Back"}},
      {"an inactive object and its children",
       [](Entity*, Entity* f, Entity*) { f->SetActive(false); }, Names{"Back"}},
      {"a group that lets rays through takes its subtree out",
       [](Entity*, Entity* f, Entity*) { f->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
       Names{"Back"}},
      {"a disabled group has no say",
       [](Entity*, Entity* f, Entity*) {
         auto* g = f->AddComponent<CanvasGroup>();
         // The same setting as in the case before; only switching the group off brings Front and
         // Inner back.
         g->blocksRaycasts = false;
         g->SetEnabled(false);
       },
       Names{"Inner", "Front", "Back"}},
      {"a group below that ignores its parents",
       [](Entity*, Entity* f, Entity* i) {
         f->AddComponent<CanvasGroup>()->blocksRaycasts = false;
         // This group keeps its own default for blocking rays, so Inner is hit again while Front
         // stays out.
         i->AddComponent<CanvasGroup>()->ignoreGroupsAbove = true;
       },
       Names{"Inner", "Back"}},
      {"a clip hides children outside it",
       [](Entity*, Entity* f, Entity* i) {
         // Back is no child of Front, so the clip leaves it alone and it remains the one hit.
         f->AddComponent<RectClip>();
         i->GetComponent<UiRect>()->SetAnchoredPosition({200, 0});  // partly outside Front
       },
       Names{"Back"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole table runs inside one test, so the scene is rebuilt by hand for each case. Without
    // this, rectangles and groups of earlier cases would add hits.
    TearDown();
    SetUp();
    Entity* back = MakeRect("Back", nullptr, {0, 0}, {700, 500});
    back->AddComponent<Image>();
    Entity* front = MakeRect("Front", nullptr, {0, 0}, {300, 300});
    front->AddComponent<Image>();
    // Inner is a child of Front, which lets a group, a clip or switching off Front reach it; Back
    // is a sibling and stays unaffected.
    Entity* inner = MakeRect("Inner", front, {0, 0}, {100, 100});
    inner->AddComponent<Image>();
    c.setup(back, front, inner);
    Canvas::UpdateAll();
    // The point is inside Inner (at its original place), Front and Back, and for the clip
    // case inside moved Inner but outside Front.
    ScreenPoint p = std::string(c.name).find("clip") != std::string::npos ? Screen({190, 0})
                                                                           : Screen({0, 0});
    EXPECT_EQ(HitsAt(p), c.hits);
  }
}

TEST_F(RaycastTest, CanvasesAreHitInSortingOrder) {
  Entity* low = MakeRect("Low", nullptr, {0, 0}, {200, 200});
  low->AddComponent<Image>();
  Entity* other = Make("Popup Canvas");
  auto* popup = other->AddComponent<Canvas>();
  popup->drawOrder = 5;
  Entity* high = MakeRect("High", other, {0, 0}, {200, 200});
  high->AddComponent<Image>();
  Canvas::UpdateAll();
  EXPECT_EQ(HitsAt(Screen({0, 0})), (std::vector<std::string>{"High", "Low"}));
  // No canvas update follows, so the next raycast must see the new order by itself.
  popup->drawOrder = -5;
  EXPECT_EQ(HitsAt(Screen({0, 0})), (std::vector<std::string>{"Low", "High"}));
  // Near the screen's corner, outside both rectangles: no hit is an empty list.
  EXPECT_TRUE(HitsAt({2, 2}).empty());
}

TEST_F(RaycastTest, LaterSiblingsAreOnTop) {
  Entity* a = MakeRect("A", nullptr, {0, 0}, {100, 100});
  a->AddComponent<Image>();
  Entity* b = MakeRect("B", nullptr, {0, 0}, {100, 100});
  b->AddComponent<Image>();
  EXPECT_EQ(HitsAt(Screen({0, 0})), (std::vector<std::string>{"B", "A"}));
  // Moving A behind B in the list of siblings puts it on top, again without an update in between.
  a->SetAsLastSibling();
  EXPECT_EQ(HitsAt(Screen({0, 0})), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace engine
