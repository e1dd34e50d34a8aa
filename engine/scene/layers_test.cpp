/*
 * Checks the layer table against settings files written to temporary folders, then the paths that
 * use it: lookups from code, masks, and a scene that is parsed and built. Pointing Assets at a new
 * folder is what makes the next lookup read that folder's settings. Failures are judged by the
 * error records in the fixture's log, so the count of errors matters as much as their text.
 */
#include "engine/scene/layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/platform/testing/temp_dir.h"
#include "engine/scene/component.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/testing/engine_test.h"

namespace engine {
namespace {

// Gives the scene test a component with a mask field, so mask names are read through the scene
// loader.
class TestMaskHolder : public Component {
 public:
  LayerMask mask;
  static void DescribeFields(FieldList<TestMaskHolder>& f) { f.Field("mask", &TestMaskHolder::mask); }
};
NMT_REGISTER_COMPONENT(TestMaskHolder);

// Each test gets an assets folder of its own, with the layer settings it writes.
class LayersTest : public testing::EngineTest {
 protected:
  void UseSettings(const char* text) {
    std::filesystem::create_directories(_assets / "Scenes");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a lookup can read it. A null text leaves the folder without a settings file.
    if (text) std::ofstream(_assets / "Scenes" / "layers.json") << text;
    Assets::SetRoot(_assets.Path());
    Assets::ClearCache();
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& r : log->Records())
      if (r.level == LogLevel::Error) out.push_back(r.message);
    return out;
  }

 private:
  testing::TempDir _assets;
};

TEST_F(LayersTest, DeclaredLayersFollowDefaultAndUiInTheOrderListed) {
  struct Case {
    const char* settings;  // nullptr: no settings file
    std::vector<std::string> declared;
  };
  const Case cases[] = {
      {R"({"layers": ["Default", "UI", "Interactable", "WorldDrop"]})",
       {"Default", "UI", "Interactable", "WorldDrop"}},
      // Default and UI keep their places whether listed, listed elsewhere or left out.
      {R"({"layers": ["WorldDrop", "UI", "Interactable"]})",
       {"Default", "UI", "WorldDrop", "Interactable"}},
      {R"({"layers": []})", {"Default", "UI"}},
      {nullptr, {"Default", "UI"}},
  };
  for (const Case& c : cases) {
    // A folder per case changes the assets root, without which Declared would return the previous
    // case's names.
    testing::TempDir folder;
    std::filesystem::create_directories(folder / "Scenes");
    if (c.settings) std::ofstream(folder / "Scenes" / "layers.json") << c.settings;
    Assets::SetRoot(folder.Path());
    const std::string label = c.settings ? c.settings : "(no file)";
    EXPECT_EQ(Layers::Declared(), c.declared) << label;
    for (std::size_t i = 0; i < c.declared.size(); ++i) {
      EXPECT_EQ(Layers::Index(c.declared[i]), static_cast<int>(i)) << label;
      EXPECT_EQ(Layers::Name(static_cast<int>(i)), c.declared[i]) << label;
    }
    // The index just past the last layer has no name.
    EXPECT_EQ(Layers::Name(static_cast<int>(c.declared.size())), "") << label;
  }
  // Neither a missing file nor a repeated Default or UI counts as an error.
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(LayersTest, CodeNamingAnUndeclaredLayerGetsAnErrorAndNoLayer) {
  UseSettings(R"({"layers": ["Interactable"]})");
  EXPECT_EQ(Layers::Index("Interactible"), -1);
  // Must hold before Errors()[0] is read; indexing an empty vector is undefined.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("'Interactible'"), std::string::npos) << Errors()[0];
  EXPECT_NE(Errors()[0].find("Scenes/layers.json"), std::string::npos) << Errors()[0];
  // Asking again makes nothing up either; a mask of it has no bit.
  EXPECT_EQ(Layers::Find("Interactible"), -1);
  // Default and UI take 0 and 1, so Interactable is 2 and the mask is 0b100; the misspelt name
  // adds nothing.
  EXPECT_EQ(Layers::Mask({"Interactible", "Interactable"}), 1u << 2);
  EXPECT_TRUE(LayerMask::Of({"Interactible"}).Empty());
  EXPECT_EQ(Layers::Declared().size(), 3u);
}

TEST_F(LayersTest, ASceneNamingAnUndeclaredLayerIsAnErrorNamingTheLayerAndTheFile) {
  UseSettings(R"({"layers": ["Interactable"]})");
  const char* text = R"({ "objects": [
    { "id": "good", "name": "Good", "layer": "Interactable",
      "components": [ { "type": "TestMaskHolder", "mask": ["Interactable", "UI"] } ] },
    { "id": "typo", "name": "Typo", "layer": "Interactible",
      "components": [ { "type": "TestMaskHolder", "mask": ["Interactable", "Interactibel"] } ] }
  ] })";
  std::string error;
  auto file = SceneFile::Parse(text, "Scenes/Meadow.json", &error);
  ASSERT_NE(file, nullptr) << error;
  const auto roots = file->Build();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->Layer(), 2);
  EXPECT_EQ(roots[0]->GetComponent<TestMaskHolder>()->mask.bits, (1u << 2) | (1u << 1));
  EXPECT_EQ(roots[1]->Layer(), 0) << "an undeclared layer leaves the object on Default";
  // Interactibel is dropped alone; the valid name beside it still sets bit 2.
  EXPECT_EQ(roots[1]->GetComponent<TestMaskHolder>()->mask.bits, 1u << 2);

  const auto errors = Errors();
  // One error for the second object's layer and one for its mask entry; the first object adds
  // none.
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  for (const char* name : {"'Interactible'", "'Interactibel'"}) {
    const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
      return e.find(name) != std::string::npos && e.find("Scenes/Meadow.json") != std::string::npos &&
             e.find("Scenes/layers.json") != std::string::npos;
    });
    EXPECT_TRUE(named) << name << " in " << ::testing::PrintToString(errors);
  }
  EXPECT_EQ(Layers::Declared().size(), 3u);
}

TEST_F(LayersTest, UnreadableSettingsAreReportedAndLeaveDefaultAndUi) {
  // The first text is cut off and fails to parse; the second is valid JSON, but a list where an
  // object is expected.
  for (const char* settings : {"{ \"layers\": [", "[\"Interactable\"]"}) {
    testing::TempDir folder;
    std::filesystem::create_directories(folder / "Scenes");
    std::ofstream(folder / "Scenes" / "layers.json") << settings;
    Assets::SetRoot(folder.Path());
    // Drops the previous case's error, so the count below is this case's alone.
    log->Clear();
    EXPECT_EQ(Layers::Declared(), (std::vector<std::string>{"Default", "UI"})) << settings;
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << settings;
    EXPECT_NE(errors[0].find("Scenes/layers.json"), std::string::npos) << errors[0];
  }
}

TEST_F(LayersTest, TheShippedContentDeclaresItsLayers) {
  // The real assets folder (the fixture's): what the content and the game's code name.
  for (const char* name : {"Default", "UI", "Interactable", "WorldDrop"})
    EXPECT_GE(Layers::Find(name), 0) << name;
}

}  // namespace
}  // namespace engine
