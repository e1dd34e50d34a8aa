#pragma once
// A fresh runtime per test with frames stepped by hand, the real assets folder, no screen
// (800 x 600 pixels as far as cameras know) and every log line captured.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/scene/runtime.h"

namespace engine::testing {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  void Step(int frames = 1, float delta = 1.0f / 60.0f);
  Entity* Make(std::string_view name, Entity* parent = nullptr) {
    return Runtime::Get().CreateEntity(name, parent);
  }
  std::unique_ptr<LogCapture> log;
};

}  // namespace engine::testing
