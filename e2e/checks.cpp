/*
 * Turns what a finished run of the game leaves behind (log lines, JSON data, screenshots) into
 * plain lists, maps and numbers that a test can compare, and edits a game's assets before a run.
 * The log checks build on one another: a clean exit includes a clean log, which is an empty list
 * of unexpected lines. Problems are reported as non-fatal GoogleTest failures, so the calling test
 * goes on and must cope with an empty result. Colours are judged by channel distance or by hue in
 * degrees, where 0 and 360 are the same. The locale guard changes process-wide state and restores
 * it when destroyed.
 */
#include "e2e/checks.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/platform/files.h"

namespace e2e {

using engine::Json;
using engine::LogLevel;
using engine::testing::PixelBox;
using engine::testing::PngImage;
using engine::testing::Rgba;

namespace {

constexpr std::string_view kAnalytics = "[Analytics] ";

// Both the tag and the phrase must match, so any other audio warning still counts as unexpected.
bool NoSoundDevice(const std::string& warning) {
  return warning.starts_with("[Audio]") && warning.find("sounds are not heard") != std::string::npos;
}

}  // namespace

// Errors come first and warnings after them, so the list does not follow the order of the log.
std::vector<std::string> ErrorsAndWarnings(const Result& r) {
  auto out = r.Lines(LogLevel::Error);
  for (auto& w : r.Lines(LogLevel::Warning)) out.push_back(std::move(w));
  return out;
}

// Only warnings pass through the sound device filter; an error is kept whatever it says.
std::vector<std::string> UnexpectedLines(const Result& r) {
  auto out = r.Lines(LogLevel::Error);
  for (auto& w : r.Lines(LogLevel::Warning))
    if (!NoSoundDevice(w)) out.push_back(std::move(w));
  return out;
}

void ExpectCleanLog(const Result& r) {
  // Comparing with an empty list, not just testing for emptiness, makes the failure message print
  // the offending lines.
  EXPECT_EQ(UnexpectedLines(r), std::vector<std::string>{}) << r.output;
}

void ExpectCleanExit(const Result& r) {
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(r.timedOut);
  ExpectCleanLog(r);
}

std::vector<std::string> AnalyticsLines(const Result& r) {
  std::vector<std::string> out;
  for (const auto& line : r.log)
    if (line.text.starts_with(kAnalytics)) out.push_back(line.text.substr(kAnalytics.size()));
  return out;
}

// The result follows the log and keeps repeats; the order in which the wanted events are listed
// has no effect.
std::vector<std::string> AnalyticsOrder(const Result& r, std::initializer_list<std::string_view> events) {
  std::vector<std::string> out;
  for (const auto& line : r.log)
    if (auto e = ParseAnalytics(line.text); e && std::find(events.begin(), events.end(), e->name) != events.end())
      out.push_back(e->name);
  return out;
}

// The first match wins if a key repeats. The marker for a missing key keeps it apart from a key
// whose value is empty.
std::string Field(const Fields& fields, std::string_view key) {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return "<none>";
}

std::vector<std::string> Strings(const Json& list) {
  std::vector<std::string> out;
  for (const auto& v : list) out.push_back(v.get<std::string>());
  return out;
}

// Ids and values are parallel arrays paired by index, so there must be a value for every id. If an
// id repeats, its last value stays.
std::map<std::string, int> WorldState(const Json& level) {
  std::map<std::string, int> out;
  for (std::size_t i = 0; i < level["worldStateIds"].size(); ++i)
    out[level["worldStateIds"][i].get<std::string>()] = level["worldStateValues"][i].get<int>();
  return out;
}

// Blank lines become steps too, and a file that can't be opened gives an empty script without a
// failure.
std::vector<Step> ReadScript(const std::string& path) {
  std::ifstream in(path);
  std::vector<Step> steps;
  std::string line;
  while (std::getline(in, line)) steps.push_back(RawLine(line));
  return steps;
}

Step TapAt(long long frame, Point p) { return Tap(frame, p.first, p.second); }

std::vector<std::string> BuildList() {
  std::ifstream file(std::string(NMT_SOURCE_DIR) + "/assets/Scenes/scenes.json");
  // With exceptions off, a missing or malformed file parses to a discarded value, which is no
  // object, so the list comes back empty.
  const auto json = Json::parse(file, nullptr, false);
  std::vector<std::string> out;
  if (json.is_object() && json.contains("scenes") && json["scenes"].is_array())
    for (const auto& name : json["scenes"])
      if (name.is_string()) out.push_back(name.get<std::string>());
  return out;
}

void WriteAsset(Game& game, std::string_view file, std::string_view text) {
  std::string error;
  if (!engine::files::WriteAll(game.OwnAssets() / file, text, &error)) ADD_FAILURE() << error;
}

void ReplaceInAsset(Game& game, std::string_view file, std::string_view from, std::string_view to) {
  const auto path = game.OwnAssets() / file;
  // An unreadable file counts as empty text, so for any non-empty search text it ends in the
  // failure below and nothing is written.
  std::string content = engine::files::ReadAll(path).value_or("");
  const auto at = content.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << path << " has no " << from;
    return;
  }
  // Only the first occurrence is replaced; later ones stay as they are.
  content.replace(at, from.size(), to);
  WriteAsset(game, file, content);
}

namespace {

void ExpectSameSize(const PngImage& a, const PngImage& b) {
  EXPECT_TRUE(a.Width() == b.Width() && a.Height() == b.Height())
      << "screenshots of " << a.Width() << " x " << a.Height() << " and " << b.Width() << " x " << b.Height();
}

}  // namespace

// Counts sampled points, not all pixels: at 1280 × 720 with a step of 4 and a top of 0 the most it
// can return is 320 × 180 = 57600. Rows above the top are left out. A size mismatch fails the
// test, but the scan still runs, over the larger width and height.
int Differing(const PngImage& a, const PngImage& b, int step, int top) {
  ExpectSameSize(a, b);
  int n = 0;
  for (int y = top; y < std::max(a.Height(), b.Height()); y += step)
    for (int x = 0; x < std::max(a.Width(), b.Width()); x += step) n += !(a.At(x, y) == b.At(x, y));
  return n;
}

std::string FirstDifference(const PngImage& a, const PngImage& b) {
  for (int y = 0; y < std::max(a.Height(), b.Height()); ++y)
    for (int x = 0; x < std::max(a.Width(), b.Width()); ++x)
      if (const Rgba p = a.At(x, y), q = b.At(x, y); !(p == q)) {
        std::ostringstream out;
        out << "(" << x << ", " << y << "): " << p << " and " << q;
        return out.str();
      }
  return "";
}

// The comparison is strict: a tolerance of 10 accepts a channel that is off by 9 and rejects 10,
// and a tolerance of 0 accepts nothing. Alpha is ignored.
bool Near::operator()(Rgba c) const {
  return std::abs(c.r - target.r) < tolerance && std::abs(c.g - target.g) < tolerance &&
         std::abs(c.b - target.b) < tolerance;
}

std::map<std::uint32_t, int> ColourCounts(const PngImage& shot, int step, int bits, std::optional<PixelBox> box) {
  const PixelBox b = box.value_or(PixelBox{0, 0, shot.Width(), shot.Height()});
  // Dropping low bits lets near shades share a key. With 4 bits, (200, 100, 50) becomes 12, 6 and
  // 3, packed as 0x0C0603; the key holds the shortened channels, not a displayable colour.
  const int drop = 8 - std::clamp(bits, 1, 8);
  std::map<std::uint32_t, int> out;
  // The box's far edges are exclusive, which is why the default box can end at the picture's width
  // and height.
  for (int y = b.y0; y < b.y1; y += step)
    for (int x = b.x0; x < b.x1; x += step) {
      const Rgba c = shot.At(x, y);
      ++out[(std::uint32_t(c.r >> drop) << 16) | (std::uint32_t(c.g >> drop) << 8) | std::uint32_t(c.b >> drop)];
    }
  return out;
}

std::optional<PngImage> ScenePicture(std::string_view scene, std::string_view id, std::string_view key,
                                     const fs::path& assetsDir) {
  const fs::path assets = assetsDir.empty() ? fs::path(NMT_SOURCE_DIR) / "assets" : assetsDir;
  const fs::path file = assets / "Scenes" / (std::string(scene) + ".json");
  const auto json = Json::parse(std::ifstream(file), nullptr, false, /*ignore_comments=*/true);
  if (json.is_discarded()) {
    ADD_FAILURE() << file << " does not read as JSON";
    return std::nullopt;
  }
  // The object of that id, anywhere among the objects and their children.
  std::optional<Json> object;
  // A lambda can't name itself, so it is passed to itself as the first argument. The search is
  // depth first and keeps a copy of the first match; the check at the top then ends the remaining
  // branches.
  const auto find = [&](const auto& self, const Json& node) -> void {
    if (object) return;
    if (node.is_object()) {
      if (node.contains("id") && node["id"] == id) {
        object = node;
        return;
      }
      for (const auto& [k, v] : node.items()) self(self, v);
    } else if (node.is_array()) {
      for (const auto& v : node) self(self, v);
    }
  };
  find(find, json);
  if (!object) {
    ADD_FAILURE() << file << " has no object \"" << id << "\"";
    return std::nullopt;
  }
  std::optional<std::string> picture;
  // With a key, only that entry under "set" is considered, with no fallback to the components.
  // Without one, the first component that names a picture decides.
  if (!key.empty()) {
    if (object->contains("set") && (*object)["set"].contains(key) && (*object)["set"][key].is_string())
      picture = (*object)["set"][key].get<std::string>();
  } else if (object->contains("components")) {
    for (const auto& c : (*object)["components"])
      if (c.contains("picture") && c["picture"].is_string()) {
        picture = c["picture"].get<std::string>();
        break;
      }
  }
  if (!picture) {
    ADD_FAILURE() << file << ": object \"" << id << "\" names no picture" << (key.empty() ? "" : " under ")
                  << key;
    return std::nullopt;
  }
  std::string error;
  auto png = PngImage::Load(assets / (*picture + ".png"), &error);
  if (!png) ADD_FAILURE() << *picture << ": " << error;
  return png;
}

std::optional<double> HueOf(Rgba c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  const double chroma = hi - lo;
  // Near-grey colours have no dependable hue: a small change in one channel would swing it widely.
  if (chroma < 60) return std::nullopt;
  double h = 0;
  // Adding 6 before the remainder keeps reds that lean to blue from going negative: (200, 50, 100)
  // gives -1/3, then 5.67, so 340 degrees, while (200, 100, 50) gives 20.
  if (hi == c.r) h = std::fmod((c.g - c.b) / chroma + 6, 6);
  else if (hi == c.g) h = (c.b - c.r) / chroma + 2;
  else h = (c.r - c.g) / chroma + 4;
  return h * 60;
}

// Hues are averaged as unit vectors because they wrap: 350 and 10 average to about 0, where a
// plain mean would say 180. Pixels that are fairly transparent or near grey take no part, and if
// none is left there is no hue.
std::optional<double> Hue(const PngImage& picture) {
  double x = 0, y = 0;
  int n = 0;
  for (int row = 0; row < picture.Height(); ++row)
    for (int col = 0; col < picture.Width(); ++col) {
      const Rgba c = picture.At(col, row);
      const auto h = c.a > 200 ? HueOf(c) : std::nullopt;
      if (!h) continue;
      x += std::cos(*h * std::numbers::pi / 180);
      y += std::sin(*h * std::numbers::pi / 180);
      ++n;
    }
  if (n == 0) return std::nullopt;
  return std::fmod(std::atan2(y, x) * 180 / std::numbers::pi + 360, 360);
}

bool OfHue::operator()(Rgba c) const {
  const auto h = HueOf(c);
  if (!h) return false;
  const double d = std::fabs(*h - hue);
  // Takes the shorter way round the circle: 350 and 10 differ by 340 one way and 20 the other, so
  // 20 counts. The tolerance itself is still accepted.
  return std::min(d, 360 - d) <= tolerance;
}

UkrainianLocale::UkrainianLocale() : _culture(engine::Culture::Current()) {
  Set("LANGUAGE", "uk_UA");
  Set("LANG", "uk_UA.UTF-8");
  // LC_ALL and LC_MESSAGES take precedence over LANG, so they have to be unset for it to apply.
  Set("LC_ALL", nullptr);
  Set("LC_MESSAGES", nullptr);
  engine::Culture::SetCurrent(engine::Culture::Ukrainian());
}

UkrainianLocale::~UkrainianLocale() {
  // Undone newest first, so a name set twice would end with its oldest value. A variable that did
  // not exist is removed again, not left empty.
  for (auto it = _old.rbegin(); it != _old.rend(); ++it)
    if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
    else ::unsetenv(it->first.c_str());
  engine::Culture::SetCurrent(_culture);
}

void UkrainianLocale::Set(const char* name, const char* value) {
  const char* old = ::getenv(name);
  // The old value is copied before the change, since setenv may invalidate the pointer that getenv
  // returned.
  _old.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  if (value) ::setenv(name, value, 1);
  else ::unsetenv(name);
}

}  // namespace e2e
