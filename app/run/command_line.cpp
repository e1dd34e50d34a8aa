/*
 * Turns the argument list into an Options value in one left-to-right pass, starting from the
 * defaults in the struct. Options with a value pull it from the next argument; numbers and sizes
 * then go through strict parsers that must use up the whole text. The first bad argument ends the
 * pass with nullopt and a reason in the error string, so a caller gets either a complete Options
 * or none. The help flag is merely recorded, and showing the usage text is left to the caller.
 */
#include "app/run/command_line.h"

#include <charconv>

namespace app {
namespace {

// from_chars stops at the first character it cannot use, so comparing end with the end of the text
// is what refuses "12x". Empty text, a leading space or plus sign, and a value too large for T
// also fail. After "12x", out already holds 12, so it has a meaning only when the result is true.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not a number. Both sides must lie in 1 to 16384. One side may already be written when the other
// is refused; the caller then drops the whole Options.
bool ParseSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

std::string Usage() {
  return "usage: nmt-game [--headless] [--frames N] [--scene NAME] [--data-dir DIR]\n"
         "                [--assets DIR] [--screenshot FILE.png] [--input FILE] [--seed N]\n"
         "                [--size WxH] [--draw-every-frame]\n"
         "\n"
         "  --headless          no window, no sound device; frames of exactly 1/60 s\n"
         "  --frames N          stop after N frames (numbered from 0)\n"
         "  --screenshot FILE   write the last frame's picture as a PNG\n"
         "  --input FILE        scripted input: one JSON object a line, each with a \"frame\"\n"
         "                      and one of \"tap\", \"down\", \"up\", \"drag\", \"key\",\n"
         "                      \"move\", \"pause\", \"quit\" or \"screenshot\":\n"
         "                        {\"frame\": 120, \"screenshot\": \"name.png\"}\n"
         "                      writes the picture of frame 120 (after that frame's input)\n"
         "  --draw-every-frame  a headless run draws every frame, not only those it writes\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args,
                                        std::string* error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      // Stepping i here makes the loop's own increment land on the next option. The reference a
      // was bound before the step, so it still names the option.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--draw-every-frame") {
      o.drawEveryFrame = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return std::nullopt;
      // The type is signed, so "-1" parses and is refused by the range check; 0 is accepted.
      if (!ParseNumber(v, n) || n < 0) {
        *error = "--frames needs a whole number of frames, not '" + v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seed") {
      // For an unsigned type from_chars takes no minus sign, so a negative seed is refused without
      // a range check.
      std::uint64_t n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n)) {
        *error = "--seed needs a whole number, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = n;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.width, o.height)) {
        *error = "--size needs WxH, such as 1280x720, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else {
      *error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // A repeated option overwrites the earlier value, so the last one wins.
  return o;
}

}  // namespace app
