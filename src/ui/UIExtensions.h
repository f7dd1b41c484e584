// Operations that extend the engine's widgets with what screen scripts need most: listener
// adders that replace or add callbacks, value tweens of a group's alpha, a scroll view's
// position, a shadow, a slider or a counting number, a texture download into a raw image and a
// transform's hierarchy path. A null widget is an error (NullReferenceException); a value tween
// outlives its widget, skipping the write once the widget is gone, and still reports its steps
// and its end.
#pragma once

#include <string>

#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/graphics/MeshEffects.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/tween/TweenerCore.h"
#include "kesto/widgets/Button.h"
#include "kesto/widgets/InputField.h"
#include "kesto/widgets/ScrollRect.h"
#include "kesto/widgets/Slider.h"
#include "kesto/widgets/Toggle.h"

namespace Corvath {

using FloatCallback = KestoEngine::ActionOf<float>;
using TweenAction = KestoEngine::Callback<struct UITweenActionTag, void(KestoEngine::Tween*)>;
using TextureAction =
    KestoEngine::Callback<struct UITextureActionTag, void(KestoEngine::Texture2D*)>;

class ButtonExtensions {
 public:
  // Both drop every run-time click listener, then add `call`: one script listener at most.
  static void AddClickListener(KestoEngine::Button* button,
                               KestoEngine::ButtonClickedEvent::Listener call);
  static void SetClickListener(KestoEngine::Button* button,
                               KestoEngine::ButtonClickedEvent::Listener call);
};

class ToggleExtensions {
 public:
  // Replaces every run-time listener with one that calls `call(true)` when the toggle turns on;
  // a change the callback itself causes is ignored.
  static void AddClickListener(KestoEngine::Toggle* toggle,
                               KestoEngine::ToggleEvent::Listener call);
  static void AddValueChangedListener(KestoEngine::Toggle* toggle,
                                      KestoEngine::ToggleEvent::Listener call);
};

class SliderExtensions {
 public:
  static void AddValueChangedListener(KestoEngine::Slider* slider,
                                      KestoEngine::SliderEvent::Listener call);
  static KestoEngine::Ref<KestoEngine::Tween> DoValueLiner(KestoEngine::Slider* slider, float from,
                                                           float to, float duration,
                                                           KestoEngine::TweenCallback complete,
                                                           bool fromNow);
};

class InputFieldExtensions {
 public:
  static void AddEndEditListener(KestoEngine::InputField* field,
                                 KestoEngine::InputFieldEvent::Listener call);
};

class CanvasGroupExtensions {
 public:
  static KestoEngine::Ref<KestoEngine::Tween> DoAlpha(KestoEngine::CanvasGroup* group,
                                                      float initial, float to, float duration);
};

class ScrollRectExtensions {
 public:
  static KestoEngine::Ref<KestoEngine::Tween> DoVerticalPosition(
      KestoEngine::ScrollRect* scroll, float from, float to, float duration,
      KestoEngine::TweenCallback complete);
  static KestoEngine::Ref<KestoEngine::Tween> DoHorizontalPosition(
      KestoEngine::ScrollRect* scroll, float from, float to, float duration,
      KestoEngine::TweenCallback complete);
  static KestoEngine::Ref<KestoEngine::Tween> DoVerticalPositionAction(
      KestoEngine::ScrollRect* scroll, float from, float to, float duration, TweenAction complete);
  static KestoEngine::Ref<KestoEngine::Tween> DoHorizontalPositionAction(
      KestoEngine::ScrollRect* scroll, float from, float to, float duration, TweenAction complete);
};

class ShadowExtensions {
 public:
  static KestoEngine::Ref<KestoEngine::Tween> DoEffectDistance(KestoEngine::Shadow* shadow,
                                                               KestoEngine::Vector2 from,
                                                               KestoEngine::Vector2 to,
                                                               float duration,
                                                               KestoEngine::TweenCallback complete);
  static KestoEngine::Ref<KestoEngine::Tween> DoEffectColor(KestoEngine::Shadow* shadow,
                                                            KestoEngine::Color from,
                                                            KestoEngine::Color to, float duration,
                                                            KestoEngine::TweenCallback complete);
};

class TextExtensions {
 public:
  // 64-bit integers all the way: the text shows every step's exact value.
  static KestoEngine::Ref<KestoEngine::Tween> DoNumberTo(KestoEngine::UIText* text, int64_t from,
                                                         int64_t to, float duration,
                                                         KestoEngine::TweenCallback complete);
  // Reports each step to onUpdate; the text itself is not written.
  static KestoEngine::Ref<KestoEngine::Tween> DoFloatNumberTo(KestoEngine::UIText* text, float from,
                                                              float to, float duration,
                                                              KestoEngine::TweenCallback complete,
                                                              FloatCallback onUpdate);
};

class RawImageExtensions {
 public:
  // Downloads a picture into the raw image (nothing for an empty url); failures are logged.
  static void LoadUrlImg(KestoEngine::RawImage* image, const std::string& url,
                         TextureAction complete);
};

class UITransformExtensions {
 public:
  // The names from the topmost ancestor down to the transform, joined by "/".
  static std::string GetHierarchyName(KestoEngine::Transform* root);
};

}  // namespace Corvath
