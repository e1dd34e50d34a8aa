#pragma once
// Durable replacements of whole files (files::ReplaceAtomically) taken off the caller's
// thread: one writer thread does them one after another, in the order they were asked for.
// The rename stays the one step that changes a file, with both flushes as ReplaceAtomically
// makes them, so the file on disk is at every instant a complete old or new version.
//
// Until Start, and again after Stop, each write is done at once on the caller's thread and
// reported before Replace returns: tools, tests and benchmarks that run no frame loop see the
// same files, the same order and the same lines as before. The application starts the
// thread for its run.
//
// Reports (how a write went, its warnings) never run on the writer thread: they wait until
// the thread that asks (in practice the main thread) calls Deliver or Drain, and run there in
// the order the writes were asked for. Whoever reads a file back, moves it aside, deletes it
// or stops the run first calls Drain: it waits until everything asked is on disk or has
// failed, then delivers.
//
// Every write asked is made, none is merged into a later one of the same target: the
// versions a run leaves on disk, one after another, do not hang on how fast the disk was
// (two runs of the same road write the same saves), and a kill leaves one of them. Bursts
// are a few writes of a few kilobytes, done off the frames, so merging would buy little.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/files.h"

namespace engine::files {

class DurableWriter {
 public:
  struct Report {
    bool written = false;
    std::string error;                  // why not, as ReplaceAtomically tells it
    std::optional<FileVersion> version;  // of the target right after this write put it there
    std::string bytes;                   // what was asked to be written, handed back
  };
  using Done = std::function<void(Report& report)>;

  // The one writer of the process's own files (saves, settings): one queue keeps their order.
  static DurableWriter& Shared();

  DurableWriter() = default;
  ~DurableWriter();  // finishes the queue first; reports not yet delivered are dropped
  DurableWriter(const DurableWriter&) = delete;
  DurableWriter& operator=(const DurableWriter&) = delete;

  void Start();  // no-op when running
  void Stop();   // drains, then ends the thread
  bool Running() const;

  // ReplaceAtomically(target, bytes, &error, temp, durability) on the writer thread. A
  // warning it would log (a folder that cannot be flushed) is logged when the report is
  // delivered, then `done` (may be empty) hears the outcome.
  void Replace(const fs::path& target, std::string bytes, const fs::path& temp = {},
               Durability durability = Durability::Flushed, Done done = {});

  void Drain();    // waits for every write asked so far, then delivers
  void Deliver();  // delivers the reports of the writes done so far; never waits for the disk
  bool Idle() const;  // nothing queued, being written or waiting to be delivered

 private:
  struct Job {
    fs::path target, temp;
    std::string bytes;
    Durability durability = Durability::Flushed;
    Done done;
    Report report;
    std::optional<std::string> warning;
  };
  static void Run(Job& job);
  void Loop();

  mutable std::mutex _mutex;
  std::condition_variable _wake;  // the writer: work or stop
  std::condition_variable _idle;  // the waiters: the queue ran dry
  std::deque<Job> _queue;
  bool _busy = false;  // the writer holds a job taken off the queue
  std::vector<Job> _finished;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace engine::files
