#pragma once
// The scene's one popup for a reference picture, shown at its natural size in a scroll view.
// Found through Instance; a second popup in a scene with a live one removes itself.
#include <memory>

#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

class ReferenceImagePopupUI : public engine::Component {
 public:
  engine::Handle<engine::Entity> root;
  engine::Handle<engine::Image> referenceImage;
  engine::Handle<engine::ScrollView> scrollRect;
  static void DescribeFields(engine::FieldList<ReferenceImagePopupUI>& f);
  static void DescribeMethods(engine::MethodList<ReferenceImagePopupUI>& m);

  // Not cleared when its popup dies: a destroyed popup reads as none.
  static ReferenceImagePopupUI* Instance() { return _instance.Get(); }

  void Show(const std::shared_ptr<const engine::Picture>& sprite);
  void Hide();

 protected:
  void OnCreate() override;

 private:
  static inline engine::Handle<ReferenceImagePopupUI> _instance;
};
