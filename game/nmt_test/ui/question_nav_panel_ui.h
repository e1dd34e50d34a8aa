#pragma once
// The navigation strip: numbered buttons placed in the scene, one per question of the running
// test, coloured for the question on screen and the saved ones; pressing one jumps there.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "engine/platform/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"

namespace NmtTest {
class NmtTestController;
}

namespace NmtTest::UI {

class QuestionPresenter;

class QuestionNavPanelUI : public engine::Component {
 public:
  // Scene refs (optional, can be auto-found)
  engine::Handle<NmtTestController> controller;
  engine::Handle<QuestionPresenter> presenter;
  // Buttons (already placed in scene): Перетягни сюди всі кнопки 1..12 у будь-якому порядку
  std::vector<engine::Handle<engine::Button>> buttons;
  // Colors
  engine::Color normalColor{1, 1, 1, 1};
  engine::Color savedColor{0.6f, 1, 0.6f, 1};
  engine::Color currentColor{0.75f, 0.75f, 1, 1};

  engine::Event<int> Clicked;  // the pressed button's index

  static void DescribeFields(engine::FieldList<QuestionNavPanelUI>& f);

  // Clamped to 0..the number of buttons; 0 shows them all.
  void SetQuestionCount(int count);
  void Refresh();

  // The strip in order, as sorted when it was created.
  const std::vector<engine::Handle<engine::Button>>& SortedButtons() const { return _sorted; }

  // -1 for empty text; else all the text's decimal digits read as one number (-1 when there
  // is none or it does not fit).
  static int ExtractFirstInt(std::string_view s);
  // A button's place in the strip: the number its first label shows, else the digits of its
  // name; buttons with neither (or a name number of 0 or less) go last.
  static int GetButtonNumberSafe(const engine::Button* button);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnButtonClicked(int idx);

  std::vector<engine::Handle<engine::Button>> _sorted;
  std::vector<std::pair<engine::Handle<engine::Button>, int>> _listeners;
  int _questionCount = 0;
};

}  // namespace NmtTest::UI
