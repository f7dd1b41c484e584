/*
 * Closes a spotlight on a UI element by animating floats of a material. DoChangeEffect starts the
 * Spotlight routine if the material is known; otherwise it sets isPlay, and OnFirstFrame starts
 * the routine once it has found one. The routine opens the hole to the static radius, waits, then
 * shrinks it frame by frame to a size worked out from the element. Its current radius lives in the
 * material, which the loop reads back.
 */
#include "ui/widgets/GuideMask.h"

#include <algorithm>
#include <cmath>

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(GuideMask)

Handle<GuideMask> GuideMask::Instance;
float GuideMask::radius = 2;

void GuideMask::Describe(Fields<GuideMask>& fields) {
  fields.Add("ma", &GuideMask::ma, "the spotlight material; unset: the image's own")
      .Add("ChangeSpeed", &GuideMask::ChangeSpeed, "initial shrink speed, radius units a second")
      .Add("Acceleration", &GuideMask::Acceleration, "speed factor near the end of the shrink")
      .Add("waitTime", &GuideMask::waitTime, "real seconds before the shrink starts")
      .Add("uiRect", &GuideMask::uiRect, "the element the spotlight closes on")
      .Add("cam", &GuideMask::cam, "the UI camera")
      .Add("rootRect", &GuideMask::rootRect, "the full-screen rectangle the mask covers")
      .Add("isPlay", &GuideMask::isPlay, "starts the spotlight on the first frame");
}

void GuideMask::OnCreate() { Instance = this; }

void GuideMask::OnDestroy() {
  // Cleared only if it still points here, so an old mask destroyed after its replacement was
  // created leaves the new Instance alone.
  if (Instance.TryGet() == this) Instance = nullptr;
}

void GuideMask::OnFirstFrame() {
  if (!ma) {
    // The image's own material; the shared default one is never animated.
    if (UIImage* image = GetComponent<UIImage>();
        image && image->GetMaterial() != UIMaterials::DefaultMaterial())
      ma = Ref<Material>(image->GetMaterial());
  }
  if (!ma) {
    Log::Error("Can not find GuideMaskShader!");
    return;
  }
  if (isPlay) {
    isPlay = false;
    StartRoutine(Spotlight());
  }
}

void GuideMask::DoChangeEffect() {
  if (ma)
    StartRoutine(Spotlight());
  else
    isPlay = true;
}

Routine GuideMask::Spotlight() {
  // This Ref keeps the material alive across the waits, even if `ma` is changed meanwhile.
  Ref<Material> m = ma;
  if (!m) co_return;
  UIRect* root = rootRect.TryGet();
  UIRect* element = uiRect.TryGet();
  if (!root || !element || !cam) {
    m->SetFloat("_Radius", radius);
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
    co_return;
  }
  m->SetFloat("_Radius", radius);
  for (const char* name : {"_Center_X", "_Center_Y", "_Center_XR", "_Center_YR"})
    m->SetFloat(name, 0.5f);
  const Rect rootBox = root->GetRect();
  const float aspect = rootBox.height != 0 ? rootBox.width / rootBox.height : 1;
  m->SetFloat("_Aspect", aspect);  // the shader measures the hole in heights
  co_await Wait::RealSeconds(waitTime);

  float speed = ChangeSpeed;
  const auto fraction = [](float part, float whole) { return whole != 0 ? part / whole : 0.0f; };
  // Fetched again because the objects may have been destroyed during the wait, which would leave
  // the raw pointers dangling.
  element = uiRect.TryGet();
  root = rootRect.TryGet();
  if (!element || !root) co_return;
  Rect box = element->GetRect();
  const float w = fraction(box.width, rootBox.width);
  const float h = fraction(box.height, rootBox.height);
  const bool wide = box.width > box.height;
  const float a = wide ? h : w;
  const float b = wide ? w : h;
  // For a root with aspect 1 this is the sum of the distances from a corner of the element to the
  // two centres set below: a = 0.1 and b = 0.4 give 0.071 + 0.354 = 0.424. The second term equals
  // (b - a/2)^2 + a^2/4, so max guards against rounding alone.
  const float minRadius =
      std::sqrt(a * a / 2) + std::sqrt(std::max(0.0f, a * a / 2 + b * b - a * b));
  count = radius;
  while (m->GetFloat("_Radius") > minRadius) {
    element = uiRect.TryGet();
    root = rootRect.TryGet();
    Camera* camera = cam.TryGet();
    if (!element || !root || !camera) co_return;  // the element or the camera went away
    const Vector2 screen =
        UIRectUtility::WorldToScreenPoint(camera, element->GetTransform()->Position());
    Vector2 l(0);
    UIRectUtility::ScreenPointToLocalPointInRectangle(*root, screen, camera, l);
    box = element->GetRect();
    const Vector2 pivot = element->Pivot();
    // Moves from the element's pivot to its middle, then from a root origin in the centre to one
    // at the edge. With a root 1000 wide, l.x = 100, element width 200 and pivot 0: (100 + 100 +
    // 500) / 1000 = 0.7.
    const float x = fraction(l.x + (0.5f - pivot.x) * box.width + rootBox.width / 2, rootBox.width);
    const float y =
        fraction(l.y + (0.5f - pivot.y) * box.height + rootBox.height / 2, rootBox.height);
    if (wide) {
      // The centres sit half the short side in from the ends. Dividing by aspect turns a fraction
      // of the height into one of the width: with w = 0.3, h = 0.1 and aspect 2 they lie at x -
      // 0.125 and x + 0.125.
      m->SetFloat("_Center_X", x - w / 2 + (h / 2) / aspect);
      m->SetFloat("_Center_XR", x + w / 2 - (h / 2) / aspect);
      m->SetFloat("_Center_Y", y);
      m->SetFloat("_Center_YR", y);
    } else {
      m->SetFloat("_Center_X", x);
      m->SetFloat("_Center_XR", x);
      m->SetFloat("_Center_Y", y - h / 2 + aspect * w / 2);
      m->SetFloat("_Center_YR", y + h / 2 - aspect * w / 2);
    }
    // Within 0.25 of the end the speed is multiplied by Acceleration on each pass; the floor of
    // 0.05 keeps a factor below 1 from stalling the shrink.
    if (count - minRadius <= 0.25f) speed = std::max(speed * Acceleration, 0.05f);
    const float r = m->GetFloat("_Radius") - speed * std::min(Time::FixedDeltaTime(), 0.03f);
    count = r;
    // Clamping to minRadius lands exactly on the final size, which ends the loop at its next test.
    m->SetFloat("_Radius", std::max(r, minRadius));
    co_await Wait::NextFrame();
  }
  co_await Wait::NextFrame();
}

}  // namespace Corvath
