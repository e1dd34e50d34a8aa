/*
 * Exercises the static Preferences store against a real prefs.json in a temporary persistent
 * folder. A test plants file text through the fixture or sets values through the API, then calls
 * Flush and Reload, so that the getters after it must answer from the disk and not from memory.
 * The store is shared by the whole process while the folder belongs to one fixture, so the loops
 * that replace the file by hand also call Reload to drop the values of the round before. Failures
 * are provoked by a failure seam or an impossible folder, and LogCapture must be in place before
 * the call whose warning is counted.
 */
#include "engine/platform/preferences.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/testing/temp_dir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class PreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / "prefs.json"; }
  // ASSERT_TRUE leaves only this helper: a failed write marks the test as failed, but the calling
  // test runs on.
  void WriteFile(const std::string& text) const { ASSERT_TRUE(files::WriteAll(File(), text)); }

  engine::testing::ScopedPersistentDir dir;
};

TEST_F(PreferencesTest, ValuesSurviveFlushAndReload) {
  Preferences::SetInt("level", 3);
  // The magnitude 2147483648 does not fit in an int, so a reader that parses the digits first and
  // negates later would lose this value.
  Preferences::SetInt("debt", INT_MIN);
  // 0.1f has no exact binary or short decimal form; the text in the file must carry enough digits
  // to give back the same float.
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
  // With no file on disk there is nothing to read back, so the unsaved value is gone.
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("level"));
}

TEST_F(PreferencesTest, AbsentKeysAndWrongTypesGiveTheFallback) {
  // 3000000000 lies above INT_MAX (2147483647) and -3000000000 below INT_MIN: both must give the
  // fallback, not a wrapped or clamped int.
  WriteFile(R"({"i": 7, "f": 2.5, "s": "text", "big": 3000000000, "neg": -3000000000,
               "flag": true, "list": [1], "none": null})");
  // One row holds the answers of all three getters for a key. Types are not converted into each
  // other: "i" holds 7, yet GetFloat gives its fallback -1.0f and GetString gives "fb".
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
  // HasKey asks for presence only, so a bool counts although none of the getters can return it.
  EXPECT_TRUE(Preferences::HasKey("flag"));
  EXPECT_FALSE(Preferences::HasKey("absent"));
}

TEST_F(PreferencesTest, SettingAKeyReplacesItsType) {
  Preferences::SetString("k", "text");
  Preferences::SetInt("k", 5);
  EXPECT_EQ(Preferences::GetInt("k"), 5);
  EXPECT_EQ(Preferences::GetString("k", "fb"), "fb");
  // A whole number set as a float stays a float: GetInt gives -1 here, not 5.
  Preferences::SetFloat("k", 5.0f);
  EXPECT_EQ(Preferences::GetInt("k", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("k"), 5.0f);
}

TEST_F(PreferencesTest, FlushBeforeAnyReadKeepsTheFilesValues) {
  WriteFile(R"({"level": 4, "unknown": {"kept": true}})");
  // Flush has to read the file before it compares. If it took a store that is not loaded yet for
  // an empty one, "level" and "unknown" would be lost.
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("level"), 4);
  EXPECT_TRUE(Preferences::HasKey("unknown"));  // values of other kinds are written back
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
  WriteFile(R"({"a": 1, "b": 2, "c": 3})");
  Preferences::DeleteKey("b");
  // Deleting a key that does not exist changes nothing and is no error.
  Preferences::DeleteKey("absent");
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_TRUE(Preferences::HasKey("a"));
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_EQ(Preferences::GetInt("c"), 3);

  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("a"));
  // An emptied store is a change like any other; if Flush skipped it, the Reload would bring "a"
  // and "c" back.
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_FALSE(Preferences::HasKey("c"));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // A file of zero bytes counts as unreadable and is kept aside, whereas a missing file is simply
  // an empty store.
  const std::string contents[] = {
      "{\"level\": 3,",          // cut short
      "[1, 2, 3]",               // not an object
      "",                        // empty
      "{\"name\": \"\xFF\"}",    // invalid UTF-8
  };
  for (const std::string& text : contents) {
    // Forgets the values of the previous round, so that the HasKey below loads the text planted in
    // this one.
    Preferences::Reload();
    // Frees the plain name. With the copy of the last round still there, this one would be kept as
    // "prefs.json.corrupt.1".
    files::Delete(dir / "prefs.json.corrupt");
    WriteFile(text);
    LogCapture capture;
    EXPECT_FALSE(Preferences::HasKey("level")) << text;
    EXPECT_EQ(capture.Count(LogLevel::Warning, "prefs.json"), 1) << text;
    EXPECT_EQ(files::ReadAll(dir / "prefs.json.corrupt"), text);
    // The file is moved aside, not copied, so its own name is free again.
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
  // The kept copies are left in place between the rounds, so each new one must find the next free
  // name: no suffix, then ".1", then ".2".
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
    // Only the move aside fails while the seam lives. A plain replace would still work, so the
    // refusal below is the store's own decision and not a disk error.
    files::FailureSeam seam([](files::Operation op, const files::fs::path&) {
      return op == files::Operation::KeepAside;
    });
    EXPECT_EQ(Preferences::GetInt("level", -1), -1);
    Preferences::SetInt("level", 2);
    // Writing now would destroy the only copy of the unreadable text, so Flush gives up and the
    // file keeps its bytes.
    EXPECT_FALSE(Preferences::Flush());
    // Still a single warning after the read, the set and the flush together.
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
  // Drops what was loaded from the former folder; the next access looks in the new one.
  Preferences::Reload();
  Preferences::SetInt("level", 2);
  LogCapture capture;
  EXPECT_FALSE(Preferences::Flush());
  EXPECT_EQ(capture.Count(LogLevel::Warning, "[Preferences] Could not write"), 1);
  EXPECT_EQ(Preferences::GetInt("level"), 2);  // still there in memory
}

TEST_F(PreferencesTest, InvalidUtf8InAStringDoesNotBreakTheFile) {
  // The byte FF never occurs in valid UTF-8.
  Preferences::SetString("name", "ok\xFF");
  Preferences::SetInt("level", 9);
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("level"), 9);
  // EF BF BD is U+FFFD, the replacement character: the bad byte is exchanged, while "ok" and the
  // other key come through unharmed.
  EXPECT_EQ(Preferences::GetString("name"), "ok\xEF\xBF\xBD");
}

// The file as the disk knows it: absent, or its inode and the time of its last change.
std::string Look(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "absent";
  // Both parts are needed: a replace by rename shows as another inode, a write in place only as a
  // later time.
  return std::to_string(st.st_ino) + " at " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

// Flush writes only when the file lacks the values: what happened since the file was read or
// last written decides.
TEST_F(PreferencesTest, FlushWritesOnlyWhatTheFileLacks) {
  struct Case {
    const char* name;
    const char* file;  // at start; null: none
    // Runs between Reload and Flush. A callback that does not touch the store leaves the first
    // read of the file to Flush itself.
    std::function<void(const std::filesystem::path&)> meanwhile;
    bool writes;
  };
  const auto nothing = [](const std::filesystem::path&) {};
  const Case cases[] = {
      {"no file and nothing set", nullptr, nothing, false},
      {"no file and nothing set but a read",
       nullptr, [](const std::filesystem::path&) { Preferences::GetInt("level"); }, false},
      {"a file and nothing set", R"({"level": 3})", nothing, false},
      {"a file and its own value set again", R"({"level": 3})",
       [](const std::filesystem::path&) { Preferences::SetInt("level", 3); }, false},
      {"a key set and deleted again", R"({"level": 3})",
       [](const std::filesystem::path&) {
         // The values end up equal to the file's again, so a mere "something was set" flag would
         // write here without need.
         Preferences::SetInt("other", 1);
         Preferences::DeleteKey("other");
       },
       false},
      {"no file and a value set", nullptr,
       [](const std::filesystem::path&) { Preferences::SetInt("level", 1); }, true},
      {"a file and a new value", R"({"level": 3})",
       [](const std::filesystem::path&) { Preferences::SetInt("level", 1); }, true},
      {"a file and everything deleted", R"({"level": 3})",
       [](const std::filesystem::path&) { Preferences::DeleteAll(); }, true},
      {"a file deleted from outside", R"({"level": 3})",
       [](const std::filesystem::path& f) {
         // Loads the file before it disappears. Without this read Flush would find no file and no
         // values, and would have nothing to write.
         Preferences::GetInt("level");
         files::Delete(f);
       },
       true},
      {"a file written over from outside", R"({"level": 3})",
       [](const std::filesystem::path& f) {
         // The store holds level 3 when the file changes to level 7 behind its back.
         Preferences::GetInt("level");
         files::WriteAll(f, R"({"level": 7, "more": 1})");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts without a file, then plants its own if it has one; the Reload after that
    // clears the values of the case before.
    files::Delete(File());
    if (c.file) WriteFile(c.file);
    Preferences::Reload();
    c.meanwhile(File());
    // Taken after the callback, so that a change made from outside is not mistaken for a write by
    // Flush.
    const std::string before = Look(File());
    // True is also the answer when there was nothing to write.
    ASSERT_TRUE(Preferences::Flush());
    const std::string after = Look(File());
    if (!c.writes) {
      EXPECT_EQ(after, before);
      continue;
    }
    EXPECT_NE(after, before);
    // What is on disk now is what the store holds.
    const int level = Preferences::GetInt("level", -1);
    // Whether the outside value or the one in memory wins is left open; the test asks only that
    // the store and the disk agree afterwards.
    const bool hasMore = Preferences::HasKey("more");
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("level", -1), level);
    EXPECT_EQ(Preferences::HasKey("more"), hasMore);
  }
}

TEST_F(PreferencesTest, FileIsReadableJsonWithTypedValues) {
  Preferences::SetInt("level", 2);
  Preferences::SetFloat("volume", 0.5f);
  Preferences::SetString("lang", "uk");
  ASSERT_TRUE(Preferences::Flush());
  auto text = files::ReadAll(File());
  ASSERT_TRUE(text);
  // The commas also pin the order: "level" and "volume" must each be followed by another entry,
  // which leaves "lang" last, as it was set. Sorted keys would put "volume" last.
  EXPECT_THAT(*text, HasSubstr("\"level\": 2,"));
  EXPECT_THAT(*text, HasSubstr("\"volume\": 0.5,"));
  EXPECT_THAT(*text, HasSubstr("\"lang\": \"uk\""));
}

}  // namespace
}  // namespace engine
