#include "engine/platform/preferences.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/testing/temp_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class PreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / "prefs.json"; }
  void WriteFile(const std::string& text) const { ASSERT_TRUE(files::WriteAll(File(), text)); }

  engine::testing::ScopedPersistentDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveFlushAndReload) {
  Preferences::SetInt("level", 3);
  Preferences::SetInt("debt", INT_MIN);
  Preferences::SetFloat("volume", 0.1f);
  Preferences::SetFloat("tiny", 1e-30f);
  Preferences::SetString("name", "Олеся \"О'Ніл\"\n");
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("level"), 3);
  EXPECT_EQ(Preferences::GetInt("debt"), INT_MIN);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);  // exactly the float that was set
  EXPECT_EQ(Preferences::GetFloat("tiny"), 1e-30f);
  EXPECT_EQ(Preferences::GetString("name"), "Олеся \"О'Ніл\"\n");
}

TEST_F(PreferencesTest, NothingIsWrittenBeforeFlush) {
  Preferences::SetInt("level", 3);
  EXPECT_FALSE(files::Exists(File()));
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("level"));
}

TEST_F(PreferencesTest, AbsentKeysAndWrongTypesGiveTheFallback) {
  WriteFile(R"({"i": 7, "f": 2.5, "s": "text", "big": 3000000000, "neg": -3000000000,
               "flag": true, "list": [1], "none": null})");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  const Case cases[] = {
      {"i", 7, -1.0f, "fb"},       {"f", -1, 2.5f, "fb"},       {"s", -1, -1.0f, "text"},
      {"big", -1, -1.0f, "fb"},    {"neg", -1, -1.0f, "fb"},    {"flag", -1, -1.0f, "fb"},
      {"list", -1, -1.0f, "fb"},   {"none", -1, -1.0f, "fb"},   {"absent", -1, -1.0f, "fb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Preferences::GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(Preferences::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
    EXPECT_EQ(Preferences::GetString(c.key, "fb"), c.asString) << c.key;
  }
  EXPECT_TRUE(Preferences::HasKey("flag"));
  EXPECT_FALSE(Preferences::HasKey("absent"));
}

TEST_F(PreferencesTest, SettingAKeyReplacesItsType) {
  Preferences::SetString("k", "text");
  Preferences::SetInt("k", 5);
  EXPECT_EQ(Preferences::GetInt("k"), 5);
  EXPECT_EQ(Preferences::GetString("k", "fb"), "fb");
  Preferences::SetFloat("k", 5.0f);
  EXPECT_EQ(Preferences::GetInt("k", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("k"), 5.0f);
}

TEST_F(PreferencesTest, FlushBeforeAnyReadKeepsTheFilesValues) {
  WriteFile(R"({"level": 4, "unknown": {"kept": true}})");
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("level"), 4);
  EXPECT_TRUE(Preferences::HasKey("unknown"));  // values of other kinds are written back
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  WriteFile(R"({"a": 1, "b": 2, "c": 3})");
  Preferences::DeleteKey("b");
  Preferences::DeleteKey("absent");
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_TRUE(Preferences::HasKey("a"));
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_EQ(Preferences::GetInt("c"), 3);

  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("a"));
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_FALSE(Preferences::HasKey("c"));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string contents[] = {
      "{\"level\": 3,",          // cut short
      "[1, 2, 3]",               // not an object
      "",                        // empty
      "{\"name\": \"\xFF\"}",    // invalid UTF-8
  };
  for (const std::string& text : contents) {
    Preferences::Reload();
    files::Delete(dir / "prefs.json.corrupt");
    WriteFile(text);
    LogCapture capture;
    EXPECT_FALSE(Preferences::HasKey("level")) << text;
    EXPECT_EQ(capture.Count(LogLevel::Warning, "prefs.json"), 1) << text;
    EXPECT_EQ(files::ReadAll(dir / "prefs.json.corrupt"), text);
    EXPECT_FALSE(files::Exists(File())) << text;

    // The next flush writes a fresh file and leaves the kept copy alone.
    Preferences::SetInt("level", 1);
    ASSERT_TRUE(Preferences::Flush());
    EXPECT_EQ(files::ReadAll(dir / "prefs.json.corrupt"), text);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("level"), 1);
  }
}

TEST_F(PreferencesTest, EveryUnreadableFileIsKeptUnderANameOfItsOwn) {
  for (const char* text : {"first bad", "second bad", "third bad"}) {
    Preferences::Reload();
    WriteFile(text);
    LogCapture capture;
    EXPECT_FALSE(Preferences::HasKey("level"));
    Preferences::SetInt("level", 1);
    ASSERT_TRUE(Preferences::Flush());
    EXPECT_EQ(capture.Count(LogLevel::Warning, "kept as "), 1);
  }
  EXPECT_EQ(files::ReadAll(dir / "prefs.json.corrupt"), "first bad");
  EXPECT_EQ(files::ReadAll(dir / "prefs.json.corrupt.1"), "second bad");
  EXPECT_EQ(files::ReadAll(dir / "prefs.json.corrupt.2"), "third bad");
}

TEST_F(PreferencesTest, AnUnreadableFileThatCannotBeKeptAsideIsNotWrittenOver) {
  WriteFile("{\"level\": 3,");
  LogCapture capture;
  {
    files::FailureSeam seam([](files::Operation op, const files::fs::path&) {
      return op == files::Operation::KeepAside;
    });
    EXPECT_EQ(Preferences::GetInt("level", -1), -1);
    Preferences::SetInt("level", 2);
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_EQ(capture.Count(LogLevel::Warning, "could not keep it aside"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "[Preferences] Could not write"), 1);
    EXPECT_EQ(files::ReadAll(File()), "{\"level\": 3,");
    EXPECT_EQ(Preferences::GetInt("level"), 2);  // in memory
  }
  // Once it can be kept aside, the next flush does that first and then writes.
  ASSERT_TRUE(Preferences::Flush());
  EXPECT_EQ(files::ReadAll(dir / "prefs.json.corrupt"), "{\"level\": 3,");
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("level"), 2);
}

TEST_F(PreferencesTest, FlushThatCannotWriteWarnsAndReturnsFalse) {
  // The persistent folder sits below a regular file, so nothing can be created there.
  ASSERT_TRUE(files::WriteAll(dir / "blocker", "x"));
  files::SetPersistentDir(dir / "blocker" / "data");
  Preferences::Reload();
  Preferences::SetInt("level", 2);
  LogCapture capture;
  EXPECT_FALSE(Preferences::Flush());
  EXPECT_EQ(capture.Count(LogLevel::Warning, "[Preferences] Could not write"), 1);
  EXPECT_EQ(Preferences::GetInt("level"), 2);  // still there in memory
}

TEST_F(PreferencesTest, InvalidUtf8InAStringDoesNotBreakTheFile) {
  Preferences::SetString("name", "ok\xFF");
  Preferences::SetInt("level", 9);
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("level"), 9);
  EXPECT_EQ(Preferences::GetString("name"), "ok\xEF\xBF\xBD");
}

TEST_F(PreferencesTest, FileIsReadableJsonWithTypedValues) {
  Preferences::SetInt("level", 2);
  Preferences::SetFloat("volume", 0.5f);
  Preferences::SetString("lang", "uk");
  ASSERT_TRUE(Preferences::Flush());
  auto text = files::ReadAll(File());
  ASSERT_TRUE(text);
  EXPECT_THAT(*text, HasSubstr("\"level\": 2,"));
  EXPECT_THAT(*text, HasSubstr("\"volume\": 0.5,"));
  EXPECT_THAT(*text, HasSubstr("\"lang\": \"uk\""));
}

}  // namespace
}  // namespace engine
