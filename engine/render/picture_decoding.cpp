#include "engine/render/picture_decoding.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/render/png_reader.h"
#include "engine/render/sdl_libraries.h"

namespace engine::render_detail {

DecodedPixels::DecodedPixels(DecodedPixels&& other) noexcept { *this = std::move(other); }

DecodedPixels& DecodedPixels::operator=(DecodedPixels&& other) noexcept {
  if (this == &other) return *this;
  if (surface) SDL_FreeSurface(surface);
  surface = std::exchange(other.surface, nullptr);
  error = std::move(other.error);
  wholeOpaque = other.wholeOpaque;
  clearBits = std::move(other.clearBits);
  cover = std::move(other.cover);
  return *this;
}

DecodedPixels::~DecodedPixels() {
  if (surface) SDL_FreeSurface(surface);
}

SDL_Surface* DecodedPixels::Release() { return std::exchange(surface, nullptr); }

namespace {

// RGBA32 keeps alpha in each pixel's fourth byte: where that byte sits in the pixel read as a
// number.
constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;

// One bit for each of up to 64 pixels, set where the pixel is not opaque. Branch-free: a flag
// byte per pixel (which compilers do several pixels at a time), then eight flags at once
// gathered into eight bits by one multiplication.
std::uint64_t NotOpaque(const std::uint8_t* pixels, int count) {
  std::uint8_t flags[64] = {};
  for (int i = 0; i < count; ++i) {
    std::uint32_t p;
    std::memcpy(&p, pixels + 4 * i, 4);
    flags[i] = ((p >> kAlphaShift) & 0xFF) != 0xFF;
  }
  std::uint64_t bits = 0;
  for (int g = 0; g < 8; ++g) {
    std::uint64_t eight = 0;  // flag k in byte k
    for (int k = 0; k < 8; ++k) eight |= std::uint64_t{flags[g * 8 + k]} << (8 * k);
    bits |= ((eight * 0x0102040810204080u) >> 56) << (8 * g);
  }
  return bits;
}

}  // namespace

void FindOpacity(const SDL_Surface* rgba, bool* wholeOpaque, std::vector<std::uint64_t>* clearBits) {
  const int w = rgba->w, h = rgba->h;
  const std::size_t words = (static_cast<std::size_t>(w) + 63) / 64;
  std::vector<std::uint64_t> bits(words * static_cast<std::size_t>(h));
  std::uint64_t any = 0;
  for (int row = 0; row < h; ++row) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) +
                    static_cast<std::ptrdiff_t>(row) * rgba->pitch;
    std::uint64_t* line = &bits[static_cast<std::size_t>(row) * words];
    for (std::size_t word = 0; word < words; ++word) {
      const int count = std::min(64, w - static_cast<int>(word) * 64);
      line[word] = count == 64 ? NotOpaque(p + word * 256, 64) : NotOpaque(p + word * 256, count);
      any |= line[word];
    }
  }
  *wholeOpaque = any == 0;
  if (*wholeOpaque) bits.clear();
  *clearBits = std::move(bits);
}

DecodedPixels DecodePixels(std::string_view bytes) {
  DecodedPixels out;
  if (LooksLikePng(bytes) && PngReaderReady()) {
    // libpng straight into RGBA32.
    out.surface = ReadPng(bytes, &out.error);
    if (!out.surface) return out;
  } else {
    const ImageLibrary* images = Images(&out.error);
    if (!images) return out;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? images->Load_RW(rw, 1) : nullptr;
    if (!loaded) {
      out.error = std::string("not a readable picture: ") + SDL_GetError();
      return out;
    }
    // A PNG with an alpha channel comes out as RGBA32 already; anything else is made so.
    out.surface = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
      out.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
      if (!out.surface) {
        out.error = std::string("cannot convert the picture: ") + SDL_GetError();
        return out;
      }
    }
  }
  FindOpacity(out.surface, &out.wholeOpaque, &out.clearBits);
  out.cover = CoverOf(out.surface);
  return out;
}

class DecodeJob {
 public:
  explicit DecodeJob(std::shared_ptr<const std::string> b) : bytes(std::move(b)) {}
  enum class State { Queued, Running, Done, Taken, Cancelled };
  const std::shared_ptr<const std::string> bytes;  // never changed: read by the decoding thread
  std::mutex mutex;
  std::condition_variable finished;
  State state = State::Queued;
  DecodedPixels result;
};

namespace {

void WhileHeld();

class Workers {
 public:
  ~Workers() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
      _queue.clear();
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
  }

  void Push(std::shared_ptr<DecodeJob> job) {
    {
      std::lock_guard lock(_mutex);
      if (_threads.empty()) {
        // A few: the rest of the machine draws, plays sound and runs other programs.
        const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
        for (int i = 0; i < n; ++i) _threads.emplace_back([this] { Work(); });
      }
      _queue.push_back(std::move(job));
    }
    _wake.notify_one();
  }

  int Count() {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_threads.size());
  }

  void WaitUntilIdle() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [&] { return _queue.empty() && _busy == 0; });
  }

 private:
  void Work() {
    for (;;) {
      std::shared_ptr<DecodeJob> job;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
        if (_stopping) break;
        job = std::move(_queue.front());
        _queue.pop_front();
        ++_busy;
      }
      Decode(*job);
      job.reset();
      {
        std::lock_guard lock(_mutex);
        --_busy;
      }
      _idle.notify_all();
    }
    // What SDL kept for this thread (the text of its last error): SDL frees it only for threads
    // of its own.
    SDL_TLSCleanup();
  }

  static void Decode(DecodeJob& job) {
    {
      std::lock_guard lock(job.mutex);
      if (job.state != DecodeJob::State::Queued) return;  // taken by the main thread, or dropped
      job.state = DecodeJob::State::Running;
    }
    DecodedPixels pixels = DecodePixels(*job.bytes);
    WhileHeld();
    {
      std::lock_guard lock(job.mutex);
      job.result = std::move(pixels);
      job.state = DecodeJob::State::Done;
    }
    job.finished.notify_all();
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  int _busy = 0;  // jobs taken from the queue and not yet done
  std::deque<std::shared_ptr<DecodeJob>> _queue;
  std::vector<std::thread> _threads;
  bool _stopping = false;
};

double gWaited = 0;  // main thread only

std::mutex gHoldMutex;
std::condition_variable gHoldReleased;
bool gHeld = false;

void WhileHeld() {
  std::unique_lock lock(gHoldMutex);
  gHoldReleased.wait(lock, [] { return !gHeld; });
}

Workers& TheWorkers() {
  static Workers workers;
  return workers;
}

}  // namespace

std::shared_ptr<DecodeJob> StartDecoding(std::shared_ptr<const std::string> bytes) {
  // The libraries are loaded here, on the main thread, before any worker uses them: libpng
  // for PNG files, SDL_image for the rest (and for PNG when libpng cannot be loaded).
  if (!bytes) return nullptr;
  const bool png = LooksLikePng(*bytes) && PngReaderReady();
  if (!png && !Images(nullptr)) return nullptr;
  auto job = std::make_shared<DecodeJob>(std::move(bytes));
  TheWorkers().Push(job);
  return job;
}

DecodedPixels FinishDecoding(DecodeJob& job) {
  std::unique_lock lock(job.mutex);
  switch (job.state) {
    case DecodeJob::State::Queued: {
      // No worker has begun it: waiting behind the rest of the queue would be slower.
      job.state = DecodeJob::State::Running;
      lock.unlock();
      DecodedPixels pixels = DecodePixels(*job.bytes);
      lock.lock();
      job.state = DecodeJob::State::Taken;
      return pixels;
    }
    case DecodeJob::State::Running: {
      const auto since = std::chrono::steady_clock::now();
      job.finished.wait(lock, [&] { return job.state == DecodeJob::State::Done; });
      gWaited += std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    }
      [[fallthrough]];
    case DecodeJob::State::Done:
      job.state = DecodeJob::State::Taken;
      return std::move(job.result);
    case DecodeJob::State::Taken:
    case DecodeJob::State::Cancelled:
      break;
  }
  DecodedPixels none;
  none.error = "its pixels were already taken";
  return none;
}

void CancelDecoding(DecodeJob& job) {
  std::lock_guard lock(job.mutex);
  if (job.state == DecodeJob::State::Queued) job.state = DecodeJob::State::Cancelled;
}

bool DecodingUnderWay(DecodeJob& job) {
  std::lock_guard lock(job.mutex);
  return job.state == DecodeJob::State::Running;
}

int DecodeWorkers() { return TheWorkers().Count(); }

void WaitForDecoding() { TheWorkers().WaitUntilIdle(); }

void HoldDecoding(bool held) {
  {
    std::lock_guard lock(gHoldMutex);
    gHeld = held;
  }
  gHoldReleased.notify_all();
}

double DecodeWaitSeconds() { return gWaited; }

}  // namespace engine::render_detail
