#include "engine/platform/durable_writer.h"

#include <utility>

#include "engine/platform/files_internal.h"
#include "engine/platform/log.h"

namespace engine::files {

DurableWriter& DurableWriter::Shared() {
  // Ended with the process: its destructor lets the last writes reach the disk first.
  static DurableWriter writer;
  return writer;
}

DurableWriter::~DurableWriter() {
  {
    std::lock_guard lock(_mutex);
    if (!_thread.joinable()) return;
    _stopping = true;
  }
  _wake.notify_all();
  _thread.join();
}

void DurableWriter::Start() {
  std::lock_guard lock(_mutex);
  if (_thread.joinable()) return;
  _stopping = false;
  _thread = std::thread([this] { Loop(); });
}

void DurableWriter::Stop() {
  Drain();
  std::thread thread;
  {
    std::lock_guard lock(_mutex);
    if (!_thread.joinable()) return;
    _stopping = true;
    thread = std::move(_thread);
  }
  _wake.notify_all();
  thread.join();  // the writer finishes whatever was asked meanwhile before it ends
  Deliver();
}

bool DurableWriter::Running() const {
  std::lock_guard lock(_mutex);
  return _thread.joinable() && !_stopping;
}

bool DurableWriter::Idle() const {
  std::lock_guard lock(_mutex);
  return _queue.empty() && !_busy && _finished.empty();
}

void DurableWriter::Replace(const fs::path& target, std::string bytes, const fs::path& temp,
                            Durability durability, Done done) {
  Job job{target, temp, std::move(bytes), durability, std::move(done), {}, {}};
  {
    std::lock_guard lock(_mutex);
    if (_thread.joinable() && !_stopping) {
      _queue.push_back(std::move(job));
      _wake.notify_one();
      return;
    }
  }
  // No writer thread: the write is done here and now, and reported before returning.
  Run(job);
  {
    std::lock_guard lock(_mutex);
    _finished.push_back(std::move(job));
  }
  Deliver();
}

void DurableWriter::Drain() {
  {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
  }
  Deliver();
}

void DurableWriter::Deliver() {
  std::vector<Job> finished;
  {
    std::lock_guard lock(_mutex);
    finished.swap(_finished);
  }
  for (Job& job : finished) {
    if (job.warning) Log::Warning(*job.warning);
    if (job.done) job.done(job.report);
  }
}

void DurableWriter::Run(Job& job) {
  std::string error;
  job.report.written = detail::ReplaceAtomicallyQuietly(job.target, job.bytes, &error, job.temp,
                                                         job.durability, job.warning);
  // Taken before the next write can touch the target: this is the version this write left.
  if (job.report.written)
    job.report.version = VersionOf(job.target);
  else
    job.report.error = std::move(error);
  job.report.bytes = std::move(job.bytes);
}

void DurableWriter::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return !_queue.empty() || _stopping; });
    if (_queue.empty()) return;  // stopping, with everything asked written
    Job job = std::move(_queue.front());
    _queue.pop_front();
    _busy = true;
    lock.unlock();
    Run(job);
    lock.lock();
    _busy = false;
    _finished.push_back(std::move(job));
    if (_queue.empty()) _idle.notify_all();
  }
}

}  // namespace engine::files
