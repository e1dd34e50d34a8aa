#pragma once
// Pictures decoded on worker threads. A PNG's pixels take milliseconds to inflate (a
// background as wide as the screen, tens of them under load): a scene whose pictures are
// loaded while the game draws has them decoded on a few threads while it starts, and its
// first frame finds them ready, or decodes the ones no worker has begun itself and waits only
// for the ones under way.
//
// Only the bytes and what is made of them cross threads: the log, the asset cache and the
// pictures themselves stay on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/coverage.h"

struct SDL_Surface;

namespace engine::render_detail {

// What a picture needs of its pixels: the RGBA32 surface, which of them are not opaque (one bit
// each, rows of 64-pixel words; empty when all are) and its coverage.
struct DecodedPixels {
  DecodedPixels() = default;
  DecodedPixels(DecodedPixels&& other) noexcept;
  DecodedPixels& operator=(DecodedPixels&& other) noexcept;
  DecodedPixels(const DecodedPixels&) = delete;
  DecodedPixels& operator=(const DecodedPixels&) = delete;
  ~DecodedPixels();
  // Hands the surface over to the caller.
  SDL_Surface* Release();

  SDL_Surface* surface = nullptr;  // nullptr when the bytes could not be read
  std::string error;               // why
  bool wholeOpaque = false;
  std::vector<std::uint64_t> clearBits;
  std::vector<CoverPart> cover;
};

// Decodes on the calling thread (any thread): a PNG's pixels, RGBA32, with their opacity and
// coverage.
DecodedPixels DecodePixels(std::string_view bytes);
// Notes which pixels of an RGBA32 surface are not opaque (any thread).
void FindOpacity(const SDL_Surface* rgba, bool* wholeOpaque, std::vector<std::uint64_t>* clearBits);

class DecodeJob;

// Queues the bytes to be decoded on a worker (started on the first call); nullptr when the
// picture library cannot be loaded, so the first look decodes it and reports why. Main thread.
std::shared_ptr<DecodeJob> StartDecoding(std::shared_ptr<const std::string> bytes);
// The job's pixels: decoded here if no worker has begun it, else waited for. Once per job.
DecodedPixels FinishDecoding(DecodeJob& job);
// The pixels are no longer wanted: a job still queued is dropped unread.
void CancelDecoding(DecodeJob& job);
// Whether a worker is decoding the job now: taking its pixels would wait for it.
bool DecodingUnderWay(DecodeJob& job);
// Threads that decode (none until the first job).
int DecodeWorkers();
// The main thread's time spent waiting for workers to finish pictures it looked at, in all.
double DecodeWaitSeconds();
// Tests: until every job queued has been decoded or dropped.
void WaitForDecoding();
// Tests: while held, a worker that has begun a job does not finish it (it stays under way).
void HoldDecoding(bool held);

}  // namespace engine::render_detail
