// The UI's scene-file keys and the widget templates under assets/Templates/UI.
#include <gtest/gtest.h>

#include "engine/scene/registry.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/testing/ui_fixture.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

using testing::UiTest;

// Records what onClick entries call: one method without an argument and one with a string, to
// cover both forms.
class ClickTarget : public Component {
 public:
  int clicks = 0;
  std::string last;
  void Clicked() { ++clicks; }
  void Named(std::string s) { last = std::move(s); }
  // These names are what the "method" keys in the scene text are matched against.
  static void DescribeMethods(MethodList<ClickTarget>& m) {
    m.Method("Clicked", &ClickTarget::Clicked).Method("Named", &ClickTarget::Named);
  }
};
// The scene text must use this registered name, not the class name.
NMT_REGISTER_COMPONENT_AS(ClickTarget, "UiTestClickTarget");

class UiFiles : public UiTest {
 protected:
  // Builds entities from scene text held in memory. Text that does not parse is reported as a
  // failure and gives an empty list, so the test goes on to its own entity checks.
  std::vector<Entity*> Build(std::string_view text) {
    std::string error;
    auto file = SceneFile::Parse(text, "Scenes/UiTest.json", &error);
    // An ASSERT cannot be used here: it returns without a value, and this function returns one.
    EXPECT_NE(file, nullptr) << error;
    return file ? file->Build() : std::vector<Entity*>{};
  }
};

// Follows "rect" and "onClick", which stand beside "components" and not inside it, from the text
// to a real tap.
TEST_F(UiFiles, RectAndOnClickKeysReachTheirComponents) {
  // The second entry names no component, so its method has to be found on the target by name
  // alone. Its argument is not ASCII, which also checks that the text survives unchanged.
  Build(R"({ "objects": [
    { "id": "target", "name": "Target", "components": [{ "type": "UiTestClickTarget" }] },
    { "id": "ui", "name": "UiRoot", "rect": { "extraSize": [400, 300] },
      "children": [
        { "id": "ok", "name": "Ok",
          "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                    "anchoredPosition": [10, 20], "extraSize": [120, 40] },
          "components": [{ "type": "Image", "color": "#FF000080" }, { "type": "Button" }],
          "onClick": [{ "ref": "target", "component": "UiTestClickTarget", "method": "Clicked" },
                      { "ref": "target", "method": "Named", "arg": "так" }] }
      ] }
  ] })");
  Entity* root = runtime().FindEntity("UiRoot");
  ASSERT_NE(root, nullptr);
  // The scene's root has no canvas of its own; it is put under the fixture's before the tap.
  root->SetParent(canvasEntity, false);
  Entity* ok = runtime().FindEntity("Ok");
  ASSERT_NE(ok, nullptr);
  auto* rect = ok->GetComponent<UiRect>();
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(10, 20));
  EXPECT_EQ(rect->ExtraSize(), Vec2(120, 40));
  // The last two hex digits are alpha: 80 is 128, so about 0.502.
  EXPECT_EQ(ok->GetComponent<Image>()->color, Color(1, 0, 0, 128 / 255.0f));
  // The button's own image became its target graphic.
  EXPECT_EQ(ok->GetComponent<Button>()->tintTarget.Get(), ok->GetComponent<Image>());
  Tap(CentreOf(ok));
  auto* target = runtime().FindEntity("Target")->GetComponent<ClickTarget>();
  // One tap must run both entries, each exactly once for the counter.
  EXPECT_EQ(target->clicks, 1);
  EXPECT_EQ(target->last, "так");
  EXPECT_EQ(log->Count(LogLevel::Error), 0);
}

TEST_F(UiFiles, EnumerationsReadByNameOrNumberAndBadNamesAreReported) {
  Build(R"({ "objects": [
    { "name": "A", "components": [{ "type": "Label", "alignment": "LowerRight", "overflow": 1 }] },
    { "name": "B", "components": [{ "type": "Label", "alignment": "Sideways" }] }
  ] })");
  auto* a = runtime().FindEntity("A")->GetComponent<Label>();
  EXPECT_EQ(a->alignment, Alignment::LowerRight);
  EXPECT_EQ(a->overflow, Label::Overflow::Truncate);
  // A bad name costs only its own field: the label is still built, with UpperLeft, and the single
  // error quotes the name.
  EXPECT_EQ(runtime().FindEntity("B")->GetComponent<Label>()->alignment, Alignment::UpperLeft);
  EXPECT_EQ(log->Count(LogLevel::Error, "Sideways"), 1);
  // Written back by name; a value without one as its number.
  SerialContext ctx;
  Json out;
  Codec<Alignment>::Write(Alignment::LowerRight, out, ctx);
  EXPECT_EQ(out, "LowerRight");
  // The cast makes a value that has no name in the enumeration.
  Codec<Alignment>::Write(static_cast<Alignment>(42), out, ctx);
  EXPECT_EQ(out, 42);
  // An unknown number is not a failed read: Read returns true, leaves the variable as it was and
  // records one problem. A JSON value of the wrong type, as in the last check, returns false.
  Alignment kept = Alignment::MiddleLeft;
  EXPECT_TRUE(Codec<Alignment>::Read(kept, Json(42), ctx));
  EXPECT_EQ(kept, Alignment::MiddleLeft);
  EXPECT_EQ(ctx.Problems().size(), 1u);
  EXPECT_FALSE(Codec<Alignment>::Read(kept, Json(true), ctx));  // neither name nor number
}

// Each row pairs a template's path with a check of the parts that a scene relies on. A new widget
// template is covered once it has a row here.
TEST_F(UiFiles, EveryWidgetTemplateBuildsCleanly) {
  struct Case {
    const char* path;
    std::function<void(Entity*)> check;
  };
  const Case cases[] = {
      {"Templates/UI/Panel", [](Entity* e) { EXPECT_NE(e->GetComponent<Image>()->picture, nullptr); }},
      {"Templates/UI/Label", [](Entity* e) { EXPECT_EQ(e->GetComponent<Label>()->Text(), "Текст"); }},
      {"Templates/UI/Button",
       [](Entity* e) { EXPECT_NE(e->FindChild("Label")->GetComponent<Label>(), nullptr); }},
      {"Templates/UI/Toggle",
       [](Entity* e) {
         auto* t = e->GetComponent<Toggle>();
         // An ASSERT inside a check leaves only that lambda; the loop still goes on to the
         // remaining templates.
         ASSERT_NE(t->graphic.Get(), nullptr);
         EXPECT_EQ(t->graphic->GetEntity().Name(), "Tick");
         EXPECT_FALSE(t->graphic->Enabled());  // off: no tick
       }},
      {"Templates/UI/Slider",
       [](Entity* e) {
         auto* s = e->GetComponent<Slider>();
         EXPECT_NE(s->fillRect.Get(), nullptr);
         EXPECT_NE(s->handleRect.Get(), nullptr);
         // The value saved in the template, read through Value and so after clamping.
         EXPECT_FLOAT_EQ(s->Value(), 0.5f);
       }},
      {"Templates/UI/ScrollView",
       [](Entity* e) {
         auto* s = e->GetComponent<ScrollView>();
         ASSERT_NE(s->content.Get(), nullptr);
         EXPECT_EQ(s->content->GetEntity().Name(), "Content");
       }},
      {"Templates/UI/Dropdown",
       [](Entity* e) {
         auto* d = e->GetComponent<Dropdown>();
         ASSERT_NE(d->captionLabel.Get(), nullptr);
         EXPECT_EQ(d->captionLabel->Text(), "Перший");
       }},
  };
  for (const Case& c : cases) {
    // Adds the path to any failure inside the loop, which otherwise would not tell which template
    // it was.
    SCOPED_TRACE(c.path);
    std::string error;
    auto t = Assets::Load<Template>(c.path, &error);
    ASSERT_NE(t, nullptr) << error;
    Entity* e = Instantiate(t, canvasEntity);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetComponent<UiRect>(), nullptr);
    c.check(e);
  }
  // Counted once for all the templates, after the trace has gone, so the messages themselves are
  // printed.
  EXPECT_EQ(log->Count(LogLevel::Error), 0) << ::testing::PrintToString(log->Messages());
  EXPECT_EQ(log->Count(LogLevel::Warning), 0) << ::testing::PrintToString(log->Messages());
}

TEST_F(UiFiles, AButtonInstanceTakesItsCaptionAndWorksInsideAScrollView) {
  auto scrollTemplate = Assets::Load<Template>("Templates/UI/ScrollView");
  auto buttonTemplate = Assets::Load<Template>("Templates/UI/Button");
  ASSERT_TRUE(scrollTemplate && buttonTemplate);
  Entity* scroll = Instantiate(scrollTemplate, canvasEntity);
  Entity* content = scroll->FindChild("Viewport/Content");
  ASSERT_NE(content, nullptr);
  std::vector<Button*> buttons;
  // Enough rows to overflow the viewport; if they fitted, there would be nothing to scroll.
  for (int i = 0; i < 6; ++i) {
    Entity* b = Instantiate(buttonTemplate, content);
    b->FindChild("Label")->GetComponent<Label>()->SetText("Питання " + std::to_string(i + 1));
    buttons.push_back(b->GetComponent<Button>());
  }
  int clicked = -1;
  // The index is captured by value so each listener keeps its own; a reference to the loop
  // variable would dangle by the time of the tap.
  for (int i = 0; i < 6; ++i) buttons[i]->onClick.AddListener([&clicked, i] { clicked = i; });
  // The layout has to run before sizes and centres can be measured.
  Frame();
  // Six 72-unit rows with 8 between and 8 around: taller than the 284-unit viewport.
  EXPECT_NEAR(content->GetComponent<UiRect>()->Size().y, 6 * 72 + 5 * 8 + 16, 1e-3);
  // The second row lies 88 to 160 units below the content's top, so it is in view before
  // scrolling.
  Tap(CentreOf(&buttons[1]->GetEntity()));
  EXPECT_EQ(clicked, 1);
  auto* view = scroll->GetComponent<ScrollView>();
  // Position 0 shows the bottom: the content goes up by 488 - 284 = 204 units. The first row ended
  // at 80 and is now wholly above the view, while the last moves from 408-480 to 204-276 and fits
  // inside.
  view->SetVerticalNormalizedPosition(0);
  Frame();
  // The first row went up out of the clipped viewport: a tap there reaches no row.
  clicked = -1;
  Tap(CentreOf(&buttons[0]->GetEntity()));
  EXPECT_EQ(clicked, -1);
  // Shows that the missed tap above was due to clipping and not to rows that stopped answering
  // after the scroll.
  Tap(CentreOf(&buttons[5]->GetEntity()));
  EXPECT_EQ(clicked, 5);
}

// Runs the real gallery scene, so the entity names, captions and starting values below must match
// that scene.
TEST_F(UiFiles, TheGalleryLoadsCleanlyAndItsWidgetsAnswerThePointer) {
  ASSERT_TRUE(runtime().LoadSceneNow("UiGallery"));
  Frame();
  // Checked before any tap, so these two counts cover loading and the first frame only.
  EXPECT_EQ(log->Count(LogLevel::Error), 0) << ::testing::PrintToString(log->Messages());
  EXPECT_EQ(log->Count(LogLevel::Warning), 0) << ::testing::PrintToString(log->Messages());
  auto find = [&](const char* name) {
    Entity* e = runtime().FindEntity(name);
    EXPECT_NE(e, nullptr) << name;
    return e;
  };
  auto* sound = find("Toggle Sound")->GetComponent<Toggle>();
  auto* music = find("Toggle Music")->GetComponent<Toggle>();
  // Sound has to start on, or the check that the group switched it off would prove nothing.
  EXPECT_TRUE(sound->IsOn());
  Tap(CentreOf(&music->GetEntity()));
  EXPECT_TRUE(music->IsOn());
  EXPECT_FALSE(sound->IsOn());  // one group

  auto* difficulty = find("Difficulty")->GetComponent<Dropdown>();
  EXPECT_EQ(difficulty->captionLabel->Text(), "Середній");
  Tap(CentreOf(&difficulty->GetEntity()));
  // Fatal, because the next line indexes the items of the open list.
  ASSERT_TRUE(difficulty->IsOpen());
  // Index 2 is the third item; choosing it must also change the caption.
  Tap(CentreOf(difficulty->Items()[2]));
  EXPECT_EQ(difficulty->captionLabel->Text(), "Складний");

  auto* rules = find("Rules Scroll")->GetComponent<ScrollView>();
  // Starts at the top, so the drag has its whole range to go down through.
  EXPECT_NEAR(rules->VerticalNormalizedPosition(), 1, 1e-4);
  ScreenPoint c = CentreOf(&rules->GetEntity());
  // The position falls only if the content moves up in the view, so this fixes the direction as
  // well as the fact of scrolling.
  Drag(c, {c.x, c.y - 100});
  EXPECT_LT(rules->VerticalNormalizedPosition(), 0.9f);

  auto* slider = find("Volume Slider")->GetComponent<Slider>();
  Rect track = slider->GetComponent<UiRect>()->ScreenBounds();
  // Two pixels inside the right edge, so the tap still hits the slider. The value must be exactly
  // 1, which clamping gives when the handle's area ends before that point.
  Tap({track.x + track.width - 2, track.y + track.height / 2});
  EXPECT_FLOAT_EQ(slider->Value(), 1);
}

}  // namespace
}  // namespace engine
