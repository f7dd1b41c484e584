/*
 * Adds listeners to widgets, animates their values and loads pictures into them, through static
 * functions that keep no state of their own. The tweens are layered: ValueTween animates a private
 * number, colour or vector, WidgetTween and ScrollTween tie it to a widget through a handle, and
 * the public functions supply the setter. Widget pointers are checked when a function is called,
 * while later steps go through the handle, since the widget may disappear in between. The picture
 * download runs as a routine on the scheduler and returns to the caller at once.
 */
#include "ui/UIExtensions.h"

#include "core/TransformExtensions.h"

#include <memory>

#include "core/scheduler/Scheduler.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/web/WebRequest.h"

namespace Corvath {

using namespace KestoEngine;

namespace {

template <class T>
T* Need(T* widget, const char* what) {
  // Returns the same pointer, so a call can be chained onto the check; the throw then comes before
  // anything on the widget has changed.
  if (!Alive(widget))
    throw NullReferenceException(std::string("the ") + what + " is missing or destroyed");
  return widget;
}

// A tween of a private value from `from` to `to`; each step goes to `apply`.
template <class T, class Apply>
Ref<TweenerCore<T>> ValueTween(T from, T to, float duration, Apply apply) {
  // The getter and setter share this value on the heap, because both outlive this function. The
  // tween reads back its own last step, so other code writing to the widget meanwhile does not
  // shift its course.
  auto v = std::make_shared<T>(from);
  return TweenerCore<T>::To(TweenGetter<T>([v] { return *v; }), TweenSetter<T>([v, apply](T x) {
                              *v = x;
                              apply(x);
                            }),
                            to, duration);
}

// A tween of one of `widget`'s values through `set`, while the widget lives; `complete`, if any,
// runs at its end.
template <class T, class W, class Set>
Ref<TweenerCore<T>> WidgetTween(W* widget, const char* what, T from, T to, float duration,
                                TweenCallback complete, Set set) {
  // A bad widget throws here, before a tween exists. From then on only the handle is kept, which
  // does not stop the widget from being destroyed.
  Handle<W> h(Need(widget, what));
  Ref<TweenerCore<T>> t = ValueTween<T>(from, to, duration, [h, set](T v) {
    if (W* w = h.TryGet()) set(*w, v);
  });
  // Set on the tween itself and not tied to the handle, so it is also called when the widget has
  // gone.
  if (complete) t->onComplete = complete;
  return t;
}

Ref<Tween> ScrollTween(ScrollRect* scroll, int axis, float from, float to, float duration,
                       std::function<void(Tween*)> done) {
  Handle<ScrollRect> h(Need(scroll, "scroll view"));
  // Axis 0 is horizontal and any other value vertical. The setter is a named local because both
  // the steps and the completion use it.
  auto set = [h, axis](float v) {
    if (ScrollRect* s = h.TryGet()) {
      if (axis == 0)
        s->SetHorizontalNormalizedPosition(v);
      else
        s->SetVerticalNormalizedPosition(v);
    }
  };
  Ref<TweenerCore<float>> t = ValueTween<float>(from, to, duration, set);
  // A plain pointer, because a Ref kept in the tween's own callback would make the tween hold
  // itself and never be freed. The callback belongs to the tween, so the pointer is good when it
  // runs.
  Tween* raw = t.get();
  // Writes the exact end value before telling the caller: a scroll from 0 to 1 stands at 1 when
  // `done` runs, whatever the last step gave.
  t->onComplete = TweenCallback([set, to, done, raw] {
    set(to);
    done(raw);
  });
  return t;
}

}  // namespace

void ButtonExtensions::AddClickListener(Button* button, ButtonClickedEvent::Listener call) {
  // Removal has to come first, or it would take the new listener away as well.
  Need(button, "button")->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(call));
}

void ButtonExtensions::SetClickListener(Button* button, ButtonClickedEvent::Listener call) {
  AddClickListener(button, std::move(call));
}

void ToggleExtensions::AddClickListener(Toggle* toggle, ToggleEvent::Listener call) {
  Need(toggle, "toggle")->onValueChanged.RemoveAllListeners();
  // Shared, so that copies of the listener all see one flag.
  auto running = std::make_shared<bool>(false);
  toggle->onValueChanged.AddListener(ToggleEvent::Listener([running, call](bool on) {
    // If the callback switches the toggle off and on again, the nested calls find the flag set and
    // return, so it is not entered a second time.
    if (*running) return;
    *running = true;
    // Cleared whatever the callback does, an error included.
    struct Clear {
      bool& flag;
      ~Clear() { flag = false; }
    } clear{*running};
    // Turning off raises nothing, and an empty callback is accepted.
    if (on && call) call(true);
  }));
}

void ToggleExtensions::AddValueChangedListener(Toggle* toggle, ToggleEvent::Listener call) {
  // Listeners already there stay, and both the on and off states are passed on, unlike
  // AddClickListener above.
  Need(toggle, "toggle")->onValueChanged.AddListener(std::move(call));
}

void SliderExtensions::AddValueChangedListener(Slider* slider, SliderEvent::Listener call) {
  Need(slider, "slider")->onValueChanged.AddListener(std::move(call));
}

Ref<Tween> SliderExtensions::DoValueLiner(Slider* slider, float from, float to, float duration,
                                          TweenCallback complete, bool fromNow) {
  // With fromNow the `from` argument is ignored: a slider standing at 0.3 and sent to 1 starts at
  // 0.3. The value is read once, at the call, not when the tween takes its first step.
  const float start = fromNow ? Need(slider, "slider")->GetValue() : from;
  Ref<TweenerCore<float>> t = WidgetTween(slider, "slider", start, to, duration, complete,
                                          [](Slider& s, float v) { s.SetValue(v); });
  // Set here so the slider moves at an even rate; the other tweens in these helpers keep the ease
  // they are created with.
  t->SetEase(Ease::Linear);
  return t;
}

void InputFieldExtensions::AddEndEditListener(InputField* field, InputFieldEvent::Listener call) {
  Need(field, "input field")->onEndEdit.AddListener(std::move(call));
}

Ref<Tween> CanvasGroupExtensions::DoAlpha(CanvasGroup* group, float initial, float to,
                                          float duration) {
  // The empty braces mean no completion callback; a caller who needs one can set it on the
  // returned tween.
  return WidgetTween(group, "canvas group", initial, to, duration, {},
                     [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

Ref<Tween> ScrollRectExtensions::DoVerticalPosition(ScrollRect* scroll, float from, float to,
                                                    float duration, TweenCallback complete) {
  // Axis 1 is vertical. The wrapper drops the tween pointer that ScrollTween passes, as this kind
  // of callback takes no argument.
  return ScrollTween(scroll, 1, from, to, duration, [complete](Tween*) {
    if (complete) complete();
  });
}

Ref<Tween> ScrollRectExtensions::DoHorizontalPosition(ScrollRect* scroll, float from, float to,
                                                      float duration, TweenCallback complete) {
  return ScrollTween(scroll, 0, from, to, duration, [complete](Tween*) {
    if (complete) complete();
  });
}

Ref<Tween> ScrollRectExtensions::DoVerticalPositionAction(ScrollRect* scroll, float from, float to,
                                                          float duration, TweenAction complete) {
  // The callback receives the finished tween as a borrowed pointer.
  return ScrollTween(scroll, 1, from, to, duration, [complete](Tween* t) {
    if (complete) complete(t);
  });
}

Ref<Tween> ScrollRectExtensions::DoHorizontalPositionAction(ScrollRect* scroll, float from,
                                                            float to, float duration,
                                                            TweenAction complete) {
  return ScrollTween(scroll, 0, from, to, duration, [complete](Tween* t) {
    if (complete) complete(t);
  });
}

Ref<Tween> ShadowExtensions::DoEffectDistance(Shadow* shadow, Vector2 from, Vector2 to,
                                              float duration, TweenCallback complete) {
  return WidgetTween(shadow, "shadow", from, to, duration, complete,
                     [](Shadow& s, Vector2 v) { s.SetEffectDistance(v); });
}

Ref<Tween> ShadowExtensions::DoEffectColor(Shadow* shadow, Color from, Color to, float duration,
                                           TweenCallback complete) {
  return WidgetTween(shadow, "shadow", from, to, duration, complete,
                     [](Shadow& s, Color v) { s.SetEffectColor(v); });
}

Ref<Tween> TextExtensions::DoNumberTo(UIText* text, int64_t from, int64_t to, float duration,
                                      TweenCallback complete) {
  // Plain decimal digits without grouping: 12500 is shown as "12500" and -5 as "-5".
  return WidgetTween(text, "text", from, to, duration, complete,
                     [](UIText& x, int64_t v) { x.SetText(std::to_string(v)); });
}

Ref<Tween> TextExtensions::DoFloatNumberTo(UIText* text, float from, float to, float duration,
                                           TweenCallback complete, FloatCallback onUpdate) {
  // Only a check at the start. The text is not captured, so steps and completion are reported even
  // after it has been destroyed.
  Need(text, "text");
  Ref<TweenerCore<float>> t = ValueTween<float>(from, to, duration, [onUpdate](float v) {
    if (onUpdate) onUpdate(v);
  });
  if (complete) t->onComplete = complete;
  return t;
}

void RawImageExtensions::LoadUrlImg(RawImage* image, const std::string& url,
                                    TextureAction complete) {
  // Tested before the image is, so an empty url returns quietly even with a null image.
  if (url.empty()) return;
  Handle<RawImage> h(Need(image, "raw image"));
  Scheduler* runner = Scheduler::Instance();
  // The lambda captures nothing and takes its values as parameters on purpose. Parameters are
  // copied into the coroutine's frame, while captures would vanish with the temporary lambda at
  // the first suspension.
  runner->StartRoutine([](Handle<RawImage> h, std::string url, TextureAction complete) -> Routine {
    Ref<WebRequest> request = WebRequest::Get(url);
    co_await Wait::For(Ref<AsyncOperation>(request->SendWebRequest().get()));
    if (request->GetResult() != WebRequestResult::Success) {
      Log::Error("{}", request->GetError());
    } else {
      Ref<Texture2D> tex;
      // A decoder that throws and one that returns null both end up as a null texture, so one
      // branch below reports either.
      try {
        auto bytes = request->GetData();
        tex = Texture2D::Decode(bytes, url, false, false);
      } catch (const std::exception&) {
        tex = nullptr;
      }
      if (!tex) {
        Log::Error("LoadSprite {} for RawIamge is not a image.", url);
      } else if (RawImage* img = h.TryGet()) {
        // The image may be gone by now: then nothing is written and nobody is told.
        img->SetTexture(tex);
        // Lets a screen keep the image disabled until its picture has arrived.
        img->SetEnabled(true);
        if (complete) complete(tex.get());
      }
    }
    // A failed download, data that is no picture and a vanished image all come through here as
    // success does, so a new branch above should not return early.
    request->Dispose();
  }(h, url, complete));
}

std::string UITransformExtensions::GetHierarchyName(Transform* root) {
  // The path is built elsewhere; root is passed on without the check the widget helpers make.
  return TransformExtensions::GetHierarchyName(root);
}

}  // namespace Corvath
