#pragma once
// Checks many end-to-end tests make on what a run left behind (game_run.h).
//
//   e2e::ExpectCleanLog(r);                 // no error, no warning but the no-sound-device one
//   e2e::ErrorsAndWarnings(r);              // every error and warning line, that one too
//   e2e::AnalyticsLines(r);                 // {"scene_open | scene=Boot, entry_point=unknown", ...}
//   e2e::AnalyticsOrder(r, {"lamp_open", "lamp_result"});  // those events' names, in order
//   e2e::Field(r.Analytics("lamp_result").at(0), "score");
//   e2e::Strings((*r.Level("Level1"))["inventoryItemIds"]);
//   e2e::WorldState(*r.Level("Level1"));    // {{"door_1", 1}, ...}
//   e2e::ReadScript(std::string(NMT_SOURCE_DIR) + "/app/road/playthrough.input");
//   e2e::TapAt(10, kLevel1);                 // a tap on a point kept as a pair
//   e2e::BuildList();                        // {"Boot", "HomeScene", ...}
//   e2e::ReplaceInAsset(game, "Scenes/Level1.json", from, to);
//   e2e::WriteAsset(game, "Scenes/Own.json", R"({"objects": []})");
//   e2e::Differing(a.Shot(), b.Shot(), 4);   // pixels (one in 4 x 4) that differ
//   e2e::ColourCounts(r.Shot(), 2).size();   // how many colours the picture has
//   r.Shot().Count(box, e2e::Near{{217, 67, 59, 255}, 8});  // pixels of about that colour
//   e2e::UkrainianLocale locale;             // the game's (and the test's) numbers as in Ukraine
//   auto crystal = e2e::ScenePicture("HomeScene", "placed1");  // the picture a scene shows there
//   r.Shot().Count(box, e2e::OfHue(*e2e::Hue(*crystal)));     // pixels of that picture's colour
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/game_run.h"
#include "engine/platform/culture.h"

namespace e2e {

// Texts of the error lines, then of the warning lines.
std::vector<std::string> ErrorsAndWarnings(const Result& r);
// The same without the audio's warning that there is no sound device (headless machines and
// CI have none): what a clean run must not have.
std::vector<std::string> UnexpectedLines(const Result& r);
// Fails the test on any unexpected line, printing the run's output.
void ExpectCleanLog(const Result& r);
// A run that went as asked: exit 0, not killed at its time limit, and a clean log.
void ExpectCleanExit(const Result& r);

// The analytics lines of a run as "name | k=v, ..." strings, so a difference reads as text.
std::vector<std::string> AnalyticsLines(const Result& r);
// The names of the run's analytics lines of those events, in the order they were logged.
std::vector<std::string> AnalyticsOrder(const Result& r, std::initializer_list<std::string_view> events);
// A field's value, "<none>" when the line has no such field.
std::string Field(const Fields& fields, std::string_view key);

// A JSON list of strings of the save.
std::vector<std::string> Strings(const engine::Json& list);
// A level record's world state: "worldStateIds" paired with "worldStateValues".
std::map<std::string, int> WorldState(const engine::Json& level);

// An --input script file, line by line as written (comments and all).
std::vector<Step> ReadScript(const std::string& path);
// A point of the screen, as tests keep their buttons and lamps.
using Point = std::pair<float, float>;
Step TapAt(long long frame, Point p);

// The scenes of the source tree's build list (assets/Scenes/scenes.json); empty when the
// file does not read as one.
std::vector<std::string> BuildList();
// Files of the game's own assets (Game::OwnAssets()), by their path under it. Writing one
// fails the test when it cannot; replacing the first `from` by `to` fails it when the file
// has no `from`.
void WriteAsset(Game& game, std::string_view file, std::string_view text);
void ReplaceInAsset(Game& game, std::string_view file, std::string_view from, std::string_view to);

// ---------------------------------------------------------------- screenshots

// Pixels that differ between two screenshots, sampling one in every `step` x `step` from row
// `top` down. Pictures of different sizes fail the test (the part outside one counts as
// differing).
int Differing(const engine::testing::PngImage& a, const engine::testing::PngImage& b, int step = 1, int top = 0);
// Where they first differ and how, "(x, y): rgba(...) and rgba(...)"; "" when they do not.
std::string FirstDifference(const engine::testing::PngImage& a, const engine::testing::PngImage& b);
// A match for PngImage::Count: red, green and blue each less than `tolerance` away from the
// target's (alpha aside).
struct Near {
  engine::testing::Rgba target;
  int tolerance = 12;
  bool operator()(engine::testing::Rgba c) const;
};
// How many samples (one pixel in every `step` x `step` of the box, the whole picture when none
// is given) have each colour, by its top `bits` bits of red, green and blue.
std::map<std::uint32_t, int> ColourCounts(const engine::testing::PngImage& shot, int step, int bits = 8,
                                          std::optional<engine::testing::PixelBox> box = std::nullopt);

// The picture that a scene (<assets>/Scenes/<scene>.json; the source tree's assets when none are
// given) names for the object of that "id": with a `key`, the object's "set" value under it (an
// instance's override, e.g. "CrystalSlot/CrystalColour/Image.picture"); without one, the
// "picture" of its first component that has one. Read from the assets as a PNG; nullopt, and a
// failed test, when the scene, the object, the value or the file is missing.
std::optional<engine::testing::PngImage> ScenePicture(std::string_view scene, std::string_view id,
                                                      std::string_view key = {}, const fs::path& assets = {});
// The hue, in degrees, of a colour; nullopt for one nearly grey (its channels within 60 of each
// other), whose hue says little.
std::optional<double> HueOf(engine::testing::Rgba c);
// The mean hue (on the circle) of a picture's opaque, strongly coloured pixels; nullopt when it
// has none.
std::optional<double> Hue(const engine::testing::PngImage& picture);
// A match for PngImage::Count: strongly coloured pixels within `tolerance` degrees of `hue`.
struct OfHue {
  double hue;
  double tolerance = 20;
  bool operator()(engine::testing::Rgba c) const;
};

// ---------------------------------------------------------------- the locale

// While it lives, the test's environment (which the game inherits) prefers Ukrainian
// (LANGUAGE, LANG; LC_ALL and LC_MESSAGES unset), and the test's own numbers are formatted in
// the Ukrainian culture; all as it was again after.
class UkrainianLocale {
 public:
  UkrainianLocale();
  ~UkrainianLocale();
  UkrainianLocale(const UkrainianLocale&) = delete;
  UkrainianLocale& operator=(const UkrainianLocale&) = delete;

 private:
  void Set(const char* name, const char* value);
  std::vector<std::pair<std::string, std::optional<std::string>>> _old;
  engine::Culture _culture;
};

}  // namespace e2e
