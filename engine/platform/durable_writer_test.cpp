#include "engine/platform/durable_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/testing/temp_dir.h"

namespace engine::files {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Holds the writer inside a write until opened: what is asked meanwhile waits in the queue.
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _open; });
  }
  void Open() {
    {
      std::lock_guard lock(_mutex);
      _open = true;
    }
    _changed.notify_all();
  }
  // Opens from another thread a little later, while the caller waits for the writer.
  std::thread OpenSoon() {
    return std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      Open();
    });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _open = false;
};

// The targets the writer replaced, in the order it did, as the files layer saw them. A
// write of a file named "gate" waits for the gate first.
class Journal {
 public:
  explicit Journal(Gate& gate)
      : _seam([this, &gate](Operation op, const fs::path& path) {
          if (op != Operation::Replace) return false;
          if (path.filename() == "gate") gate.Wait();
          std::lock_guard lock(_mutex);
          _replaced.push_back(path.filename().string());
          return false;
        }) {}
  std::vector<std::string> Replaced() {
    std::lock_guard lock(_mutex);
    return _replaced;
  }

 private:
  std::mutex _mutex;
  std::vector<std::string> _replaced;
  FailureSeam _seam;
};

class DurableWriterTest : public ::testing::Test {
 protected:
  // The report's bytes (or its error), noted on the thread that delivers it.
  DurableWriter::Done Note(std::string name) {
    return [this, name](DurableWriter::Report& r) {
      EXPECT_EQ(std::this_thread::get_id(), _testThread) << name;
      reports.push_back(name + (r.written ? "=" + r.bytes : " failed"));
    };
  }

  engine::testing::TempDir dir;
  std::vector<std::string> reports;

 private:
  std::thread::id _testThread = std::this_thread::get_id();
};

TEST_F(DurableWriterTest, EveryWriteIsMadeAndReportedInTheOrderAsked) {
  Gate gate;
  Journal journal(gate);
  DurableWriter writer;
  writer.Start();
  writer.Replace(dir / "gate", "g", {}, Durability::Flushed, Note("gate"));
  writer.Replace(dir / "a", "a1", {}, Durability::Flushed, Note("a"));
  writer.Replace(dir / "b", "b1", {}, Durability::Flushed, Note("b"));
  writer.Replace(dir / "a", "a2", {}, Durability::Flushed, Note("a"));
  writer.Replace(dir / "b", "b2", {}, Durability::Unflushed, Note("b"));
  writer.Replace(dir / "b", "b3", {}, Durability::Flushed, Note("b"));  // none merged
  writer.Deliver();
  EXPECT_TRUE(reports.empty()) << "nothing is done while the writer waits";
  EXPECT_FALSE(Exists(dir / "a"));
  EXPECT_FALSE(writer.Idle());

  gate.Open();
  writer.Drain();
  EXPECT_THAT(journal.Replaced(), ElementsAre("gate", "a", "b", "a", "b", "b"));
  EXPECT_THAT(reports, ElementsAre("gate=g", "a=a1", "b=b1", "a=a2", "b=b2", "b=b3"));
  EXPECT_EQ(ReadAll(dir / "a"), "a2");
  EXPECT_EQ(ReadAll(dir / "b"), "b3");
  EXPECT_FALSE(Exists(dir / "b.tmp"));
  EXPECT_TRUE(writer.Idle());
  writer.Stop();
}

// Each way to end the wait: Drain and Stop return, and a writer that goes finishes first.
TEST_F(DurableWriterTest, AWaitReturnsOnlyOnceEveryWriteAskedIsOnDisk) {
  const std::vector<std::pair<std::string, std::function<void(std::unique_ptr<DurableWriter>&)>>>
      waits = {
          {"drain", [](auto& w) { w->Drain(); }},
          {"stop", [](auto& w) { w->Stop(); }},
          {"destruction", [](auto& w) { w.reset(); }},
      };
  for (const auto& [name, wait] : waits) {
    SCOPED_TRACE(name);
    Gate gate;
    Journal journal(gate);
    auto writer = std::make_unique<DurableWriter>();
    writer->Start();
    writer->Replace(dir / "gate", "g");
    for (int i = 0; i < 20; ++i)
      writer->Replace(dir / ("f" + std::to_string(i % 4)), std::to_string(i), {},
                      Durability::Flushed, i % 4 == 0 ? Note("f0") : DurableWriter::Done());
    reports.clear();
    std::thread opener = gate.OpenSoon();
    wait(writer);
    // Read before joining the opener: nothing but the wait held the test back.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ReadAll(dir / ("f" + std::to_string(k))),
                                          std::to_string(16 + k));
    EXPECT_EQ(journal.Replaced().size(), 21u);
    if (writer) {
      EXPECT_THAT(reports, ElementsAre("f0=0", "f0=4", "f0=8", "f0=12", "f0=16"));
      EXPECT_TRUE(writer->Idle());
    }
    opener.join();
  }
}

// A write that fails is reported back with its reason, on the thread that delivers, and the
// file it was to replace is still whole; the next write of it succeeds once the cause is gone.
TEST_F(DurableWriterTest, AFailedWriteIsReportedBackAndLeavesTheOldFileWhole) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& target)> breakIt, mendIt;
    const char* reason;
  };
  const Case cases[] = {
      {"the temporary file cannot be made",
       [](const fs::path& t) { fs::create_directory(t.string() + ".tmp"); },
       [](const fs::path& t) { fs::remove(t.string() + ".tmp"); }, "Cannot create"},
      {"the disk fails it", [](const fs::path&) {}, [](const fs::path&) {}, "injected failure"},
  };
  for (bool background : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (background ? ", on the thread" : ", at once"));
      const fs::path target = dir / "file";
      ASSERT_TRUE(WriteAll(target, "the old whole file"));
      DurableWriter writer;
      if (background) writer.Start();
      reports.clear();
      std::string error;
      c.breakIt(target);
      {
        const bool injected = std::string(c.reason) == "injected failure";
        FailureSeam seam([injected](Operation op, const fs::path&) {
          return injected && op == Operation::Replace;
        });
        writer.Replace(target, "new", {}, Durability::Flushed,
                       [&](DurableWriter::Report& r) {
                         EXPECT_FALSE(r.written);
                         EXPECT_FALSE(r.version);
                         EXPECT_EQ(r.bytes, "new");
                         error = r.error;
                       });
        writer.Drain();
      }
      EXPECT_THAT(error, HasSubstr(c.reason));
      EXPECT_THAT(error, HasSubstr("file"));
      EXPECT_EQ(ReadAll(target), "the old whole file");
      c.mendIt(target);
      EXPECT_FALSE(Exists(dir / "file.tmp"));

      std::optional<FileVersion> version;
      writer.Replace(target, "new", {}, Durability::Flushed,
                     [&](DurableWriter::Report& r) { version = r.version; });
      writer.Drain();
      EXPECT_EQ(ReadAll(target), "new");
      EXPECT_EQ(version, VersionOf(target)) << "the version that write left";
      writer.Stop();
    }
  }
}

TEST_F(DurableWriterTest, WithoutItsThreadAWriteIsDoneAndReportedBeforeReplaceReturns) {
  DurableWriter writer;
  EXPECT_FALSE(writer.Running());
  writer.Replace(dir / "a", "one", dir / "a.part", Durability::Unflushed, Note("a"));
  EXPECT_EQ(ReadAll(dir / "a"), "one");
  EXPECT_THAT(reports, ElementsAre("a=one"));
  EXPECT_TRUE(writer.Idle());

  writer.Start();
  EXPECT_TRUE(writer.Running());
  writer.Stop();
  EXPECT_FALSE(writer.Running());
  writer.Replace(dir / "a", "two", {}, Durability::Flushed, Note("a"));
  EXPECT_THAT(reports, ElementsAre("a=one", "a=two"));
}

}  // namespace
}  // namespace engine::files
