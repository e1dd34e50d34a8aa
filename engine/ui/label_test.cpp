/*
 * Checks how labels measure, wrap, parse markup, find links and fall back from a missing font.
 * Expected sizes are computed from the font at size 20, which is also the size the labels use, so
 * the tests do not depend on particular glyph widths. The layout and markup tables call LayOutText
 * and ParseRichText directly, while the other checks go through a label built by the fixture.
 */
#include "engine/ui/label.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/testing/ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class LabelTest : public UiTest {
 protected:
  Label* MakeLabel(std::string_view text, Vec2 size, int fontSize = 20) {
    Entity* e = MakeRect("Label", nullptr, {0, 0}, size);
    auto* l = e->AddComponent<Label>();
    // Written to the field without its setter; the label still measures at this size because the
    // size is part of its layout key.
    l->fontSize = fontSize;
    l->SetText(text);
    return l;
  }
};

TEST_F(LabelTest, MeasuresWithTheRealFont) {
  auto font = Font::Get(20);
  ASSERT_NE(font, nullptr);
  Label* l = MakeLabel("Привіт, світе", {1000, 100});
  // The expected width is summed from words and spaces measured apart, because the layout places
  // them as separate pieces.
  EXPECT_FLOAT_EQ(l->PreferredWidth(), font->TextWidth("Привіт,") + font->TextWidth(" ") +
                                            font->TextWidth("світе"));
  EXPECT_FLOAT_EQ(l->PreferredHeight(), font->LineSkip());
  l->SetText("один\nдва\nтри");
  EXPECT_FLOAT_EQ(l->PreferredHeight(), 3 * font->LineSkip());
  // The widest line decides: the first has four letters, the other two have three.
  EXPECT_FLOAT_EQ(l->PreferredWidth(), font->TextWidth("один"));
}

TEST_F(LabelTest, WrapsAtItsWidthOrNotAtAll) {
  auto font = Font::Get(20);
  const std::string text = "слово слово слово слово";
  // Room for two words and the space between them, plus one unit of slack against rounding, so
  // four words break into two lines of two.
  const float two = font->TextWidth("слово") * 2 + font->TextWidth(" ") + 1;
  Label* l = MakeLabel(text, {two, 100});
  EXPECT_EQ(l->Layout().lines.size(), 2u);
  EXPECT_FLOAT_EQ(l->PreferredHeight(), 2 * font->LineSkip());
  // The width passed in replaces the label's own, which would give two lines here.
  EXPECT_FLOAT_EQ(l->PreferredHeightFor(10000), font->LineSkip());
  // Unwrapped, the text stays on one line however narrow the label is.
  l->SetWrap(false);
  EXPECT_EQ(l->Layout().lines.size(), 1u);
  EXPECT_GT(l->PreferredWidth(), two);
  // A word longer than the line is cut between letters.
  l->SetWrap(true);
  l->SetText("Найдовшеслово");
  // Resizes the rectangle without telling the label. The new wrap width is read at the next Layout
  // call.
  l->GetComponent<UiRect>()->SetExtraSize({40, 100});
  const auto& lines = l->Layout().lines;
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (auto& line : lines)
    for (auto& run : line.runs) joined += run.text;
  // Joining the pieces shows that cutting loses or repeats no letter, and that no multi-byte
  // character is split wrongly.
  EXPECT_EQ(joined, "Найдовшеслово");
}

TEST(TextLayout, LinesBreakAtSpacesAndNewlines) {
  auto font = Font::Get(20);
  ASSERT_NE(font, nullptr);
  const float word = font->TextWidth("слово");
  const float two = font->TextWidth("слово слово");
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // An empty text still makes one empty line, and a blank line between two newlines counts as a
  // line, so both take up height.
  const Case cases[] = {
      {"слово слово слово", two, {"слово слово", "слово"}},
      {"слово слово слово", word, {"слово", "слово", "слово"}},
      {"слово   слово", word, {"слово", "слово"}},  // spaces at the break vanish
      {"слово\nслово", 10000, {"слово", "слово"}},
      {"слово\n\nслово", 10000, {"слово", "", "слово"}},
      {"слово слово", 0, {"слово слово"}},  // no width: newlines only
      {"", 100, {""}},
      {"<color=red>сло</color>во слово", word, {"слово", "слово"}},  // split by markup, still one word
  };
  for (const Case& c : cases) {
    TextLayoutOptions o;
    o.fontSize = 20;
    o.maxWidth = c.width;
    TextLayout layout = LayOutText(ParseRichText(c.text), o);
    std::vector<std::string> lines;
    for (const PlacedLine& line : layout.lines) {
      std::string joined;
      for (const PlacedRun& run : line.runs) joined += run.text;
      lines.push_back(joined);
      // A width of 0 sets no limit, so there is nothing to compare against.
      if (c.width > 0) {
        EXPECT_LE(line.width, c.width) << joined;
      }
    }
    EXPECT_EQ(lines, c.lines) << c.text;
    EXPECT_FLOAT_EQ(layout.height, c.lines.size() * font->LineSkip()) << c.text;
  }
}

TEST_F(LabelTest, MarkupStylesTheTextAndUnknownTagsStay) {
  struct Case {
    const char* source;
    std::vector<std::string> spans;
    int links;
  };
  // A span ends where the style changes, so the space between two styled parts is a span of its
  // own. Unknown tags, bad values and stray end tags remain in the text as typed.
  const Case cases[] = {
      {"просто текст", {"просто текст"}, 0},
      {"<b>жирний</b> і <i>похилий</i>", {"жирний", " і ", "похилий"}, 0},
      {"<color=#FF0000>червоний</color>", {"червоний"}, 0},
      {"<size=150%>великий</size> <size=10>малий</size>", {"великий", " ", "малий"}, 0},
      {"a <link=\"x\">b</link> c <link=y>d</link>", {"a ", "b", " c ", "d"}, 2},
      {"<unknown>тег</unknown>", {"<unknown>тег</unknown>"}, 0},
      {"1 < 2 і 3 > 2", {"1 < 2 і 3 > 2"}, 0},
      {"<color=nonsense>x</color>", {"<color=nonsense>x</color>"}, 0},
      {"</b>зайвий кінець", {"</b>зайвий кінець"}, 0},
  };
  for (const Case& c : cases) {
    RichText r = ParseRichText(c.source);
    std::vector<std::string> spans;
    for (auto& s : r.spans) spans.push_back(s.text);
    EXPECT_EQ(spans, c.spans) << c.source;
    EXPECT_EQ(static_cast<int>(r.links.size()), c.links) << c.source;
  }
  RichText styled = ParseRichText("<b><color=#00FF0080>x</color></b><size=150%>y</size>");
  ASSERT_EQ(styled.spans.size(), 2u);
  EXPECT_TRUE(styled.spans[0].style.bold);
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_EQ(*styled.spans[0].style.color, Color(0, 1, 0, 128 / 255.0f));
  EXPECT_FLOAT_EQ(styled.spans[1].style.sizeScale, 1.5f);
  EXPECT_FALSE(styled.spans[1].style.bold);
  // Markup off: the tags are text.
  EXPECT_EQ(ParseRichText("<b>x</b>", false).spans[0].text, "<b>x</b>");

  // Tags take no room.
  auto font = Font::Get(20);
  // A label 1000 wide leaves ample room, so the width comes from the visible word alone.
  Label* l = MakeLabel("<color=red>слово</color>", {1000, 100});
  EXPECT_FLOAT_EQ(l->PreferredWidth(), font->TextWidth("слово"));
}

TEST_F(LabelTest, FindsTheLinkUnderAScreenPoint) {
  Label* l = MakeLabel("Дивись <link=\"stress_story_21\">наголос</link> тут", {600, 60});
  l->alignment = Alignment::MiddleCenter;
  ASSERT_EQ(l->Links().size(), 1u);
  EXPECT_EQ(l->Links()[0].id, "stress_story_21");
  EXPECT_EQ(l->Links()[0].text, "наголос");
  // Where the linked run sits: centred line in a 600-wide box at the canvas centre.
  const PlacedLine& line = l->Layout().lines[0];
  const PlacedRun* linkRun = nullptr;
  for (auto& run : line.runs)
    if (run.style.link == 0) linkRun = &run;
  ASSERT_NE(linkRun, nullptr);
  float lineLeft = -300 + (600 - line.width) / 2;
  float mid = lineLeft + linkRun->x + linkRun->width / 2;
  EXPECT_EQ(l->FindLinkAt(Screen({mid, 0})), 0);
  EXPECT_EQ(l->FindLinkAt(Screen({lineLeft + 2, 0})), -1);  // "Дивись"
  // The box reaches up to 30, so this point is inside the rectangle but misses the centred line.
  EXPECT_EQ(l->FindLinkAt(Screen({mid, 25})), -1);          // above the line
  EXPECT_EQ(MakeLabel("без посилань", {600, 60})->FindLinkAt(Screen({0, 0})), -1);
}

TEST_F(LabelTest, AMissingFontFallsBackToTheDefaultWithOneWarning) {
  Label* l = MakeLabel("Текст", {400, 60});
  const float width = l->PreferredWidth();
  l->font = "Fonts/NoSuchFont";
  l->ForceLayout();
  EXPECT_FLOAT_EQ(l->PreferredWidth(), width);
  // Laying out again asks for the font again. The failed name is remembered across ForceLayout, so
  // the count below stays at one.
  l->ForceLayout();
  l->PreferredWidth();
  EXPECT_EQ(log->Count(LogLevel::Warning, "[Label] Font 'Fonts/NoSuchFont' not found"), 1);
}

}  // namespace
}  // namespace engine
