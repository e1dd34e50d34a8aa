#include "game/items/lamp_quiz_trigger.h"

#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/audio/audio_service.h"
#include "game/core/analytics_service.h"
#include "game/quiz/quiz_runner.h"

NMT_REGISTER_COMPONENT(LampQuizTrigger);

void LampQuizTrigger::DescribeFields(engine::FieldList<LampQuizTrigger>& f) {
  f.Field("quizFileName", &LampQuizTrigger::quizFileName)
      .Field("quizControllerBehaviour", &LampQuizTrigger::quizControllerBehaviour)
      .Field("minScoreToReward", &LampQuizTrigger::minScoreToReward)
      .Field("quizType", &LampQuizTrigger::quizType)
      .Field("lampId", &LampQuizTrigger::lampId);
}

void LampQuizTrigger::DescribeMethods(engine::MethodList<LampQuizTrigger>& m) {
  m.Method("OnTap", &LampQuizTrigger::OnTap);
}

std::string LampQuizTrigger::LampKey() const {
  return lampId.empty() ? GetEntity().Name() : lampId;
}

void LampQuizTrigger::OnTap() {
  quizController = engine::HandleCast<IQuizRunner>(quizControllerBehaviour);
  if (!quizController) {
    engine::Log::Error("[LampQuizTrigger] quizControllerBehaviour не реалізує IQuizRunner на " +
                       GetEntity().Name());
    return;
  }
  if (quizFileName.empty()) {
    engine::Log::Error("[LampQuizTrigger] Не заповнено quizFileName на " + GetEntity().Name());
    return;
  }
  quizController->SetCurrentLamp(this);
  if (AudioService* audio = AudioService::Instance()) audio->PlayById(AudioBus::UI, "quiz.open");
  AnalyticsService::Log("lamp_open", {{"scene", engine::Runtime::Get().ActiveSceneName()},
                                      {"lamp_id", LampKey()},
                                      {"quiz_file", quizFileName},
                                      {"quiz_type", quizType}});
  quizController->StartQuizFromFile(quizFileName);
}

void LampQuizTrigger::OnResultAccepted(float finalScore, bool endedByTime) {
  const bool passed = minScoreToReward <= finalScore;  // false for NaN
  AnalyticsService::Log("lamp_result", {{"scene", engine::Runtime::Get().ActiveSceneName()},
                                        {"lamp_id", LampKey()},
                                        {"quiz_file", quizFileName},
                                        {"quiz_type", quizType},
                                        {"score", engine::RoundHalfEven(finalScore)},
                                        {"passed", passed},
                                        {"ended_by_time", endedByTime}});
}
