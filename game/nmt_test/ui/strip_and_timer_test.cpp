// The navigation strip's order, colours and jumps, and the countdown display.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/culture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/nmt_test/core/countdown_timer.h"
#include "game/nmt_test/core/testing/question_builders.h"
#include "game/nmt_test/testing/nmt_fixture.h"
#include "game/nmt_test/ui/question_nav_panel_ui.h"
#include "game/nmt_test/ui/question_presenter.h"
#include "game/nmt_test/ui/timer_ui.h"
#include "game/core/game_difficulty_settings.h"

namespace {

using ::testing::ElementsAre;
using ::NmtTest::UI::QuestionNavPanelUI;
using ::NmtTest::UI::TimerUI;

class StripTest : public nmt_testing::NmtTest {
 protected:
  void TearDown() override {
    // The culture is set through a static call and outlives a test, so it is put back here for the
    // tests that follow.
    engine::Culture::SetCurrent(engine::Culture::Invariant());
    NmtTest::TearDown();
  }

  // A button named `name` whose (inactive, when asked) label reads `label`; no label for null.
  engine::Button* MakeButton(const std::string& name, const char* label, bool hiddenLabel = false) {
    engine::Entity* e = MakeRect(name, canvasEntity, {0, 0}, {40, 40});
    e->AddComponent<engine::Image>();
    auto* b = e->AddComponent<engine::Button>();
    if (label) {
      engine::Entity* text = MakeRect("Label", e, {0, 0}, {40, 40});
      text->AddComponent<engine::Label>()->SetText(label);
      if (hiddenLabel) text->SetActive(false);
    }
    return b;
  }

  QuestionNavPanelUI* MakeStrip(const std::vector<engine::Button*>& buttons) {
    engine::Entity* e = Make("Strip", canvasEntity);
    // The entity stays inactive while the list is filled, so the strip first becomes active with
    // all its buttons in place.
    e->SetActive(false);
    auto* strip = e->AddComponent<QuestionNavPanelUI>();
    for (auto* b : buttons) strip->buttons.push_back(b);
    e->SetActive(true);
    return strip;
  }

  // Names in the strip's own order. Each entry is dereferenced, so this relies on the strip
  // leaving null buttons out of its sorted list.
  static std::vector<std::string> Order(const QuestionNavPanelUI* strip) {
    std::vector<std::string> out;
    for (const auto& b : strip->SortedButtons()) out.push_back(b->GetEntity().Name());
    return out;
  }
};

// Digits are gathered across gaps: the 12 and the 2 of "Btn12_copy2" give 122. A name without
// digits gives -1, and so does a number too large for an int, while INT_MAX itself still fits.
TEST(StripNumbersTest, DigitsOfANameJoinIntoOneNumber) {
  const std::pair<const char*, int> cases[] = {
      {"", -1}, {"Button", -1}, {"Button (3)", 3}, {"Btn12_copy2", 122}, {"07", 7},
      {"99999999999", -1}, {"2147483647", INT_MAX}};
  for (auto [name, expected] : cases) EXPECT_EQ(QuestionNavPanelUI::ExtractFirstInt(name), expected) << name;
}

TEST_F(StripTest, ButtonsSortByTheirLabelsThenNamesAndKeepTheirOrderOnTies) {
  engine::Culture::SetCurrent(engine::Culture::Ukrainian());
  std::vector<engine::Button*> buttons;
  for (int n : {7, 2, 11, 4, 9, 1, 12, 6, 3, 10, 5, 8}) buttons.push_back(MakeButton("n" + std::to_string(n), std::to_string(n).c_str()));
  // A label with spaces and a minus sign still counts as a number, so this button comes before n1.
  buttons.push_back(MakeButton("minus", " -1 "));
  // With no label the name decides: 3, a tie with n3, which was added earlier and so stays in
  // front.
  buttons.push_back(MakeButton("Button (3)", nullptr));
  // The label holds no number, so the name's 122 is used and the button lands after n12.
  buttons.push_back(MakeButton("Btn12_copy2", "копія"));
  buttons.push_back(MakeButton("none", nullptr));
  buttons.push_back(MakeButton("hidden", "5", true));  // ties with n5, comes after it
  // A 0 found in a name does not sort as zero: the button ends up behind "none", which has no
  // number at all, in the order they were added.
  buttons.push_back(MakeButton("zero name 0", nullptr));
  // Nineteen entries go in and eighteen names are expected, so the null must be dropped and not
  // break the sort.
  buttons.push_back(nullptr);
  auto* strip = MakeStrip(buttons);
  EXPECT_THAT(Order(strip), ElementsAre("minus", "n1", "n2", "n3", "Button (3)", "n4", "n5", "hidden", "n6",
                                        "n7", "n8", "n9", "n10", "n11", "n12", "Btn12_copy2", "none",
                                        "zero name 0"));
}

TEST_F(StripTest, CountZeroShowsEveryButtonAndMoreQuestionsThanButtonsShowAll) {
  std::vector<engine::Button*> buttons;
  for (int n = 1; n <= 4; ++n) buttons.push_back(MakeButton("b" + std::to_string(n), std::to_string(n).c_str()));
  auto* strip = MakeStrip(buttons);
  auto shown = [&] {
    int n = 0;
    for (auto* b : buttons) n += b->GetEntity().ActiveSelf() ? 1 : 0;
    return n;
  };
  strip->SetQuestionCount(2);
  EXPECT_EQ(shown(), 2);
  // Two buttons are hidden at this point, so the count of four shows that zero brings hidden
  // buttons back and does not merely leave them alone.
  strip->SetQuestionCount(0);
  EXPECT_EQ(shown(), 4);
  strip->SetQuestionCount(40);
  EXPECT_EQ(shown(), 4);
}

TEST_F(StripTest, ColoursAndPressesFollowTheSession) {
  auto* controller = MakeShippedController();
  auto* strip = controller->presenter->navPanel.Get();
  ASSERT_NE(strip, nullptr);
  // Kept as a reference because the list is read only after StartQuiz; a copy taken here would not
  // follow later changes to it.
  const auto& sorted = strip->SortedButtons();
  std::vector<int> clicked;
  strip->Clicked.Subscribe([&](int i) { clicked.push_back(i); });
  auto colour = [&](int i) { return sorted[static_cast<std::size_t>(i)]->GetComponent<engine::Image>()->GetColor(); };

  // The strip lies on the question screen, so it is made when a test first shows it.
  controller->StartQuiz("fixture");  // three questions at Low
  auto session = controller->Session();
  ASSERT_EQ(sorted.size(), 12u);
  EXPECT_TRUE(sorted[2]->GetEntity().ActiveSelf());
  // Three questions use indices 0 to 2, so the fourth of the twelve buttons is the first one
  // hidden.
  EXPECT_FALSE(sorted[3]->GetEntity().ActiveSelf());
  EXPECT_EQ(colour(0), strip->currentColor);
  EXPECT_FALSE(sorted[0]->IsInteractable());
  // The answer is saved before the jump, while question 0 is still current. Once the jump moves
  // the current mark to index 2, button 0 can show the saved colour, and button 1, which has no
  // answer, the normal one.
  session->SaveAnswer(std::make_shared<::NmtTest::Core::SingleChoiceAnswer>("s1", "B"));
  sorted[2]->Press();  // jump to the matrix
  EXPECT_EQ(session->CurrentIndex(), 2);
  EXPECT_TRUE(controller->presenter->panelMatchingMatrix->ActiveSelf());
  EXPECT_EQ(colour(0), strip->savedColor);
  EXPECT_TRUE(sorted[0]->IsInteractable());
  EXPECT_EQ(colour(1), strip->normalColor);
  EXPECT_EQ(colour(2), strip->currentColor);
  EXPECT_FALSE(sorted[2]->IsInteractable());
  // One press gives one event, carrying the zero-based position in the sorted strip and not the
  // number on the label.
  EXPECT_EQ(clicked, (std::vector<int>{2}));

  // No test: every shown button plain and pressable; a press only tells.
  controller->AbortQuiz();
  strip->Refresh();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(colour(i), strip->normalColor) << i;
    EXPECT_TRUE(sorted[static_cast<std::size_t>(i)]->IsInteractable()) << i;
  }
  sorted[1]->onClick.Invoke();  // the screen is hidden: its click, as a bound call makes it
  // The press is still reported as index 1, added after the earlier 2, and it must not bring a
  // session into being.
  EXPECT_EQ(clicked, (std::vector<int>{2, 1}));
  EXPECT_EQ(controller->Session(), nullptr);
}

// Wires a TimerUI by hand to a label and a slider on child objects. The display tests then drive a
// countdown directly through Update, so the expected values depend on the seconds passed in and
// not on frames.
class TimerTest : public nmt_testing::NmtTest {
 protected:
  TimerUI* timer = nullptr;
  engine::Label* label = nullptr;
  engine::Slider* slider = nullptr;
  void SetUp() override {
    NmtTest::SetUp();
    engine::Entity* e = MakeRect("Timer", canvasEntity, {0, 0}, {200, 40});
    label = MakeRect("Text", e, {0, 0}, {100, 40})->AddComponent<engine::Label>();
    slider = MakeRect("Slider", e, {0, 0}, {100, 20})->AddComponent<engine::Slider>();
    timer = e->AddComponent<TimerUI>();
    timer->textTimer = label;
    timer->sliderTime = slider;
  }
};

// The minutes are a plain division by 60: 6000 seconds give 100 and a third digit, and 3600 stays
// "60:00" with no hours part. The -5 is raised to 0 before it is split.
TEST(TimerFormatTest, MinutesAndSecondsUncapped) {
  const std::pair<int, const char*> cases[] = {{65, "01:05"}, {3600, "60:00"}, {6000, "100:00"}, {-5, "00:00"}, {0, "00:00"}};
  for (auto [sec, text] : cases) EXPECT_EQ(TimerUI::Format(sec), text) << sec;
}

TEST_F(TimerTest, ABindShowsTheCountdownAndFollowsIt) {
  auto countdown = std::make_shared<::NmtTest::Core::CountdownTimer>(3);
  countdown->Start(100);
  timer->Bind(countdown, 100);
  EXPECT_EQ(label->Text(), "01:40");
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  countdown->Update(25.5f);
  // 100 - 25.5 leaves 74.5 seconds. The label rounds up to 75, which is 01:15, while the slider
  // takes the exact fraction 74.5 / 100.
  EXPECT_EQ(label->Text(), "01:15");
  EXPECT_FLOAT_EQ(slider->Value(), 0.745f);
  timer->invertSlider = true;
  countdown->Update(0.5f);
  // The new flag takes effect at the next tick: 74 of 100 seconds are left, so the inverted slider
  // reads 1 - 0.74.
  EXPECT_FLOAT_EQ(slider->Value(), 0.26f);
  timer->Unbind();
  countdown->Update(10);
  EXPECT_EQ(label->Text(), "01:14");  // keeps what it last showed
}

// A total of 0 is raised to the minimum, so the fraction is 0 and not 0 / 0. An infinite total is
// replaced by the same minimum, the fraction is clamped to 1, and the label stops at INT_MAX
// seconds: 2147483647 = 35791394 * 60 + 7.
TEST_F(TimerTest, TotalsOfZeroAndBeyondFloatsGiveNoBrokenSlider) {
  struct Case {
    float total;
    bool inverted;
    float slider;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{0, false, 0, "00:00"}, {0, true, 1, "00:00"},
                        {inf, false, 1, "35791394:07"}, {inf, true, 0, "35791394:07"}};
  for (const Case& c : cases) {
    auto countdown = std::make_shared<::NmtTest::Core::CountdownTimer>(3);
    countdown->Start(c.total);
    timer->invertSlider = c.inverted;
    // The same TimerUI is bound again in each pass; Bind lets go of the previous countdown first.
    timer->Bind(countdown, c.total);
    EXPECT_FALSE(std::isnan(slider->Value()));
    EXPECT_FLOAT_EQ(slider->Value(), c.slider) << c.total << " " << c.inverted;
    EXPECT_EQ(label->Text(), c.text) << c.total;
  }
}

TEST_F(TimerTest, TheShippedScreenReadsZeroAfterTimeUpAndKeepsIt) {
  // One question at 5 seconds with nothing added per word gives the 00:05 expected at the start.
  WriteQuiz("short", R"({ "meta": { "timeBasePerQuestionSec": 5, "timePerWordSec": 0 }, "questions": [
      { "id": "s1", "type": "SingleChoice", "subtype": "1of4", "prompt": "?", "options": [{ "key": "A" }] }] })");
  GameDifficultySettings::CurrentLevel = GameDifficultyLevel::Zero;
  auto* controller = MakeShippedController();
  auto* shown = controller->timerUI->textTimer.Get();
  controller->StartQuiz("short");
  EXPECT_EQ(shown->Text(), "00:05");
  // Steps far enough to run the five seconds out, so both the danger message and the time-up
  // finish must be in the log.
  Step(400);
  EXPECT_THAT(Flow(), ::testing::Contains("[NMT] Timer DANGER (last 3 seconds)"));
  EXPECT_THAT(Flow(), ::testing::Contains("[NMT] FinishQuiz (TIME UP)"));
  EXPECT_EQ(shown->Text(), "00:00");
  EXPECT_FLOAT_EQ(controller->timerUI->sliderTime->Value(), 0.0f);
  controller->CloseAndSave();
  // More steps after closing show that nothing writes to the label once the test is over.
  Step(10);
  EXPECT_EQ(shown->Text(), "00:00");
}

}  // namespace
