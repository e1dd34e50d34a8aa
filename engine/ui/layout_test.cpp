#include "engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/testing/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Edges of a rectangle relative to its parent's top-left corner (x right, y down).
struct Edges {
  float left, top, width, height;
};

Edges EdgesInParent(Entity* e) {
  UiRect* r = e->GetComponent<UiRect>();
  UiRect* p = r->ParentRect();
  Rect pr = p->LocalRect();
  Vec3 c[4];
  r->WorldCorners(c);
  Vec2 tl = p->WorldToLocal(c[1]);
  Vec2 br = p->WorldToLocal(c[3]);
  return {tl.x - pr.x, (pr.y + pr.height) - tl.y, br.x - tl.x, tl.y - br.y};
}

void ExpectEdges(Entity* e, Edges want) {
  Edges got = EdgesInParent(e);
  EXPECT_NEAR(got.left, want.left, 1e-3) << e->Name();
  EXPECT_NEAR(got.top, want.top, 1e-3) << e->Name();
  EXPECT_NEAR(got.width, want.width, 1e-3) << e->Name();
  EXPECT_NEAR(got.height, want.height, 1e-3) << e->Name();
}

class LayoutTest : public UiTest {
 protected:
  Entity* Child(Entity* parent, const char* name, float prefW, float prefH, float flexW = -1) {
    Entity* e = MakeRect(name, parent, {0, 0}, {10, 10});
    auto* le = e->AddComponent<LayoutElement>();
    le->preferredWidth = prefW;
    le->preferredHeight = prefH;
    le->flexibleWidth = flexW;
    return e;
  }
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenInsideItsPadding) {
  Entity* list = MakeRect("List", nullptr, {0, 0}, {300, 400});
  auto* g = list->AddComponent<VerticalLayoutGroup>();
  g->padding = {10, 10, 20, 20};
  g->spacing = 5;
  g->expandChildWidths = true;
  Entity* a = Child(list, "A", 100, 50);
  Entity* b = Child(list, "B", 100, 60);
  Entity* c = Child(list, "C", 100, 70);
  LayoutRebuilder::ForceRebuild(list->GetComponent<UiRect>());
  ExpectEdges(a, {10, 20, 280, 50});
  ExpectEdges(b, {10, 75, 280, 60});
  ExpectEdges(c, {10, 140, 280, 70});
  EXPECT_FLOAT_EQ(g->PreferredHeight(), 20 + 50 + 5 + 60 + 5 + 70 + 20);

  // A child whose minimum is wider than the group keeps its minimum.
  c->GetComponent<LayoutElement>()->SetMinWidth(320);
  LayoutRebuilder::ForceRebuild(list->GetComponent<UiRect>());
  ExpectEdges(c, {10, 140, 320, 70});
  c->GetComponent<LayoutElement>()->SetMinWidth(-1);

  // Middle alignment without expanding: the stack is centred in the free height.
  g->childAlignment = Alignment::MiddleCenter;
  g->expandChildWidths = false;
  LayoutRebuilder::ForceRebuild(list->GetComponent<UiRect>());
  ExpectEdges(a, {100, 20 + (360 - 190) / 2.0f, 100, 50});
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareWidthByFlexibleSizes) {
  Entity* row = MakeRect("Row", nullptr, {0, 0}, {500, 100});
  auto* g = row->AddComponent<HorizontalLayoutGroup>();
  g->spacing = 20;
  g->expandChildHeights = true;
  Entity* a = Child(row, "A", 40, 10, 1);
  Entity* b = Child(row, "B", 40, 10, 3);
  LayoutRebuilder::ForceRebuild(row->GetComponent<UiRect>());
  // 500 - 20 spacing - 80 preferred = 400 spare, shared 1:3.
  ExpectEdges(a, {0, 0, 140, 100});
  ExpectEdges(b, {160, 0, 340, 100});
}

TEST_F(LayoutTest, GridFillsRowsOfCells) {
  Entity* grid = MakeRect("Grid", nullptr, {0, 0}, {400, 400});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {50, 40};
  g->spacing = {10, 5};
  g->arrangement = GridLayoutGroup::Arrangement::Columns;
  g->count = 2;
  g->padding = {4, 0, 6, 0};
  std::vector<Entity*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", grid, {0, 0}, {1, 1}));
  LayoutRebuilder::ForceRebuild(grid->GetComponent<UiRect>());
  ExpectEdges(cells[0], {4, 6, 50, 40});
  ExpectEdges(cells[1], {64, 6, 50, 40});
  ExpectEdges(cells[4], {4, 6 + 2 * 45, 50, 40});
  EXPECT_FLOAT_EQ(g->PreferredHeight(), 6 + 3 * 40 + 2 * 5);
}

TEST_F(LayoutTest, SizeFitterGrowsWithAWrappedLabelAndMarkedLayoutsWaitForTheFrame) {
  Entity* box = MakeRect("Box", nullptr, {0, 0}, {200, 10});
  auto* g = box->AddComponent<VerticalLayoutGroup>();
  g->padding = {8, 8, 8, 8};
  g->expandChildWidths = true;
  box->AddComponent<SizeFitter>()->verticalFit = SizeFitter::Fit::Preferred;
  Entity* text = MakeRect("Text", box, {0, 0}, {10, 10});
  auto* label = text->AddComponent<Label>();
  label->SetText("Одне слово");
  Frame();
  UiRect* boxRect = box->GetComponent<UiRect>();
  const float oneLine = boxRect->Size().y;
  EXPECT_GT(oneLine, 16);

  // A longer text wraps at the label's width (184): the box grows, but only when the marked
  // layout is rebuilt before the next draw.
  label->SetText("Дуже довгий текст, що займає кілька рядків у вузькому вікні");
  EXPECT_TRUE(LayoutRebuilder::IsMarked(boxRect));
  EXPECT_FLOAT_EQ(boxRect->Size().y, oneLine);
  Frame();
  EXPECT_GT(boxRect->Size().y, oneLine * 2);
  EXPECT_NEAR(boxRect->Size().y, 16 + label->PreferredHeightFor(184), 1e-3);
}

TEST_F(LayoutTest, ImmediateRebuildAndChildrenThatComeAndGo) {
  Entity* list = MakeRect("List", nullptr, {0, 0}, {100, 400});
  list->AddComponent<VerticalLayoutGroup>();
  Entity* a = Child(list, "A", 100, 50);
  Entity* b = Child(list, "B", 100, 50);
  Frame();
  ExpectEdges(b, {0, 50, 100, 50});

  a->GetComponent<LayoutElement>()->SetPreferredHeight(80);
  ExpectEdges(b, {0, 50, 100, 50});  // not yet
  LayoutRebuilder::ForceRebuild(list->GetComponent<UiRect>());
  ExpectEdges(b, {0, 80, 100, 50});
  // Updating every canvas at once rebuilds what is marked, within the frame.
  a->GetComponent<LayoutElement>()->SetPreferredHeight(90);
  Canvas::UpdateAll();
  ExpectEdges(b, {0, 90, 100, 50});

  // Switched off, a child leaves the stack; a new one joins it at the end.
  a->SetActive(false);
  Entity* c = Child(list, "C", 100, 30);
  Frame();
  ExpectEdges(b, {0, 0, 100, 50});
  ExpectEdges(c, {0, 50, 100, 30});
  // An ignoring child keeps its own place.
  c->GetComponent<LayoutElement>()->ignoreLayout = true;
  c->GetComponent<UiRect>()->SetAnchoredPosition({0, 0});
  Entity* d = Child(list, "D", 100, 30);
  Frame();
  ExpectEdges(d, {0, 50, 100, 30});
}

// A group that puts each child by its edges, as groups built on the base do.
class EdgeGroup : public LayoutGroup {
 public:
  void InputVertical() override {}
  void PlaceHorizontal() override {
    for (UiRect* r : LayoutChildren()) PlaceChildAlong(r, Axis::Horizontal, 15, 40);
  }
  void PlaceVertical() override {
    for (UiRect* r : LayoutChildren()) PlaceChildAlong(r, Axis::Vertical, 25);
  }
};

TEST_F(LayoutTest, PlacingAlongAnAxisPutsTheChildsEdgesWhateverItsPivot) {
  Entity* g = MakeRect("Group", nullptr, {30, -20}, {300, 200});
  g->AddComponent<EdgeGroup>()->padding = {3, 4, 5, 6};
  Entity* child = MakeRect("Child", g, {77, 77}, {10, 60});
  child->GetComponent<UiRect>()->SetPivot({0.2f, 0.7f});
  LayoutRebuilder::ForceRebuild(g->GetComponent<UiRect>());
  ExpectEdges(child, {15, 25, 40, 60});  // its height was kept
  EXPECT_EQ(g->GetComponent<EdgeGroup>()->LayoutChildren().size(), 1u);
}

}  // namespace
}  // namespace engine
