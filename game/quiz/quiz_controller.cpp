/*
 * Runs a quiz from a named file to its result screen, with three panels on one canvas: question,
 * result and mistakes. StartQuizFromFile loads and shuffles the questions, then StartQuiz zeroes
 * the counters and LoadNextQuestion fills the slots and the word bank. A press of the answer
 * button scores the answer and starts a feedback routine, which after a pause moves to the next
 * question or to EndQuiz. OnFrame runs one clock for the whole quiz and can end it too. The flags
 * quizRunning and waitingFeedback decide whether frames and presses count; closing the result
 * hands the score to the current lamp.
 */
#include "game/quiz/quiz_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/assets/asset_field.h"
#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "engine/platform/random.h"
#include "engine/platform/unicode.h"
#include "engine/render/picture.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "game/audio/audio_service.h"
#include "game/core/analytics_service.h"
#include "game/core/game_difficulty_settings.h"
#include "game/quiz/mistake_item_ui.h"
#include "game/quiz/word_slot.h"

NMT_REGISTER_COMPONENT(QuizController);

namespace {

// CollectAnswers treats a slot label with this text as an empty slot, so it has to match what an
// unfilled slot displays.
constexpr std::string_view kEmptySlotText = "___";

// Every item gets a random 31-bit key, drawn in order from a generator of its own (seeded
// from the global one, so --seed replays a run); then a stable sort by key.
template <class T>
std::vector<T> Shuffled(std::vector<T> items) {
  engine::Rng rng = engine::Random::Make();
  std::vector<std::pair<std::uint32_t, T>> keyed;
  keyed.reserve(items.size());
  for (T& item : items) keyed.emplace_back(static_cast<std::uint32_t>(rng.Next() >> 33), std::move(item));
  // The comparison looks at the key alone, so T needs no ordering of its own, and items that draw
  // equal keys keep their earlier order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(keyed.size());
  for (auto& [key, item] : keyed) out.push_back(std::move(item));
  return out;
}

// These small helpers accept an empty handle and then do nothing, which is what lets a screen
// leave optional parts unset.
void SetShown(const engine::Handle<engine::Entity>& object, bool shown) {
  if (object) object->SetActive(shown);
}

template <class C>
void SetObjectShown(const engine::Handle<C>& component, bool shown) {
  if (component) component->GetEntity().SetActive(shown);
}

void SetText(const engine::Handle<engine::Label>& label, std::string_view text) {
  if (label) label->SetText(text);
}

void DestroyChildren(const engine::Handle<engine::UiRect>& parent) {
  if (!parent) return;
  auto children = parent->GetEntity().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
}

// Expects a value of zero or more, 7 giving "07" and 75 giving "75"; FormatCountdown clamps before
// it calls.
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string Progress(int answered, int planned) {
  return std::to_string(answered) + " / " + std::to_string(planned);
}

}  // namespace

void QuizController::DescribeFields(engine::FieldList<QuizController>& f) {
  f.Field("quizFileName", &QuizController::quizFileName)
      .Field("plannedQuestionCount", &QuizController::plannedQuestionCount)
      .Field("questionText", &QuizController::questionText)
      .Field("timerText", &QuizController::timerText)
      .Field("scoreText", &QuizController::scoreText)
      .Field("progressText", &QuizController::progressText)
      .Field("hintText", &QuizController::hintText)
      .Field("panelBackground", &QuizController::panelBackground)
      .Field("answerButton", &QuizController::answerButton)
      .Field("wordContentParent", &QuizController::wordContentParent)
      .Field("wordItemPrefab", &QuizController::wordItemPrefab)
      .Field("slotsContainer", &QuizController::slotsContainer)
      .Field("slotPrefab", &QuizController::slotPrefab)
      .Field("feedbackDuration", &QuizController::feedbackDuration)
      .Field("feedbackAlpha", &QuizController::feedbackAlpha)
      .Field("correctIcon", &QuizController::correctIcon)
      .Field("wrongIcon", &QuizController::wrongIcon)
      .Field("quizCanvas", &QuizController::quizCanvas)
      .Field("secondsPerQuestion", &QuizController::secondsPerQuestion)
      .Field("timeSlider", &QuizController::timeSlider)
      .Field("useTimer", &QuizController::useTimer)
      .Field("resultScoreText", &QuizController::resultScoreText)
      .Field("resultDetailsText", &QuizController::resultDetailsText)
      .Field("reviewMistakesButton", &QuizController::reviewMistakesButton)
      .Field("closeResultButton", &QuizController::closeResultButton)
      .Field("resultReasonText", &QuizController::resultReasonText)
      .Field("mistakesContentParent", &QuizController::mistakesContentParent)
      .Field("mistakeItemPrefab", &QuizController::mistakeItemPrefab)
      .Field("closeMistakesButton", &QuizController::closeMistakesButton)
      .Field("rulePopup", &QuizController::rulePopup)
      .Field("mainQuizPanel", &QuizController::mainQuizPanel)
      .Field("resultPanel", &QuizController::resultPanel)
      .Field("mistakesPanel", &QuizController::mistakesPanel);
}

// ---- life ----

void QuizController::OnCreate() {
  // What the run cannot do without; once reported, each counts as optional like the rest.
  const std::pair<const char*, bool> required[] = {
      {"panelBackground", !panelBackground},   {"answerButton", !answerButton},
      {"questionText", !questionText},         {"scoreText", !scoreText},
      {"progressText", !progressText},         {"wordContentParent", !wordContentParent},
      {"wordItemPrefab", !wordItemPrefab},     {"slotsContainer", !slotsContainer},
      {"slotPrefab", !slotPrefab},             {"timerText", useTimer && !timerText}};
  // Reports all the missing fields in one pass instead of stopping at the first. The timer label
  // counts as missing only when the timer is in use.
  for (const auto& [field, missing] : required)
    if (missing)
      engine::Log::Error("[QuizController] " + std::string(field) + " не заданий.", GetEntity().Name());

  // Taken before any feedback tint is applied, because SetFeedbackLook later returns the panel to
  // this colour.
  if (panelBackground) defaultBgColor = panelBackground->GetColor();
  SetObjectShown(correctIcon, false);
  SetObjectShown(wrongIcon, false);
  const std::pair<engine::Handle<engine::Button>, void (QuizController::*)()> handlers[] = {
      {answerButton, &QuizController::OnAnswerButtonClicked},
      {reviewMistakesButton, &QuizController::OnReviewMistakesButtonClicked},
      {closeMistakesButton, &QuizController::OnCloseMistakesClicked},
      {closeResultButton, &QuizController::OnCloseResultButtonClicked}};
  // The lambda keeps its own copy of the member pointer, since the handlers table is gone once
  // OnCreate returns. It also holds this, so the button and its token are stored for OnDestroy to
  // unhook.
  for (const auto& [button, handler] : handlers)
    if (button)
      _listeners.emplace_back(button, button->onClick.AddListener([this, h = handler] { (this->*h)(); }));
  SetShown(mainQuizPanel, true);
  SetShown(resultPanel, false);
  SetShown(mistakesPanel, false);
  SetObjectShown(timerText, useTimer);
  SetObjectShown(timeSlider, useTimer);
}

// The buttons may outlive the controller.
void QuizController::OnDestroy() {
  for (auto& [button, token] : _listeners)
    if (button) button->onClick.RemoveListener(token);
  _listeners.clear();
}

void QuizController::OnFirstFrame() { SetShown(quizCanvas, false); }

void QuizController::OnFrame() {
  // The clock stands still during feedback: this return skips the subtraction, so the pause costs
  // the player no time.
  if (!quizRunning || waitingFeedback) return;
  if (useTimer) {
    totalTimeLeft = std::max(0.0f, totalTimeLeft - engine::Time::Delta());
    UpdateTimerUI();
    // The subtraction above is clamped at zero, so running out always lands exactly here. The
    // return matters: EndQuiz switches the answer button off, and UpdateAnswerButtonState would
    // switch it on again if a slot were still filled.
    if (totalTimeLeft <= 0) {
      endedByTime = true;
      EndQuiz();
      return;
    }
  }
  UpdateAnswerButtonState();
}

// ---- starting ----

void QuizController::StartQuizFromFile(std::string_view fileName) {
  if (fileName.empty()) {
    engine::Log::Error("[QuizController] Порожнє ім'я файла квіза");
    return;
  }
  quizFileName = std::string(fileName);
  // Has to come before the load, which picks as many questions as this count asks for and may
  // lower it.
  ApplyGlobalDifficulty();
  LoadQuizFromJson();
  // An empty list stands for every kind of failed load: no such file, no questions in it, or a
  // planned count of zero or less. The panels are left as they were.
  if (activeQuestions.empty()) {
    engine::Log::Error("[QuizController] Не вдалося завантажити питання з файлу " + quizFileName);
    return;
  }
  // A feedback pause of an earlier run must not resume inside this one.
  StopFeedback();
  // A stopped routine never reaches its own clean-up, so the tint and the icons are taken off
  // here.
  SetFeedbackLook(false, false);
  // LoadNextQuestion increments before it reads, so -1 makes question 0 the first.
  currentQuestionIndex = -1;
  endedByTime = false;
  SetShown(quizCanvas, true);
  SetShown(mainQuizPanel, true);
  SetShown(resultPanel, false);
  SetShown(mistakesPanel, false);
  StartQuiz();
}

void QuizController::ApplyGlobalDifficulty() {
  // Read afresh at each start because the load may have lowered the count. With a setting of 10, a
  // file of 6 questions brings it to 6, and the next start asks for 10 again.
  plannedQuestionCount = GameDifficultySettings::GetTrainingQuestionCount();
}

void QuizController::LoadQuizFromJson() {
  // Cleared first, so that each early return below leaves the empty list that StartQuizFromFile
  // takes as failure.
  activeQuestions.clear();
  bool missing = false;
  auto data = QuizData::Load(quizFileName, &missing);
  if (missing) {
    engine::Log::Error("QuizController: не знайдено файл Quizzes/" + quizFileName + ".json");
    return;
  }
  quizData = data;
  if (!data || data->questions.empty()) {
    engine::Log::Error("QuizController: немає питань у JSON");
    return;
  }
  // Each question shares the loaded file, which a mistake record may outlive.
  std::vector<std::shared_ptr<const QuestionData>> pool;
  // This uses the aliasing constructor of shared_ptr: the pointer is to one question, while the
  // reference count is that of the whole file.
  for (const QuestionData& q : data->questions) pool.emplace_back(data, &q);
  // Shuffled before the cut, so a pool larger than the planned count gives a different selection,
  // not just a different order.
  pool = Shuffled(std::move(pool));
  const int size = static_cast<int>(pool.size());
  // With 12 questions and 10 planned, 10 are kept; with 5 and 10 planned, the plan drops to 5, so
  // progress, score and time are all reckoned from 5.
  if (size < plannedQuestionCount) plannedQuestionCount = size;
  // A negative count would turn into a huge size in the cast, hence the floor at zero.
  pool.resize(static_cast<std::size_t>(std::max(0, plannedQuestionCount)));
  activeQuestions = std::move(pool);
}

void QuizController::StartQuiz() {
  if (activeQuestions.empty()) return;
  answeredCount = 0;
  wrongCount = 0;
  currentScore = 0;
  wrongAnswersList.clear();
  // One budget for the whole quiz, not a limit per question: 30 seconds each for 10 questions
  // gives 300 to spend freely.
  if (useTimer) totalTimePlanned = totalTimeLeft = secondsPerQuestion * static_cast<float>(plannedQuestionCount);
  quizRunning = true;
  // If an earlier run was stopped in its feedback pause the flag is still set, and OnFrame and the
  // answer button would ignore this run.
  waitingFeedback = false;
  SetText(scoreText, "Бали: 0");
  SetText(progressText, Progress(0, plannedQuestionCount));
  LogQuizStart();
  LoadNextQuestion();
}

// ---- questions ----

void QuizController::LoadNextQuestion() {
  ++currentQuestionIndex;
  if (currentQuestionIndex >= static_cast<int>(activeQuestions.size())) {
    EndQuiz();
    return;
  }
  ClearWordBank();
  ClearSlots();
  const QuestionData& q = *activeQuestions[static_cast<std::size_t>(currentQuestionIndex)];
  SetText(questionText, q.questionText);
  SetText(hintText, q.hint);
  if (slotPrefab && slotsContainer) {
    // One slot per correct answer, at most nine, so the number of slots tells the player how many
    // words are wanted.
    const std::size_t slots = std::min<std::size_t>(q.correctAnswers.size(), 9);
    for (std::size_t i = 0; i < slots; ++i) engine::Instantiate(slotPrefab, &slotsContainer->GetEntity());
  }
  std::vector<std::string> words = q.correctAnswers;
  words.insert(words.end(), q.extraWords.begin(), q.extraWords.end());
  // Right and extra words are joined and then mixed, so a word's place in the bank does not give
  // the answer away.
  words = Shuffled(std::move(words));
  if (wordItemPrefab && wordContentParent) {
    for (const std::string& word : words) {
      engine::Entity* item = engine::Instantiate(wordItemPrefab, &wordContentParent->GetEntity());
      if (!item) continue;
      // The handle is kept apart from the parent so that ClearWordBank can still find a word that
      // has left the bank.
      _words.emplace_back(item);
      if (auto* label = item->GetComponentInChildren<engine::Label>(true)) label->SetText(word);
    }
  }
  SetText(progressText, Progress(answeredCount, plannedQuestionCount));
}

void QuizController::ClearWordBank() {
  DestroyChildren(wordContentParent);
  // The bank's own children go first; this pass catches words still alive elsewhere, which would
  // otherwise stay on screen into the next question.
  for (auto& word : _words)
    if (word) engine::Destroy(word.Get());
  _words.clear();
}

void QuizController::ClearSlots() { DestroyChildren(slotsContainer); }

bool QuizController::HasFilledSlot() const {
  if (!slotsContainer) return false;
  // One filled slot is enough. Whether the answer is complete is left to CheckAnswers, so a partly
  // filled answer can be submitted and counts as wrong.
  for (engine::Entity* child : slotsContainer->GetEntity().Children())
    if (auto* slot = child->GetComponent<WordSlot>(); slot && slot->currentWord) return true;
  return false;
}

// Reads the words from the slot labels in child order and leaves out unfilled slots. Slots showing
// "a", "___" and "b" give two words, which CheckAnswers rejects by size when three are required.
std::vector<std::string> QuizController::CollectAnswers() const {
  std::vector<std::string> answers;
  if (!slotsContainer) return answers;
  for (engine::Entity* child : slotsContainer->GetEntity().Children()) {
    auto* slot = child->GetComponent<WordSlot>();
    if (!slot) continue;
    std::string text = slot->label ? slot->label->Text() : std::string();
    if (text.empty() || text == kEmptySlotText) continue;
    answers.push_back(std::move(text));
  }
  return answers;
}

bool QuizController::CheckAnswers(const QuestionData& q, const std::vector<std::string>& userAnswers) {
  // Needed besides the set comparison, since sets drop repeats: {a, a} against {a} would otherwise
  // pass.
  if (userAnswers.size() != q.correctAnswers.size()) return false;
  // Order does not count, so {b, a} matches {a, b}, but the words themselves must be identical,
  // letter case included.
  return std::set<std::string>(userAnswers.begin(), userAnswers.end()) ==
         std::set<std::string>(q.correctAnswers.begin(), q.correctAnswers.end());
}

// ---- answering ----

void QuizController::OnAnswerButtonClicked() {
  if (!quizRunning || waitingFeedback) return;
  // A start that failed mid-run leaves no question to answer.
  if (currentQuestionIndex < 0 || currentQuestionIndex >= static_cast<int>(activeQuestions.size())) return;
  // The button comes back on before the next question's slots are filled: a press held
  // through the pause must not submit them empty.
  if (!HasFilledSlot()) return;
  const auto& q = activeQuestions[static_cast<std::size_t>(currentQuestionIndex)];
  // Counted before scoring, because RecalculateScore derives the number of correct answers from
  // answeredCount minus wrongCount.
  ++answeredCount;
  std::vector<std::string> answers = CollectAnswers();
  const bool isCorrect = CheckAnswers(*q, answers);
  if (!isCorrect) {
    ++wrongCount;
    // The record shares ownership of the question, so the review can read it even after another
    // file is loaded. The answers are moved out, which is fine only after CheckAnswers has used
    // them.
    wrongAnswersList.push_back({q, std::move(answers)});
  }
  // Scoring comes before logging, because the event carries currentScore.
  RecalculateScore();
  LogQuizAnswer(isCorrect);
  _feedback = StartRoutine(ShowFeedbackAndNext(isCorrect));
}

void QuizController::RecalculateScore() {
  const int correct = std::max(0, answeredCount - wrongCount);
  // The divisor is the planned count, not the answered one, so unanswered questions earn nothing.
  // If maxScore were 200 with 10 planned, 7 right answers would give 140, even when the time ran
  // out after those 7.
  float score = (maxScore / static_cast<float>(plannedQuestionCount)) *
                static_cast<float>(std::min(correct, plannedQuestionCount));
  if (score < 0) score = 0;
  if (score > maxScore) score = maxScore;
  currentScore = score;
  // Rounding is for display; currentScore keeps its fraction for later comparisons and for the
  // lamp.
  SetText(scoreText, "Бали: " + std::to_string(engine::RoundHalfEven(currentScore)));
}

// A routine that spans frames: it locks input, shows the verdict, waits, then moves on. While
// waitingFeedback is set, OnFrame returns early, so the clock rests and the button stays off.
engine::Routine QuizController::ShowFeedbackAndNext(bool isCorrect) {
  waitingFeedback = true;
  if (AudioService* audio = AudioService::Instance())
    audio->PlayById(AudioBus::SFX, isCorrect ? "quiz.correct" : "quiz.wrong");
  if (answerButton) answerButton->SetInteractable(false);
  SetFeedbackLook(true, isCorrect);
  SetText(progressText, Progress(answeredCount, plannedQuestionCount));
  co_await engine::WaitSeconds(feedbackDuration);
  SetFeedbackLook(false, false);
  waitingFeedback = false;
  // The answer was counted before the pause, so with 10 planned the tenth answer makes 10 < 10
  // false and ends the quiz.
  if (answeredCount < plannedQuestionCount) {
    if (answerButton) answerButton->SetInteractable(true);
    LoadNextQuestion();
  } else {
    endedByTime = false;
    EndQuiz();
  }
}

void QuizController::StopFeedback() {
  // Stopping leaves out everything after the wait, including the reset of waitingFeedback and of
  // the tint, so the callers do both themselves.
  StopRoutine(_feedback);
  _feedback = {};
}

void QuizController::SetFeedbackLook(bool shown, bool isCorrect) {
  // With shown false the isCorrect argument has no effect: the panel gets its stored colour back
  // and both icons go off.
  if (panelBackground)
    panelBackground->SetColor(!shown    ? defaultBgColor
                              : isCorrect ? engine::Color{0, 1, 0, feedbackAlpha}
                                          : engine::Color{1, 0, 0, feedbackAlpha});
  SetObjectShown(correctIcon, shown && isCorrect);
  SetObjectShown(wrongIcon, shown && !isCorrect);
}

// ---- the countdown ----

std::string QuizController::FormatCountdown(float secondsLeft) {
  // Rounded up, so 0.3 seconds still reads 00:01 and 00:00 appears only when the time is gone.
  // 59.2 becomes 60 and reads 01:00; an hour reads 60:00, as there is no hours part.
  const int s = std::max(0, engine::ToIntSaturating(std::ceil(secondsLeft)));
  return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

void QuizController::UpdateTimerUI() {
  if (timerText) {
    timerText->SetText(FormatCountdown(totalTimeLeft));
    // In the last three seconds the text turns red and pulses. At exactly zero the condition
    // fails, so the final update puts the white text back.
    if (totalTimeLeft > 0 && totalTimeLeft <= 3) {
      if (!isBlinking) {
        isBlinking = true;
        timerText->SetColor({1, 0, 0, 1});
      }
      // The absolute value folds the sine into 0 to 1, a valid alpha, and gives two pulses per
      // sine period.
      const float alpha = static_cast<float>(std::abs(std::sin(engine::Time::SinceStart() * blinkSpeed)));
      timerText->SetColor({1, 0, 0, alpha});
    } else if (isBlinking) {
      // The flag marks that the colour was changed, so white is set once on leaving the last
      // seconds and not on each update.
      isBlinking = false;
      timerText->SetColor({1, 1, 1, 1});
    }
  }
  // The slider gets the share of time left: 45 of 300 seconds is 0.15. The check avoids dividing
  // by a zero budget.
  if (timeSlider && totalTimePlanned > 0) timeSlider->SetValue(totalTimeLeft / totalTimePlanned);
}

void QuizController::UpdateAnswerButtonState() {
  if (answerButton) answerButton->SetInteractable(HasFilledSlot() && !waitingFeedback);
}

// ---- the end ----

void QuizController::EndQuiz() {
  // Reached from the clock, from the feedback routine after the last answer, or from
  // LoadNextQuestion past the end. None of these happens inside a feedback pause, so no routine
  // has to be stopped here.
  quizRunning = false;
  waitingFeedback = false;
  if (answerButton) answerButton->SetInteractable(false);
  // Brings the score up to date for a run that the clock cut short; with no answers it comes to
  // zero. The finish event and the result screen both read it, so it precedes them.
  RecalculateScore();
  LogQuizFinished();
  SetShown(mainQuizPanel, false);
  SetShown(mistakesPanel, false);
  SetShown(resultPanel, true);
  SetText(hintText, "");
  FillResultScreen();
}

void QuizController::FillResultScreen() {
  SetText(resultReasonText,
          useTimer && endedByTime ? "Час вийшов - тест завершено!" : "Тест завершено!");
  const std::string outOf = std::to_string(engine::RoundHalfEven(currentScore)) + " / " +
                            std::to_string(engine::RoundHalfEven(maxScore));
  // The pass mark of 130 is tested on the unrounded score, as passed_130 is in LogQuizFinished; a
  // change to one needs the same change in the other.
  SetText(resultScoreText, currentScore < 130
                               ? "Твій результат менше 130 балів: " + outOf +
                                     "\n\nСпробуй ще раз, щоб отримати предмет!"
                               : "Твій результат: " + outOf + "\n\nЧудово! Ти отримуєш предмет!");
  // Questions never reached are not listed as wrong: 4 answered of 10 with 1 mistake shows 3 right
  // and 1 wrong.
  SetText(resultDetailsText,
          "Питань виконано: " + std::to_string(answeredCount) + " з " +
              std::to_string(plannedQuestionCount) + "\nПравильних: " +
              std::to_string(std::max(0, answeredCount - wrongCount)) +
              "\nНеправильних: " + std::to_string(wrongCount));
  if (reviewMistakesButton) reviewMistakesButton->SetInteractable(!wrongAnswersList.empty());
}

void QuizController::OnCloseResultButtonClicked() {
  SetShown(resultPanel, false);
  SetShown(quizCanvas, false);
  // The lamp learns the outcome only now, when the player closes the result, not when the quiz
  // ends. A quiz started without a lamp simply closes.
  if (currentLamp) {
    currentLamp->OnResultAccepted(currentScore, endedByTime);
    currentLamp.Reset();
  }
}

void QuizController::AbortQuiz() {
  // Logged first, because the event reads the counters, the score and the lamp id that are cleared
  // below.
  LogQuizAborted();
  quizRunning = false;
  waitingFeedback = false;
  // Without this a pending feedback pause would resume after the abort and load another question
  // or open the result panel.
  StopFeedback();
  SetShown(mainQuizPanel, true);
  SetShown(resultPanel, false);
  SetShown(mistakesPanel, false);
  SetShown(quizCanvas, false);
  ClearWordBank();
  ClearSlots();
  SetText(hintText, "");
  SetFeedbackLook(false, false);
  answeredCount = 0;
  wrongCount = 0;
  totalTimeLeft = 0;
  totalTimePlanned = 0;
  currentQuestionIndex = -1;
  currentScore = 0;
  wrongAnswersList.clear();
  // The lamp is let go without OnResultAccepted, so an aborted run gives it no score.
  currentLamp.Reset();
}

// ---- the mistakes review ----

void QuizController::OnReviewMistakesButtonClicked() {
  // If a needed part is missing the method leaves before touching the panels, so the player stays
  // on the result screen.
  if (wrongAnswersList.empty() || !mistakesPanel || !mistakeItemPrefab || !mistakesContentParent) {
    engine::Log::Info("[QUIZ] ReviewMistakes: умови не пройшли, вихід.");
    return;
  }
  LogQuizReviewMistakesOpen();
  // The review can be opened more than once from the same result, and without this the rows would
  // pile up.
  DestroyChildren(mistakesContentParent);
  for (const WrongAnswerRecord& record : wrongAnswersList) {
    engine::Entity* row = engine::Instantiate(mistakeItemPrefab, &mistakesContentParent->GetEntity());
    auto* item = row ? row->GetComponent<MistakeItemUI>() : nullptr;
    // A row that could not be made, or that lacks the component, is passed over and the remaining
    // mistakes are still listed.
    if (!item) continue;
    item->SetData(*record.question, record.userAnswers);
    std::shared_ptr<const engine::Picture> picture;
    if (!engine::unicode::IsBlank(record.question->ruleSprite)) {
      std::string error;  // a rule picture that is not there leaves the row without help
      picture = engine::Assets::Load<engine::Picture>("Rules/" + record.question->ruleSprite, &error);
    }
    if (picture) {
      item->SetHelpSprite(std::move(picture), rulePopup.Get());
    } else {
      // Reached for a blank picture name as well as for a failed load, so both leave the row
      // without a picture.
      item->ClearHelpSprite();
    }
  }
  SetShown(mainQuizPanel, false);
  SetShown(resultPanel, false);
  SetShown(mistakesPanel, true);
}

void QuizController::OnCloseMistakesClicked() {
  // The rows stay under the hidden panel; the next opening destroys and rebuilds them.
  SetShown(mistakesPanel, false);
  SetShown(resultPanel, true);
}

// ---- analytics ----

const std::string& QuizController::SceneName() const {
  return engine::Runtime::Get().ActiveSceneName();
}

std::string QuizController::AnalyticsLampId() const {
  // Empty when no lamp is set, so an event logged after currentLamp is reset would lose its lamp
  // id.
  return currentLamp ? currentLamp->lampId : std::string();
}

namespace {
// Gives the fields shared by all the quiz events, returned by value so that a caller can chain its
// own Set calls onto them.
AnalyticsData BaseData(const QuizController& quiz) {
  return {{"scene", quiz.SceneName()},
          {"quiz_file", quiz.quizFileName},
          {"lamp_id", quiz.AnalyticsLampId()}};
}
}  // namespace

void QuizController::LogQuizStart() {
  AnalyticsService::Log("quiz_start", BaseData(*this)
                                          .Set("planned_questions", plannedQuestionCount)
                                          .Set("use_timer", useTimer));
}

void QuizController::LogQuizAnswer(bool isCorrect) {
  AnalyticsService::Log("quiz_answer", BaseData(*this)
                                           .Set("question_number", currentQuestionIndex + 1)
                                           .Set("is_correct", isCorrect)
                                           .Set("answered_count", answeredCount)
                                           .Set("wrong_count", wrongCount)
                                           .Set("score", engine::RoundHalfEven(currentScore)));
}

void QuizController::LogQuizFinished() {
  AnalyticsService::Log("quiz_finished",
                        BaseData(*this)
                            .Set("planned_questions", plannedQuestionCount)
                            .Set("answered_count", answeredCount)
                            .Set("correct_count", std::max(0, answeredCount - wrongCount))
                            .Set("wrong_count", wrongCount)
                            .Set("score", engine::RoundHalfEven(currentScore))
                            .Set("passed_130", currentScore >= 130)
                            .Set("ended_by_time", endedByTime)
                            .Set("use_timer", useTimer));
}

void QuizController::LogQuizReviewMistakesOpen() {
  AnalyticsService::Log("quiz_review_mistakes_open",
                        BaseData(*this).Set("wrong_count", static_cast<int>(wrongAnswersList.size())));
}

void QuizController::LogQuizAborted() {
  AnalyticsService::Log("quiz_aborted", BaseData(*this)
                                            .Set("answered_count", answeredCount)
                                            .Set("wrong_count", wrongCount)
                                            .Set("score", engine::RoundHalfEven(currentScore)));
}
