/*
 * Turns a quiz session into a list of mistake rows. Show empties the list, then brings each
 * question's saved and right answers to plain key strings, drops the questions that IsCorrect
 * accepts and instantiates a row for each of the others. The helpers branch on the question type
 * and tolerate a missing answer, so an unanswered question goes through the same path as a wrong
 * one. The back button calls whatever callback BindBack stored last.
 */
#include "game/nmt_test/runner/nmt_mistakes_panel_ui.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/platform/text_order.h"
#include "engine/platform/unicode.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "game/nmt_test/core/question_kinds.h"
#include "game/nmt_test/nmt_test_controller.h"
#include "game/quiz/mistake_item_ui.h"

NMT_REGISTER_COMPONENT(NmtMistakesPanelUI);

using NmtTest::Core::IUserAnswer;
using NmtTest::Core::MatchingMatrixAnswer;
using NmtTest::Core::QuestionDto;
using NmtTest::Core::SingleChoiceAnswer;

namespace {

// "row->col" for every entry, in the culture's order of the row keys.
std::vector<std::string> Pairs(const std::map<std::string, std::string>& map) {
  // The map is ordered by plain string comparison, so its entries are copied out and sorted again
  // for the reader. A map of 2 to B and 1 to A gives "1->A", "2->B".
  std::vector<std::pair<std::string, std::string>> entries(map.begin(), map.end());
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return engine::TextLess{}(a.first, b.first);
  });
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const auto& [row, col] : entries) out.push_back(row + "->" + col);
  return out;
}

}  // namespace

void NmtMistakesPanelUI::DescribeFields(engine::FieldList<NmtMistakesPanelUI>& f) {
  f.Field("contentParent", &NmtMistakesPanelUI::contentParent)
      .Field("itemPrefab", &NmtMistakesPanelUI::itemPrefab)
      .Field("buttonBack", &NmtMistakesPanelUI::buttonBack)
      .Field("rulePopup", &NmtMistakesPanelUI::rulePopup);
}

void NmtMistakesPanelUI::BindBack(std::function<void()> onBack) {
  _onBack = std::move(onBack);
  if (!buttonBack) return;
  // The listener looks up _onBack when pressed, so leaving the old one in place would run the new
  // callback twice for one press.
  if (_backToken != 0) buttonBack->onClick.RemoveListener(_backToken);
  _backToken = buttonBack->onClick.AddListener([this] {
    if (_onBack) _onBack();
  });
}

void NmtMistakesPanelUI::OnDestroy() {
  // The listener holds a bare pointer to this panel, so it must go before the panel does. The
  // button may already be gone, and a token of 0 means nothing was added.
  if (buttonBack && _backToken != 0) buttonBack->onClick.RemoveListener(_backToken);
  _backToken = 0;
}

void NmtMistakesPanelUI::Clear() {
  if (!contentParent) return;
  // A copy of the list, so destroying the children cannot upset the loop.
  auto children = contentParent->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) engine::Destroy(*it);
}

void NmtMistakesPanelUI::Show(const NmtTest::NmtTestController* nmt) {
  Show(nmt ? std::shared_ptr<const NmtTest::Core::QuizSession>(nmt->Session()) : nullptr);
}

void NmtMistakesPanelUI::Show(const std::shared_ptr<const NmtTest::Core::QuizSession>& session) {
  // Comes before the null check, so that showing no session leaves an empty list and not the rows
  // of the last review.
  Clear();
  if (!session) return;
  for (const NmtTest::Core::QuestionPtr& question : session->Questions()) {
    if (!question) continue;
    // Null for a question the player never answered; the helpers below accept that.
    const auto ans = session->GetSavedAnswer(question->id);
    auto userAnswers = BuildUserAnswers(question.get(), ans.get());
    auto correctAnswers = BuildCorrectAnswers(question.get());
    if (IsCorrect(question.get(), ans.get(), correctAnswers)) continue;
    if (!itemPrefab || !contentParent) continue;  // nothing to build a row with

    // The right answers are moved away here, so this has to stay after the IsCorrect call that
    // reads them.
    const QuestionData data = BuildQuestionDataAdapter(*question, std::move(correctAnswers));
    engine::Entity* row = engine::Instantiate(itemPrefab, contentParent.Get());
    auto* item = row ? row->GetComponent<MistakeItemUI>() : nullptr;
    if (!item) continue;
    item->SetData(data, userAnswers);
    // A row gets its help button only when the picture really loads; a blank name and a failed
    // load both end in the clearing branch.
    if (auto picture = LoadRuleSpriteFromQuestion(question.get()))
      item->SetHelpSprite(std::move(picture), rulePopup.Get());
    else
      item->ClearHelpSprite();
  }
}

// An empty result means no answer. An empty chosen key counts as none, so the row does not get a
// blank entry.
std::vector<std::string> NmtMistakesPanelUI::BuildUserAnswers(const QuestionDto* q, const IUserAnswer* ans) {
  if (!q || !ans) return {};
  if (q->type == NmtTest::Core::kSingleChoiceType) {
    if (const auto* single = dynamic_cast<const SingleChoiceAnswer*>(ans))
      return single->chosenKey.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{single->chosenKey};
  } else if (q->type == NmtTest::Core::kMatchingMatrixType) {
    if (const auto* matrix = dynamic_cast<const MatchingMatrixAnswer*>(ans)) return Pairs(matrix->map);
  }
  return {};
}

std::vector<std::string> NmtMistakesPanelUI::BuildCorrectAnswers(const QuestionDto* q) {
  if (!q) return {};
  // Only the first listed key counts as right for a single choice, both in the row and in
  // IsCorrect.
  if (q->type == NmtTest::Core::kSingleChoiceType)
    return q->correct.empty() ? std::vector<std::string>{} : std::vector<std::string>{q->correct[0]};
  if (q->type == NmtTest::Core::kMatchingMatrixType) return Pairs(q->correctMap.ToDictionary());
  return {};
}

// All or nothing: one wrong matrix row makes the whole question a mistake, even if it earned
// points. A missing answer or an unknown question type is never correct.
bool NmtMistakesPanelUI::IsCorrect(const QuestionDto* q, const IUserAnswer* ans,
                                   const std::vector<std::string>& correctAnswers) {
  if (!q || !ans) return false;
  if (q->type == NmtTest::Core::kSingleChoiceType) {
    const std::string expected = correctAnswers.empty() ? std::string() : correctAnswers[0];
    const auto* single = dynamic_cast<const SingleChoiceAnswer*>(ans);
    return single && single->chosenKey == expected;
  }
  if (q->type == NmtTest::Core::kMatchingMatrixType) {
    const auto* matrix = dynamic_cast<const MatchingMatrixAnswer*>(ans);
    if (!matrix) return false;
    const auto expected = q->correctMap.ToDictionary();
    // With equal sizes, finding every expected pair proves that the maps are the same. If 1->A and
    // 2->B are expected and only 1->A was given, 2 against 1 fails here.
    if (expected.size() != matrix->map.size()) return false;
    for (const auto& [row, col] : expected) {
      auto it = matrix->map.find(row);
      if (it == matrix->map.end() || it->second != col) return false;
    }
    return true;
  }
  return false;
}

QuestionData NmtMistakesPanelUI::BuildQuestionDataAdapter(const QuestionDto& q,
                                                          std::vector<std::string> correctAnswers) {
  QuestionData data;
  data.questionText = q.prompt;
  data.correctAnswers = std::move(correctAnswers);
  // An explanation of nothing but whitespace is passed on as empty, so the row has a single case
  // for having none.
  data.explanation = engine::unicode::IsBlank(q.explanation) ? std::string() : q.explanation;
  return data;
}

std::shared_ptr<const engine::Picture> NmtMistakesPanelUI::LoadRuleSpriteFromQuestion(const QuestionDto* q) {
  if (!q || engine::unicode::IsBlank(q->ruleSprite)) return nullptr;
  std::string error;  // a picture that is not there only hides the row's help button
  return engine::Assets::Load<engine::Picture>("Rules/" + q->ruleSprite, &error);
}
