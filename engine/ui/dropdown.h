#pragma once
// A drop-down list: shows the chosen option's text in its caption; a click opens the list of
// options below it (over everything else on its canvas; above it when there is more room there,
// and always inside the canvas when it fits), a click on an option chooses it and notifies
// onValueChanged, a click anywhere else closes the list. The list does not scroll.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/event.h"
#include "engine/render/picture.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_control.h"

namespace engine {

struct DropdownOption {
  std::string text;
  std::shared_ptr<const Picture> picture;
  static void DescribeFields(FieldList<DropdownOption>& f);
};

class Dropdown : public UiControl, public PointerClickHandler {
 public:
  Handle<Label> captionLabel;
  std::vector<DropdownOption> options;
  int value = 0;
  float itemHeight = 48;
  std::shared_ptr<const Picture> listPicture;  // the open list's background (sliced)
  Color listColor{0.97f, 0.97f, 0.98f, 1};
  Color itemColor{1, 1, 1, 0};
  Color chosenItemColor{0.82f, 0.88f, 1, 1};
  Color itemTextColor{0.12f, 0.12f, 0.16f, 1};
  Event<int> onValueChanged;
  static void DescribeFields(FieldList<Dropdown>& f);

  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<DropdownOption>& more);
  const std::vector<DropdownOption>& Options() const { return options; }
  int Value() const { return value; }
  void SetValue(int v);
  void SetValueSilently(int v);
  void RefreshCaption();

  void Show();
  void Hide();
  bool IsOpen() const { return _list.Get() != nullptr; }
  // The list's option rows while it is open (tests, scripted input).
  std::vector<Entity*> Items() const;

  void OnPointerClick(PointerEvent& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void Choose(int index);
  Handle<Entity> _list;
  Handle<Entity> _blocker;
};

}  // namespace engine
