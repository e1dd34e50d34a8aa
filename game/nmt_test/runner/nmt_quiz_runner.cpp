/*
 * Leads the player from the test to the results, to the mistakes and back to the map, and hands
 * the accepted score to the lamp. The controller's Finished event brings the figures and the
 * session into OnFinished, which stores them because the review and the acceptance come later,
 * when the controller may already be reset. Accepting and aborting both end in CloseAll.
 */
#include "game/nmt_test/runner/nmt_quiz_runner.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"

NMT_REGISTER_COMPONENT(NmtQuizRunner);

namespace {

template <class C>
void SetObjectShown(const engine::Handle<C>& component, bool shown) {
  // An empty handle is passed over, so the panels may be left unset.
  if (component) component->GetEntity().SetActive(shown);
}

}  // namespace

void NmtQuizRunner::DescribeFields(engine::FieldList<NmtQuizRunner>& f) {
  f.Field("nmt", &NmtQuizRunner::nmt)
      .Field("canvasRoot", &NmtQuizRunner::canvasRoot)
      .Field("resultsPanel", &NmtQuizRunner::resultsPanel)
      .Field("mistakesPanel", &NmtQuizRunner::mistakesPanel);
}

void NmtQuizRunner::OnCreate() {
  if (canvasRoot) canvasRoot->SetActive(false);
  SetObjectShown(resultsPanel, false);
  SetObjectShown(mistakesPanel, false);
  if (nmt) {
    // Remembers which controller was subscribed to, so OnDestroy unsubscribes from that one even
    // if nmt has been changed since.
    _subscribed = nmt;
    _finishedToken = nmt->Finished.Subscribe(
        [this](int raw, int max, int score200, bool endedByTime) { OnFinished(raw, max, score200, endedByTime); });
  }
  if (resultsPanel) resultsPanel->BindRunner(this, [this] { OpenMistakes(); });
  if (mistakesPanel) mistakesPanel->BindBack([this] { CloseMistakes(); });
}

void NmtQuizRunner::OnDestroy() {
  // The subscribed lambda holds a bare pointer to this runner, so a finish raised after its
  // destruction would call into freed memory.
  if (_subscribed) _subscribed->Finished.Unsubscribe(_finishedToken);
  _subscribed.Reset();
}

bool NmtQuizRunner::HasController() const {
  if (nmt) return true;
  engine::Log::Error("[NmtQuizRunner] nmt is not set on " + GetEntity().Name());
  return false;
}

void NmtQuizRunner::StartQuizFromFile(std::string_view quizFileName) {
  // The canvas and panels are set before the start because a test with a zero time budget finishes
  // inside StartQuiz. Hiding the panels afterwards would hide the results it had just shown.
  if (canvasRoot) canvasRoot->SetActive(true);
  SetObjectShown(resultsPanel, false);
  SetObjectShown(mistakesPanel, false);
  if (!HasController()) return;
  nmt->StartQuiz(quizFileName);
}

void NmtQuizRunner::OnFinished(int raw, int max, int score200, bool endedByTime) {
  _raw = raw;
  _max = max;
  _score200 = score200;
  _endedByTime = endedByTime;
  // Shares ownership while the controller still has the session; a committed close drops it right
  // after this report.
  _session = nmt ? nmt->Session() : nullptr;
  SetObjectShown(mistakesPanel, false);
  if (resultsPanel) {
    resultsPanel->GetEntity().SetActive(true);
    resultsPanel->Show(raw, max, score200, endedByTime);
  }
}

void NmtQuizRunner::OpenMistakes() {
  if (!mistakesPanel || !nmt) return;
  SetObjectShown(resultsPanel, false);
  mistakesPanel->GetEntity().SetActive(true);
  // Built from the session the last finish left: a committed close has reset the controller
  // by now. Before any finish, the controller's own session, as it stands.
  if (_session)
    mistakesPanel->Show(_session);
  else
    mistakesPanel->Show(nmt.Get());
}

void NmtQuizRunner::CloseMistakes() {
  SetObjectShown(mistakesPanel, false);
  SetObjectShown(resultsPanel, true);
}

void NmtQuizRunner::AcceptResultsAndReturnToMap() {
  // The lamp has to be told before CloseAll, which forgets it.
  if (LampQuizTrigger* lamp = _currentLamp.Get())
    lamp->OnResultAccepted(static_cast<float>(_score200), _endedByTime);
  CloseAll();
}

void NmtQuizRunner::AbortAndReturnToMap() {
  // An abort raises no Finished and the lamp is not called, so no result is counted. Without a
  // controller the error is logged and the screen still closes.
  if (HasController()) nmt->AbortQuiz();
  CloseAll();
}

void NmtQuizRunner::CloseAll() {
  SetObjectShown(mistakesPanel, false);
  SetObjectShown(resultsPanel, false);
  if (canvasRoot) canvasRoot->SetActive(false);
  _currentLamp.Reset();
}
