// Scrollbars: a handle that takes `size` of its track and sits at `value` (0 to 1) along it.
// Dragging the handle moves the value with the pointer; pressing the track outside the handle
// moves it a handle's length towards the pointer. A scroll view drives its scrollbars' size and
// value and follows them when a user moves them.
#pragma once

#include "kesto/canvas/UIRect.h"
#include "kesto/widgets/Selectable.h"
#include "kesto/widgets/UIEvent.h"

namespace KestoEngine {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
  KESTO_TYPE(Scrollbar, Selectable)

 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Scrollbar() = default;
  static void Describe(Fields<Scrollbar>& fields);

  Handle<UIRect> handleRect;
  SliderEvent onValueChanged;

  Direction GetDirection() const noexcept { return direction_; }
  void SetDirection(Direction d);
  // 0 to 1; with steps, rounded to the nearest step.
  float GetValue() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The handle's share of the track, 0 to 1.
  float GetSize() const noexcept { return size_; }
  void SetSize(float s);
  // 0 or 1 for a free value, otherwise the number of positions the value snaps to.
  int GetNumberOfSteps() const noexcept { return numberOfSteps_; }
  // Places the handle where the value and the size say.
  void Rebuild();

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Stepped(float v) const;
  UIRect* Track() const;
  bool PointerInTrack(const PointerEventData& data, Vector2& local) const;
  int Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  }
  bool Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }

  Direction direction_ = Direction::LeftToRight;
  float value_ = 0;
  float size_ = 0.2f;
  int numberOfSteps_ = 0;
  Vector2 grabOffset_{0};  // where in the handle the drag took hold, from its centre
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::Scrollbar::Direction, {"LeftToRight", 0}, {"RightToLeft", 1},
                 {"BottomToTop", 2}, {"TopToBottom", 3})
