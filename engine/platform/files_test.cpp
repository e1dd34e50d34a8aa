/*
 * Runs the file functions against a real temporary folder and checks what is left on disk as well
 * as what each call returns. Failures come about in two ways: through paths the system itself
 * refuses, and through a FailureSeam, which makes chosen operations fail for as long as it is in
 * scope. One test lets a writer thread replace a file while the test reads it over and over. Tests
 * that go through several cases set the files up again for each, so that one case cannot lean on
 * what another left.
 */
#include "engine/platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>
#include <thread>

#include "engine/platform/testing/temp_dir.h"

namespace engine::files {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class FilesTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so names such as "a" or "save.json" can
  // be used again from test to test without meeting.
  engine::testing::TempDir dir;
};

TEST_F(FilesTest, WriteAllAndReadAllKeepEveryByte) {
  // The length is given because a string built from a plain const char* would stop at the \0,
  // after 6 bytes. The \r\n would show any newline translation, and the \xFF is never valid in
  // UTF-8, so the bytes must pass through as they are.
  const std::string bytes = std::string("line\r\n\0\xFF кінець", 19);
  ASSERT_TRUE(WriteAll(dir / "a.bin", bytes));
  EXPECT_EQ(ReadAll(dir / "a.bin"), bytes);
  ASSERT_TRUE(WriteAll(dir / "a.bin", "short"));  // replaces, no tail left over
  EXPECT_EQ(ReadAll(dir / "a.bin"), "short");
  // 307,200 bytes: a read or write that handled only a first part of the data would show up here.
  std::string big(300 * 1024, 'x');
  ASSERT_TRUE(WriteAll(dir / "big", big));
  EXPECT_EQ(ReadAll(dir / "big"), big);
}

TEST_F(FilesTest, FailuresNameThePathAndTheReason) {
  std::string error;
  EXPECT_EQ(ReadAll(dir / "missing.txt", &error), std::nullopt);
  EXPECT_THAT(error, HasSubstr("missing.txt"));
  EXPECT_THAT(error, HasSubstr("No such file"));

  EXPECT_FALSE(ReadAll(dir.Path(), &error));  // a folder is not a file
  EXPECT_THAT(error, HasSubstr("directory"));

  // WriteAll must not create missing parent folders; it fails with the system's reason instead.
  EXPECT_FALSE(WriteAll(dir / "no" / "such" / "f.txt", "x", &error));
  EXPECT_THAT(error, HasSubstr("No such file"));

  EXPECT_FALSE(Move(dir / "missing", dir / "b", &error));
  EXPECT_THAT(error, HasSubstr("missing"));
}

TEST_F(FilesTest, ExistsDeleteAndMove) {
  ASSERT_TRUE(WriteAll(dir / "a", "A"));
  ASSERT_TRUE(WriteAll(dir / "b", "B"));
  EXPECT_TRUE(Exists(dir / "a"));
  EXPECT_FALSE(Exists(dir / "c"));

  ASSERT_TRUE(Move(dir / "a", dir / "b"));  // replaces the target
  EXPECT_FALSE(Exists(dir / "a"));
  EXPECT_EQ(ReadAll(dir / "b"), "A");

  EXPECT_TRUE(Delete(dir / "b"));
  EXPECT_FALSE(Exists(dir / "b"));
  EXPECT_TRUE(Delete(dir / "b"));  // already gone is success
}

TEST_F(FilesTest, ReplaceAtomicallyWritesTheNewContentAndLeavesNoTemp) {
  ASSERT_TRUE(WriteAll(dir / "save.json", "old"));
  std::string error;
  ASSERT_TRUE(ReplaceAtomically(dir / "save.json", "new content", &error)) << error;
  EXPECT_EQ(ReadAll(dir / "save.json"), "new content");
  // The default temp file is looked for as the target's name plus ".tmp". If that default changes,
  // change it here too, or the check passes without looking at the right file.
  EXPECT_FALSE(Exists(dir / "save.json.tmp"));
  // A target that did not exist yet, and an explicit temp file.
  ASSERT_TRUE(ReplaceAtomically(dir / "fresh.json", "{}", &error, dir / "fresh.part")) << error;
  EXPECT_EQ(ReadAll(dir / "fresh.json"), "{}");
  EXPECT_FALSE(Exists(dir / "fresh.part"));
}

TEST_F(FilesTest, AFileHasAnotherVersionAfterEveryChange) {
  const fs::path f = dir / "save.json";
  // A missing file is still a successful look: it gives a version whose `present` is false, while
  // an empty optional counts as a failure. value_or lets the test go on once EXPECT_TRUE has
  // recorded that.
  const auto version = [&] {
    auto v = VersionOf(f);
    EXPECT_TRUE(v);
    return v.value_or(FileVersion{});
  };
  EXPECT_FALSE(version().present);
  std::vector<FileVersion> seen;
  // The changes run in order on one file. The third writes the same 14 bytes as the second, so
  // neither size nor content can tell those two apart. Each is a void function because a failing
  // ASSERT returns from the function it is in, here the lambda and not the test.
  const std::function<void()> changes[] = {
      [&] { ASSERT_TRUE(WriteAll(f, "first")); },
      [&] { ASSERT_TRUE(WriteAll(f, "first and more")); },  // in place, longer
      [&] { ASSERT_TRUE(ReplaceAtomically(f, "first and more")); },  // same bytes, new file
      [&] {
        ASSERT_TRUE(ReplaceAtomically(f, "unflushed", nullptr, {}, Durability::Unflushed));
      },
  };
  for (const auto& change : changes) {
    change();
    const FileVersion v = version();
    EXPECT_TRUE(v.present);
    // Compared with every earlier version and not just the last, so a version that came back after
    // two changes would be caught too.
    for (const FileVersion& earlier : seen) EXPECT_NE(v, earlier);
    EXPECT_EQ(version(), v) << "looking changes nothing";
    seen.push_back(v);
  }
  EXPECT_EQ(ReadAll(f), "unflushed");
  EXPECT_FALSE(Exists(dir / "save.json.tmp"));
  // Below a regular file there is nothing, as for a missing one.
  EXPECT_EQ(VersionOf(f / "x"), FileVersion{});
  ASSERT_TRUE(Delete(f));
  EXPECT_FALSE(version().present);
}

TEST_F(FilesTest, FailedReplaceKeepsTheOldFileWhole) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> temp;  // from the folder
    const char* reason;
  };
  const Case cases[] = {
      {"temp in a missing folder", [](const fs::path& d) { return d / "gone" / "save.tmp"; },
       "No such file"},
      {"temp is a folder", [](const fs::path& d) { return d; }, "directory"},
  };
  // The old file is written again for each case, so damage done by one cannot decide the next.
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteAll(dir / "save.json", "old and complete"));
    std::string error;
    // In both cases the temp file cannot even be opened: its folder is missing, or the path is
    // itself a folder. The replace has to give up there, before it touches the target.
    EXPECT_FALSE(ReplaceAtomically(dir / "save.json", "new", &error, c.temp(dir.Path())))
        << c.what;
    EXPECT_THAT(error, HasSubstr(c.reason)) << c.what;
    EXPECT_EQ(ReadAll(dir / "save.json"), "old and complete") << c.what;
  }
}

TEST_F(FilesTest, FailedRenameRemovesTheTemp) {
  // A non-empty folder where the file should be: the rename fails after the temp is written.
  fs::create_directories(dir / "save.json" / "inside");
  std::string error;
  EXPECT_FALSE(ReplaceAtomically(dir / "save.json", "new", &error));
  EXPECT_THAT(error, HasSubstr("save.json"));
  // By now the temp file was written and only the rename failed, so the failing call has to remove
  // it itself.
  EXPECT_FALSE(Exists(dir / "save.json.tmp"));
  EXPECT_TRUE(fs::is_directory(dir / "save.json" / "inside"));
}

TEST_F(FilesTest, ReaderAlwaysSeesTheOldOrTheNewFile) {
  // A plain truncate-and-write shows readers an empty or half-written file; replace must not.
  const std::string first(256 * 1024, 'a');
  // The two contents differ in length as well as in letter, so a mixed read equals neither.
  // Writing the second over the first in place, without truncating, would show 204,800 b's
  // followed by 57,344 a's.
  const std::string second(200 * 1024, 'b');
  const fs::path target = dir / "save.json";
  ASSERT_TRUE(WriteAll(target, first));
  // Atomic because the writer thread sets it while this thread reads it; with a plain bool that
  // would be a data race.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 40; ++i) ReplaceAtomically(target, i % 2 ? first : second);
    done = true;
  });
  int reads = 0, torn = 0;
  // The second condition forces at least one read even if the writer finishes first; otherwise
  // torn == 0 could hold with nothing read.
  while (!done || reads == 0) {
    auto text = ReadAll(target);
    ++reads;
    if (!text || (*text != first && *text != second)) ++torn;
  }
  // There must be no ASSERT between the thread's start and this join: its early return would
  // destroy a joinable std::thread, which ends the process.
  writer.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

// Keeping files that could not be read: each kept one has a name of its own, whatever the
// folder holds already, and both kinds of keeping share the one series of names.
TEST_F(FilesTest, KeptFilesTakeTheFirstFreeNameAndNeverReplaceOne) {
  struct Case {
    const char* what;
    const char* file;
    std::vector<std::string> present;  // names beside it before, each holding its own name
    bool copy;                         // KeepCopyAside, else KeepAside
    const char* kept;
  };
  // The search starts at n = 0 every time and KeptName adds no number for 0. So with only
  // .corrupt.1 taken the answer is .corrupt, and with .corrupt taken it is .corrupt.1. In the last
  // row a kept name of save.json does not use up a number in the series of prefs.json.
  const Case cases[] = {
      {"first", "save.json", {}, false, "save.json.corrupt"},
      {"second", "save.json", {"save.json.corrupt"}, false, "save.json.corrupt.1"},
      {"third", "save.json", {"save.json.corrupt", "save.json.corrupt.1"}, false,
       "save.json.corrupt.2"},
      {"a gap is filled", "save.json", {"save.json.corrupt.1"}, false, "save.json.corrupt"},
      {"a copy", "save.json", {"save.json.corrupt"}, true, "save.json.corrupt.1"},
      {"preferences", "prefs.json", {"prefs.json.corrupt", "save.json.corrupt.1"}, false,
       "prefs.json.corrupt.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row has its own folder, as the names kept by one row would count as taken in the next.
    engine::testing::TempDir folder;
    for (const std::string& name : c.present) ASSERT_TRUE(WriteAll(folder / name, name));
    ASSERT_TRUE(WriteAll(folder / c.file, "unreadable"));
    std::string error;
    auto kept = c.copy ? KeepCopyAside(folder / c.file, "what was read", &error)
                       : KeepAside(folder / c.file, &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(*kept, folder / c.kept);
    EXPECT_EQ(ReadAll(*kept), c.copy ? "what was read" : "unreadable");
    // A copy leaves the file where it was; a move takes it away.
    EXPECT_EQ(ReadAll(folder / c.file),
              c.copy ? std::optional<std::string>("unreadable") : std::nullopt);
    for (const std::string& name : c.present) EXPECT_EQ(ReadAll(folder / name), name);
  }
}

TEST_F(FilesTest, KeepingAsideThatFailsLeavesEverythingInPlace) {
  ASSERT_TRUE(WriteAll(dir / "save.json", "unreadable"));
  std::string error;
  // Linking a missing file fails with something other than EEXIST, so KeepAside reports it at the
  // first name and does not try the rest.
  EXPECT_FALSE(KeepAside(dir / "missing.json", &error));
  EXPECT_THAT(error, HasSubstr("missing.json"));
  {
    // KeepAside and KeepCopyAside both ask about Operation::KeepAside before they touch the disk,
    // so this one seam stops both.
    FailureSeam seam([](Operation op, const fs::path&) { return op == Operation::KeepAside; });
    EXPECT_FALSE(KeepAside(dir / "save.json", &error));
    EXPECT_THAT(error, HasSubstr("save.json: injected failure"));
    EXPECT_FALSE(KeepCopyAside(dir / "save.json", "x", &error));
  }
  EXPECT_EQ(ReadAll(dir / "save.json"), "unreadable");
  // Exactly one entry, save.json itself: no failed call left a kept name or a partial copy behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, TheFailureSeamFailsOnlyWhatItNamesAndOnlyWhileItLives) {
  ASSERT_TRUE(WriteAll(dir / "a", "A"));
  {
    FailureSeam seam([](Operation op, const fs::path& path) {
      return op == Operation::Read && path.filename() == "a";
    });
    std::string error;
    EXPECT_FALSE(ReadAll(dir / "a", &error));
    EXPECT_EQ(error, "Cannot use " + (dir / "a").string() + ": injected failure");
    EXPECT_TRUE(WriteAll(dir / "b", "B"));
    EXPECT_EQ(ReadAll(dir / "b"), "B");
    {
      // The inner seam takes the place of the outer one while it lives and fails every operation,
      // on any path.
      FailureSeam inner([](Operation, const fs::path&) { return true; });
      EXPECT_FALSE(ReplaceAtomically(dir / "b", "C"));
      EXPECT_FALSE(Move(dir / "b", dir / "c"));
      EXPECT_FALSE(Delete(dir / "b"));
    }
    EXPECT_TRUE(ReplaceAtomically(dir / "b", "C"));  // the outer seam is back
    EXPECT_FALSE(ReadAll(dir / "a"));
  }
  EXPECT_EQ(ReadAll(dir / "a"), "A");
}

TEST(PersistentDirTest, IsTheChosenFolderCreatedOnDemand) {
  engine::testing::TempDir dir;
  // Neither "player" nor "data" exists yet, so two levels have to be created. The folder is looked
  // for only after PersistentDir() was called, so the test leaves open which of the two calls
  // makes it.
  SetPersistentDir(dir / "player" / "data");
  EXPECT_EQ(PersistentDir(), dir / "player" / "data");
  EXPECT_TRUE(fs::is_directory(dir / "player" / "data"));
}

}  // namespace
}  // namespace engine::files
