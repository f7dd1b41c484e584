/*
 * Ties the open state to the life of the list: the create and destroy overrides call
 * SetListShowStatus, which notifies listeners and then swaps the object sets.
 */
#include "ui/widgets/DropdownEx.h"

#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(DropdownEx)

void DropdownEx::Describe(Fields<DropdownEx>& fields) {
  fields
      .Add("activeGameObject", &DropdownEx::activeGameObject,
           "objects shown while the list is open")
      .Add("inactiveGameObject", &DropdownEx::inactiveGameObject,
           "objects shown while the list is closed");
}

void DropdownEx::SetListShowStatus(bool shown) {
  if (shown == listShowStatus_) return;
  // The delegate is copied first, so a handler may unsubscribe during the call. Handlers run
  // before the swap and still read the old ListShowStatus.
  if (ShowStatusDelegate call = OnShowStatusChange) call(shown);
  for (auto& o : activeGameObject)
    if (SceneObject* s = o.TryGet()) s->SetActive(shown);
  for (auto& o : inactiveGameObject)
    if (SceneObject* s = o.TryGet()) s->SetActive(!shown);
  listShowStatus_ = shown;
}

Ref<SceneObject> DropdownEx::CreateDropdownList(SceneObject* listTemplate) {
  Ref<SceneObject> list = Dropdown::CreateDropdownList(listTemplate);
  SetListShowStatus(true);
  return list;
}

void DropdownEx::DestroyDropdownList(SceneObject* list) {
  // Closing is announced before the base destroys the list, the reverse of the order used when
  // opening.
  SetListShowStatus(false);
  Dropdown::DestroyDropdownList(list);
}

void DropdownEx::OnDestroy() {
  Dropdown::OnDestroy();
  OnShowStatusChange = nullptr;
}

}  // namespace Corvath
