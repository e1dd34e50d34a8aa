#pragma once
// Multicast events: listeners run synchronously in subscription order, over a snapshot, so a
// listener may subscribe or unsubscribe (itself or others) during a raise. A listener removed
// during a raise is not called afterwards. An exception from a listener is logged and the
// remaining listeners still run.
//   Event<const std::string&> OnChanged;
//   int token = OnChanged.Subscribe([](const std::string& s) { ... });
//   OnChanged.Subscribe(this, &HomeScreen::OnLevelChanged);   // removable by identity
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Subscribe(Handler handler) { return Add(std::move(handler), nullptr, {}); }
  template <class T>
  int Subscribe(T* object, void (T::*method)(Args...)) {
    return Add([object, method](Args... a) { (object->*method)(a...); }, object,
               MethodKey(method));
  }
  void Unsubscribe(int token) {
    Remove([token](const Entry& e) { return e.token == token; });
  }
  template <class T>
  void Unsubscribe(T* object, void (T::*method)(Args...)) {
    auto key = MethodKey(method);
    // Like removing a delegate: the last matching subscription goes.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
      if ((*it)->object == object && (*it)->method == key) {
        (*it)->removed = true;
        _entries.erase(std::next(it).base());
        return;
      }
  }
  void Raise(Args... args) const {
    auto snapshot = _entries;
    for (auto& e : snapshot) {
      if (e->removed) continue;
      try {
        e->handler(args...);
      } catch (const std::exception& ex) {
        Log::Error(std::string("[Event] Exception in event listener: ") + ex.what());
      } catch (...) {
        Log::Error("[Event] Exception in event listener");
      }
    }
  }
  void Clear() {
    for (auto& e : _entries) e->removed = true;
    _entries.clear();
  }
  std::size_t ListenerCount() const { return _entries.size(); }

 private:
  struct Entry {
    int token = 0;
    Handler handler;
    const void* object = nullptr;
    std::string method;
    bool removed = false;
  };
  template <class M>
  static std::string MethodKey(M method) {
    return std::string(reinterpret_cast<const char*>(&method), sizeof(method));
  }
  int Add(Handler h, const void* object, std::string method) {
    auto e = std::make_shared<Entry>();
    e->token = ++_nextToken;
    e->handler = std::move(h);
    e->object = object;
    e->method = std::move(method);
    _entries.push_back(e);
    return e->token;
  }
  template <class P>
  void Remove(P pred) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
      if (pred(**it)) {
        (*it)->removed = true;
        _entries.erase(it);
        return;
      }
  }
  std::vector<std::shared_ptr<Entry>> _entries;
  int _nextToken = 0;
};

}  // namespace engine
