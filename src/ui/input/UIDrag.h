// Drag and drop of a UI element: while dragged it is lifted above all other UI by a canvas that
// overrides sorting, and follows the pointer; released, it goes back where it was. A drop target
// hands the dragged element's payload to its listeners.
#pragma once

#include "kesto/base/Callback.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/scene/Component.h"
#include "tolk/values/Variant.h"

namespace Corvath {

struct UIDropTag {};

class UIDrag : public KestoEngine::ScriptComponent,
               public KestoEngine::IBeginDragHandler,
               public KestoEngine::IDragHandler,
               public KestoEngine::IEndDragHandler,
               public KestoEngine::IDropHandler {
  KESTO_TYPE(UIDrag, KestoEngine::ScriptComponent)

 public:
  using DropCallBackAction =
      KestoEngine::Callback<UIDropTag, void(tolk::Variant, KestoEngine::SceneObject*)>;
  // Sorting order of a dragged element.
  static constexpr int kDragSortingOrder = 999999;

  UIDrag() = default;
  static void Describe(KestoEngine::Fields<UIDrag>& fields);

  bool isCanDrag = false;
  bool isCanDrop = false;
  tolk::Variant dragData;
  KestoEngine::Action beginDragCallback;
  KestoEngine::Action endDragCallback;
  DropCallBackAction dropCallback;
  KestoEngine::Vector3 orginalPos{0};

  void SetDragData(tolk::Variant data) { dragData = std::move(data); }
  const tolk::Variant& GetDragData() const noexcept { return dragData; }
  void SetIsCanDrag(bool on) { isCanDrag = on; }
  void SetIsCanDrop(bool on) { isCanDrop = on; }
  void ListenBeginDragCallback(KestoEngine::Action c) { beginDragCallback += c; }
  void UnListenBeginDragCallback(const KestoEngine::Action& c) { beginDragCallback -= c; }
  void ListenEndDragCallback(KestoEngine::Action c) { endDragCallback += c; }
  void UnListenEndDragCallback(const KestoEngine::Action& c) { endDragCallback -= c; }
  void ListenDropCallback(DropCallBackAction c) { dropCallback += c; }
  void UnListenDropCallback(const DropCallBackAction& c) { dropCallback -= c; }

  // Back to where the drag began, and down from the top of the UI.
  void Resume();
  bool Lifted() const noexcept { return lifted_; }

  void OnBeginDrag(KestoEngine::PointerEventData& data) override;
  void OnDrag(KestoEngine::PointerEventData& data) override;
  void OnEndDrag(KestoEngine::PointerEventData& data) override;
  void OnDrop(KestoEngine::PointerEventData& data) override;
  void OnDestroy() override;

 private:
  // A canvas the element already had is kept and given back its sorting afterwards.
  KestoEngine::Handle<KestoEngine::Canvas> liftCanvas_;
  bool addedCanvas_ = false;
  bool lifted_ = false;
  bool savedOverride_ = false;
  int savedOrder_ = 0;
};

}  // namespace Corvath
