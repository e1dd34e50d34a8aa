/*
 * Checks that plain records survive the trip to JSON text and back, and that bad input is refused
 * or reported as promised. The records declared first carry distinctive defaults, so a test can
 * tell a field that was read from one left alone. Most tests parse a text into a fresh Document,
 * then look at three things: the result's truth value, its error and its warnings. The round trips
 * also write the value with ToJson, and the nesting and comment tests call ParseJson directly
 * because they need its options.
 */
#include "engine/serial/json_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstring>
#include <limits>

namespace engine {
namespace {

struct Entry {
  int id = -1;
  std::string label = "none";
  static void DescribeFields(FieldList<Entry>& f) {
    f.Field("id", &Entry::id).Field("label", &Entry::label);
  }
};

struct Group {
  std::string title;
  std::vector<Entry> entries;
  static void DescribeFields(FieldList<Group>& f) {
    f.Field("title", &Group::title).Field("entries", &Group::entries);
  }
};

struct Header {
  int version = 1;
  static void DescribeFields(FieldList<Header>& f) { f.Field("version", &Header::version); }
};

// One field of each kind the tests need: an inherited one, scalars, a nested record, a list of
// records and a list of ints. Several tests compare against these defaults by value, so changing
// 7, 0.5f, 3, "default" or {1, 2} means changing them too.
struct Document : Header {
  float ratio = 0.5f;
  int count = 7;
  std::uint8_t level = 3;
  bool flag = true;
  std::string name = "default";
  Entry main;
  std::vector<Group> groups;
  std::vector<int> numbers{1, 2};
  static void DescribeFields(FieldList<Document>& f) {
    // The base comes first so that "version" leads the output; the declaration order test checks
    // the start of the text for exactly that.
    f.Base<Header>()
        .Field("ratio", &Document::ratio)
        .Field("count", &Document::count)
        .Field("level", &Document::level)
        .Field("flag", &Document::flag)
        .Field("name", &Document::name)
        .Field("main", &Document::main)
        .Field("groups", &Document::groups)
        .Field("numbers", &Document::numbers);
  }
};

struct FloatBox {
  float value = 0;
  static void DescribeFields(FieldList<FloatBox>& f) { f.Field("value", &FloatBox::value); }
};

TEST(JsonRecordTest, FloatsRoundTripBitForBit) {
  // The extremes of the type: both ends of the normal range, two subnormals, a fraction with no
  // exact binary form, the largest odd integer a float holds (2^24 - 1) and negative zero.
  const float cases[] = {0.1f,
                         1e-7f,
                         FLT_MAX,
                         -FLT_MAX,
                         FLT_MIN,
                         std::numeric_limits<float>::denorm_min(),
                         3.0e-40f,
                         1.0f / 3.0f,
                         16777215.0f,
                         -0.0f,
                         123456.789f};
  for (float v : cases) {
    FloatBox box{v};
    std::string text = ToJson(box);
    // 42 is none of the cases, so a read that left the field untouched would fail the comparison.
    FloatBox back{42};
    ASSERT_TRUE(FromJson(text, back)) << text;
    // Bits are compared because -0.0f == 0.0f holds, and a lost sign would pass an ordinary
    // comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.value), std::bit_cast<std::uint32_t>(v))
        << "written as " << text;
  }
  // The shortest form, not the widened double's digits.
  EXPECT_NE(ToJson(FloatBox{0.1f}).find("0.1\n"), std::string::npos) << ToJson(FloatBox{0.1f});
}

TEST(JsonRecordTest, AbsentKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  Document d;
  auto r = FromJson(R"({"name": "set", "unknown": {"deep": [1, 2]}, "alsoUnknown": 5})", d);
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(d.name, "set");
  EXPECT_EQ(d.count, 7);
  EXPECT_EQ(d.ratio, 0.5f);
  EXPECT_EQ(d.version, 1);
  EXPECT_EQ(d.main.label, "none");
  EXPECT_EQ(d.numbers, (std::vector<int>{1, 2}));
}

TEST(JsonRecordTest, WrongTypedValueKeepsDefaultAndIsReportedByPath) {
  struct Case {
    const char* json;
    const char* warning;
  };
  // Each text has exactly one bad value. For integers that is a wrong type, a fraction (3.5) or a
  // number the field cannot hold: 3000000000 for an int, 256 and -1 for a std::uint8_t. 1e300 is a
  // valid double but too large for a float, and 1 is not taken as a bool. List positions in the
  // path count from zero.
  const Case cases[] = {
      {R"({"count": "x"})", "count: expected integer"},
      {R"({"count": 3.5})", "count: expected integer"},
      {R"({"count": 1e20})", "count: expected integer"},
      {R"({"count": 3000000000})", "count: expected integer"},
      {R"({"level": 256})", "level: expected integer"},
      {R"({"level": -1})", "level: expected integer"},
      {R"({"flag": 1})", "flag: expected bool"},
      {R"({"ratio": "0.5"})", "ratio: expected number"},
      {R"({"ratio": 1e300})", "ratio: expected number"},
      {R"({"main": {"label": null}})", "main.label: expected string"},
      {R"({"main": 5})", "main: expected object"},
      {R"({"numbers": {}})", "numbers: expected list"},
      {R"({"version": true})", "version: expected integer"},
      {R"({"groups": [{"title": "a"}, {"entries": [{"id": 1}, {"id": "two"}]}]})",
       "groups[1].entries[1].id: expected integer"},
  };
  for (const auto& c : cases) {
    Document d;
    // Index 1 is just past the opening brace, so {"flag": 1} becomes {"name": "read", "flag": 1}.
    // The good field shows that one bad value does not stop the rest.
    auto r = FromJson(std::string(c.json).insert(1, R"("name": "read", )"), d);
    // A wrong-typed value is a warning, not a failure, so the result is still true.
    ASSERT_TRUE(r) << c.json << ": " << r.error;
    ASSERT_EQ(r.warnings.size(), 1u) << c.json;
    EXPECT_EQ(r.warnings[0], c.warning);
    EXPECT_EQ(d.name, "read") << "the other fields are still read";
    EXPECT_EQ(d.count, 7);
    EXPECT_EQ(d.level, 3);
    EXPECT_EQ(d.ratio, 0.5f);
    EXPECT_EQ(d.main.id, -1);
  }
  // A bad list element keeps a default element in its place; its neighbours are read.
  Document d;
  ASSERT_TRUE(FromJson(R"({"numbers": [4, "five", 6]})", d));
  // The 0 is a fresh int, not the 2 that stood at that index by default: the list read replaces
  // the old one and keeps its length of three.
  EXPECT_EQ(d.numbers, (std::vector<int>{4, 0, 6}));
}

TEST(JsonRecordTest, IntegersAcceptWholeNumbersInRange) {
  struct Case {
    const char* json;
    int count;
    std::uint8_t level;
  };
  // Numbers with a fraction part or an exponent count as integers when their value is whole, so
  // 5.0 gives 5 and 1e2 gives 100. The rest sit on the exact limits of int and std::uint8_t.
  const Case cases[] = {
      {R"({"count": 5.0, "level": 255})", 5, 255},
      {R"({"count": -2147483648, "level": 0})", std::numeric_limits<int>::min(), 0},
      {R"({"count": 2147483647, "level": 1e2})", std::numeric_limits<int>::max(), 100},
      {R"({"count": -0.0, "level": 0.0})", 0, 0},
  };
  for (const auto& c : cases) {
    Document d;
    auto r = FromJson(c.json, d);
    ASSERT_TRUE(r);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(r.warnings.empty()) << c.json << ": " << r.warnings.front();
    EXPECT_EQ(d.count, c.count) << c.json;
    EXPECT_EQ(d.level, c.level) << c.json;
  }
}

TEST(JsonRecordTest, ReadsBomEscapesAndSurrogatePairs) {
  Document d;
  std::string text =
      "\xEF\xBB\xBF"
      R"({"name": "\u041f\u0440\u0438\u0432\u0456\u0442 \ud83d\ude00 \"q\" \\ \/ \t\n"})";
  auto r = FromJson(text, d);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(d.name, "Привіт 😀 \"q\" \\ / \t\n");

  // Written back, the letters stay as UTF-8 and only what must be escaped is.
  std::string out = ToJson(d);
  // The slash was read from \/ but comes back bare, since JSON does not require it to be escaped.
  EXPECT_NE(out.find(R"("Привіт 😀 \"q\" \\ / \t\n")"), std::string::npos) << out;
  Document back;
  ASSERT_TRUE(FromJson(out, back));
  EXPECT_EQ(back.name, d.name);

  // A lone surrogate is malformed, not a silently broken string.
  EXPECT_FALSE(FromJson(R"({"name": "\ud83d"})", back));
}

TEST(JsonRecordTest, NestingIsBounded) {
  // nested(3) gives [[[]]]. The limit is inclusive: as many levels as maxDepth pass and one more
  // is refused.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  std::string error;
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), &error)) << error;
  EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth + 1), &error));
  EXPECT_NE(error.find("nesting deeper than 64"), std::string::npos) << error;
  // Far past the limit: refused early, no deep tree is built.
  EXPECT_FALSE(ParseJson(nested(1'000'000), &error));
  EXPECT_FALSE(ParseJson(std::string(1'000'000, '['), &error));
  EXPECT_TRUE(ParseJson(nested(3), &error, {.allowComments = false, .maxDepth = 3}));
  EXPECT_FALSE(ParseJson(nested(4), &error, {.allowComments = false, .maxDepth = 3}));
}

TEST(JsonRecordTest, MalformedTextGivesTheParsersMessage) {
  const char* cases[] = {"", "{", R"({"a": })", "[1, 2,]", R"({"a" 1})", "{} trailing",
                         "{'a': 1}", "nul", "\"\xff\""};
  for (const char* text : cases) {
    Document d;
    auto r = FromJson(text, d);
    EXPECT_FALSE(r) << text;
    EXPECT_NE(r.error.find("parse error"), std::string::npos) << text << " -> " << r.error;
    // FromJson parses the whole text before it touches the value, so a late error leaves no
    // half-read record.
    EXPECT_EQ(d.name, "default") << "nothing is read from a malformed document";
  }
  Document d;
  // Well-formed JSON of the wrong shape: parsing succeeds and the codec refuses it, hence a
  // different message.
  auto r = FromJson("[1]", d);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error, "expected object at the top level");
}

TEST(JsonRecordTest, CommentsOnlyWhenAllowed) {
  const char* text = "// header\n{ \"a\": 1, /* inline */ \"b\": [2] }";
  std::string error;
  EXPECT_FALSE(ParseJson(text, &error));
  auto json = ParseJson(text, &error, {.allowComments = true});
  ASSERT_TRUE(json) << error;
  EXPECT_EQ((*json)["b"][0], 2);
}

TEST(JsonRecordTest, NestedRecordsRoundTripInDeclarationOrder) {
  Document d;
  d.version = 2;
  d.count = -5;
  d.main = {9, "головний"};
  d.groups = {{"перша", {{1, "a"}, {2, "b"}}}, {"empty", {}}};
  d.numbers = {};
  std::string text = ToJson(d);

  // Pretty, four spaces, every field, base fields first, in declaration order.
  EXPECT_EQ(text.rfind("{\n    \"version\": 2,\n    \"ratio\": 0.5,\n    \"count\": -5,", 0), 0u)
      << text;
  const char* order[] = {"\"version\"", "\"ratio\"", "\"count\"", "\"level\"", "\"flag\"",
                         "\"name\"",    "\"main\"",  "\"groups\"", "\"numbers\""};
  std::size_t at = 0;
  for (const char* key : order) {
    // Each search begins where the previous key was found, so a key written too early is missed.
    // The nested records use none of these names, which keeps the first hit on the outer record.
    std::size_t next = text.find(key, at);
    ASSERT_NE(next, std::string::npos) << key << " missing or out of order in\n" << text;
    at = next;
  }

  Document back;
  // Starts non-empty so that the empty list in the text has something to replace.
  back.numbers = {8};
  auto r = FromJson(text, back);
  ASSERT_TRUE(r) << r.error;
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(back.version, 2);
  EXPECT_EQ(back.count, -5);
  EXPECT_EQ(back.main.label, "головний");
  ASSERT_EQ(back.groups.size(), 2u);
  EXPECT_EQ(back.groups[0].title, "перша");
  ASSERT_EQ(back.groups[0].entries.size(), 2u);
  EXPECT_EQ(back.groups[0].entries[1].id, 2);
  EXPECT_EQ(back.groups[0].entries[1].label, "b");
  EXPECT_TRUE(back.groups[1].entries.empty());
  EXPECT_TRUE(back.numbers.empty()) << "an empty list in the file replaces the default";
  // Writing again also covers the fields not compared one by one above.
  EXPECT_EQ(ToJson(back), text);
}

TEST(JsonRecordTest, InvalidUtf8IsWrittenReplacedRatherThanFailing) {
  Document d;
  d.name = "ok\xff";
  std::string text;
  // The library's dump throws on invalid UTF-8 by default, which the replacing error handler
  // prevents.
  ASSERT_NO_THROW(text = ToJson(d));
  Document back;
  ASSERT_TRUE(FromJson(text, back));
  // EF BF BD is U+FFFD, the replacement character, standing in for the single bad byte.
  EXPECT_EQ(back.name, "ok\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
