#pragma once
// The NMT test's results: the raw points, the 200-point score against the pass line 130 and
// why the test ended, with three buttons: to the map (accept), close (abandon) and mistakes.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/quiz/quiz_runner.h"

class ResultsPanelUI : public engine::Component {
 public:
  // Texts
  engine::Handle<engine::Label> scoreText;
  engine::Handle<engine::Label> score200Text;
  engine::Handle<engine::Label> reasonText;
  // Buttons
  engine::Handle<engine::Button> buttonToMap;
  engine::Handle<engine::Button> buttonCloseX;
  engine::Handle<engine::Button> buttonMistakes;

  static void DescribeFields(engine::FieldList<ResultsPanelUI>& f);

  // Each present button gets one listener of this panel in place of the one it had from an
  // earlier bind; listeners of other components and calls bound in files stay.
  void BindRunner(IQuizRunner* runner, std::function<void()> onMistakes);
  void Show(int raw, int max, int score200, bool endedByTime);

  // The label texts, numbers in the current culture.
  static std::string ScoreLine(int raw, int max);
  static std::string Score200Line(int score200);
  static std::string ReasonLine(bool endedByTime);

 protected:
  void OnDestroy() override;

 private:
  void Rebind(const engine::Handle<engine::Button>& button, int& token, std::function<void()> listener);

  engine::Handle<IQuizRunner> _runner;
  std::function<void()> _onMistakes;
  int _toMapToken = 0;
  int _closeToken = 0;
  int _mistakesToken = 0;
};
