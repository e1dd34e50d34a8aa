#pragma once
// The lamp quiz: started by a lamp with a quiz file, it asks the difficulty's number of
// questions from the file in random order, one at a time, each answered by dragging words
// into slots under one countdown for the run; it marks every answer right or wrong with a
// tinted pause and a sound, keeps a score out of 200, and ends on its result screen, from
// which the player accepts the score (the lamp hears of it) or reviews the mistakes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/quiz/closeable_panel.h"
#include "game/quiz/quiz_data.h"
#include "game/quiz/quiz_runner.h"
#include "game/quiz/rule_popup_ui.h"

class QuizController : public engine::Component, public IQuizRunner, public UICommon::ICloseablePanel {
 public:
  struct WrongAnswerRecord {
    std::shared_ptr<const QuestionData> question;
    std::vector<std::string> userAnswers;
  };

  static constexpr float maxScore = 200;
  static constexpr float blinkSpeed = 6;

  std::string quizFileName;
  // Скільки питань брати з файлу на один квіз
  int plannedQuestionCount = 2;
  // UI References
  engine::Handle<engine::Label> questionText;
  engine::Handle<engine::Label> timerText;
  engine::Handle<engine::Label> scoreText;
  engine::Handle<engine::Label> progressText;
  engine::Handle<engine::Label> hintText;
  // Панель Background, яку будемо підсвічувати зеленим/червоним
  engine::Handle<engine::Image> panelBackground;
  // Кнопка 'Відповідь'
  engine::Handle<engine::Button> answerButton;
  // Word bank
  engine::Handle<engine::UiRect> wordContentParent;
  std::shared_ptr<const engine::Template> wordItemPrefab;
  // Slots
  engine::Handle<engine::UiRect> slotsContainer;
  std::shared_ptr<const engine::Template> slotPrefab;
  // Feedback
  float feedbackDuration = 1.5f;
  float feedbackAlpha = 0.9f;  // 0..1
  engine::Handle<engine::Image> correctIcon;
  engine::Handle<engine::Image> wrongIcon;
  engine::Handle<engine::Entity> quizCanvas;
  // Timer & Score
  float secondsPerQuestion = 30;
  engine::Handle<engine::Slider> timeSlider;
  bool useTimer = true;
  // Result Screen
  engine::Handle<engine::Label> resultScoreText;
  engine::Handle<engine::Label> resultDetailsText;
  engine::Handle<engine::Button> reviewMistakesButton;
  engine::Handle<engine::Button> closeResultButton;
  engine::Handle<engine::Label> resultReasonText;
  // Mistakes Screen
  engine::Handle<engine::UiRect> mistakesContentParent;
  std::shared_ptr<const engine::Template> mistakeItemPrefab;
  engine::Handle<engine::Button> closeMistakesButton;
  // Rule Popup
  engine::Handle<RulePopupUI> rulePopup;
  // Panels
  engine::Handle<engine::Entity> mainQuizPanel;
  engine::Handle<engine::Entity> resultPanel;
  engine::Handle<engine::Entity> mistakesPanel;

  static void DescribeFields(engine::FieldList<QuizController>& f);

  // ---- IQuizRunner and ICloseablePanel ----
  void SetCurrentLamp(LampQuizTrigger* lamp) override { currentLamp = lamp; }
  LampQuizTrigger* CurrentLamp() const { return currentLamp.Get(); }
  void StartQuizFromFile(std::string_view fileName) override;
  void AcceptResultsAndReturnToMap() override { OnCloseResultButtonClicked(); }
  void AbortAndReturnToMap() override { AbortQuiz(); }
  void Close() override { AbortQuiz(); }

  // ---- buttons ----
  void OnAnswerButtonClicked();
  void OnCloseResultButtonClicked();
  void OnReviewMistakesButtonClicked();
  void OnCloseMistakesClicked();
  void AbortQuiz();

  // ---- the run, as the screens and tests read it ----
  bool IsRunning() const { return quizRunning; }
  bool IsWaitingFeedback() const { return waitingFeedback; }
  float CurrentScore() const { return currentScore; }
  bool EndedByTime() const { return endedByTime; }
  int AnsweredCount() const { return answeredCount; }
  int WrongCount() const { return wrongCount; }
  int CurrentQuestionIndex() const { return currentQuestionIndex; }
  float TimeLeft() const { return totalTimeLeft; }
  const std::vector<std::shared_ptr<const QuestionData>>& ActiveQuestions() const {
    return activeQuestions;
  }
  const std::vector<WrongAnswerRecord>& WrongAnswers() const { return wrongAnswersList; }
  const std::string& SceneName() const;
  std::string AnalyticsLampId() const;

  // "mm:ss" of the seconds left, rounded up.
  static std::string FormatCountdown(float secondsLeft);
  // Right when as many answers as right ones were given and they are the same set.
  static bool CheckAnswers(const QuestionData& q, const std::vector<std::string>& userAnswers);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ApplyGlobalDifficulty();
  void LoadQuizFromJson();
  void StartQuiz();
  void LoadNextQuestion();
  void ClearWordBank();
  void ClearSlots();
  std::vector<std::string> CollectAnswers() const;
  bool HasFilledSlot() const;
  void RecalculateScore();
  engine::Routine ShowFeedbackAndNext(bool isCorrect);
  void StopFeedback();
  void UpdateTimerUI();
  void UpdateAnswerButtonState();
  void EndQuiz();
  void FillResultScreen();
  void SetFeedbackLook(bool shown, bool isCorrect);

  void LogQuizStart();
  void LogQuizAnswer(bool isCorrect);
  void LogQuizFinished();
  void LogQuizReviewMistakesOpen();
  void LogQuizAborted();

  engine::Handle<LampQuizTrigger> currentLamp;
  std::shared_ptr<const QuizData> quizData;
  std::vector<std::shared_ptr<const QuestionData>> activeQuestions;
  int currentQuestionIndex = -1;
  bool quizRunning = false;
  bool waitingFeedback = false;
  int answeredCount = 0;
  int wrongCount = 0;
  engine::Color defaultBgColor;
  bool isBlinking = false;
  float currentScore = 0;
  float totalTimeLeft = 0;
  float totalTimePlanned = 0;
  bool endedByTime = false;
  std::vector<WrongAnswerRecord> wrongAnswersList;

  engine::RoutineHandle _feedback;
  // The words this controller made: a word being dragged sits under the canvas, outside the
  // bank, and must go with its question all the same.
  std::vector<engine::Handle<engine::Entity>> _words;
  std::vector<std::pair<engine::Handle<engine::Button>, int>> _listeners;
};
