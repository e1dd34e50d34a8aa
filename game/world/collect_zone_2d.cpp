/*
 * Records qualifying objects as they enter the trigger and, once enough of them are on record,
 * switches one list of objects on and another off. The test runs only on enter events; an exit can
 * remove a record but never completes the zone. With oneShot on, the first completion ends further
 * tracking; with it off, a later counted enter that passes the test applies both lists again.
 */
#include "game/world/collect_zone_2d.h"

#include <algorithm>

#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/world/collider.h"
#include "game/world/trigger_check.h"

NMT_REGISTER_COMPONENT(CollectZone2D);

void CollectZone2D::DescribeFields(engine::FieldList<CollectZone2D>& f) {
  f.Field("requiredObjects", &CollectZone2D::requiredObjects)
      .Field("requiredTag", &CollectZone2D::requiredTag)
      .Field("requiredTagCount", &CollectZone2D::requiredTagCount)
      .Field("enableOnComplete", &CollectZone2D::enableOnComplete)
      .Field("disableOnComplete", &CollectZone2D::disableOnComplete)
      .Field("requireStayInside", &CollectZone2D::requireStayInside)
      .Field("oneShot", &CollectZone2D::oneShot);
}

void CollectZone2D::OnCreate() { WarnWithoutTrigger(*this); }

bool CollectZone2D::Counts(const engine::Entity& e) const {
  // A list whose objects have all been destroyed is still not empty, so the tag does not take
  // over.
  if (!requiredObjects.empty())
    return std::any_of(requiredObjects.begin(), requiredObjects.end(),
                       [&](const engine::Handle<engine::Entity>& r) { return r == &e; });
  return e.CompareTag(requiredTag);
}

// Every entry counts: with requireStayInside off, an object that was counted and then
// destroyed stays counted, as one that walked out would.
int CollectZone2D::InsideCount() const { return static_cast<int>(_inside.size()); }

void CollectZone2D::OnTriggerEnter(engine::Collider& other) {
  if (_completed && oneShot) return;
  engine::Entity& e = other.GetEntity();
  if (!Counts(e)) return;
  // An object that enters again lands on its own key, so it counts once.
  _inside[e.Sequence()] = &e;
  TestCompletion();
}

void CollectZone2D::OnTriggerExit(engine::Collider& other) {
  if (!requireStayInside || (_completed && oneShot)) return;
  // Only what counted went in; by its key, so a dying object is found too.
  _inside.erase(other.GetEntity().Sequence());
}

void CollectZone2D::TestCompletion() {
  if (_completed && oneShot) return;
  bool passed = false;
  if (!requiredObjects.empty()) {
    passed = std::all_of(requiredObjects.begin(), requiredObjects.end(),
                         [&](const engine::Handle<engine::Entity>& r) {
                           if (!r) return false;  // a destroyed entry is missing
                           auto it = _inside.find(r->Sequence());
                           return it != _inside.end() && it->second;
                         });
  } else {
    passed = InsideCount() >= requiredTagCount;
  }
  if (!passed) return;
  // Set before the lists are switched, so with oneShot on an enter event raised by the switching
  // would stop at the checks above.
  _completed = true;
  for (auto& e : enableOnComplete)
    if (e) e->SetActive(true);
  for (auto& e : disableOnComplete)
    if (e) e->SetActive(false);
}
