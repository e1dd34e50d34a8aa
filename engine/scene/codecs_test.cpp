/*
 * Checks how the codecs for vectors, colours, rotations and handles read JSON and write it back.
 * The value codecs are called directly with their own context, mostly over targets that already
 * hold something, so a refused read shows as an unchanged target. The handle case goes through
 * FromJson and ToJson instead, because the warning it looks for carries the field path.
 */
#include "engine/scene/codecs.h"

#include <gtest/gtest.h>

#include "engine/serial/json_record.h"

namespace engine {
namespace {

template <class T>
bool Read(T& value, const char* text) {
  SerialContext ctx;
  return Codec<T>::Read(value, Json::parse(text), ctx);
}

TEST(CodecsTest, VectorsAndColoursAcceptTheirFormsAndRefuseTheRestUntouched) {
  struct Case {
    const char* json;
    bool vec3Ok;
    Vec3 vec3;  // read over {7, 8, 9}
    Color color;  // read over {0.5, 0.5, 0.5, 0.5}
  };
  // The old values differ from everything in the inputs, so a partial write would show: [1, 2]
  // sets x and y and must leave z at 9, while [1, "2", 3] must not leave x at 1.
  const Vec3 v0{7, 8, 9};
  const Color c0{0.5f, 0.5f, 0.5f, 0.5f};
  const Case cases[] = {
      {"[1, 2, 3]", true, {1, 2, 3}, {1, 2, 3, 1}},
      {"[1, 2]", true, {1, 2, 9}, c0},
      {"[1, 2, 3, 4]", false, v0, {1, 2, 3, 4}},
      {"[1]", false, v0, c0},
      {"[1, \"2\", 3]", false, v0, c0},
      {"[1, 2, 1e300]", false, v0, c0},
      {"\"#FF0080\"", false, v0, {1, 0, 128 / 255.0f, 1}},
      {"\"#ff008040\"", false, v0, {1, 0, 128 / 255.0f, 64 / 255.0f}},
      {"\"#FF008\"", false, v0, c0},
      {"\"#GG0000\"", false, v0, c0},
      {"\"red\"", false, v0, c0},
      {"{\"x\": 1}", false, v0, c0},
  };
  for (const auto& c : cases) {
    Vec3 v = v0;
    EXPECT_EQ(Read(v, c.json), c.vec3Ok) << c.json;
    EXPECT_EQ(v, c.vec3) << c.json;
    Color col = c0;
    Read(col, c.json);
    EXPECT_EQ(col, c.color) << c.json;
  }
  Vec2 v2{5, 6};
  EXPECT_FALSE(Read(v2, "[1, 2, 3]"));
  EXPECT_EQ(v2, Vec2(5, 6));
  EXPECT_TRUE(Read(v2, "[0.25, -1]"));
  EXPECT_EQ(v2, Vec2(0.25f, -1));
}

TEST(CodecsTest, RotationsReadAsDegreesAndWriteBackTheSameAngles) {
  Quat q;
  ASSERT_TRUE(Read(q, "90"));
  EXPECT_NEAR(q.ToEuler().z, 90, 1e-3);
  ASSERT_TRUE(Read(q, "[0, 0, 45]"));
  EXPECT_NEAR(q.ToEuler().z, 45, 1e-3);
  Quat untouched = q;
  EXPECT_FALSE(Read(q, "[0, 45]"));
  EXPECT_FALSE(Read(q, "\"45\""));
  EXPECT_EQ(q, untouched);

  SerialContext ctx;
  Json out;
  Codec<Quat>::Write(Quat::FromEuler({0, 0, 30}), out, ctx);
  // A turn about z alone is written as a bare number of degrees, the short form the reads above
  // accept; the x part further down forces the array.
  ASSERT_TRUE(out.is_number()) << out.dump();
  EXPECT_NEAR(out.get<double>(), 30, 1e-3);
  Codec<Quat>::Write(Quat::FromEuler({10, 0, 30}), out, ctx);
  ASSERT_TRUE(out.is_array()) << out.dump();
  EXPECT_NEAR(out[0].get<double>(), 10, 1e-3);
}

TEST(CodecsTest, ValuesWriteExactly) {
  SerialContext ctx;
  Json out;
  Codec<Color>::Write(Color(0.1f, 0.2f, 0.3f, 1), out, ctx);
  // The text is compared, not only the values: 0.1f widened to double would print as
  // 0.10000000149011612.
  EXPECT_EQ(out.dump(), "[0.1,0.2,0.3,1.0]");
  Color back;
  ASSERT_TRUE(Codec<Color>::Read(back, out, ctx));
  EXPECT_EQ(back, Color(0.1f, 0.2f, 0.3f, 1));
  Codec<Vec3>::Write(Vec3(1e-7f, -0.5f, 3), out, ctx);
  EXPECT_EQ(out.dump(), "[1e-07,-0.5,3.0]");
}

struct Holder {
  Handle<Entity> target;
  static void DescribeFields(FieldList<Holder>& f) { f.Field("target", &Holder::target); }
};

TEST(CodecsTest, ReferencesOutsideSceneFilesAreReportedNotFollowed) {
  Holder h;
  auto r = FromJson(R"({"target": {"ref": "x"}})", h);
  ASSERT_TRUE(r);
  // A reference that cannot be followed costs a warning, not the read.
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], "target: references are read only in scene and template files");
  EXPECT_FALSE(h.target);
  EXPECT_EQ(ToJson(h), "{\n    \"target\": null\n}");
}

}  // namespace
}  // namespace engine
