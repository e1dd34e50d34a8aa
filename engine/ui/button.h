#pragma once
// A button: a click (a press released over it) while it is interactable calls the bound calls
// of its "onClick" list in order (set in scene files), then the listeners added in code.
#include <functional>

#include "engine/platform/event.h"
#include "engine/scene/codecs.h"
#include "engine/ui/ui_control.h"

namespace engine {

class ClickList {
 public:
  CallList calls;  // bound in files

  int AddListener(std::function<void()> listener) { return _listeners.Subscribe(std::move(listener)); }
  template <class T>
  int AddListener(T* object, void (T::*method)()) {
    return _listeners.Subscribe(object, method);
  }
  void RemoveListener(int token) { _listeners.Unsubscribe(token); }
  template <class T>
  void RemoveListener(T* object, void (T::*method)()) {
    _listeners.Unsubscribe(object, method);
  }
  void RemoveAllListeners() { _listeners.Clear(); }
  std::size_t ListenerCount() const { return _listeners.ListenerCount(); }
  void Invoke() const {
    calls.Invoke();
    _listeners.Raise();
  }

 private:
  Event<> _listeners;
};

template <>
struct Codec<ClickList> {
  static std::string TypeName() { return Codec<CallList>::TypeName(); }
  static void Write(const ClickList& v, Json& out, SerialContext& ctx) {
    Codec<CallList>::Write(v.calls, out, ctx);
  }
  static bool Read(ClickList& v, const Json& in, SerialContext& ctx) {
    return Codec<CallList>::Read(v.calls, in, ctx);
  }
};

class Button : public UiControl, public PointerClickHandler {
 public:
  ClickList onClick;
  static void DescribeFields(FieldList<Button>& f);

  // What a click does, when the button is active and interactable.
  void Press();
  void OnPointerClick(PointerEvent& e) override;
};

}  // namespace engine
