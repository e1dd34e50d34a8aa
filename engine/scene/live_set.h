#pragma once
// The live set of one kind of thing: the enabled canvases, cameras, colliders, the rectangles
// waiting for a layout rebuild. A member is added as it is switched on and removed as it is
// switched off; walks go in the order members were added.
//
// Members are held by handle, not by pointer. A member that is destroyed reads as empty from
// the destroy request on, so the set never hands out a pointer to something destroyed, even
// before (or without) the member removing itself, and no member has to leave from its
// destructor. Resetting the runtime destroys every object, so each set reads empty with it and
// needs no reset of its own.
//
// A walk goes over the members as they were when it began: one added meanwhile waits for the
// next walk, one removed or destroyed meanwhile is skipped. So whatever a walk calls may switch
// members on or off or destroy them.
//
// A set of every X in the process lives as long as the process (made with new, held by a
// function-local static): its members may be switched off after static destruction began. A
// set that belongs to one component (a toggle group's toggles) goes with it.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/handle.h"

namespace engine {

template <class T>
class LiveSet {
 public:
  LiveSet() = default;
  // `firstAdd` runs once, as the first member is ever added: the frame hooks the members need.
  explicit LiveSet(std::function<void()> firstAdd) : _firstAdd(std::move(firstAdd)) {}
  LiveSet(const LiveSet&) = delete;
  LiveSet& operator=(const LiveSet&) = delete;

  // A member already in the set keeps its place.
  void Add(T* member) {
    if (!member || Contains(member)) return;
    if (_firstAdd) std::exchange(_firstAdd, nullptr)();
    Prune();
    _members.emplace_back(member);
  }

  void Remove(const T* member) {
    if (!member) return;
    for (auto& m : _members)
      if (m.Get() == member) m.Reset();
    Prune();
  }

  void Clear() {
    for (auto& m : _members) m.Reset();
    Prune();
  }

  bool Contains(const T* member) const {
    if (!member) return false;
    for (const auto& m : _members)
      if (m.Get() == member) return true;
    return false;
  }

  bool Empty() const {
    for (const auto& m : _members)
      if (m) return false;
    return true;
  }

  // f(T&) for each member, over the set as it was when the walk began.
  template <class F>
  void ForEach(F&& f) const {
    Walk walk(*this);
    const std::size_t count = _members.size();
    // By index: members added meanwhile may move the storage; removal only empties entries.
    for (std::size_t i = 0; i < count; ++i)
      if (T* t = _members[i].Get()) f(*t);
  }

  // The first member (in the order of adding) for which pred(const T&) holds, or nullptr.
  template <class P>
  T* Find(P&& pred) const {
    Walk walk(*this);
    for (std::size_t i = 0; i < _members.size(); ++i)
      if (T* t = _members[i].Get(); t && pred(static_cast<const T&>(*t))) return t;
    return nullptr;
  }

  // The members now, a copy to keep.
  std::vector<T*> Members() const {
    std::vector<T*> out;
    out.reserve(_members.size());
    ForEach([&](T& t) { out.push_back(&t); });
    return out;
  }
  T* First() const {
    for (const auto& m : _members)
      if (T* t = m.Get()) return t;
    return nullptr;
  }
  T* Last() const {
    for (auto it = _members.rbegin(); it != _members.rend(); ++it)
      if (T* t = it->Get()) return t;
    return nullptr;
  }

 private:
  // Entries leave the storage only while no walk is under way.
  class Walk {
   public:
    explicit Walk(const LiveSet& set) : _set(set) { ++_set._walks; }
    ~Walk() {
      if (--_set._walks == 0) _set.Prune();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    const LiveSet& _set;
  };

  void Prune() const {
    if (_walks == 0) std::erase_if(_members, [](const Handle<T>& m) { return !m; });
  }

  mutable std::vector<Handle<T>> _members;
  mutable int _walks = 0;
  std::function<void()> _firstAdd;
};

}  // namespace engine
