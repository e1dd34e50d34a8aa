#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/testing/ui_fixture.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

using testing::UiTest;

const Color kNormal{1, 0, 0, 1}, kHigh{0, 1, 0, 1}, kPressed{0, 0, 1, 1}, kSelected{1, 1, 0, 1},
    kDisabled{0.5f, 0.5f, 0.5f, 0.5f};

void ExpectColor(Color a, Color b) {
  EXPECT_NEAR(a.r, b.r, 1e-4);
  EXPECT_NEAR(a.g, b.g, 1e-4);
  EXPECT_NEAR(a.b, b.b, 1e-4);
  EXPECT_NEAR(a.a, b.a, 1e-4);
}

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Entity* e = MakeRect("Button", nullptr, {0, 0}, {200, 80});
    image = e->AddComponent<Image>();
    button = e->AddComponent<Button>();
    StateColors colors;
    colors.normalColor = kNormal;
    colors.highlightedColor = kHigh;
    colors.pressedColor = kPressed;
    colors.selectedColor = kSelected;
    colors.disabledColor = kDisabled;
    colors.fadeDuration = 0;
    button->SetColors(colors);
    button->onClick.AddListener([this] { ++clicks; });
  }
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, StateColoursFollowThePointerTheSelectionAndTheInteractableFlag) {
  ScreenPoint on = CentreOf(&button->GetEntity()), off{20, 20};
  ExpectColor(image->StateTint(), kNormal);
  MoveTo(on);
  ExpectColor(image->StateTint(), kHigh);
  Down(on);
  ExpectColor(image->StateTint(), kPressed);
  EXPECT_EQ(button->CurrentState(), UiControl::State::Pressed);
  Up(on);
  ExpectColor(image->StateTint(), kSelected);  // the last control pressed stays selected
  EXPECT_EQ(clicks, 1);
  MoveTo(off);
  ExpectColor(image->StateTint(), kSelected);
  Tap(off);  // pressing elsewhere takes the selection away
  ExpectColor(image->StateTint(), kNormal);

  button->SetInteractable(false);
  ExpectColor(image->StateTint(), kDisabled);
  Tap(on);
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  // A canvas group above can close it too.
  auto* group = canvasEntity->AddComponent<CanvasGroup>();
  group->interactable = false;
  Frame();
  EXPECT_FALSE(button->IsInteractable());
  ExpectColor(image->StateTint(), kDisabled);
  Tap(on);
  EXPECT_EQ(clicks, 1);
  // The image's own colour is multiplied, never replaced.
  image->SetColor({0.5f, 0.5f, 0.5f, 1});
  ExpectColor(image->DrawColor(1), kDisabled * Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(ButtonTest, ColoursFadeOverTheirDurationAndTheMultiplierScalesThem) {
  StateColors colors = button->Colors();
  colors.fadeDuration = 0.2f;
  colors.colorMultiplier = 2;
  button->SetColors(colors);
  ExpectColor(image->StateTint(), kNormal * 2);
  MoveTo(CentreOf(&button->GetEntity()));  // one frame of 1/60 s into the fade
  Step(5);  // 6/60 = 0.1 s: half way
  ExpectColor(image->StateTint(), Color::Lerp(kNormal * 2, kHigh * 2, 0.5f));
  Step(12);
  ExpectColor(image->StateTint(), kHigh * 2);
}

TEST_F(ButtonTest, ListenersComeAndGoAndFileCallsRunFirst) {
  struct Counter : Component {
    int hits = 0;
    void Hit() { ++hits; }
  };
  auto* counter = Make("Counter")->AddComponent<Counter>();
  std::vector<int> order;
  int token = button->onClick.AddListener([&] { order.push_back(1); });
  button->onClick.AddListener(counter, &Counter::Hit);
  button->onClick.AddListener([&] { order.push_back(3); });
  button->Press();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(counter->hits, 1);
  button->onClick.RemoveListener(token);
  button->onClick.RemoveListener(counter, &Counter::Hit);
  button->Press();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 3}));
  EXPECT_EQ(counter->hits, 1);
  button->GetEntity().SetActive(false);
  button->Press();  // an inactive button does nothing
  EXPECT_EQ(clicks, 2);
}

class ToggleTest : public UiTest {
 protected:
  Toggle* MakeToggle(const char* name, Vec2 at, ToggleGroup* group = nullptr) {
    Entity* e = MakeRect(name, nullptr, at, {60, 60});
    e->AddComponent<Image>();
    Entity* tick = MakeRect("Tick", e, {0, 0}, {40, 40});
    auto* t = e->AddComponent<Toggle>();
    t->graphic = tick->AddComponent<Image>();
    if (group) t->SetGroup(group);
    t->onValueChanged.Subscribe([this, name](bool on) {
      changes.push_back(std::string(name) + (on ? "+" : "-"));
    });
    return t;
  }
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, ClicksFlipItAndItsTickShows) {
  Toggle* t = MakeToggle("T", {0, 0});
  Tap(CentreOf(&t->GetEntity()));
  EXPECT_TRUE(t->IsOn());
  EXPECT_TRUE(t->graphic->Enabled());
  Tap(CentreOf(&t->GetEntity()));
  EXPECT_FALSE(t->IsOn());
  EXPECT_FALSE(t->graphic->Enabled());
  t->SetIsOnSilently(true);
  EXPECT_TRUE(t->graphic->Enabled());
  t->SetIsOn(true);  // no change, no notice
  EXPECT_EQ(changes, (std::vector<std::string>{"T+", "T-"}));
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
  auto* group = Make("Group")->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {-100, 0}, group);
  Toggle* b = MakeToggle("B", {0, 0}, group);
  Toggle* c = MakeToggle("C", {100, 0}, group);
  a->SetIsOn(true);
  b->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<std::string>{"A+", "A-", "B+"}));
  Tap(CentreOf(&b->GetEntity()));  // the last one on stays on
  EXPECT_TRUE(b->IsOn());
  c->SetIsOnSilently(true);  // silent for c, and for b that goes off
  EXPECT_FALSE(b->IsOn());
  EXPECT_EQ(changes.size(), 3u);
  group->allowNoneOn = true;
  Tap(CentreOf(&c->GetEntity()));
  EXPECT_FALSE(group->AnyOn());
}

TEST(SliderValues, ClampRoundAndNormalise) {
  // Values only: no canvas is needed.
  Runtime::Reset();
  auto* s = Runtime::Get().CreateEntity("S")->AddComponent<Slider>();
  std::vector<float> seen;
  s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
  s->minValue = 10;
  s->maxValue = 20;
  s->SetValue(25);
  EXPECT_FLOAT_EQ(s->Value(), 20);
  s->SetNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(s->Value(), 12.5f);
  s->wholeValuesOnly = true;
  s->SetValue(12.6f);
  EXPECT_FLOAT_EQ(s->Value(), 13);
  s->SetValueSilently(11);
  EXPECT_EQ(seen, (std::vector<float>{20, 12.5f, 13}));
  Runtime::Reset();
}

TEST_F(ToggleTest, SliderFollowsThePointerAndShowsItsFill) {
  Entity* e = MakeRect("Slider", nullptr, {0, 0}, {400, 40});
  e->AddComponent<Image>();
  auto* slider = e->AddComponent<Slider>();
  Entity* area = MakeRect("Fill Area", e, {0, 0}, {0, 0});
  area->GetComponent<UiRect>()->SetAnchors({0, 0}, {1, 1});
  Entity* fill = MakeRect("Fill", area, {0, 0}, {0, 0});
  fill->AddComponent<Image>();
  slider->fillRect = fill->GetComponent<UiRect>();
  Down(Screen({-100, 0}));  // a quarter of the way
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
  EXPECT_NEAR(fill->GetComponent<UiRect>()->ScreenBounds().width, 100, 1e-3);
  MoveTo(Screen({300, 0}));  // beyond the end
  Up(Screen({300, 0}));
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  slider->direction = Slider::Direction::RightToLeft;
  slider->SetValue(0.25f);
  Rect b = fill->GetComponent<UiRect>()->ScreenBounds();
  EXPECT_NEAR(b.x, 400 + 200 - 100, 1e-3);
}

class ScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = MakeRect("Scroll", nullptr, {0, 0}, {200, 200});
    view->AddComponent<Image>();
    view->AddComponent<RectClip>();
    scroll = view->AddComponent<ScrollView>();
    Entity* c = MakeRect("Content", view, {0, 0}, {200, 600});
    content = c->GetComponent<UiRect>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetExtraSize({0, 600});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
  }
  Entity* view = nullptr;
  ScrollView* scroll = nullptr;
  UiRect* content = nullptr;
};

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);  // at the top
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->AnchoredPosition().y, 200, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4);
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  // Content no taller than the view sits at the top and reads as the top.
  content->SetExtraSize({0, 150});
  scroll->SetVerticalNormalizedPosition(0);
  Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(ScrollTest, APictureShownAtItsNativeSizeGoesToTheTopInTheSameFrame) {
  // As a picture popup does it: a new picture at its own size while hidden, shown, every
  // canvas brought up to date, then the top.
  auto* image = content->GetEntity().AddComponent<Image>();
  auto tall = [](int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(150 * h) * 4, 255);
    return Picture::FromRgba(150, h, px.data());
  };
  scroll->SetVerticalNormalizedPosition(0);
  for (int height : {900, 1200}) {
    SCOPED_TRACE(height);
    view->SetActive(false);
    image->SetPicture(tall(height));
    image->SetNativeSize();
    view->SetActive(true);
    Canvas::UpdateAll();
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_EQ(content->Size(), Vec2(150, static_cast<float>(height)));
    Rect shown = content->ScreenBounds(), port = view->GetComponent<UiRect>()->ScreenBounds();
    EXPECT_NEAR(shown.y, port.y, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-4);
    scroll->SetVerticalNormalizedPosition(0);  // the player scrolls down before the next one
    EXPECT_NEAR(content->ScreenBounds().y + height, shown.y + port.height, 1e-3);
    Frame();
  }
}

TEST_F(ScrollTest, ContentIsKeptInsideOnlyAlongTheAxesThatScroll) {
  // A narrow picture centred across a vertical scroll view stays centred.
  content->SetAnchors({0.5f, 1}, {0.5f, 1});
  content->SetExtraSize({120, 600});
  Frame();
  EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3);
  content->SetAnchoredPosition({0, -50});  // a gap at the top is closed
  Frame();
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  // Scrolling sideways too, it goes to the left edge.
  scroll->horizontal = true;
  Frame();
  EXPECT_NEAR(content->AnchoredPosition().x, -40, 1e-3);
}

TEST_F(ScrollTest, DraggingScrollsInsideTheEdgesAndTheClipCutsHits) {
  Drag(Screen({0, -50}), Screen({0, 50}), 4);  // content pulled up by 100
  EXPECT_NEAR(content->AnchoredPosition().y, 100, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4);
  Drag(Screen({0, -90}), Screen({0, 90}), 4);
  Drag(Screen({0, -90}), Screen({0, 90}), 4);
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-3);  // not past the bottom
  Drag(Screen({0, 50}), Screen({60, -50}), 4);  // sideways is not allowed
  EXPECT_NEAR(content->AnchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3);
  // A button scrolled out of the view cannot be pressed through the clip.
  Entity* b = MakeRect("Row", &content->GetEntity(), {0, -550}, {200, 50});
  b->AddComponent<Image>();
  Canvas::UpdateAll();
  bool hit = false;
  for (const UiHit& h : RaycastUi(Screen({0, 150}))) hit = hit || h.entity == b;
  EXPECT_FALSE(hit);
}

TEST_F(UiTest, DropdownOpensChoosesAndClosesOnAClickElsewhere) {
  Entity* e = MakeRect("Dropdown", nullptr, {0, 100}, {300, 50});
  e->AddComponent<Image>();
  Entity* caption = MakeRect("Caption", e, {0, 0}, {280, 50});
  auto* dd = e->AddComponent<Dropdown>();
  dd->captionLabel = caption->AddComponent<Label>();
  dd->AddOptions(std::vector<std::string>{"Легкий", "Середній", "Складний"});
  std::vector<int> chosen;
  dd->onValueChanged.Subscribe([&](int v) { chosen.push_back(v); });
  EXPECT_EQ(dd->captionLabel->Text(), "Легкий");

  Tap(CentreOf(e));
  ASSERT_TRUE(dd->IsOpen());
  auto items = dd->Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_LT(CentreOf(items[0]).y, CentreOf(items[2]).y);  // listed downwards, below it
  EXPECT_GT(CentreOf(items[0]).y, CentreOf(e).y);
  Tap(CentreOf(items[2]));
  EXPECT_FALSE(dd->IsOpen());
  EXPECT_EQ(dd->Value(), 2);
  EXPECT_EQ(dd->captionLabel->Text(), "Складний");
  EXPECT_EQ(chosen, (std::vector<int>{2}));

  Tap(CentreOf(e));
  ASSERT_TRUE(dd->IsOpen());
  Tap({10, 590});  // outside: closes, changes nothing
  EXPECT_FALSE(dd->IsOpen());
  EXPECT_EQ(dd->Value(), 2);
  dd->ClearOptions();
  EXPECT_EQ(dd->captionLabel->Text(), "");
  dd->SetValue(5);
  EXPECT_EQ(dd->Value(), 0);

  // Switched off (or unloaded) while open, it takes its list with it.
  dd->AddOptions(std::vector<std::string>{"Один"});
  Tap(CentreOf(e));
  ASSERT_TRUE(dd->IsOpen());
  e->SetActive(false);
  Frame();
  EXPECT_EQ(runtime().FindEntity("Dropdown List"), nullptr);
  e->SetActive(true);
  Tap(CentreOf(e));
  EXPECT_TRUE(dd->IsOpen());  // the fixture's reset ends the test with the list open
}

// Near an edge of the 800 × 600 canvas: the open list stays on it, and each option chooses
// itself by a tap. Rows of 48 and 10 around them: n options are 48 n + 20 high.
TEST_F(UiTest, TheOpenDropdownListStaysOnItsCanvasAndEachOptionCanBeTapped) {
  struct Case {
    const char* what;
    Vec2 centre;  // of the 300 × 50 drop-down
    int options;
    float listTop, listLeft;  // where the list's top-left corner lands on the screen
  };
  const Case cases[] = {
      {"near the top: below it", {0, 220}, 3, 105, 250},
      {"near the bottom: above it", {0, -220}, 3, 331, 250},
      {"too long for below, more room there: below, slid up", {0, 250}, 11, 52, 250},
      {"too long for above, more room there: above, slid down", {0, -250}, 11, 0, 250},
      {"nearly as high as the canvas: all of it on it", {0, 0}, 12, 4, 250},
      {"hanging over the right edge: slid left", {350, 0}, 3, 325, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Entity* e = MakeRect("Dropdown", nullptr, c.centre, {300, 50});
    e->AddComponent<Image>();
    auto* dd = e->AddComponent<Dropdown>();
    for (int i = 0; i < c.options; ++i)
      dd->AddOptions(std::vector<std::string>{std::to_string(i)});
    dd->SetValueSilently(c.options - 1);  // so that each tap below changes the choice
    Frame();
    for (int i = 0; i < c.options; ++i) {
      SCOPED_TRACE(i);
      Tap(CentreOf(e));
      ASSERT_TRUE(dd->IsOpen());
      Rect list = runtime().FindEntity("Dropdown List")->GetComponent<UiRect>()->ScreenBounds();
      EXPECT_NEAR(list.y, c.listTop, 1e-3);
      EXPECT_NEAR(list.x, c.listLeft, 1e-3);
      auto items = dd->Items();
      ASSERT_EQ(items.size(), static_cast<std::size_t>(c.options));
      Rect row = items[i]->GetComponent<UiRect>()->ScreenBounds();
      EXPECT_GE(row.x, 0);
      EXPECT_GE(row.y, 0);
      EXPECT_LE(row.x + row.width, kWidth);
      EXPECT_LE(row.y + row.height, kHeight);
      Tap(CentreOf(items[i]));
      EXPECT_FALSE(dd->IsOpen());
      EXPECT_EQ(dd->Value(), i);
    }
    Destroy(e);
    Frame();
  }

  // Taller than the whole canvas (the list does not scroll): its top edge and first options
  // stay on screen.
  Entity* e = MakeRect("Dropdown", nullptr, {0, -200}, {300, 50});
  e->AddComponent<Image>();
  auto* dd = e->AddComponent<Dropdown>();
  for (int i = 0; i < 14; ++i) dd->AddOptions(std::vector<std::string>{std::to_string(i)});
  dd->SetValueSilently(13);
  Tap(CentreOf(e));
  ASSERT_TRUE(dd->IsOpen());
  EXPECT_NEAR(runtime().FindEntity("Dropdown List")->GetComponent<UiRect>()->ScreenBounds().y, 0,
              1e-3);
  Tap(CentreOf(dd->Items()[0]));
  EXPECT_EQ(dd->Value(), 0);
}

}  // namespace
}  // namespace engine
