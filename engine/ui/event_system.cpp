/*
 * Turns the pointers reported by Input into enter, exit, down, up, click, drag and drop calls on
 * components. In the input phase, Process takes the topmost UI hit for each pointer and runs
 * Hover, Press, Move and Release as its state requires. What must outlast a frame, such as the
 * pressed and dragged entities, lives in a PointerEvent per pointer id in _pointers. HandlerOf
 * climbs from the hit to the entity that should receive an event, and Send delivers it to the
 * enabled handlers there.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/platform/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/live_set.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_control.h"

namespace engine {

NMT_REGISTER_COMPONENT(UiEventSystem);

namespace {
LiveSet<UiEventSystem>& Systems() {
  // Allocated once and never deleted, so the set remains valid for components disabled while the
  // program exits.
  static auto* systems = new LiveSet<UiEventSystem>([] {
    Runtime::Get().AddPhaseHook(FramePhase::Input, [] {
      // The current system is looked up on each run, so switching systems needs no new hook.
      if (UiEventSystem* s = UiEventSystem::Current()) s->Process();
    });
  });
  return *systems;
}

// The handlers of one kind on one object, each called; an exception is logged and the
// others still run.
template <class H, class Fn>
bool Send(Entity* e, Fn fn) {
  if (!e || !e->IsAlive() || !e->ActiveInHierarchy()) return false;
  bool any = false;
  for (H* h : e->GetComponents<H>()) {
    auto* c = dynamic_cast<Component*>(h);
    // Checked just before each call, because an earlier handler on the same entity may have
    // disabled this one.
    if (!c || !c->IsActiveAndEnabled()) continue;
    any = true;
    try {
      fn(*h);
    } catch (const std::exception& ex) {
      Log::Error(std::string("[UiEventSystem] Exception in pointer handler: ") + ex.what(),
                 c->DisplayName());
    } catch (...) {
      Log::Error("[UiEventSystem] Exception in pointer handler", c->DisplayName());
    }
  }
  return any;
}

// Applies the same tests as Send, so HandlerOf climbs past an entity whose handlers of this kind
// are all disabled.
template <class H>
bool Has(Entity* e) {
  if (!e || !e->IsAlive() || !e->ActiveInHierarchy()) return false;
  for (H* h : e->GetComponents<H>()) {
    auto* c = dynamic_cast<Component*>(h);
    if (c && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

// The object hit or its nearest ancestor with a handler of the kind.
template <class H>
Entity* HandlerOf(Entity* hit) {
  for (Entity* e = hit; e; e = e->Parent())
    if (Has<H>(e)) return e;
  return nullptr;
}

// An entity counts as its own ancestor: for a child and its parent the answer is the parent. If
// either is null there is none, and Hover then walks the whole chain.
Entity* CommonAncestor(Entity* a, Entity* b) {
  if (!a || !b) return nullptr;
  std::set<Entity*> up;
  for (Entity* e = a; e; e = e->Parent()) up.insert(e);
  for (Entity* e = b; e; e = e->Parent())
    if (up.count(e)) return e;
  return nullptr;
}
}  // namespace

void UiEventSystem::DescribeFields(FieldList<UiEventSystem>& f) {
  f.Field("dragThreshold", &UiEventSystem::dragThreshold);
}

UiEventSystem* UiEventSystem::Current() {
  // The one enabled last.
  UiEventSystem* current = nullptr;
  Systems().ForEach([&](UiEventSystem& s) {
    if (s.IsActiveAndEnabled()) current = &s;
  });
  return current;
}

void UiEventSystem::OnEnable() {
  Systems().Add(this);
}

void UiEventSystem::OnDisable() {
  Systems().Remove(this);
  // A press or drag under way is forgotten here, without up or end-drag calls.
  _pointers.clear();
}

bool UiEventSystem::IsPointerOverUi(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.overUi;
}

const PointerEvent* UiEventSystem::Pointer(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : &it->second;
}

void UiEventSystem::SetSelected(Entity* entity) { _selected = entity; }

void UiEventSystem::Process() {
  Canvas::UpdateAll();  // hit tests see this frame's layout
  std::vector<PointerState> pointers = Input::Pointers();
  bool mouseListed = false;
  for (auto& p : pointers) mouseListed = mouseListed || p.id == Input::kMousePointer;
  const ScreenPoint mouse = Input::MousePosition();
  // Until the mouse is listed or leaves (0, 0), no hover is made up for it, so a touch-only
  // session gets no phantom pointer in the corner. Once set, the flag stays set.
  if (mouseListed || mouse.x != 0 || mouse.y != 0) _mouseSeen = true;
  if (_mouseSeen && !mouseListed) {
    // The mouse hovers even while no button is down.
    PointerState m;
    m.id = Input::kMousePointer;
    m.position = mouse;
    pointers.push_back(m);
  }
  std::set<int> present;
  for (const PointerState& p : pointers) {
    present.insert(p.id);
    auto [it, isNew] = _pointers.try_emplace(p.id);
    PointerEvent& e = it->second;
    e.pointerId = p.id;
    e.isTouch = p.isTouch;
    e.overUi = false;
    // A new record starts where the pointer is, so its first delta is not measured from a default
    // position.
    if (isNew) e.position = p.pressedThisFrame ? p.pressPosition : p.position;
    // Press and release are handled in one pass, so a tap that begins and ends within a frame
    // still gets down, up and click.
    if (p.pressedThisFrame) {
      // The press happened where it began, even if the pointer moved (or rose) since.
      e.position = p.pressPosition;
      std::vector<UiHit> hits = RaycastUi(p.pressPosition);
      Entity* top = hits.empty() ? nullptr : hits.front().entity;
      Hover(e, top);
      Press(e, top, hits);
      e.overUi = top != nullptr;
    }
    const ScreenPoint previous = e.position;
    e.position = p.position;
    // Screen y grows downwards and delta y upwards: moving from y 300 to 270 gives a delta y of
    // 30.
    e.delta = {p.position.x - previous.x, -(p.position.y - previous.y)};
    // Cast again after the press, since the pointer may have moved on and the press handlers may
    // have changed the UI.
    std::vector<UiHit> hits = RaycastUi(p.position);
    Entity* top = hits.empty() ? nullptr : hits.front().entity;
    e.overUi = e.overUi || top != nullptr;
    // A touch is only over something while it touches.
    bool hovers = !p.isTouch || p.down || p.releasedThisFrame;
    Hover(e, hovers ? top : nullptr);
    if (e.drag.Get() || e.press.Get()) Move(e);
    if (p.releasedThisFrame) {
      Release(e, top);
      // Exit comes after the release, so a lifted finger's target gets up and click first.
      if (p.isTouch) Hover(e, nullptr);
    }
  }
  for (auto it = _pointers.begin(); it != _pointers.end();) {
    if (!present.count(it->first) && it->first != Input::kMousePointer) {
      it = _pointers.erase(it);
    } else {
      ++it;
    }
  }
}

void UiEventSystem::Hover(PointerEvent& e, Entity* top) {
  Entity* old = e.hovered.Get();
  if (old == top) return;
  Entity* common = CommonAncestor(old, top);
  for (Entity* x = old; x && x != common; x = x->Parent())
    Send<PointerExitHandler>(x, [&](PointerExitHandler& h) { h.OnPointerExit(e); });
  // Set between the two walks: exit handlers still see the old target in the event, enter handlers
  // the new one. Both walks go from the inside out and leave out the common ancestor, which the
  // pointer never left.
  e.hovered = top;
  for (Entity* x = top; x && x != common; x = x->Parent())
    Send<PointerEnterHandler>(x, [&](PointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void UiEventSystem::Press(PointerEvent& e, Entity* top, const std::vector<UiHit>& hits) {
  e.pressPosition = e.position;
  e.delta = {0, 0};
  e.pressedOn = top;
  e.mayClick = true;
  e.dragging = false;
  e.pressView = hits.empty() || !hits.front().canvas ? nullptr : hits.front().canvas->View();
  // Pressing anything but the selected control takes the selection away from it.
  Entity* control = HandlerOf<UiControl>(top);
  if (_selected.Get() && _selected.Get() != control) SetSelected(nullptr);
  Entity* down = HandlerOf<PointerDownHandler>(top);
  if (down) Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
  // The nearest down handler wins over the click handler. A child that handles only down, inside a
  // clickable parent, therefore becomes the press, and the parent gets no click on release.
  Entity* press = down ? down : HandlerOf<PointerClickHandler>(top);
  e.press = press;
  // This may be another entity than the press, such as a draggable panel around a button.
  e.drag = HandlerOf<DragHandler>(top);
}

void UiEventSystem::Move(PointerEvent& e) {
  Entity* drag = e.drag.Get();
  if (!drag) return;
  bool began = false;
  if (!e.dragging) {
    float dx = e.position.x - e.pressPosition.x, dy = e.position.y - e.pressPosition.y;
    // Squares are compared, and reaching the threshold is enough: with 10, a move of (6, 8) gives
    // 100 and begins the drag.
    if (dx * dx + dy * dy < dragThreshold * dragThreshold) return;
    e.dragging = true;
    began = true;
    Send<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
    // A drag that another object took ends the press: no click for it.
    if (e.press.Get() != drag) {
      Send<PointerUpHandler>(e.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
      e.mayClick = false;
      e.press = nullptr;
    }
  }
  // The frame that begins a drag also sends the first OnDrag; later frames send one only when the
  // pointer moved.
  if (began || e.delta.x != 0 || e.delta.y != 0)
    if (Entity* d = e.drag.Get()) Send<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(e); });
}

void UiEventSystem::Release(PointerEvent& e, Entity* top) {
  Entity* press = e.press.Get();
  Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  Entity* click = HandlerOf<PointerClickHandler>(top);
  // A click needs the entity under the release to resolve to the one pressed, and no other entity
  // to have taken the drag.
  if (press && press == click && e.mayClick)
    Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  if (e.dragging) {
    if (Entity* drop = HandlerOf<DropHandler>(top))
      Send<DropHandler>(drop, [&](DropHandler& h) { h.OnDrop(e); });
    // Sent after the drop and before the fields are cleared, so drop and end-drag handlers can
    // both read e.drag.
    Send<EndDragHandler>(e.drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });
  }
  e.press = nullptr;
  e.pressedOn = nullptr;
  e.drag = nullptr;
  e.dragging = false;
  e.mayClick = false;
}

}  // namespace engine
