#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace engine {
namespace {

std::vector<std::string> LinesOf(const Font& font, std::string_view text, int width) {
  std::vector<std::string> out;
  for (const TextLine& l : font.Wrap(text, width)) {
    out.emplace_back(text.substr(l.begin, l.end - l.begin));
    EXPECT_EQ(l.width, font.TextWidth(out.back()));
    if (width > 0 && l.end - l.begin > 2) {
      EXPECT_LE(l.width, width) << out.back();
    }
  }
  return out;
}

TEST(Font, MeasuresCyrillicWithTheRealFont) {
  auto font = Font::Get(24);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->PixelSize(), 24);
  EXPECT_GT(font->TextWidth("Привіт"), 0);
  EXPECT_EQ(font->TextWidth(""), 0);
  // Ukrainian letters have their own glyphs, not the missing-glyph box.
  EXPECT_NE(font->TextWidth("ї"), font->TextWidth("\xEF\xBF\xBF"));
  EXPECT_GT(font->TextWidth("Привіт світ"), font->TextWidth("Привіт"));
  EXPECT_GT(font->Height(), 20);
  EXPECT_GE(font->LineSkip(), font->Height() - 2);
  EXPECT_EQ(Font::Get(24), font);  // cached
  EXPECT_GT(Font::Get(24, FontStyle::Bold)->TextWidth("Привіт"), 0);
}

TEST(Font, WrapsAtSpacesNewlinesAndInsideLongWords) {
  auto font = Font::Get(20);
  ASSERT_NE(font, nullptr);
  const int word = font->TextWidth("слово");
  const int two = font->TextWidth("слово слово");
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"слово слово слово", two, {"слово слово", "слово"}},
      {"слово слово слово", word, {"слово", "слово", "слово"}},
      {"слово   слово", word, {"слово", "слово"}},  // spaces at the break vanish
      {"слово\nслово", 10000, {"слово", "слово"}},
      {"слово\n\nслово", 10000, {"слово", "", "слово"}},
      {"слово слово", 0, {"слово слово"}},  // no width: newlines only
      {"", 100, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesOf(*font, c.text, c.width), c.lines) << c.text;

  // A word wider than the line is cut between letters, never inside a letter's bytes.
  auto cut = LinesOf(*font, "нерозривнеслово", font->TextWidth("нероз"));
  ASSERT_GE(cut.size(), 3u);
  std::string joined;
  for (auto& l : cut) joined += l;
  EXPECT_EQ(joined, "нерозривнеслово");
  for (auto& l : cut) EXPECT_FALSE(l.empty());
}

TEST(Font, FitBytesStopsAtACharacterBoundary) {
  auto font = Font::Get(20);
  ASSERT_NE(font, nullptr);
  const std::string text = "їжак";
  std::size_t fit = font->FitBytes(text, font->TextWidth("їж") + 1);
  EXPECT_EQ(text.substr(0, fit), "їж");
  EXPECT_EQ(font->FitBytes(text, 100000), text.size());
  EXPECT_EQ(font->FitBytes(text, 0), 0u);
}

TEST(Font, AMissingFileIsReportedOnceAndGivesNoFont) {
  LogCapture log;
  Log::SetStderrEnabled(false);
  EXPECT_EQ(Font::Get(12, FontStyle::Regular, "/nonexistent/font.ttf"), nullptr);
  EXPECT_EQ(Font::Get(14, FontStyle::Regular, "/nonexistent/font.ttf"), nullptr);
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Font] Cannot open font '/nonexistent/font.ttf'"), 1);
}

TEST(Font, TheDefaultFileFollowsTheSetting) {
  EXPECT_EQ(Font::DefaultFile(), Font::kDejaVuSans);
  Font::SetDefaultFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
  EXPECT_EQ(Font::DefaultFile().filename(), "DejaVuSerif.ttf");
  Font::SetDefaultFile({});
  EXPECT_EQ(Font::DefaultFile(), Font::kDejaVuSans);
}

}  // namespace
}  // namespace engine
