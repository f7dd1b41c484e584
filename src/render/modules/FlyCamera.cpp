/*
 * Turns and moves its object from mouse, touch and keyboard input on each update. Everything past
 * the early return needs a held button or a touch, so the keys alone do not move it.
 */
#include "render/modules/FlyCamera.h"

#include <algorithm>

#include "kesto/base/Time.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Transform.h"

namespace RazEngine::Analyze {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(FlyCamera)

void FlyCamera::Describe(Fields<FlyCamera>& f) {
  f.Add("mainSpeed", &FlyCamera::mainSpeed, "speed in units a second")
      .Add("shiftAdd", &FlyCamera::shiftAdd, "extra units a second for each second Shift is held")
      .Add("maxShift", &FlyCamera::maxShift, "the fastest, in units a second on each axis")
      .Add("camSens", &FlyCamera::camSens, "degrees turned per pixel of mouse movement");
}

void FlyCamera::OnUpdate() {
  const int touches = Input::TouchCount();
  const Vector3 mouse = Input::MousePosition();
  const Vector2 at = touches > 0 ? Input::GetTouch(0).position : Vector2(mouse.x, mouse.y);
  const bool down = Input::GetMouseButtonDown(0) ||
                    (touches > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
  const bool held = Input::GetMouseButton(0) || touches > 0;
  // Restarting from the press point makes the first delta zero, so a new touch elsewhere does not
  // swing the view.
  if (down) lastMouse = at;
  if (!held) {
    lastMouse = at;
    return;
  }
  Transform* t = GetTransform();
  const Vector2 delta = at - lastMouse;
  const Vector3 euler = t->EulerAngles();
  // Dragging 40 pixels right turns it by 40 * 0.25 = 10 degrees. Roll is forced to 0.
  t->SetEulerAngles(Vector3(euler.x - delta.y * camSens, euler.y + delta.x * camSens, 0));
  lastMouse = at;

  Vector3 d(0);
  if (touches > 1) {
    d = Vector3(0, 0, 1);
  } else {
    d.x = static_cast<float>(Input::GetKey(KeyCode::D)) -
          static_cast<float>(Input::GetKey(KeyCode::A));
    d.z = static_cast<float>(Input::GetKey(KeyCode::W)) -
          static_cast<float>(Input::GetKey(KeyCode::S));
  }
  const float dt = Time::DeltaTime();
  Vector3 velocity;
  if (Input::GetKey(KeyCode::LeftShift)) {
    totalRun += dt;
    // With the defaults, totalRun starts at 1, so one second of Shift gives 2 * 250 = 500 units a
    // second, and the cap of 1000 is reached after three.
    velocity = glm::clamp(d * totalRun * shiftAdd, Vector3(-maxShift), Vector3(maxShift));
  } else {
    // Without Shift the build-up halves each moving frame, for example 8, 4, 2, 1, and stays at 1.
    totalRun = std::clamp(totalRun * 0.5f, 1.0f, 1000.0f);
    velocity = d * mainSpeed;
  }
  const float height = t->Position().y;
  t->Translate(velocity * dt);  // in the camera's own axes
  if (Input::GetKey(KeyCode::Space)) {
    Vector3 p = t->Position();
    p.y = height;
    t->SetPosition(p);
  }
}

}  // namespace RazEngine::Analyze
