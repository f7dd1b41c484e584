/*
 * Lifts an element through a sorting canvas while it is dragged, and restores it afterwards.
 * OnBeginDrag records the position and the canvas's sorting, OnDrag moves the element to the
 * pointer's world point, and OnEndDrag runs Resume before telling its listeners, so they see the
 * element already put back. On the receiving side OnDrop reads the payload from the dragged
 * object's own UIDrag.
 */
#include "ui/input/UIDrag.h"

#include "kesto/base/Log.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UIDrag)

void UIDrag::Describe(Fields<UIDrag>& fields) {
  fields.Add("isCanDrag", &UIDrag::isCanDrag, "the element can be dragged")
      .Add("isCanDrop", &UIDrag::isCanDrop, "dragged elements can be dropped on it");
}

void UIDrag::OnBeginDrag(PointerEventData&) {
  if (!isCanDrag) return;
  Canvas* canvas = GetComponent<Canvas>();
  addedCanvas_ = !canvas;
  if (!canvas) canvas = GetSceneObject()->AddComponent<Canvas>();
  // Saved only when not yet lifted: a second begin without a Resume between would otherwise record
  // the drag's own values, true and 999999, as the ones to restore.
  if (!lifted_) {
    savedOverride_ = canvas->OverrideSorting();
    savedOrder_ = canvas->OwnSortingOrder();
  }
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kDragSortingOrder);
  liftCanvas_ = canvas;
  lifted_ = true;
  orginalPos = GetTransform()->Position();
  if (Action call = beginDragCallback) call();
  Log::Info("OnBeginDrag");
}

void UIDrag::OnDrag(PointerEventData& data) {
  if (!isCanDrag) return;
  auto* rect = GetComponent<UIRect>();
  if (!rect) return;
  Vector3 world;
  // When the screen point gives no world point, the element stays where the last move left it.
  if (UIRectUtility::ScreenPointToWorldPointInRectangle(*rect, data.position,
                                                        data.pressEventCamera.TryGet(), world))
    GetTransform()->SetPosition(world);
}

void UIDrag::OnEndDrag(PointerEventData&) {
  if (!isCanDrag) return;
  Resume();
  if (Action call = endDragCallback) call();
  Log::Info("OnEndDrag");
}

void UIDrag::Resume() {
  if (orginalPos != Vector3(0)) GetTransform()->SetPosition(orginalPos);
  if (!lifted_) {
    // Nothing lifted by a drag; a canvas the element carries stays as authored.
    return;
  }
  // Cleared before the canvas is looked at, so a further Resume stops at the test above and leaves
  // the canvas alone.
  lifted_ = false;
  Canvas* canvas = liftCanvas_.TryGet();
  liftCanvas_ = nullptr;
  if (!canvas) return;
  if (addedCanvas_) {
    DestroyImmediate(canvas);
  } else {
    canvas->SetOverrideSorting(savedOverride_);
    canvas->SetSortingOrder(savedOrder_);
  }
  addedCanvas_ = false;
}

void UIDrag::OnDrop(PointerEventData& data) {
  SceneObject* dragged = data.pointerDrag.TryGet();
  UIDrag* source = dragged ? dragged->GetComponent<UIDrag>() : nullptr;
  // The permission asked here is the target's. A dragged object without a UIDrag has no payload
  // and is ignored.
  if (!isCanDrop || !source) return;
  if (DropCallBackAction call = dropCallback) call(source->dragData, dragged);
  Log::Info("OnDrop");
}

void UIDrag::OnDestroy() {
  beginDragCallback = nullptr;
  endDragCallback = nullptr;
  dropCallback = nullptr;
  dragData = tolk::Variant();
}

}  // namespace Corvath
