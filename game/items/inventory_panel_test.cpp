// The inventory panel on clocks stepped by hand: its slides and timer on real time, the snap
// before an item is placed, what closes it in which mode, and what a closed panel lets through.
#include <gtest/gtest.h>

#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/items/inventory_panel_ui.h"
#include "game/items/testing/items_fixture.h"

namespace {

using items_testing::ItemsTest;
constexpr float kTick = 0.0625f;  // exact in binary, so that slide times add up exactly
constexpr float kHidden = -100;

class PanelTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    StartSaveService();
    runtime().BeginBatch();
    panelObject = Make("InventoryPanel", canvasEntity);
    auto* rect = panelObject->AddComponent<engine::UiRect>();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetExtraSize({500, 160});
    rect->SetAnchoredPosition({0, kHidden});
    panelObject->AddComponent<engine::Image>();
    group = panelObject->AddComponent<engine::CanvasGroup>();
    panel = panelObject->AddComponent<InventoryPanelUI>();
    runtime().EndBatch();
    MakeInventory(2, true, panelObject);
    Frame(1, kTick);
    Slot(0)->SetItem(Item("nut"));
  }
  float Y() const { return panelObject->GetComponent<engine::UiRect>()->AnchoredPosition().y; }
  void Tick(int frames = 1) { Frame(frames, kTick); }
  engine::ScreenPoint OnPanel() const {
    engine::Rect b = panelObject->GetComponent<engine::UiRect>()->ScreenBounds();
    return {b.x + 20, b.y + b.height - 20};
  }
  // Mouse down and up again, a frame each, on ticks.
  void Click(engine::ScreenPoint p) {
    engine::Input::BeginFrame();
    engine::Input::PointerDown(engine::Input::kMousePointer, p, false);
    Step(1, kTick);
    engine::Input::BeginFrame();
    engine::Input::PointerUp(engine::Input::kMousePointer, p);
    Step(1, kTick);
  }

  engine::Entity* panelObject = nullptr;
  engine::CanvasGroup* group = nullptr;
  InventoryPanelUI* panel = nullptr;
};

TEST_F(PanelTest, StartsClosedAtTheSceneYAndBlocksNothing) {
  EXPECT_FLOAT_EQ(panel->HiddenY(), kHidden);
  EXPECT_FLOAT_EQ(Y(), kHidden);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
  // Its slots cannot be dragged, and a tap passes through.
  const engine::ScreenPoint slot = CentreOf(&Slot(0)->GetEntity());
  DragTo(slot, {slot.x + 200, slot.y - 200});
  EXPECT_FALSE(inventory->IsDragging());
  EXPECT_EQ(SlotIds(), (std::vector<std::string>{"nut", ""}));
}

TEST_F(PanelTest, AnAutomaticOpeningSlidesOnRealTimeAndClosesTwoSecondsLater) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale == 0 ? "time scale 0" : "time scale 1");
    engine::Time::SetScale(scale);
    panel->Hide();
    Tick(10);
    ASSERT_FLOAT_EQ(Y(), kHidden);
    panel->ShowAuto();  // t = 1/16 in the call
    EXPECT_TRUE(group->blocksRaycasts) << "an opening slide blocks at once";
    Tick(3);
    EXPECT_GT(Y(), kHidden);
    EXPECT_LT(Y(), -10);
    Tick();  // t = 5/16 >= 0.3: at the target, still counted closed
    EXPECT_FLOAT_EQ(Y(), -10);
    EXPECT_FALSE(panel->IsOpen());
    Tick();
    EXPECT_TRUE(panel->IsOpen());
    Tick(26);  // 1.9375 s since ShowAuto
    EXPECT_FLOAT_EQ(Y(), -10);
    Tick(3);
    EXPECT_LT(Y(), -10) << "closing";
    EXPECT_TRUE(panel->IsOpen()) << "a closing slide still counts open";
    Tick(6);
    EXPECT_FLOAT_EQ(Y(), kHidden);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(group->blocksRaycasts);
  }
  engine::Time::SetScale(1);
}

TEST_F(PanelTest, ZeroDurationEndsInsideTheCall) {
  panel->animDuration = 0;
  panel->ShowManual();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FLOAT_EQ(Y(), -10);
  panel->ToggleManual();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FLOAT_EQ(Y(), kHidden);
}

TEST_F(PanelTest, TheSnapOpensAClosedOrOpeningPanelAtOnceAndLeavesAClosingOne) {
  // Closed: open in one step, no timer.
  inventory->OnBeforeItemPlaced.Raise();
  EXPECT_FLOAT_EQ(Y(), -10);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FALSE(panel->OpenedManually());
  EXPECT_TRUE(group->blocksRaycasts);
  Tick(48);
  EXPECT_FLOAT_EQ(Y(), -10) << "the snap starts no timer";

  // Closing: still counted open, so nothing; the item's arrival opens it again with a timer.
  panel->Hide();
  Tick(2);
  const float closing = Y();
  inventory->OnBeforeItemPlaced.Raise();
  EXPECT_FLOAT_EQ(Y(), closing);
  inventory->OnItemAdded.Raise(Item("nut"));
  Tick(6);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FLOAT_EQ(Y(), -10);
  Tick(34);
  EXPECT_FALSE(panel->IsOpen()) << "the arrival's timer closed it";

  // Opening: counted closed, so the snap jumps ahead; the slide goes on to the same place.
  panel->ShowManual();
  Tick();
  inventory->OnBeforeItemPlaced.Raise();
  EXPECT_FLOAT_EQ(Y(), -10);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FALSE(panel->OpenedManually());
  Tick(6);
  EXPECT_FLOAT_EQ(Y(), -10);
}

TEST_F(PanelTest, AnItemArrivingOnAHandOpenedPanelLeavesItOpenByHand) {
  panel->ShowManual();
  Tick(6);
  inventory->AddItem(Item("gear"));
  EXPECT_TRUE(panel->OpenedManually());
  Tick(48);
  EXPECT_TRUE(panel->IsOpen());
}

TEST_F(PanelTest, ToggleDuringASlideTurnsItAround) {
  panel->ToggleManual();
  Tick(2);
  EXPECT_FALSE(panel->IsOpen());
  const float midway = Y();
  panel->ToggleManual();  // still counted closed: opens by hand again from where it stands
  EXPECT_TRUE(panel->OpenedManually());
  Tick();
  EXPECT_GT(Y(), midway);
  Tick(6);
  EXPECT_TRUE(panel->IsOpen());
  panel->ToggleManual();
  Tick(2);
  panel->ToggleManual();  // a closing slide counts open: it closes again
  EXPECT_FALSE(panel->OpenedManually());
  Tick(6);
  EXPECT_FLOAT_EQ(Y(), kHidden);
}

TEST_F(PanelTest, WhatClosesAnOpenPanelInEachMode) {
  struct Case {
    const char* name;
    bool manual;
    enum class Act { ClickOnPanel, PressOutside, DragFromSlot } act;
    bool closes;
  };
  const Case cases[] = {
      {"click on it, by hand", true, Case::Act::ClickOnPanel, true},
      {"click on it, automatic", false, Case::Act::ClickOnPanel, true},
      {"press outside, by hand", true, Case::Act::PressOutside, true},
      {"press outside, automatic", false, Case::Act::PressOutside, false},
      {"a slot drag, by hand", true, Case::Act::DragFromSlot, false},
      {"a slot drag, automatic", false, Case::Act::DragFromSlot, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->Hide();
    Tick(8);
    Slot(0)->SetItem(Item("nut"));
    Slot(1)->ClearItem();
    if (c.manual) {
      panel->ShowManual();
    } else {
      panel->ShowAuto();
    }
    Tick(6);
    ASSERT_TRUE(panel->IsOpen());
    switch (c.act) {
      case Case::Act::ClickOnPanel:
        Click(OnPanel());
        break;
      case Case::Act::PressOutside:
        Click({400, 100});
        break;
      case Case::Act::DragFromSlot: {
        const engine::ScreenPoint from = CentreOf(&Slot(0)->GetEntity());
        const engine::ScreenPoint to = CentreOf(&Slot(1)->GetEntity());
        DragTo(from, to);
        EXPECT_EQ(SlotIds(), (std::vector<std::string>{"", "nut"}));
        break;
      }
    }
    Tick(8);
    EXPECT_EQ(!panel->IsOpen(), c.closes);
  }
}

TEST_F(PanelTest, AMousePressOnThePanelIsReadAtTheMouseWhileATouchIsHeldElsewhere) {
  engine::Input::BeginFrame();
  engine::Input::PointerDown(0, {700, 50}, true);  // a finger resting far from the panel
  Step(1, kTick);
  panel->ShowManual();
  Tick(6);
  ASSERT_TRUE(panel->IsOpen());
  engine::Input::BeginFrame();
  engine::Input::PointerDown(engine::Input::kMousePointer, OnPanel(), false);
  Step(1, kTick);
  Tick(3);  // the mouse stays down: no click yet
  EXPECT_FLOAT_EQ(Y(), -10) << "the press was on the panel, wherever the finger rests";
  // A press of that finger, away from the panel, does close it.
  engine::Input::BeginFrame();
  engine::Input::PointerUp(0, {700, 50});
  Step(1, kTick);
  engine::Input::BeginFrame();
  engine::Input::PointerDown(0, {700, 50}, true);
  Step(1, kTick);
  Tick(6);
  EXPECT_FALSE(panel->IsOpen());
}

}  // namespace
