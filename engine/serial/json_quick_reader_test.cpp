#include "engine/serial/json_quick_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/serial/json_record.h"

namespace engine::detail {
namespace {

// The same tree down to the kind of every number (the library's == takes 1u for 1 and 1.0).
bool Same(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (x.key() != y.key() || !Same(x.value(), y.value())) return false;
      return true;
    }
    case Json::value_t::array:
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
      return a.size() == b.size();
    case Json::value_t::number_float:
      return std::bit_cast<std::uint64_t>(a.get<double>()) ==
             std::bit_cast<std::uint64_t>(b.get<double>());
    default:
      return a == b;
  }
}

struct Outcome {
  bool quick = false;  // the quick reader took the text
  std::string problem;  // empty when it agrees with the library
};

// What the quick reader makes of `text`, checked against the library's own reader: a text it
// takes must be one the library reads to the same tree, within the depth.
Outcome Check(std::string_view text, bool comments, int maxDepth = kMaxJsonDepth) {
  Outcome o;
  Json quick = "untouched";
  o.quick = QuickParseJson(text, comments, maxDepth, quick);
  if (!o.quick) {
    if (quick != Json("untouched")) o.problem = "a declined text changed the output";
    return o;
  }
  Json library = Json::parse(text.begin(), text.end(), nullptr, false, comments);
  if (library.is_discarded()) {
    o.problem = "taken, but the library refuses it";
  } else if (!Same(quick, library)) {
    o.problem = "another tree: " + quick.dump() + " vs " + library.dump();
  } else {
    std::string error;
    if (!ParseJson(text, &error, {.allowComments = comments, .maxDepth = maxDepth}))
      o.problem = "taken, but beyond the depth: " + error;
  }
  return o;
}

TEST(JsonQuickReader, TakesOrdinaryTextAsTheLibraryReadsIt) {
  struct Case {
    std::string text;
    bool comments;
    bool taken;
  };
  const Case cases[] = {
      {R"({"a": 1, "b": [true, false, null], "c": {"d": "e"}})", false, true},
      {R"(  [ ]  )", false, true},
      {R"({})", false, true},
      {R"("text")", false, true},
      {"  42\n", false, true},
      // Numbers: unsigned, signed, float, and the edges of 64 bits.
      {R"([0, -0, 7, -7, 1.5, -0.0, 1e3, 1E-3, 2.5e+2, 18446744073709551615])", false, true},
      {R"([-9223372036854775808, 9223372036854775807, 0.1, 3.4028234663852886e38])", false, true},
      {R"([18446744073709551616, -9223372036854775809])", false, false},  // float in the library
      {R"([1e400])", false, false},
      {R"([01])", false, false},
      {R"([1.])", false, false},
      {R"([.5])", false, false},
      {R"([-])", false, false},
      {R"([+1])", false, false},
      // Strings: UTF-8, the short escapes, and what the library refuses.
      {R"(["Київ", "ґанок\"\\\/\b\f\n\r\t", "😀", ""])", false, true},
      {R"(["\u0041"])", false, false},
      {"[\"a\x01\"]", false, false},
      {"[\"\xC0\xAF\"]", false, false},
      {"[\"\xED\xA0\x80\"]", false, false},
      {"[\"\xF4\x90\x80\x80\"]", false, false},
      {"[\"\xE0\x80\x80\"]", false, false},
      {"[\"\xD0\"]", false, false},
      {"[\"\x7F\"]", false, true},
      {R"(["\x"])", false, false},
      {R"(["open)", false, false},
      // Keys met twice: the first place, the last value.
      {R"({"k": 1, "j": 2, "k": [3]})", false, true},
      // Comments where allowed, and their ends.
      {"// head\n{ /* a */ \"a\": 1, // tail\r \"b\": /**/ 2 } /* end */", true, true},
      {"// only a comment", true, false},
      {"{\"a\": 1} //", true, true},
      {"{\"a\": 1 /* open", true, false},
      {"{\"a\": 1 /", true, false},
      {"{\"a\": 1 /x", true, false},
      {"{\"a\": /* ** / */ 1}", true, true},
      {"{\"a\": /*/ 1}", true, false},
      {std::string("[1] // a\0b\n", 11), true, false},
      {std::string("[1, /* \0 */ 2]", 14), true, false},
      {"// head\n{}", false, false},
      // Not JSON at all.
      {"", false, false},
      {"   ", false, false},
      {"[1, ]", false, false},
      {"{\"a\" 1}", false, false},
      {"{\"a\": 1,}", false, false},
      {"[1] [2]", false, false},
      {"tru", false, false},
      {"truex", false, false},
      {"nul", false, false},
      {"{1: 2}", false, false},
      {"\xEF\xBB\xBF{}", false, false},  // a second BOM (ParseJson skips the first)
      {std::string("[1]\0", 4), false, false},
  };
  for (const Case& c : cases) {
    const Outcome o = Check(c.text, c.comments);
    EXPECT_EQ(o.problem, "") << c.text;
    EXPECT_EQ(o.quick, c.taken) << c.text;
  }
}

TEST(JsonQuickReader, DeclinesWhatIsDeeperThanTheLimit) {
  const std::string deep = std::string(3, '[') + std::string(3, ']');
  EXPECT_TRUE(Check(deep, false, 3).quick);
  EXPECT_FALSE(Check(deep, false, 2).quick);
  const std::string objects = R"({"a": {"b": {}}})";
  EXPECT_TRUE(Check(objects, false, 3).quick);
  EXPECT_FALSE(Check(objects, false, 2).quick);
  // ParseJson then reports the depth as before.
  std::string error;
  EXPECT_FALSE(ParseJson(objects, &error, {.maxDepth = 2}));
  EXPECT_NE(error.find("nesting deeper than 2"), std::string::npos) << error;
}

// Every content file of the game takes the quick way, and reads as the library reads it.
TEST(JsonQuickReader, EveryContentFileIsTakenAndReadAsTheLibraryReadsIt) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const char* folder : {"assets", "engine", "game"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(NMT_SOURCE_DIR) / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::string bytes = text.str();
      if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
      // Test data may be broken on purpose: what the library refuses is only checked for
      // being declined.
      const bool readable =
          !Json::parse(bytes.begin(), bytes.end(), nullptr, false, true).is_discarded();
      const Outcome o = Check(bytes, true);
      EXPECT_EQ(o.problem, "") << entry.path();
      if (readable && bytes.find("\\u") == std::string::npos) {
        EXPECT_TRUE(o.quick) << entry.path();
      }
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

// Edits at random to a few documents: whatever the quick reader takes, the library reads to
// the same tree.
TEST(JsonQuickReader, EditedDocumentsAreTakenOnlyAsTheLibraryReadsThem) {
  const std::string seeds[] = {
      R"({"objects": [{"id": "a", "position": [1.5, -2, 0], "active": false,
          "components": [{"type": "Label", "text": "Привіт, світе", "size": 24}]}]})",
      "// c\n{ /* x */ \"k\": [0, 1e5, -3.25, null, true], \"s\": \"\\n\\t\\\"\" }",
      R"([18446744073709551615, -9223372036854775808, 0.000001, "😀ґ", {"": {}}])",
  };
  const std::string alphabet = std::string("{}[]\":,/*\\ \n-+.0123456789eEtrufalsn") +
                               "\xD0\xB0\xE2\x82\xAC\xF0\x9F\x98\x80\xC0\xFF" +
                               std::string(1, '\0');
  std::mt19937 random(20261230);
  int taken = 0, cases = 0;
  for (const std::string& seed : seeds) {
    for (int round = 0; round < 4000; ++round) {
      std::string text = seed;
      const int edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits && !text.empty(); ++e) {
        const std::size_t at = random() % text.size();
        const char c = alphabet[random() % alphabet.size()];
        switch (random() % 4) {
          case 0: text.erase(at, 1); break;
          case 1: text.insert(at, 1, c); break;
          case 2: text[at] = c; break;
          default: text.resize(at); break;
        }
      }
      for (const bool comments : {false, true}) {
        const Outcome o = Check(text, comments);
        ASSERT_EQ(o.problem, "") << text;
        taken += o.quick;
        ++cases;
      }
    }
  }
  // The edits leave many documents well-formed, so the comparison has something to compare.
  EXPECT_GT(taken, cases / 20);
}

}  // namespace
}  // namespace engine::detail
