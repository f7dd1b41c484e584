// Sliders: a value between a minimum and a maximum, set by pressing or dragging along the
// slider, shown by a fill rectangle stretched to it and a handle placed at it.
#pragma once

#include "kesto/canvas/UIRect.h"
#include "kesto/widgets/Selectable.h"
#include "kesto/widgets/UIEvent.h"

namespace KestoEngine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  KESTO_TYPE(Slider, Selectable)

 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Slider() = default;
  static void Describe(Fields<Slider>& fields);

  Handle<UIRect> fillRect;
  Handle<UIRect> handleRect;
  SliderEvent onValueChanged;

  Direction GetDirection() const noexcept { return direction_; }
  void SetDirection(Direction d);
  float GetMinValue() const noexcept { return minValue_; }
  float GetMaxValue() const noexcept { return maxValue_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool GetWholeNumbers() const noexcept { return wholeNumbers_; }
  float GetValue() const;
  // Clamped (and rounded with whole numbers); raises onValueChanged when it changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float v);
  // Puts the fill and the handle where the value says.
  void Rebuild();

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateDrag(const PointerEventData& data, const Camera* camera);
  int Axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  }
  bool Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }

  Direction direction_ = Direction::LeftToRight;
  float minValue_ = 0, maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::Slider::Direction, {"LeftToRight", 0}, {"RightToLeft", 1},
                 {"BottomToTop", 2}, {"TopToBottom", 3})
