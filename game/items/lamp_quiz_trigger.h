#pragma once
// A lamp: a tap opens its quiz file on the scene's quiz runner, and the runner hands back the
// accepted score through OnResultAccepted.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/serial/named_enum.h"
#include "game/core/level_score_manager.h"

class IQuizRunner;

class LampQuizTrigger : public engine::Component {
 public:
  // Quiz: the JSON file's name under Quizzes/, without ".json"
  std::string quizFileName;
  engine::Handle<engine::Component> quizControllerBehaviour;  // must be an IQuizRunner
  // Reward
  float minScoreToReward = 130;  // a score equal to it passes
  // Score
  LevelScoreManager::LampQuizType quizType = LevelScoreManager::LampQuizType::Practice;
  std::string lampId;
  static void DescribeFields(engine::FieldList<LampQuizTrigger>& f);
  static void DescribeMethods(engine::MethodList<LampQuizTrigger>& m);

  void OnTap();
  void OnResultAccepted(float finalScore, bool endedByTime);

  // lampId, or the object's name when it is empty: the key of the lamp's lines.
  std::string LampKey() const;

 private:
  engine::Handle<IQuizRunner> quizController;
};

namespace engine {
NMT_NAMED_ENUM(LevelScoreManager::LampQuizType,
               {{LevelScoreManager::LampQuizType::Practice, "Practice"},
                {LevelScoreManager::LampQuizType::Key, "Key"}});
}  // namespace engine
