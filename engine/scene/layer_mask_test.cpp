/*
 * Reads and writes a mask through a one-field record and checks the bits, the warnings and the
 * JSON that come out. The expected bits rely on the fixture's real layer settings, so the index of
 * Interactable is looked up rather than assumed.
 */
#include "engine/scene/layer_mask.h"

#include <gtest/gtest.h>

#include "engine/scene/layers.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/serial/json_record.h"

namespace engine {
namespace {

struct Probe {
  LayerMask mask;
  static void DescribeFields(FieldList<Probe>& f) { f.Field("mask", &Probe::mask); }
};

// The layers come from the assets folder's settings: the fixture points at the game's own, so
// a test before this one that pointed elsewhere cannot leave "Interactable" undeclared.
using LayerMaskTest = testing::EngineTest;

TEST_F(LayerMaskTest, ListsOfNamesSetTheirLayersAndNothingElse) {
  const int interactable = Layers::Index("Interactable");
  ASSERT_GE(interactable, 0);
  struct Case {
    const char* json;
    unsigned bits;
  };
  const Case cases[] = {
      {R"({"mask": ["Interactable"]})", 1u << interactable},
      {R"({"mask": ["Default", "UI"]})", 0b11u},
      {R"({"mask": []})", 0u},
      {R"({})", 0u},
      {R"({"mask": null})", 0u},
  };
  for (const Case& c : cases) {
    Probe p;
    ReadResult r = FromJson(c.json, p);
    EXPECT_TRUE(r.ok && r.warnings.empty()) << c.json;
    EXPECT_EQ(p.mask.bits, c.bits) << c.json;
  }
  LayerMask none;
  // Runs one past both ends of 0 to 31; Contains must reject -1 and 32 before it shifts, since
  // shifting a 32-bit value by either is undefined.
  for (int layer = -1; layer < 33; ++layer) EXPECT_FALSE(none.Contains(layer));
  EXPECT_TRUE(LayerMask::Of({"Interactable"}).Contains(interactable));
  EXPECT_FALSE(LayerMask::Of({"Interactable"}).Contains(0));
}

TEST_F(LayerMaskTest, AWrongValueIsReportedAndWritingGivesTheNamesBack) {
  Probe p;
  p.mask = LayerMask::Of({"UI"});
  ReadResult r = FromJson(R"({"mask": "UI"})", p);
  EXPECT_FALSE(r.warnings.empty());
  EXPECT_EQ(p.mask, LayerMask::Of({"UI"}));  // kept

  r = FromJson(R"({"mask": ["UI", 3]})", p);
  ASSERT_EQ(r.warnings.size(), 1u);
  // The path ends in the index that Read pushed for the number 3, the second entry.
  EXPECT_NE(r.warnings[0].find("mask[1]"), std::string::npos) << r.warnings[0];
  EXPECT_EQ(p.mask, LayerMask::Of({"UI"}));  // the names that were read

  p.mask = LayerMask::Of({"Default", "Interactable"});
  // Names come out by ascending bit. Both sides are compared as parsed JSON, so spacing does not
  // matter.
  EXPECT_EQ(*ParseJson(ToJson(p)), Json::parse(R"({"mask": ["Default", "Interactable"]})"));
}

}  // namespace
}  // namespace engine
