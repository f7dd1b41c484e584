// A dropdown that swaps two sets of objects while its list is open: the active set shows only
// while it is open, the inactive set only while it is closed.
#pragma once

#include <vector>

#include "kesto/widgets/Dropdown.h"

namespace Corvath {

class DropdownEx : public KestoEngine::Dropdown {
  KESTO_TYPE(DropdownEx, KestoEngine::Dropdown)

 public:
  using ShowStatusDelegate = KestoEngine::ActionOf<bool>;

  DropdownEx() = default;
  static void Describe(KestoEngine::Fields<DropdownEx>& fields);

  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> activeGameObject;
  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> inactiveGameObject;
  ShowStatusDelegate OnShowStatusChange;

  bool ListShowStatus() const noexcept { return listShowStatus_; }
  // A change raises OnShowStatusChange and swaps the two sets.
  void SetListShowStatus(bool shown);
  void AddListChangeListener(ShowStatusDelegate d) { OnShowStatusChange += d; }
  void RemoveListChangeListener(const ShowStatusDelegate& d) { OnShowStatusChange -= d; }

  void OnDestroy() override;

 protected:
  KestoEngine::Ref<KestoEngine::SceneObject> CreateDropdownList(
      KestoEngine::SceneObject* listTemplate) override;
  void DestroyDropdownList(KestoEngine::SceneObject* list) override;

 private:
  bool listShowStatus_ = false;
};

}  // namespace Corvath
