/*
 * Checks that an enumeration field is written by name and read back by name or number, with a
 * fresh record for each input. A value that cannot be taken does not fail the load: the field
 * keeps its default and exactly one warning names it.
 */
#include "engine/serial/named_enum.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/serial/json_record.h"

namespace test_moods {
// The gap between 0 and 3 leaves 2 as a number that fits an int but has no name.
enum class Mood { Calm = 0, Angry = 3 };
}  // namespace test_moods

namespace engine {
NMT_NAMED_ENUM(test_moods::Mood,
               {{test_moods::Mood::Calm, "Calm"}, {test_moods::Mood::Angry, "Angry"}});

namespace {

using test_moods::Mood;

struct Face {
  // Not the zero value, so a rejected input that fell back to 0 would show up as Calm.
  Mood mood = Mood::Angry;
  static void DescribeFields(FieldList<Face>& f) { f.Field("mood", &Face::mood); }
};

TEST(NamedEnumTest, WrittenByNameAndReadByNameOrNumber) {
  EXPECT_NE(ToJson(Face{Mood::Calm}).find("\"mood\": \"Calm\""), std::string::npos);

  struct Case {
    const char* text;
    Mood expected;
    const char* warning;  // empty: none
  };
  // 4294967296 is 2^32: cut down to 32 bits it would be 0 and pass for Calm.
  const Case cases[] = {
      {R"({"mood": "Calm"})", Mood::Calm, ""},
      {R"({"mood": 0})", Mood::Calm, ""},
      {R"({"mood": 3.0})", Mood::Angry, ""},
      {R"({"mood": "calm"})", Mood::Angry, "mood: no such value: 'calm'"},
      {R"({"mood": 2})", Mood::Angry, "mood: no such value: 2"},
      // Past the range of the enumeration's numbers: not read as some other number.
      {R"({"mood": 4294967296})", Mood::Angry, "mood: expected name or integer"},
      {R"({"mood": true})", Mood::Angry, "mood: expected name or integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Face face;
    auto result = FromJson(c.text, face);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(face.mood, c.expected);
    if (*c.warning) {
      ASSERT_EQ(result.warnings.size(), 1u);
      EXPECT_EQ(result.warnings[0], c.warning);
    } else {
      EXPECT_TRUE(result.warnings.empty());
    }
  }
}

}  // namespace
}  // namespace engine
