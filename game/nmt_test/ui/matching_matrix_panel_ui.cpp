/*
 * Runs a 4 by 5 grid of tick boxes as one answer. A tick by the user reaches OnCell, which clears
 * the rest of its row, plays a sound and raises CompletenessChanged; Show and SetUserMap set the
 * boxes silently and raise the event at their end. The question kept by Show supplies the keys
 * that turn cell positions into a map and back, so before the first accepted Show, GetUserMap is
 * empty and SetUserMap does nothing.
 */
#include "game/nmt_test/ui/matching_matrix_panel_ui.h"

#include <algorithm>

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "game/audio/audio_service.h"
#include "game/nmt_test/core/question_kinds.h"

NMT_REGISTER_COMPONENT_AS(NmtTest::UI::MatchingMatrixPanelUI, "MatchingMatrixPanelUI");

namespace NmtTest::UI {

void MatchingMatrixPanelUI::DescribeFields(engine::FieldList<MatchingMatrixPanelUI>& f) {
  f.Field("row1", &MatchingMatrixPanelUI::row1)
      .Field("row2", &MatchingMatrixPanelUI::row2)
      .Field("row3", &MatchingMatrixPanelUI::row3)
      .Field("row4", &MatchingMatrixPanelUI::row4)
      .Field("colA", &MatchingMatrixPanelUI::colA)
      .Field("colB", &MatchingMatrixPanelUI::colB)
      .Field("colC", &MatchingMatrixPanelUI::colC)
      .Field("colD", &MatchingMatrixPanelUI::colD)
      .Field("colE", &MatchingMatrixPanelUI::colE)
      .Field("toggles", &MatchingMatrixPanelUI::toggles);
}

engine::Toggle* MatchingMatrixPanelUI::Cell(int index) const {
  // The list is a described field, so its length need not be 20. A missing cell reads as null and
  // callers skip it, which also means a row with no cells can never be complete.
  if (index < 0 || index >= static_cast<int>(toggles.size())) return nullptr;
  return toggles[index].Get();
}

void MatchingMatrixPanelUI::OnCreate() {
  HookToggles();
  ResetAllToggles();
  NotifyCompleteness();
}

void MatchingMatrixPanelUI::OnDestroy() {
  for (auto& [toggle, token] : _hooks)
    if (toggle) toggle->onValueChanged.Unsubscribe(token);
  _hooks.clear();
}

void MatchingMatrixPanelUI::HookToggles() {
  // The index is captured by value, so a box reports its own cell; the token is kept for
  // OnDestroy, because the lambda holds this.
  for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
    if (engine::Toggle* t = Cell(i))
      _hooks.emplace_back(toggles[i], t->onValueChanged.Subscribe([this, i](bool isOn) { OnCell(i, isOn); }));
}

void MatchingMatrixPanelUI::OnCell(int index, bool isOn) {
  if (_suppress) return;
  if (isOn) {
    // Cells are row-major: cell 13 is row 13 / 5 = 2, column 13 % 5 = 3.
    ApplySingleSelectionPerRow(index / Cols, index % Cols);
    if (AudioService* audio = AudioService::Instance()) audio->PlayById(AudioBus::SFX, "nmt.select");
  }
  // Unticking also gets here, since it can make a full grid incomplete.
  NotifyCompleteness();
}

void MatchingMatrixPanelUI::ResetAllToggles() {
  _suppress = true;
  for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
    if (engine::Toggle* t = Cell(i)) t->SetIsOnSilently(false);
  _suppress = false;
}

void MatchingMatrixPanelUI::ApplySingleSelectionPerRow(int row, int selectedCol) {
  _suppress = true;
  for (int c = 0; c < Cols; ++c)
    if (c != selectedCol)
      if (engine::Toggle* t = Cell(row * Cols + c)) t->SetIsOnSilently(false);
  _suppress = false;
}

void MatchingMatrixPanelUI::NotifyCompleteness() { CompletenessChanged.Raise(IsComplete()); }

bool MatchingMatrixPanelUI::RowHasSelection(int row) const { return GetSelectedColIndexInRow(row) >= 0; }

int MatchingMatrixPanelUI::GetSelectedColIndexInRow(int row) const {
  for (int c = 0; c < Cols; ++c)
    if (engine::Toggle* t = Cell(row * Cols + c); t && t->IsOn()) return c;
  return -1;
}

bool MatchingMatrixPanelUI::IsComplete() const {
  // Counts the grid's rows, not the question's: with a three-row question the fourth row still
  // needs a tick.
  for (int r = 0; r < Rows; ++r)
    if (!RowHasSelection(r)) return false;
  return true;
}

void MatchingMatrixPanelUI::SetRow(const engine::Handle<engine::Label>& label, int row) {
  if (!label) return;
  const auto& rows = _current->rows;
  // A label past the question's rows is blanked, so no caption of the previous question stays
  // behind.
  label->SetText(row < static_cast<int>(rows.size()) ? rows[row].key + ") " + rows[row].text : "");
}

void MatchingMatrixPanelUI::SetCol(const engine::Handle<engine::Label>& label, int col) {
  if (!label) return;
  const auto& cols = _current->cols;
  label->SetText(col < static_cast<int>(cols.size()) ? cols[col].key + ". " + cols[col].text : "");
}

void MatchingMatrixPanelUI::Show(const Core::QuestionPtr& q) {
  if (!q || q->type != Core::kMatchingMatrixType) return;
  // Must come before the captions, which SetRow and SetCol read from _current.
  _current = q;
  SetRow(row1, 0);
  SetRow(row2, 1);
  SetRow(row3, 2);
  SetRow(row4, 3);
  SetCol(colA, 0);
  SetCol(colB, 1);
  SetCol(colC, 2);
  SetCol(colD, 3);
  if (colE) {
    // With four columns only the caption of E is hidden; its boxes stay.
    const bool fifth = q->cols.size() > 4;
    colE->GetEntity().SetActive(fifth);
    if (fifth) SetCol(colE, 4);
  }
  ResetAllToggles();
  NotifyCompleteness();
}

int MatchingMatrixPanelUI::RowIndexByKey(const std::string& rowKey) const {
  if (!_current) return -1;
  // Rows beyond the fourth have no cells, so their keys count as not found. Of duplicate keys the
  // first wins.
  const int n = std::min(Rows, static_cast<int>(_current->rows.size()));
  for (int r = 0; r < n; ++r)
    if (_current->rows[r].key == rowKey) return r;
  return -1;
}

int MatchingMatrixPanelUI::ColIndexByKey(const std::string& colKey) const {
  if (!_current) return -1;
  const int n = std::min(Cols, static_cast<int>(_current->cols.size()));
  for (int c = 0; c < n; ++c)
    if (_current->cols[c].key == colKey) return c;
  return -1;
}

std::map<std::string, std::string> MatchingMatrixPanelUI::GetUserMap() const {
  std::map<std::string, std::string> map;
  if (!_current || _current->rows.empty() || _current->cols.empty()) return map;
  const int rowCount = static_cast<int>(_current->rows.size());
  const int colCount = static_cast<int>(_current->cols.size());
  for (int r = 0; r < Rows && r < rowCount; ++r) {
    const std::string& rowKey = _current->rows[r].key;
    const int c = GetSelectedColIndexInRow(r);
    // A tick in column E (index 4) of a four-column question is dropped here, although IsComplete
    // counted its row.
    if (c < 0 || c >= colCount) continue;
    const std::string& colKey = _current->cols[c].key;
    if (!rowKey.empty() && !colKey.empty()) map[rowKey] = colKey;
  }
  return map;
}

void MatchingMatrixPanelUI::SetUserMap(const std::map<std::string, std::string>& map) {
  if (!_current) return;
  // The map replaces the ticks on screen and is not merged with them.
  ResetAllToggles();
  // Set after ResetAllToggles, which ends by clearing the flag.
  _suppress = true;
  for (const auto& [rowKey, colKey] : map) {
    const int r = RowIndexByKey(rowKey);
    const int c = ColIndexByKey(colKey);
    if (r < 0 || c < 0) continue;
    const int index = r * Cols + c;
    if (index >= static_cast<int>(toggles.size())) continue;
    if (engine::Toggle* t = Cell(index)) t->SetIsOnSilently(true);
    for (int other = 0; other < Cols; ++other)
      if (other != c)
        if (engine::Toggle* t = Cell(r * Cols + other)) t->SetIsOnSilently(false);
  }
  _suppress = false;
  NotifyCompleteness();
}

}  // namespace NmtTest::UI
