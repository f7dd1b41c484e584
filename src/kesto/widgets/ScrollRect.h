// Scroll views: content moved inside a viewport by dragging and the scroll wheel, with inertia
// after a drag and three ways of meeting the edges: free (unrestricted), springing back
// (elastic) or stopping (clamped). The normalised position is unclamped: 0 shows the content's
// left or bottom edge, 1 its right or top edge. onValueChanged fires in late update whenever the
// position changed since the last one, never inside a setter. Scrollbars given for an axis show
// the visible share and the position, and moving one moves the content.
#pragma once

#include "kesto/canvas/UIBehaviour.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/events/EventHandlers.h"
#include "kesto/widgets/Scrollbar.h"
#include "kesto/widgets/UIEvent.h"

namespace KestoEngine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  KESTO_TYPE(ScrollRect, UIBehaviour)

 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ScrollRect() = default;
  static void Describe(Fields<ScrollRect>& fields);

  Handle<UIRect> content;
  Handle<UIRect> viewport;  // this object's rectangle when unset
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 1.0f;
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;
  ScrollRectEvent onValueChanged;

  Vector2 velocity{0};

  Vector2 NormalizedPosition();
  void SetNormalizedPosition(Vector2 v);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetAxis(v, 1); }
  void StopMovement() { velocity = Vector2(0); }
  bool Dragging() const noexcept { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void OnLateUpdate() override;
  // Brings the scrollbars up to date with the content now rather than in the late update; the
  // late update still raises onValueChanged for a move since the last one.
  void Rebuild();
  void OnEnable() override;
  void OnDisable() override;

 private:
  UIRect* ViewRect();
  // The content's and the view's boxes in the viewport's space.
  void Bounds(Rect& view, Rect& contentBox);
  // How far the content must move to meet the edges after moving by delta.
  Vector2 CalculateOffset(Vector2 delta);
  void SetContentAnchoredPosition(Vector2 p);
  void SetAxis(float value, int axis);
  void ListenToScrollbars(bool on);
  void UpdateScrollbars(const Rect& view, const Rect& box, Vector2 normalized);
  Handle<Scrollbar> listened_[2];

  Vector2 pointerStart_{0};
  Vector2 contentStart_{0};
  Vector2 prevPosition_{0};
  Rect prevView_, prevContent_;
  bool dragging_ = false;
  bool hasPrev_ = false;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::ScrollRect::MovementType, {"Unrestricted", 0}, {"Elastic", 1},
                 {"Clamped", 2})
