/*
 * Turns the bytes of a PNG held in memory into an RGBA32 SDL surface by calling libpng through
 * function pointers found at run time. ReadPng owns a Reading and gives it to ReadInto, which sets
 * up libpng, checks the claimed size, chooses the conversions and decodes straight into the
 * surface. libpng calls back into ReadBytes for input and into Fail for errors; Fail jumps back
 * into ReadInto, so cleanup is left to ReadPng. The function table and the reason for a failed
 * load are shared by all calls and are set once, inside Library.
 */
#include "engine/render/png_reader.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/platform/shared_library.h"

namespace engine::render_detail {

namespace {

// Each pointer takes its type from png.h through decltype, which names the function without making
// the program link to it. A name left out of the loading chain in Library would stay null and
// crash when called.
struct PngLibrary {
  decltype(&png_create_read_struct) create_read_struct;
  decltype(&png_create_info_struct) create_info_struct;
  decltype(&png_destroy_read_struct) destroy_read_struct;
  decltype(&png_set_read_fn) set_read_fn;
  decltype(&png_get_io_ptr) get_io_ptr;
  decltype(&png_get_error_ptr) get_error_ptr;
  decltype(&png_error) error;
  decltype(&png_set_option) set_option;
  decltype(&png_read_info) read_info;
  decltype(&png_get_IHDR) get_IHDR;
  decltype(&png_get_valid) get_valid;
  decltype(&png_set_strip_16) set_strip_16;
  decltype(&png_set_packing) set_packing;
  decltype(&png_set_palette_to_rgb) set_palette_to_rgb;
  decltype(&png_set_expand_gray_1_2_4_to_8) set_expand_gray_1_2_4_to_8;
  decltype(&png_set_tRNS_to_alpha) set_tRNS_to_alpha;
  decltype(&png_set_gray_to_rgb) set_gray_to_rgb;
  decltype(&png_set_add_alpha) set_add_alpha;
  decltype(&png_set_interlace_handling) set_interlace_handling;
  decltype(&png_read_update_info) read_update_info;
  decltype(&png_get_rowbytes) get_rowbytes;
  decltype(&png_read_image) read_image;
};

#if defined(_WIN32)
#define NMT_PNG_NAMES {"libpng16.dll", "libpng16-16.dll"}
#elif defined(__APPLE__)
#define NMT_PNG_NAMES {"libpng16.16.dylib", "libpng16.dylib"}
#else
#define NMT_PNG_NAMES {"libpng16.so.16", "libpng16.so"}
#endif

// Filled inside the initialiser of Library's static, so it is read only after a call to Library
// has returned null.
std::string gReason;  // written once, by the loader

// The static's initialiser runs once, and other threads arriving meanwhile wait for it. A failed
// load is remembered too: later calls return null without trying again.
const PngLibrary* Library() {
  static const std::optional<PngLibrary> library = []() -> std::optional<PngLibrary> {
    using shared_library::Find;
    std::string why;
    void* object = shared_library::Open(NMT_PNG_NAMES, why);
    PngLibrary l{};
    // The chain stops at the first function that cannot be found, so a table is either complete or
    // not used at all.
    const bool found =
        object && Find(object, "png_create_read_struct", l.create_read_struct, why) &&
        Find(object, "png_create_info_struct", l.create_info_struct, why) &&
        Find(object, "png_destroy_read_struct", l.destroy_read_struct, why) &&
        Find(object, "png_set_read_fn", l.set_read_fn, why) &&
        Find(object, "png_get_io_ptr", l.get_io_ptr, why) &&
        Find(object, "png_get_error_ptr", l.get_error_ptr, why) &&
        Find(object, "png_error", l.error, why) &&
        Find(object, "png_set_option", l.set_option, why) &&
        Find(object, "png_read_info", l.read_info, why) &&
        Find(object, "png_get_IHDR", l.get_IHDR, why) &&
        Find(object, "png_get_valid", l.get_valid, why) &&
        Find(object, "png_set_strip_16", l.set_strip_16, why) &&
        Find(object, "png_set_packing", l.set_packing, why) &&
        Find(object, "png_set_palette_to_rgb", l.set_palette_to_rgb, why) &&
        Find(object, "png_set_expand_gray_1_2_4_to_8", l.set_expand_gray_1_2_4_to_8, why) &&
        Find(object, "png_set_tRNS_to_alpha", l.set_tRNS_to_alpha, why) &&
        Find(object, "png_set_gray_to_rgb", l.set_gray_to_rgb, why) &&
        Find(object, "png_set_add_alpha", l.set_add_alpha, why) &&
        Find(object, "png_set_interlace_handling", l.set_interlace_handling, why) &&
        Find(object, "png_read_update_info", l.read_update_info, why) &&
        Find(object, "png_get_rowbytes", l.get_rowbytes, why) &&
        Find(object, "png_read_image", l.read_image, why);
    if (!found) {
      gReason = "libpng is not available: " + why;
      return std::nullopt;
    }
    return l;
  }();
  return library ? &*library : nullptr;
}

// Everything one reading needs, kept out of the frame that libpng's errors jump back to: that
// frame holds nothing that has to be destroyed, and whatever it made is found here afterwards.
struct Reading {
  const PngLibrary* lib = nullptr;
  const unsigned char* data = nullptr;
  // `at` is the next byte to hand out and never passes `size`, which keeps `size - at` in
  // ReadBytes from wrapping below zero.
  std::size_t size = 0, at = 0;
  std::jmp_buf jump;
  char error[160] = "";
  // These four pointers stay null until ReadInto makes what they point to, so ReadPng can tell
  // what there is to release however far the reading got.
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Surface* surface = nullptr;
  png_bytep* rows = nullptr;
};

// Deflate cannot shrink data more than this: a header claiming more pixels than its file's
// bytes could inflate to is refused before anything is made for them.
constexpr unsigned long long kMostInflatedPerByte = 1032;

// libpng's source of input: copies the next `count` bytes out of the caller's memory. The error
// call does not return, so a short file never reaches the memcpy. With 10 bytes left and 13 asked
// for, nothing is copied.
void ReadBytes(png_structp png, png_bytep into, png_size_t count) {
  auto* r = static_cast<Reading*>(Library()->get_io_ptr(png));
  if (r->size - r->at < count) Library()->error(png, "the file ends too soon");
  std::memcpy(into, r->data + r->at, count);
  r->at += count;
}

// libpng requires that its error handler does not return. The message is copied into the Reading
// first, cut to 159 characters if longer, because it may not outlive the jump.
[[noreturn]] void Fail(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reading*>(Library()->get_error_ptr(png));
  std::snprintf(r->error, sizeof r->error, "%s", message);
  std::longjmp(r->jump, 1);
}

// Warnings are dropped, so a file that draws nothing worse still gives a picture. Without a
// handler of our own libpng would print them to stderr.
void Warn(png_structp, png_const_charp) {}

// Reads the file into r.surface, or fills r.error. libpng's errors jump back here: nothing in
// this frame has a destructor, and what it made is kept in `r` to be freed by the caller.
bool ReadInto(Reading& r) {
  const PngLibrary& lib = *r.lib;
  // &r comes back to Fail as the error pointer, and the same address is given to set_read_fn below
  // for ReadBytes.
  r.png = lib.create_read_struct(PNG_LIBPNG_VER_STRING, &r, Fail, Warn);
  if (!r.png) {
    std::snprintf(r.error, sizeof r.error, "libpng cannot start reading");
    return false;
  }
  // Reached a second time, with a value other than 0, when Fail jumps. Every lib.error call below
  // therefore ends here as `return false`, with r.error already filled.
  if (setjmp(r.jump)) return false;
  r.info = lib.create_info_struct(r.png);
  if (!r.info) lib.error(r.png, "out of memory");
  lib.set_read_fn(r.png, &r, ReadBytes);
  // The zlib stream's own checksum: the chunks' checksums already cover the same bytes.
  lib.set_option(r.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
  lib.read_info(r.png, r.info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  lib.get_IHDR(r.png, r.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  // Widened before multiplying: two 32-bit sizes can overflow 32 bits, but their product always
  // fits in 64.
  const unsigned long long pixels = static_cast<unsigned long long>(w) * h;
  const int channels = colour == PNG_COLOR_TYPE_PALETTE      ? 1
                       : colour == PNG_COLOR_TYPE_GRAY       ? 1
                       : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                       : colour == PNG_COLOR_TYPE_RGB        ? 3
                                                             : 4;
  // A lower bound, as it leaves out filter bytes and row padding. For 4000 x 4000 in 8-bit RGBA it
  // is 64,000,000 bytes, while a file of 1,108 bytes could inflate to about 1,144,000 at most, so
  // that header is refused.
  const unsigned long long inflatedAtLeast = pixels * channels * depth / 8;
  if (pixels > static_cast<unsigned long long>(kMaxPngPixels) ||
      inflatedAtLeast > (r.size + 1) * kMostInflatedPerByte) {
    std::snprintf(r.error, sizeof r.error, "a size of %u x %u is more than the file can hold",
                  static_cast<unsigned>(w), static_cast<unsigned>(h));
    return false;
  }
  // Every kind becomes 8-bit RGBA, as SDL_image and a conversion to RGBA32 make it: 16-bit
  // samples keep their high byte, a tRNS colour or palette entries become alpha, no gamma.
  lib.set_strip_16(r.png);
  // Samples of 1, 2 or 4 bits get a byte each; those of grey pictures are also scaled to the full
  // range just below.
  lib.set_packing(r.png);
  if (colour == PNG_COLOR_TYPE_PALETTE) lib.set_palette_to_rgb(r.png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) lib.set_expand_gray_1_2_4_to_8(r.png);
  const bool keyed = lib.get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
  if (keyed) lib.set_tRNS_to_alpha(r.png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
    lib.set_gray_to_rgb(r.png);
  // Opaque alpha is added only where none exists yet. With a tRNS chunk the alpha already comes
  // from that chunk, and a second one would make five bytes per pixel.
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !keyed) lib.set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
  // Lets read_image go through all the passes of an interlaced file by itself; without it only one
  // pass would be read.
  lib.set_interlace_handling(r.png);
  // Must follow the conversions above: it makes get_rowbytes report the converted row, not the
  // stored one.
  lib.read_update_info(r.png, r.info);
  // Guards the surface: a converted row longer than w * 4 bytes would be written past the row it
  // is meant for.
  if (lib.get_rowbytes(r.png, r.info) != static_cast<png_size_t>(w) * 4)
    lib.error(r.png, "its pixels do not come out as RGBA");
  r.surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32,
                                             SDL_PIXELFORMAT_RGBA32);
  if (!r.surface) lib.error(r.png, "no memory for its pixels");
  r.rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * h));
  if (!r.rows) lib.error(r.png, "out of memory");
  // The rows point into the surface itself, so libpng writes the pixels in place. They are stepped
  // by pitch, which may be larger than w * 4.
  for (png_uint_32 y = 0; y < h; ++y)
    r.rows[y] = static_cast<png_bytep>(r.surface->pixels) +
                static_cast<std::ptrdiff_t>(y) * r.surface->pitch;
  lib.read_image(r.png, r.rows);
  return true;
}

}  // namespace

// The length is tested first, so fewer than 8 bytes are never compared.
bool LooksLikePng(std::string_view bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= sizeof kSignature &&
         std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool PngReaderReady(std::string* error) {
  const bool ready = Library() != nullptr;
  if (!ready && error) *error = gReason;
  return ready;
}

// The surface returned belongs to the caller, who frees it with SDL_FreeSurface. `bytes` is read
// in place, so it has to stay alive until the call returns.
SDL_Surface* ReadPng(std::string_view bytes, std::string* error) {
  Reading r;
  r.lib = Library();
  if (!r.lib) {
    if (error) *error = gReason;
    return nullptr;
  }
  r.data = reinterpret_cast<const unsigned char*>(bytes.data());
  r.size = bytes.size();
  const bool read = ReadInto(r);
  // Runs after success and failure alike. png is null only if libpng could not start, and info is
  // null if the failure came before it was made.
  if (r.png) r.lib->destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
  SDL_free(r.rows);
  if (read) return r.surface;
  // A failure in the middle of the pixels leaves a partly filled surface, which is not handed out.
  if (r.surface) SDL_FreeSurface(r.surface);
  if (error) *error = std::string("not a readable PNG: ") + r.error;
  return nullptr;
}

}  // namespace engine::render_detail
