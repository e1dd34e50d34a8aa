/*
 * Holds JsonWriter to its promise of matching DumpJson byte for byte. Fixed and random trees are
 * replayed through the writer's single calls by WriteByCalls, and the fixed ones also go through
 * Value in one piece. The last part does the same for records: ToJson streams a Drawing, and the
 * result must equal the dump of the tree its codec builds. DumpJson is the reference throughout,
 * so a difference points to the writer or the streaming code.
 */
#include "engine/serial/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/serial/json_record.h"

namespace engine {
namespace {

// Writes `tree` through the writer's calls one value at a time (never Value), so what comes
// out is the writer's own text.
void WriteByCalls(const Json& tree, JsonWriter& w) {
  switch (tree.type()) {
    case Json::value_t::object:
      w.BeginObject();
      for (auto it = tree.begin(); it != tree.end(); ++it) {
        w.Key(it.key());
        WriteByCalls(it.value(), w);
      }
      w.EndObject();
      break;
    case Json::value_t::array:
      w.BeginArray();
      for (const Json& e : tree) WriteByCalls(e, w);
      w.EndArray();
      break;
    case Json::value_t::string: w.String(tree.get_ref<const std::string&>()); break;
    case Json::value_t::boolean: w.Bool(tree.get<bool>()); break;
    case Json::value_t::number_integer: w.Int(tree.get<std::int64_t>()); break;
    // Kept apart from Int because the largest std::uint64_t does not fit a signed 64-bit value.
    // Non-negative integers from Json::parse also arrive here, as the library stores them
    // unsigned.
    case Json::value_t::number_unsigned: w.Uint(tree.get<std::uint64_t>()); break;
    case Json::value_t::number_float: w.Number(tree.get<double>()); break;
    default: w.Null();
  }
}

std::string ByCalls(const Json& tree) {
  std::string text;
  JsonWriter w(text);
  WriteByCalls(tree, w);
  return text;
}

// Builds from a C string, so the text ends at the first zero byte; the "zero byte" case passes a
// length instead.
Json Str(const char* bytes) { return Json(std::string(bytes)); }

TEST(JsonWriterTest, WritesTheSameTextAsTheTreesDump) {
  struct Case {
    const char* what;
    Json tree;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The UTF-8 cases sit on the edges of the valid ranges: F4 8F BF BF is U+10FFFF, the last code
  // point, while F4 90 80 80 is one past it. C0 AF, E0 80 80 and F0 8F BF BF are overlong forms,
  // ED A0 80 is a surrogate, and D0 D0 BF is a cut-off sequence followed by a good one.
  const Case cases[] = {
      {"null", nullptr},
      {"booleans", Json::array({true, false})},
      {"integers", Json::array({0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::uint64_t>::max()})},
      {"numbers", Json::array({0.0, -0.0, 0.1, 1.5, -2.25, 1e20, 1e-5, 1e15, 1e16, 1e-4,
                               123456789.125, 5e-324, std::numeric_limits<double>::max(),
                               100.0f / 3.0f})},
      {"not finite numbers", Json::array({std::nan(""), inf, -inf})},
      {"empty containers", Json::object({{"o", Json::object()}, {"a", Json::array()}})},
      {"empty at the top", Json::object()},
      {"empty list at the top", Json::array()},
      {"nested", Json::parse(R"({"a": [[1, [2, {}]], {"b": {"c": [true, null]}}], "d": "x"})")},
      {"escapes", Json::array({Str("quote \" and \\ back"), Str("\b\f\n\r\t"),
                               Str("\x01\x1f\x7f"), Str("/ stays"), Str("")})},
      {"zero byte", Json(std::string("a\0b", 3))},
      {"UTF-8 kept", Json::array({Str("Рівень 1: «Ліс»"), Str("\xF0\x9F\x92\x8E gem"),
                                  Str("\xE2\x82\xAC\xEF\xBF\xBF\xF4\x8F\xBF\xBF")})},
      {"invalid UTF-8 replaced",
       Json::array({Str("\x80"), Str("a\xD0"), Str("\xC0\xAF"), Str("\xED\xA0\x80"),
                    Str("\xF4\x90\x80\x80"), Str("ok \xE2\x82 then \xFF more"),
                    Str("\xE0\x80\x80"), Str("\xF0\x8F\xBF\xBF"), Str("\xD0\xD0\xBF")})},
      {"keys escaped", Json::parse("{\"a\\\"b\": 1, \"\\u0001\": 2, \"ключ\": 3}")},
      {"invalid UTF-8 key", Json::object({{std::string("k\xC3"), 1}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ByCalls(c.tree), DumpJson(c.tree));
    std::string text;
    // With no container open, Value adds the dump without shifting its lines.
    JsonWriter(text).Value(c.tree);
    EXPECT_EQ(text, DumpJson(c.tree));
  }
}

// A whole tree taken from elsewhere, deep inside what the writer has begun.
TEST(JsonWriterTest, ATreeWrittenDeepInsideLinesUpWithTheRest) {
  // In the raw literal \n is a JSON escape, so the parsed string holds a real line break. It must
  // come out escaped again, not be taken for a layout break and indented.
  const Json inner = Json::parse(R"({"x": [1, {"y": []}, "line\nbreak"], "z": {}})");
  const Json whole = {{"outer", Json::array({1, inner, Json::array({inner})})}, {"tail", inner}};
  std::string text;
  JsonWriter w(text);
  w.BeginObject();
  w.Key("outer");
  w.BeginArray();
  w.Int(1);
  // Two containers are open here, so inner lines shift by 8 spaces: "x", at 4 when dumped alone,
  // lands at 12. The copy in the nested array shifts by 12, the one under "tail" by 4.
  w.Value(inner);
  w.BeginArray();
  w.Value(inner);
  w.EndArray();
  w.EndArray();
  w.Key("tail");
  w.Value(inner);
  w.EndObject();
  EXPECT_EQ(text, DumpJson(whole));
}

// Random trees with random strings (bytes of every kind, most of them valid UTF-8) and
// numbers: wherever the writer and the library part, the first such tree is shown.
TEST(JsonWriterTest, RandomTreesMatchTheTreesDump) {
  // A fixed seed, so a failing tree number can be reproduced.
  std::mt19937 rng(20261230);
  const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const auto randomString = [&]() {
    // The second row holds broken fragments, yet neighbours may join into something valid: C2
    // followed by 80 is U+0080. The draw below uses pick(20), so the count of pieces and that
    // number must change together.
    static const std::vector<std::string> pieces = {
        "a", "Z", " ", "\"", "\\", "\n", "\x1f", "\x7f", "й", "Ї", "€", "\xF0\x9F\x8C\x9F",
        "\x80", "\xC2", "\xE2\x82", "\xED\xBF\xBF", "\xF5", "\xFF", "\xC1\x81", "\xF0\x90"};
    std::string s;
    for (int n = pick(8); n > 0; --n) s += pieces[static_cast<std::size_t>(pick(20))];
    return s;
  };
  std::function<Json(int)> randomTree = [&](int depth) -> Json {
    // Cases 0 and 1 are containers. Past depth 3 the draw is 2 to 6, values only, so the recursion
    // ends after at most four nested containers.
    switch (depth > 3 ? 2 + pick(5) : pick(7)) {
      case 0: {
        Json o = Json::object();
        // A repeated key overwrites its earlier value, so an object may end up with fewer members
        // than drawn.
        for (int n = pick(4); n > 0; --n) o[randomString()] = randomTree(depth + 1);
        return o;
      }
      case 1: {
        Json a = Json::array();
        for (int n = pick(4); n > 0; --n) a.push_back(randomTree(depth + 1));
        return a;
      }
      case 2: return randomString();
      // Scales by 10^-20 to 10^19, so both plain and exponent notation turn up.
      case 3: return std::uniform_real_distribution<double>(-1e6, 1e6)(rng) *
                     std::pow(10.0, pick(40) - 20);
      case 4: return static_cast<float>(std::uniform_real_distribution<double>(0, 1000)(rng));
      // Moves the generator's unsigned 32-bit range to -2147483648 to 2147483647, giving negative
      // integers as well.
      case 5: return static_cast<std::int64_t>(rng()) - (1ll << 31);
      default: return pick(2) == 0;
    }
  };
  for (int i = 0; i < 2000; ++i) {
    const Json tree = randomTree(0);
    const std::string expected = DumpJson(tree);
    ASSERT_EQ(ByCalls(tree), expected) << "tree " << i;
  }
}

// Has no DescribeFields; its codec below is specialised outside the unnamed namespace, in engine,
// and before Shape first needs it.
struct Point {
  int x = 0;
  int y = 0;
};

}  // namespace

// A codec of the kind other modules add, with Write alone: written through its tree.
template <>
struct Codec<Point> {
  static std::string TypeName() { return "point"; }
  // The library turns a braced list of pairs that start with strings into an object, not an array.
  static void Write(const Point& v, Json& out, SerialContext&) { out = {{"x", v.x}, {"y", v.y}}; }
  static bool Read(Point&, const Json&, SerialContext&) { return false; }
};

namespace {

struct Shape {
  std::string name = "box";
  std::vector<Point> corners{{0, 0}, {2, 1}};
  float weight = 0.1f;
  enum class Kind { Flat, Solid } kind = Kind::Solid;
  // std::vector<bool> hands out proxies or plain values rather than references to bool, so its
  // elements need a check of their own.
  std::vector<bool> marks{true, false};
  static void DescribeFields(FieldList<Shape>& f) {
    f.Field("name", &Shape::name)
        .Field("corners", &Shape::corners)
        .Field("weight", &Shape::weight)
        .Field("kind", &Shape::kind)
        .Field("marks", &Shape::marks);
  }
};

struct Drawing {
  // The second shape is filled by position, so it depends on the order of Shape's fields. Its
  // empty lists must be written as [].
  std::vector<Shape> shapes{Shape{}, Shape{"empty", {}, 2.5f, Shape::Kind::Flat, {}}};
  // The same record one level higher: its points sit inside three open containers, those in shapes
  // inside four, so their trees are indented differently.
  Shape main;
  // Must be written as the number 200, although std::uint8_t is a character type underneath.
  std::uint8_t layer = 200;
  double scale = 1.0 / 3.0;
  static void DescribeFields(FieldList<Drawing>& f) {
    f.Field("shapes", &Drawing::shapes)
        .Field("main", &Drawing::main)
        .Field("layer", &Drawing::layer)
        .Field("scale", &Drawing::scale);
  }
};


TEST(JsonWriterTest, RecordsAreWrittenAsTheirTreeIsDumped) {
  const Drawing drawing;
  SerialContext ctx;
  Json tree;
  Codec<Drawing>::Write(drawing, tree, ctx);
  EXPECT_EQ(ToJson(drawing), DumpJson(tree));
  // Finds the corner {2, 1} with a line break after its first member, which shows the point is
  // laid out over several lines.
  EXPECT_NE(ToJson(drawing).find("\"x\": 2,\n"), std::string::npos);
}

}  // namespace
}  // namespace engine
