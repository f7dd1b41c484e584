/*
 * Registers the relay's type and, on destruction, empties all fourteen callback fields, so that
 * Raise finds nothing to call afterwards.
 */
#include "ui/input/EventTriggerListener.h"

namespace Corvath {

KESTO_DEFINE_TYPE(EventTriggerListener)

void EventTriggerListener::OnDestroy() {
  BeginDragEvent = DragEvent = DropEvent = EndDragEvent = PointerClickEvent = PointerDownEvent =
      PointerEnterEvent = PointerExitEvent = PointerUpEvent = nullptr;
  CancelEvent = SelectEvent = DeselectEvent = UpdateSelectedEvent = nullptr;
  MoveEvent = nullptr;
}

}  // namespace Corvath
