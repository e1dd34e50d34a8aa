// The content the NMT review shows: every rule picture that a shipped NMT quiz file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "engine/platform/unicode.h"
#include "engine/render/picture.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/platform/files.h"
#include "engine/serial/fields.h"
#include "game/nmt_test/io/resources_quiz_loader.h"

namespace {

namespace fs = std::filesystem;

class NmtRunnerContentTest : public engine::testing::EngineTest {};

// An NMT quiz file is told from a lamp quiz file by its header.
bool IsNmtQuizFile(const fs::path& file) {
  auto text = engine::files::ReadAll(file);
  if (!text) return false;
  engine::Json json = engine::Json::parse(*text, nullptr, false, true);
  return json.is_object() && json.contains("meta");
}

TEST_F(NmtRunnerContentTest, EveryRuleSpriteOfTheNmtQuizFilesHasItsPicture) {
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(engine::Assets::Root() / "Quizzes"))
    if (entry.path().extension() == ".json" && IsNmtQuizFile(entry.path()))
      files.insert(entry.path().stem().string());
  ASSERT_TRUE(files.count("nmt_demo"));

  int pictures = 0;
  for (const std::string& name : files) {
    auto quiz = NmtTest::IO::ResourcesQuizLoader("Quizzes").Load(name);
    for (const auto& q : quiz->questions) {
      if (!q || engine::unicode::IsBlank(q->ruleSprite)) continue;
      std::string error;
      auto picture = engine::Assets::Load<engine::Picture>("Rules/" + q->ruleSprite, &error);
      EXPECT_TRUE(picture) << name << "/" << q->id << ": " << q->ruleSprite << ": " << error;
      if (picture) {
        // Wide enough to read in the popup, and more than a heading.
        EXPECT_GE(picture->Width(), 600) << q->ruleSprite;
        EXPECT_GE(picture->Height(), 200) << q->ruleSprite;
      }
      ++pictures;
    }
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace
