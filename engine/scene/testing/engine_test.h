#pragma once
// The headless test fixture: a fresh runtime per test, frames stepped by hand, a temporary
// persistent folder, the real assets folder, and every log line captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/log.h"
#include "engine/scene/runtime.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps whole frames of `delta` seconds of real time.
  void Step(int frames = 1, float delta = 1.0f / 60.0f);
  Runtime& runtime() { return Runtime::Get(); }
  Entity* Make(std::string_view name, Entity* parent = nullptr) {
    return runtime().CreateEntity(name, parent);
  }

  std::filesystem::path dataDir;
  std::unique_ptr<LogCapture> log;
};

}  // namespace engine::testing
