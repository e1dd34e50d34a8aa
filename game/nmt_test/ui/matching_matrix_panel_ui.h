#pragma once
// The matching panel: a fixed grid of 4 rows by 5 columns of tick boxes with the question's
// row and column captions beside it, at most one tick per row. Every cell stays tickable,
// whatever rows and columns the question has.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/event.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "engine/ui/toggle.h"
#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest::UI {

class MatchingMatrixPanelUI : public engine::Component {
 public:
  static constexpr int Rows = 4;
  static constexpr int Cols = 5;

  // Row labels (1..4)
  engine::Handle<engine::Label> row1, row2, row3, row4;
  // Column labels (A..E)
  engine::Handle<engine::Label> colA, colB, colC, colD, colE;
  // Toggles (row-major 4x5): row1(A..E), row2(A..E), row3(A..E), row4(A..E)
  std::vector<engine::Handle<engine::Toggle>> toggles =
      std::vector<engine::Handle<engine::Toggle>>(Rows * Cols);

  // Raised with whether every grid row has a tick.
  engine::Event<bool> CompletenessChanged;

  static void DescribeFields(engine::FieldList<MatchingMatrixPanelUI>& f);

  // A matching question's captions and an empty grid; anything else changes nothing.
  void Show(const Core::QuestionPtr& q);
  // Row key -> column key of the ticked cells, for the question's rows and columns only.
  std::map<std::string, std::string> GetUserMap() const;
  // Puts a stored map back (entries whose keys the question lacks are skipped); no sound.
  void SetUserMap(const std::map<std::string, std::string>& map);
  bool IsComplete() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void HookToggles();
  void OnCell(int index, bool isOn);
  void ResetAllToggles();
  void NotifyCompleteness();
  void SetRow(const engine::Handle<engine::Label>& label, int row);
  void SetCol(const engine::Handle<engine::Label>& label, int col);
  bool RowHasSelection(int row) const;
  int GetSelectedColIndexInRow(int row) const;
  int RowIndexByKey(const std::string& rowKey) const;
  int ColIndexByKey(const std::string& colKey) const;
  void ApplySingleSelectionPerRow(int row, int selectedCol);
  engine::Toggle* Cell(int index) const;

  bool _suppress = false;
  Core::QuestionPtr _current;
  std::vector<std::pair<engine::Handle<engine::Toggle>, int>> _hooks;
};

}  // namespace NmtTest::UI
