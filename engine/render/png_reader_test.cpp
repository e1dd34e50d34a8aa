/*
 * Checks the PNG reader against files built byte by byte in memory. Write turns a Kind into a
 * whole file with the help of Chunk, Zlib and Crc, and the first test compares ReadPng's pixels
 * with those SDL_image gives for the same bytes. Colour keys are instead compared with expected
 * values written out by hand. The damage test changes a good file and uses Refit to mend the chunk
 * checksums, so that the reader gets past them to the fault being tested.
 */
#include "engine/render/png_reader.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/picture_decoding.h"
#include "engine/render/sdl_libraries.h"

namespace engine::render_detail {
namespace {

// PNG files written by hand, of any kind: stored (uncompressed) zlib blocks, every row
// unfiltered, so that each byte of the file is known.
std::uint32_t Crc(const std::string& bytes) {
  // The CRC-32 that PNG uses, one bit at a time from the lowest. `0u - (c & 1u)` is all ones when
  // the low bit is set and zero otherwise, so the polynomial is mixed in only for set bits.
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// PNG stores its numbers with the highest byte first: 4000 is 0x0FA0 and becomes 00 00 0F A0.
std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length.
std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(static_cast<std::uint32_t>(data.size())) + type + data + Be32(Crc(type + data));
}

// The blocks are stored as they are, and one holds at most 65535 bytes, so longer input is split.
// The loop tests at its end so that empty input still gets a final block.
std::string Zlib(const std::string& raw) {
  std::string z = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    // The lowest bit marks the last block; the two bits above it are the block type, 0 for stored.
    z += static_cast<char>(last ? 1 : 0);
    // The length goes low byte first, followed by its complement, which the inflater checks. 1040
    // is 0x0410 and gives 10 04 EF FB.
    z += static_cast<char>(n & 255);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 255);
    z += static_cast<char>((~n >> 8) & 255);
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 over the uncompressed bytes, stored highest byte first, unlike the block lengths
  // above.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return z + Be32((b << 16) | a);
}

struct Kind {
  Kind(const char* n, int w_, int h_, int d, int c, bool i = false, std::string b = {}, int l = 0)
      : name(n), w(w_), h(h_), depth(d), colour(c), interlaced(i), before(std::move(b)), levels(l) {}
  const char* name;
  int w, h;
  int depth;
  int colour;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  bool interlaced;
  std::string before;  // chunks between the header and the pixels (PLTE, tRNS, gAMA)
  // For a palette picture this keeps every sample inside the palette: 20 entries, samples 0 to 19.
  // With a colour key, few levels make pixels that match the key common.
  int levels;          // samples are 0..levels-1 (0: any the depth holds)
};

// Palette pixels count as one channel, their index.
int Channels(int colour) { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }

// The file's bytes: its samples are `given`, or noise from a fixed seed.
std::string Write(const Kind& k, std::vector<std::uint16_t> given = {}) {
  // The steps are samples, then rows of packed bytes, then the chunks around them. `given`
  // replaces the noise as a whole, so it needs w * h * channels values, row by row with a pixel's
  // channels side by side.
  const int channels = Channels(k.colour);
  const int top = k.levels ? k.levels : (1 << std::min(k.depth, 16));
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(k.w) * k.h * channels);
  std::uint32_t seed = 7;
  // The low bits of such a generator repeat after a few steps, so the lowest 8 are shifted away.
  // The seed is fixed, and a failing picture is the same on every run.
  for (std::uint16_t& s : samples) s = static_cast<std::uint16_t>(((seed = seed * 1103515245 + 12345) >> 8) % top);
  if (!given.empty()) samples = std::move(given);
  // Builds one row from the pixels x0, x0 + dx and so on: a whole row with 0 and 1, or the columns
  // of one interlace pass.
  const auto row = [&](int y, int x0, int dx) {
    std::string bits(1, '\0');  // no filter
    int used = 0;
    for (int x = x0; x < k.w; x += dx)
      for (int c = 0; c < channels; ++c) {
        const std::uint16_t s = samples[(static_cast<std::size_t>(y) * k.w + x) * channels + c];
        if (k.depth == 16) {
          bits += static_cast<char>(s >> 8);
          bits += static_cast<char>(s & 255);
        } else if (k.depth == 8) {
          bits += static_cast<char>(s);
        } else {
          // Samples smaller than a byte are packed from the high bits down, and a new byte is
          // begun when the last is full. At 2 bits the samples 1, 2, 3 give 01 10 11 00, or 0x6C;
          // the bits left over at a row's end stay zero.
          if (used == 0) bits += '\0';
          bits.back() = static_cast<char>(bits.back() | (s << (8 - k.depth - used)));
          used = (used + k.depth) % 8;
        }
      }
    return bits;
  };
  std::string raw;
  if (!k.interlaced) {
    for (int y = 0; y < k.h; ++y) raw += row(y, 0, 1);
  } else {
    // PNG's seven interlace passes, each as first column, first row, column step and row step.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    // A pass with no columns must write no rows at all, or its filter bytes would shift everything
    // after them. A 1 x 1 picture gets a single row, from the first pass.
    for (const auto& p : passes)
      if (p[0] < k.w)
        for (int y = p[1]; y < k.h; y += p[3]) raw += row(y, p[0], p[2]);
  }
  std::string header = Be32(static_cast<std::uint32_t>(k.w)) + Be32(static_cast<std::uint32_t>(k.h));
  header += static_cast<char>(k.depth);
  header += static_cast<char>(k.colour);
  // The compression and filter methods, for which PNG defines only 0.
  header += std::string(2, '\0');
  header += static_cast<char>(k.interlaced ? 1 : 0);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + k.before +
         Chunk("IDAT", Zlib(raw)) + Chunk("IEND", "");
}

// The colours are arbitrary but differ between entries, so a wrong index shows up as a wrong
// pixel. Values past 255 wrap: entry 7 is 3, 178, 125.
std::string Palette(int n) {
  std::string p;
  for (int i = 0; i < n; ++i) {
    p += static_cast<char>(i * 37);
    p += static_cast<char>(255 - i * 11);
    p += static_cast<char>(i * 91);
  }
  return Chunk("PLTE", p);
}

// What the game read before: SDL_image, then a conversion to RGBA32.
SDL_Surface* ThroughSdlImage(const std::string& bytes) {
  const ImageLibrary* images = Images();
  if (!images) return nullptr;
  // The 1 makes SDL_image close the stream, also when loading fails. The stream reads `bytes` in
  // place.
  SDL_Surface* loaded = images->Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

// The first pixel that differs, or "" when both are the same picture.
std::string Difference(const SDL_Surface* a, const SDL_Surface* b) {
  // Sizes and formats are settled first, since the loop below walks both surfaces with a's size
  // and 4 bytes per pixel.
  if (a->w != b->w || a->h != b->h) return "sizes differ";
  if (a->format->format != SDL_PIXELFORMAT_RGBA32 || b->format->format != SDL_PIXELFORMAT_RGBA32)
    return "not RGBA32";
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      // Each surface is stepped by its own pitch, as the two may pad their rows differently.
      const auto* p = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch + x * 4;
      const auto* q = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch + x * 4;
      if (std::memcmp(p, q, 4) != 0)
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " +
               std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) +
               " " + std::to_string(p[3]) + " against " + std::to_string(q[0]) + " " +
               std::to_string(q[1]) + " " + std::to_string(q[2]) + " " + std::to_string(q[3]);
    }
  return "";
}

TEST(PngReader, EveryKindOfFileGivesThePixelsSdlImageGives) {
  ASSERT_TRUE(PngReaderReady());
  // tRNS for a palette lists alphas from entry 0 on, and entries past its end are opaque: here
  // entry 1 is clear. The length is passed because the string holds a zero byte, at which it would
  // otherwise end.
  const std::string oneClear = Chunk("tRNS", std::string("\xFF\x00", 2));
  const std::string someHalf = Chunk("tRNS", std::string("\x00\x80\xFF\x4D", 4));
  // A gamma of 1/2.2, in PNG's units of 1/100000. The files carrying it show that it leaves the
  // pixels unchanged.
  const std::string gamma = Chunk("gAMA", Be32(45455));
  // The odd widths make packed rows end inside a byte: 21 pixels of 1 bit fill 2 bytes and 5 bits
  // of a third. The interlaced 3 x 3 and 1 x 1 pictures leave some passes without pixels.
  const Kind kinds[] = {
      {"RGBA", 13, 9, 8, 6},
      {"RGB", 13, 9, 8, 2},
      {"RGB with gamma", 13, 9, 8, 2, false, gamma},
      {"RGBA with gamma", 13, 9, 8, 6, false, gamma},
      {"RGB, a colour key", 13, 9, 8, 2, false, Chunk("tRNS", std::string("\0\1\0\0\0\1", 6)), 2},
      {"palette", 13, 9, 8, 3, false, Palette(20), 20},
      {"palette, one entry clear", 13, 9, 8, 3, false, Palette(20) + oneClear, 20},
      {"palette, some half clear", 13, 9, 8, 3, false, Palette(20) + someHalf, 20},
      {"palette of 1 bit", 21, 5, 1, 3, false, Palette(2) + oneClear},
      {"palette of 2 bits", 21, 5, 2, 3, false, Palette(4) + someHalf},
      {"palette of 4 bits", 21, 5, 4, 3, false, Palette(16)},
      {"grey", 13, 9, 8, 0},
      {"grey of 1 bit", 21, 5, 1, 0},
      {"grey of 2 bits", 21, 5, 2, 0},
      {"grey of 4 bits", 21, 5, 4, 0},
      {"grey of 16 bits", 13, 9, 16, 0},
      {"grey and alpha", 13, 9, 8, 4},
      {"grey and alpha of 16 bits", 13, 9, 16, 4},
      {"RGB of 16 bits", 13, 9, 16, 2},
      {"RGBA of 16 bits", 13, 9, 16, 6},
      {"RGBA, interlaced", 13, 9, 8, 6, true},
      {"palette of 2 bits, interlaced", 11, 10, 2, 3, true, Palette(4) + someHalf},
      {"grey of 16 bits, interlaced", 3, 3, 16, 0, true},
      {"RGB, interlaced, one pixel", 1, 1, 8, 2, true},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Both readers get the same bytes, so a difference can only come from the reading.
    const std::string bytes = Write(k);
    SDL_Surface* before = ThroughSdlImage(bytes);
    ASSERT_NE(before, nullptr) << SDL_GetError();
    std::string error;
    SDL_Surface* now = ReadPng(bytes, &error);
    ASSERT_NE(now, nullptr) << error;
    EXPECT_EQ(Difference(now, before), "");
    SDL_FreeSurface(now);
    SDL_FreeSurface(before);
  }
}

// Two kinds SDL_image read wrongly: a grey picture's tRNS colour came out as a colour key on a
// surface of no known format (other colours), and a 16-bit colour key was compared by its low
// byte with pixels cut to their high bytes. The key's pixels are clear, the rest opaque.
TEST(PngReader, AColourKeyOfGreyOr16BitPixelsClearsThosePixelsOnly) {
  struct Case {
    const char* name;
    Kind kind;
    std::vector<std::uint16_t> samples;
    std::vector<std::uint32_t> expected;  // R, G, B, A from the top byte down
  };
  // In the 16-bit case the key is 1, 0, 1. The first pixel equals it and is cleared, though its
  // high bytes are all 0. The second, 0x100, 0, 0x100, has high bytes 1, 0, 1 but is not the key,
  // and must stay opaque. In the 2-bit case samples are scaled by 85, so 1 becomes 0x55.
  const Case cases[] = {
      {"grey of 8 bits", Kind("", 3, 1, 8, 0, false, Chunk("tRNS", std::string("\0\x40", 2))),
       {0x40, 0x41, 0}, {0x40404000, 0x414141FF, 0x000000FF}},
      {"grey of 2 bits", Kind("", 3, 1, 2, 0, false, Chunk("tRNS", std::string("\0\1", 2))),
       {1, 2, 3}, {0x55555500, 0xAAAAAAFF, 0xFFFFFFFF}},
      {"RGB of 16 bits",
       Kind("", 3, 1, 16, 2, false, Chunk("tRNS", std::string("\0\1\0\0\0\1", 6))),
       {1, 0, 1, 0x100, 0, 0x100, 0x1FF, 0, 0x1FF},
       {0x00000000, 0x010001FF, 0x010001FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    SDL_Surface* s = ReadPng(Write(c.kind, c.samples), &error);
    ASSERT_NE(s, nullptr) << error;
    for (int x = 0; x < s->w; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(s->pixels) + x * 4;
      EXPECT_EQ((std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3], c.expected[x])
          << "pixel " << x;
    }
    SDL_FreeSurface(s);
  }
}

// Puts right the checksum of every chunk after the file's bytes were changed.
void Refit(std::string& file) {
  // Starts after the 8-byte signature. The 12 bytes are what a chunk has besides its data: length,
  // type and checksum, 4 each.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t n = (std::size_t{static_cast<unsigned char>(file[at])} << 24) |
                          (std::size_t{static_cast<unsigned char>(file[at + 1])} << 16) |
                          (std::size_t{static_cast<unsigned char>(file[at + 2])} << 8) |
                          static_cast<unsigned char>(file[at + 3]);
    // A length that runs past the end of the file has no checksum to mend, so the walk stops
    // there.
    if (at + 12 + n > file.size()) break;
    file.replace(at + 8 + n, 4, Be32(Crc(file.substr(at + 4, 4 + n))));
    at += 12 + n;
  }
}

// Each case must give no surface and an error naming its own cause, so that a file refused for
// another reason does not pass unnoticed.
TEST(PngReader, ADamagedFileIsAReasonNotAPicture) {
  const Kind rgba("", 16, 16, 8, 6);
  const std::string whole = Write(rgba);
  const std::size_t idat = whole.find("IDAT");
  // Past the type (4), the zlib header (2) and the stored block's header (5), then 100 bytes into
  // the rows. The block holds 16 rows of 65 bytes, 1040 in all, so this falls in the second row.
  const std::size_t pixels = idat + 4 + 2 + 5 + 100;  // inside the stored block's bytes
  struct Case {
    const char* name;
    std::function<std::string()> file;
    // Text that must occur in the error. An empty one matches any message.
    const char* reason;
  };
  const Case cases[] = {
      {"torn in its pixels", [&] { return whole.substr(0, pixels); }, "ends too soon"},
      {"torn in its header", [&] { return whole.substr(0, 20); }, "ends too soon"},
      {"a changed byte",
       [&] {
         std::string f = whole;
         // Refit is left out on purpose here: the chunk's stale checksum is what has to be
         // noticed.
         f[pixels] ^= 1;
         return f;
       },
       "CRC"},
      {"a zlib block of no known type",
       [&] {
         std::string f = whole;
         // 7 is binary 111: the last-block bit and type 3, which deflate does not define. Without
         // Refit the chunk checksum would fail first and the block would not be what is tested.
         f[idat + 4 + 2] = 7;
         Refit(f);
         return f;
       },
       "IDAT"},
      {"no pixels at all",
       [&] {
         // idat points at the chunk's type, so 4 less also cuts off its length and leaves only
         // whole chunks.
         return whole.substr(0, idat - 4) + Chunk("IEND", "");
       },
       ""},
      {"a header claiming 4000 x 4000 in a small file",
       [&] {
         std::string f = whole;
         // Width and height start at byte 16, after the signature (8) and the header chunk's
         // length and type (4 + 4).
         f.replace(16, 8, Be32(4000) + Be32(4000));
         Refit(f);
         return f;
       },
       "4000 x 4000"},
      // Enough bytes that deflate could hold them, past the most pixels a picture may have.
      {"more pixels than any picture may have",
       [&] {
         // At 1 bit per pixel 8193 x 8193 needs about 8.4 million bytes, and over 40,000 file
         // bytes could inflate to more than 41 million. Only the pixel limit can refuse it: 8192 x
         // 8192 is exactly 1 << 26, and this is the next square up.
         std::string f = Write(Kind("", 8, 8, 1, 0, false, Chunk("prVt", std::string(40000, 'x'))));
         f.replace(16, 8, Be32(8193) + Be32(8193));
         Refit(f);
         return f;
       },
       "8193 x 8193"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedPixels out = DecodePixels(c.file());
    EXPECT_EQ(out.surface, nullptr);
    EXPECT_NE(out.error.find("not a readable PNG"), std::string::npos) << out.error;
    EXPECT_NE(out.error.find(c.reason), std::string::npos) << out.error;
  }

  // zlib's checksum of the inflated bytes is not looked at: the chunks' own cover them.
  std::string badSum = whole;
  // Back from IEND's type over its length, IDAT's checksum and the Adler-32 itself, 4 bytes each.
  const std::size_t sum = whole.find("IEND") - 4 - 4 - 4;  // the last 4 bytes of IDAT's data
  badSum[sum] ^= 0x5A;
  // With the chunk checksum mended, the Adler-32 is the only thing wrong in the file.
  Refit(badSum);
  std::string error;
  SDL_Surface* a = ReadPng(badSum, &error);
  SDL_Surface* b = ReadPng(whole, &error);
  ASSERT_NE(a, nullptr) << error;
  ASSERT_NE(b, nullptr) << error;
  EXPECT_EQ(Difference(a, b), "");
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);

  // What is not a PNG goes to SDL_image, which says why it cannot read it.
  EXPECT_FALSE(LooksLikePng("GIF89a"));
  // One byte short of the signature is not enough; the 8 bytes alone are, with nothing after them.
  EXPECT_FALSE(LooksLikePng(whole.substr(0, 7)));
  EXPECT_TRUE(LooksLikePng(whole.substr(0, 8)));
  const DecodedPixels junk = DecodePixels("not a picture at all");
  EXPECT_EQ(junk.surface, nullptr);
  EXPECT_NE(junk.error.find("not a readable picture"), std::string::npos) << junk.error;
}

}  // namespace
}  // namespace engine::render_detail
