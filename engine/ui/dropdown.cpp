/*
 * Keeps a chosen index within a list of options and shows the list on demand. Show builds two
 * entities under the root canvas, first a full-size cover and then the list with one button row
 * per option, and Hide destroys both. A click on a row runs Choose, which closes the list and
 * passes the index through Set, where it is clamped, shown in the caption and announced. The _list
 * handle alone decides whether the drop-down counts as open. Rows are built from the options as
 * they stand when Show runs, so later changes appear at the next opening.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_codecs.h"
#include "engine/ui/ui_rect.h"

namespace engine {

NMT_REGISTER_COMPONENT(Dropdown);

void DropdownOption::DescribeFields(FieldList<DropdownOption>& f) {
  f.Field("text", &DropdownOption::text).Field("picture", &DropdownOption::picture);
}

void Dropdown::DescribeFields(FieldList<Dropdown>& f) {
  DescribeControl(f);
  f.Field("captionLabel", &Dropdown::captionLabel)
      .Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value)
      .Field("itemHeight", &Dropdown::itemHeight)
      .Field("listPicture", &Dropdown::listPicture)
      .Field("listColor", &Dropdown::listColor)
      .Field("itemColor", &Dropdown::itemColor)
      .Field("chosenItemColor", &Dropdown::chosenItemColor)
      .Field("itemTextColor", &Dropdown::itemTextColor);
}

void Dropdown::OnEnable() {
  UiControl::OnEnable();
  RefreshCaption();
}

void Dropdown::OnDisable() {
  // The list and its cover hang under the root canvas, not under this entity, so they would stay
  // on screen if they were not removed here.
  Hide();
  UiControl::OnDisable();
}

void Dropdown::ClearOptions() {
  options.clear();
  // Written directly rather than through Set, so clearing raises no onValueChanged.
  value = 0;
  RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  // The value may point at an option only now: 0 on an empty list shows a blank caption, and the
  // first option added fills it.
  RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshCaption();
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueSilently(int v) { Set(v, false); }

void Dropdown::Set(int v, bool notify) {
  // std::clamp needs a low bound no greater than the high one, and an empty list would give 0 and
  // -1. With three options, 7 becomes 2 and -4 becomes 0.
  if (options.empty()) {
    v = 0;
  } else {
    v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  }
  bool changed = v != value;
  value = v;
  RefreshCaption();
  // Raised last, so listeners already see the new value and caption. Setting the value it already
  // has raises nothing.
  if (changed && notify) onValueChanged.Raise(value);
}

void Dropdown::RefreshCaption() {
  Label* label = captionLabel.Get();
  if (!label) return;
  // The value is a public, serialized field and can be out of range without passing through Set;
  // the caption is then blank.
  bool valid = value >= 0 && value < static_cast<int>(options.size());
  label->SetText(valid ? options[value].text : std::string());
}

std::vector<Entity*> Dropdown::Items() const {
  Entity* list = _list.Get();
  return list ? list->Children() : std::vector<Entity*>{};
}

void Dropdown::Show() {
  // Opening twice would overwrite the handles and leave the first list and cover with nobody to
  // destroy them.
  if (IsOpen() || !IsActiveAndEnabled() || !IsInteractable()) return;
  UiRect* self = GetComponent<UiRect>();
  Canvas* canvas = self ? self->RootCanvas() : nullptr;
  if (!canvas) return;
  Entity& root = canvas->GetEntity();
  UiRect* rootRect = root.GetComponent<UiRect>();

  // A see-through cover of the whole canvas: a click on it closes the list.
  Entity* blocker = CreateEntity("Dropdown Blocker", &root);
  auto* br = blocker->AddComponent<UiRect>();
  br->SetAnchors({0, 0}, {1, 1});
  br->SetExtraSize({0, 0});
  blocker->AddComponent<Image>()->SetColor(Color::Clear());
  auto* closer = blocker->AddComponent<Button>();
  closer->tintByState = false;
  closer->onClick.AddListener([this, h = Handle<Dropdown>(this)] {
    if (h) Hide();
  });
  _blocker = blocker;

  // The list, as wide as the drop-down, in the canvas's space (anchored at the canvas's
  // centre, which is its local origin). It opens below the drop-down when it fits there, else
  // on the side with more room, and is then slid back inside the canvas, over the drop-down
  // itself if need be, so that every option can be tapped. One taller than the whole canvas
  // keeps its top edge on screen: the first options stay reachable.
  Vec3 corners[4];
  self->WorldCorners(corners);
  const Vec2 bottomLeft = rootRect->WorldToLocal(corners[0]);
  const Vec2 topLeft = rootRect->WorldToLocal(corners[1]);
  const Vec2 bottomRight = rootRect->WorldToLocal(corners[3]);
  const Rect area = rootRect->LocalRect();
  const int n = static_cast<int>(options.size());
  const float pad = 10;
  const float width = bottomRight.x - bottomLeft.x;
  // Five options at the default height of 48 make 5 * 48 + 2 * 10 = 260.
  const float height = n * itemHeight + 2 * pad;
  const float roomBelow = bottomLeft.y - area.y;
  const float roomAbove = area.y + area.height - topLeft.y;
  const bool below = height <= roomBelow || roomBelow >= roomAbove;
  float top = below ? bottomLeft.y : topLeft.y + height;
  // The inner max lifts the bottom edge onto the canvas, and the outer min comes last so that the
  // top edge wins. In a canvas from -300 to 300, a list 500 high wanting its top at 0 is raised to
  // 200 and ends exactly at -300.
  top = std::min(std::max(top, area.y + height), area.y + area.height);
  const float left = std::max(std::min(bottomLeft.x, area.x + area.width - width), area.x);
  Entity* list = CreateEntity("Dropdown List", &root);
  auto* lr = list->AddComponent<UiRect>();
  lr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // With the pivot at the top left, the anchored position is the list's own top left corner.
  lr->SetPivot({0, 1});
  lr->SetExtraSize({width, height});
  lr->SetAnchoredPosition({left, top});
  auto* background = list->AddComponent<Image>();
  background->SetColor(listColor);
  if (listPicture) {
    background->SetPicture(listPicture);
    background->kind = Image::Kind::Sliced;
  }
  _list = list;

  int fontSize = 24;
  if (Label* label = captionLabel.Get()) fontSize = label->fontSize;
  for (int i = 0; i < n; ++i) {
    Entity* item = CreateEntity("Item " + std::to_string(i) + ": " + options[i].text, list);
    auto* ir = item->AddComponent<UiRect>();
    ir->SetAnchors({0, 1}, {1, 1});
    ir->SetPivot({0.5f, 1});
    ir->SetExtraSize({-2 * pad, itemHeight});
    // Rows hang from the list's top edge: at the default height, row 2 starts at -10 - 2 * 48 =
    // -106.
    ir->SetAnchoredPosition({0, -pad - i * itemHeight});
    item->AddComponent<Image>()->SetColor(i == value ? chosenItemColor : itemColor);
    auto* b = item->AddComponent<Button>();
    b->onClick.AddListener([this, h = Handle<Dropdown>(this), i] {
      if (h) Choose(i);
    });
    Entity* text = CreateEntity("Text", item);
    auto* tr = text->AddComponent<UiRect>();
    tr->SetAnchors({0, 0}, {1, 1});
    tr->SetExtraSize({-24, 0});
    auto* label = text->AddComponent<Label>();
    label->text = options[i].text;
    label->fontSize = fontSize;
    label->color = itemTextColor;
    label->alignment = Alignment::MiddleLeft;
    label->wrap = false;
    label->raycastTarget = false;
  }
}

void Dropdown::Hide() {
  if (Entity* l = _list.Get()) Destroy(l);
  if (Entity* b = _blocker.Get()) Destroy(b);
  // Clearing the handles makes IsOpen false at once, whenever Destroy takes effect, and lets Hide
  // be called again harmlessly.
  _list = nullptr;
  _blocker = nullptr;
}

void Dropdown::Choose(int index) {
  // Closed before the value is set, so a listener of onValueChanged finds the list shut and may
  // open it again.
  Hide();
  SetValue(index);
}

void Dropdown::OnPointerClick(PointerEvent&) {
  if (!IsInteractable()) return;
  if (IsOpen()) {
    Hide();
  } else {
    Show();
  }
}

}  // namespace engine
