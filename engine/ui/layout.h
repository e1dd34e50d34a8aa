#pragma once
// Sizes that UI objects report to the layout around them, and the things that set sizes.
// A layout rebuild asks sources bottom-up for their horizontal sizes, lets controllers set
// widths top-down, then does the same for heights (heights may depend on widths: wrapped text).
#include "engine/scene/component.h"
#include "engine/serial/fields.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Reports minimum, preferred and flexible sizes; -1 means "no opinion".
class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  // The input steps of a rebuild: work out the sizes below before they are read.
  virtual void InputHorizontal() {}
  virtual void InputVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  // A source with a higher priority overrides the ones below it where it has an opinion.
  virtual int SourcePriority() const { return 0; }
};

// Sets sizes: groups set their children's, size fitters their own.
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  // The placement steps of a rebuild: widths first, then heights.
  virtual void PlaceHorizontal() = 0;
  virtual void PlaceVertical() = 0;
  // Controllers of their own rectangle run before the others on the same object.
  virtual bool ControlsItself() const { return false; }
};

// The sizes of a rectangle as the enabled sources on its object report them together.
namespace layout {
float MinSize(const UiRect& rect, Axis axis);
float PreferredSize(const UiRect& rect, Axis axis);  // never below the minimum
float FlexibleSize(const UiRect& rect, Axis axis);
bool IgnoresLayout(const UiRect& rect);
}  // namespace layout

// Overrides the sizes its object reports (values below 0 are not set).
class LayoutElement : public Component, public LayoutSource {
 public:
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  static void DescribeFields(FieldList<LayoutElement>& f);

  void SetPreferredWidth(float w);
  void SetPreferredHeight(float h);
  void SetMinWidth(float w);
  void SetMinHeight(float h);
  void SetFlexibleWidth(float w);
  void SetFlexibleHeight(float h);

  float MinWidth() const override { return minWidth; }
  float PreferredWidth() const override { return preferredWidth; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int SourcePriority() const override { return 1; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Mark();
};

}  // namespace engine
