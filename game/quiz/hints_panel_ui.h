#pragma once
// A hints button that opens a panel of hint pages with previous and next buttons and a page
// counter. A press anywhere but on the panel or the hints button closes it.
#include <memory>
#include <vector>

#include "engine/platform/input.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

class HintsPanelUI : public engine::Component {
 public:
  // Refs
  engine::Handle<engine::UiRect> dimRect;  // the panel: shown while open
  engine::Handle<engine::Button> hintsButton;
  // Page UI
  engine::Handle<engine::Image> hintImage;
  engine::Handle<engine::Button> prevButton;
  engine::Handle<engine::Button> nextButton;
  engine::Handle<engine::Label> counterText;
  std::vector<std::shared_ptr<const engine::Picture>> pages;
  // Behavior
  bool resetToFirstOnOpen = true;
  static void DescribeFields(engine::FieldList<HintsPanelUI>& f);
  static void DescribeMethods(engine::MethodList<HintsPanelUI>& m);

  bool IsOpen() const { return _isOpen; }
  int PageIndex() const { return index; }
  void Toggle();
  void Open();
  void Close();
  void Next();
  void Prev();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void OnHintsClicked();
  void Refresh();
  // The pointer whose press began this frame (the mouse first) and where; false for none.
  static bool PressBeganThisFrame(engine::ScreenPoint* where);
  static bool IsPointerOver(const engine::Entity* target, engine::ScreenPoint where);

  bool _isOpen = false;
  int index = 0;
  std::int64_t ignoreOutsideCloseUntilFrame = -1;
  int _hintsListener = 0;
  int _prevListener = 0;
  int _nextListener = 0;
};
