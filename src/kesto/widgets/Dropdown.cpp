/*
 * Shows the chosen option in a caption and builds the option list afresh at each opening. Changes
 * of the value go through Set, which clamps, refreshes the caption and then notifies; ClearOptions
 * alone resets the value directly. Show copies the template, fills the copy with one item an
 * option and lays an invisible blocker beneath it; Hide takes both down. With a shared list,
 * options_ is only a cache that Options refills on each call. The list and blocker are held by
 * handles, and the list's handle also tells whether the dropdown is open.
 */
#include "kesto/widgets/Dropdown.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/widgets/Button.h"
#include "kesto/widgets/Toggle.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Dropdown)

namespace {

// The child indices that lead from root down to node; false when node is not below root.
bool PathTo(Transform* root, Transform* node, std::vector<int>& path) {
  path.clear();
  for (Transform* t = node; t; t = t->GetParent()) {
    if (t == root) {
      std::reverse(path.begin(), path.end());
      return true;
    }
    path.push_back(t->GetSiblingIndex());
  }
  return false;
}

// Walks a path made by PathTo in another tree of the same shape; null when a child on the way does
// not exist.
Transform* Follow(Transform* root, const std::vector<int>& path) {
  Transform* t = root;
  for (int i : path) {
    if (!t || i >= t->ChildCount()) return nullptr;
    t = t->GetChild(i);
  }
  return t;
}

// Finds in the copy the component that stands where inTemplate stands in the template. This relies
// on the copy having the same child order, so it must run before children are added to the copy.
template <class T>
T* Counterpart(Transform* templateRoot, T* inTemplate, Transform* copyRoot) {
  std::vector<int> path;
  if (!inTemplate || !PathTo(templateRoot, inTemplate->GetTransform(), path)) return nullptr;
  Transform* t = Follow(copyRoot, path);
  return t ? t->GetSceneObject()->template GetComponent<T>() : nullptr;
}

}  // namespace

void Dropdown::OptionData::Describe(Fields<OptionData>& fields) {
  fields.Add("text", &OptionData::text, "the option's label")
      .Add("image", &OptionData::image, "the option's picture; none: no picture");
}

void Dropdown::Describe(Fields<Dropdown>& fields) {
  fields.Add("template", &Dropdown::listTemplate, "the hidden list copied to show the options")
      .Add("captionText", &Dropdown::captionText, "shows the chosen option's label")
      .Add("captionImage", &Dropdown::captionImage, "shows the chosen option's picture")
      .Add("itemText", &Dropdown::itemText, "the label inside the template's item")
      .Add("itemImage", &Dropdown::itemImage, "the picture inside the template's item")
      .Add("options", &Dropdown::options_, "the options, in list order")
      .Add("value", &Dropdown::value_, "index of the chosen option, from 0")
      .Add("onValueChanged", &Dropdown::onValueChanged,
           "listeners called with the new index when the choice changes");
}

const std::vector<Dropdown::OptionData>& Dropdown::Options() {
  // Each call replaces options_, so references into it from an earlier call may dangle once a list
  // is shared.
  if (shared_) options_ = shared_->Read();
  return options_;
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
  if (shared_) {
    shared_->Clear();
    shared_->Append(options);
  }
  options_ = std::move(options);
  Set(value_, true);
  // Set returns early when the index is unchanged, yet the option at that index may now have
  // another label or picture.
  RefreshShownValue();
}

void Dropdown::ShareOptions(Ref<OptionList> list) {
  // Read may throw, so it runs before shared_ changes: on failure the dropdown keeps its former
  // list and options.
  if (list) options_ = list->Read();
  shared_ = std::move(list);
  Set(value_, true);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  if (shared_) shared_->Append(options);
  // While a list is shared, this local addition is overwritten when the refresh below reads the
  // list again.
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  if (shared_) shared_->Clear();
  options_.clear();
  // The value returns to 0 without raising onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  const auto& options = Options();
  // With three options, 7 becomes 2 and -1 becomes 0. The empty case is handled apart because
  // std::clamp needs a low bound that is not above the high one.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  // Listeners come last, so they find the value and the caption already updated.
  if (notify) onValueChanged.Invoke(value_);
}

// The range check matters because value_ is also a described field and can be out of range without
// having passed through Set. In that case, or with no options, the caption becomes empty and its
// picture is disabled.
void Dropdown::RefreshShownValue() {
  Options();
  const OptionData* o =
      value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
  if (UIText* t = captionText.TryGet()) t->SetText(o ? o->text : std::string());
  if (UIImage* i = captionImage.TryGet()) {
    i->SetSprite(o ? o->image : nullptr);
    i->SetEnabled(o && o->image);
  }
}

bool Dropdown::IsExpanded() const { return static_cast<bool>(list_.TryGet()); }

Ref<SceneObject> Dropdown::CreateDropdownList(SceneObject* listTemplate) {
  return Instantiate(listTemplate, listTemplate->GetTransform()->GetParent());
}

void Dropdown::DestroyDropdownList(SceneObject* list) { Destroy(list); }

void Dropdown::Show() {
  if (!IsActive() || !IsInteractable() || IsExpanded()) return;
  UIRect* tmpl = listTemplate.TryGet();
  if (!tmpl) {
    Log::Error("[Dropdown] the dropdown has no list template");
    return;
  }
  Ref<SceneObject> list = CreateDropdownList(tmpl->GetSceneObject());
  if (!list) return;
  list->SetName("Dropdown List");
  // Set before the list is activated and filled, so that IsExpanded is already true if code run by
  // those steps calls Show again.
  list_ = list.get();
  list->SetActive(true);
  // Over everything else in the canvas, taking its own clicks.
  auto* canvas = list->GetComponent<Canvas>();
  if (!canvas) canvas = list->AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kListSortingOrder);
  if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
  FillItems(list.get());
  // Without a root canvas there is no blocker and the handle stays null; the list is shown all the
  // same.
  blocker_ = CreateBlocker().get();
}

// Uses the toggle's object in the list as a pattern, copies it once an option and leaves the
// pattern itself hidden. Label and picture are located in two stages: from the template to this
// list, then as paths from the item that hold in every copy.
void Dropdown::FillItems(SceneObject* list) {
  Transform* tmplRoot = listTemplate->GetTransform();
  Transform* listRoot = list->GetTransform();
  auto* itemToggle = list->GetComponentInChildren<Toggle>(true);
  if (!itemToggle) {
    Log::Error("[Dropdown] the list template has no item with a toggle");
    return;
  }
  SceneObject* item = itemToggle->GetSceneObject();
  Transform* itemParent = item->GetTransform()->GetParent();
  auto* itemRect = item->GetComponent<UIRect>();
  UIText* textInItem = Counterpart(tmplRoot, itemText.TryGet(), listRoot);
  UIImage* imageInItem = Counterpart(tmplRoot, itemImage.TryGet(), listRoot);
  std::vector<int> textPath, imagePath;
  if (textInItem) PathTo(item->GetTransform(), textInItem->GetTransform(), textPath);
  if (imageInItem) PathTo(item->GetTransform(), imageInItem->GetTransform(), imagePath);
  const float pitch = itemRect ? itemRect->GetRect().height : 0;
  const Vector2 start = itemRect ? itemRect->AnchoredPosition() : Vector2(0);
  // Hidden before it is copied; each copy is turned on only after its text, picture and toggle are
  // set.
  item->SetActive(false);
  Handle<Dropdown> self(this);
  // A copy: the items' hooks may reach the options while they are made.
  const std::vector<OptionData> options = Options();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    const OptionData& o = options[static_cast<size_t>(i)];
    Ref<SceneObject> copy = Instantiate(item, itemParent);
    copy->SetName("Item " + std::to_string(i) + ": " + o.text);
    // Items are stacked downwards: with a pitch of 20, item 3 sits 60 below the first position.
    if (auto* r = copy->GetComponent<UIRect>())
      r->SetAnchoredPosition(start - Vector2(0, pitch * static_cast<float>(i)));
    if (textInItem) {
      Transform* t = Follow(copy->GetTransform(), textPath);
      if (auto* text = t ? t->GetSceneObject()->GetComponent<UIText>() : nullptr)
        text->SetText(o.text);
    }
    if (imageInItem) {
      Transform* t = Follow(copy->GetTransform(), imagePath);
      if (auto* image = t ? t->GetSceneObject()->GetComponent<UIImage>() : nullptr) {
        image->SetSprite(o.image);
        image->SetEnabled(static_cast<bool>(o.image));
      }
    }
    auto* toggle = copy->GetComponent<Toggle>();
    // The initial state is set without notice and before the listener is added, so opening the
    // list does not count as a choice.
    toggle->SetIsOnWithoutNotify(i == value_);
    // The handle lets the listener do nothing when the dropdown is gone. Switching off is ignored,
    // so only an item turned on selects.
    toggle->onValueChanged.AddListener([self, i](bool on) {
      if (Dropdown* d = self.TryGet(); d && on) d->OnSelectItem(i);
    });
    copy->SetActive(true);
  }
  // The items' parent grows to hold them all.
  if (auto* content = itemParent ? itemParent->GetSceneObject()->GetComponent<UIRect>() : nullptr;
      content && itemRect && itemParent != listRoot) {
    Vector2 size = content->SizeDelta();
    size.y = pitch * static_cast<float>(options.size());
    content->SetSizeDelta(size);
  }
}

// Stretches over the whole root canvas, one sorting step below the list, so clicks beside the list
// land here and close it.
Ref<SceneObject> Dropdown::CreateBlocker() {
  Canvas* root = nullptr;
  if (auto* c = GetSceneObject()->GetComponentInParent<Canvas>()) root = c->RootCanvas();
  if (!root) return nullptr;
  Ref<SceneObject> o = SceneObject::Create("Blocker");
  auto* rt = o->AddComponent<UIRect>();
  o->GetTransform()->SetParent(root->GetTransform(), false);
  rt->SetAnchorMin(Vector2(0));
  rt->SetAnchorMax(Vector2(1));
  rt->SetSizeDelta(Vector2(0));
  rt->SetAnchoredPosition(Vector2(0));
  auto* canvas = o->AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kListSortingOrder - 1);
  o->AddComponent<GraphicRaycaster>();
  // Fully transparent, but a graphic is needed for the raycaster to have something to hit.
  auto* image = o->AddComponent<UIImage>();
  image->SetColor(Color(0, 0, 0, 0));
  auto* button = o->AddComponent<Button>();
  Handle<Dropdown> self(this);
  button->onClick.AddListener([self] {
    if (Dropdown* d = self.TryGet()) d->Hide();
  });
  return o;
}

void Dropdown::OnSelectItem(int index) {
  // The value is set first, so onValueChanged listeners run while the list is still open.
  SetValue(index);
  Hide();
}

// Does nothing when already closed, which lets selection, cancel, disable and destroy all call it.
void Dropdown::Hide() {
  if (SceneObject* b = blocker_.TryGet()) Destroy(b);
  blocker_ = nullptr;
  if (SceneObject* l = list_.TryGet()) {
    // Cleared before the virtual call, so an override finds the dropdown closed and a nested Hide
    // does not take the list down twice.
    list_ = nullptr;
    DestroyDropdownList(l);
  }
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) Show();
}
void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The blocker hangs under the root canvas and the list under the template's parent, so they are
  // removed explicitly.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace KestoEngine
