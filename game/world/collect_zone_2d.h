#pragma once
// A zone that completes when the right objects are inside it (the listed ones, or enough
// objects of a tag) and then switches its lists of objects on and off.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/world/trigger_listener.h"

class CollectZone2D : public engine::Component, public engine::TriggerListener {
 public:
  // Required objects (exact): when the list is not empty, only these count.
  std::vector<engine::Handle<engine::Entity>> requiredObjects;
  // OR by Tag: used while the list is empty.
  std::string requiredTag = "Collectible";
  int requiredTagCount = 3;
  // Complete action
  std::vector<engine::Handle<engine::Entity>> enableOnComplete;
  std::vector<engine::Handle<engine::Entity>> disableOnComplete;
  // Options
  bool requireStayInside = true;  // an object that leaves no longer counts
  bool oneShot = true;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  bool Completed() const { return _completed; }
  int InsideCount() const;

  static void DescribeFields(engine::FieldList<CollectZone2D>& f);

 protected:
  void OnCreate() override;

 private:
  bool Counts(const engine::Entity& e) const;
  void TestCompletion();

  // Keyed by the object's creation sequence, which is never reused; a destroyed object reads
  // as an empty handle, never as freed memory.
  std::map<unsigned long long, engine::Handle<engine::Entity>> _inside;
  bool _completed = false;
};
