/*
 * Checks text measuring, font sharing, error reporting and the default file against real font
 * files, so DejaVu Sans must be installed where Font looks for it. No display is opened.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"

namespace engine {
namespace {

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

TEST(Font, FitBytesStopsAtACharacterBoundary) {
  auto font = Font::Get(20);
  ASSERT_NE(font, nullptr);
  const std::string text = "їжак";
  // One pixel more than two letters need, too little for the third. Each letter takes two bytes,
  // so fit is 4.
  std::size_t fit = font->FitBytes(text, font->TextWidth("їж") + 1);
  EXPECT_EQ(text.substr(0, fit), "їж");
  EXPECT_EQ(font->FitBytes(text, 100000), text.size());
  EXPECT_EQ(font->FitBytes(text, 0), 0u);
}

TEST(Font, AMissingFileIsReportedOnceAndGivesNoFont) {
  LogCapture log;
  Log::SetStderrEnabled(false);
  EXPECT_EQ(Font::Get(12, FontStyle::Regular, "/nonexistent/font.ttf"), nullptr);
  // A failure is not cached, so this tries the file again, but reports are kept per path and no
  // second line appears.
  EXPECT_EQ(Font::Get(14, FontStyle::Regular, "/nonexistent/font.ttf"), nullptr);
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Count(LogLevel::Error, "[Font] Cannot open font '/nonexistent/font.ttf'"), 1);
}

TEST(Font, TheDefaultFileFollowsTheSetting) {
  // Holds only while the NMT_FONT environment variable is unset or empty, as it comes before the
  // built-in path.
  EXPECT_EQ(Font::DefaultFile(), Font::kDejaVuSans);
  Font::SetDefaultFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
  EXPECT_EQ(Font::DefaultFile().filename(), "DejaVuSerif.ttf");
  // The setting is shared by the whole process and would otherwise carry over into later tests.
  Font::SetDefaultFile({});
  EXPECT_EQ(Font::DefaultFile(), Font::kDejaVuSans);
}

}  // namespace
}  // namespace engine
