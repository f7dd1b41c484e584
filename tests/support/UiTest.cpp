/*
 * Builds a fresh scene for each UI test on one shared headless device, and offers helpers that
 * place rectangles in it. SetUp leaves the event system and the canvas in the fixture's pointers,
 * which tests use until TearDown shuts the engine down.
 */
#include "support/UiTest.h"

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/events/EventSystem.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/input/Input.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace corvath_test {

using namespace KestoEngine;

void UiTest::SetUp() {
  if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 200, .height = 200});
  // The device may be open already from an earlier test, at another size.
  Graphics::Device().Resize(200, 200);
  SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("empty");
  events = SceneObject::Create("events")->AddComponent<EventSystem>();
  auto ui = SceneObject::Create("ui");
  ui->AddComponent<UIRect>();
  canvas = ui->AddComponent<Canvas>();
  ui->AddComponent<GraphicRaycaster>();
}

void UiTest::TearDown() {
  Shutdown::Run();
  Input::Reset();
}

SceneObject* UiTest::Rect(SceneObject* parent, const char* name, Vector2 at, Vector2 size) {
  auto o = SceneObject::Create(name);
  auto* r = o->AddComponent<UIRect>();
  o->GetTransform()->SetParent(parent->GetTransform(), false);
  // With both anchors and the pivot at zero, the position is the lower-left corner and the size
  // delta is the full size: at (10, 20) with size (50, 30) the rect spans x 10 to 60 and y 20 to
  // 50 in its parent.
  r->SetAnchorMin(Vector2(0));
  r->SetAnchorMax(Vector2(0));
  r->SetPivot(Vector2(0));
  r->SetAnchoredPosition(at);
  r->SetSizeDelta(size);
  return o.get();
}

SceneObject* UiTest::Box(SceneObject* parent, const char* name, Vector2 at, Vector2 size) {
  SceneObject* o = Rect(parent, name, at, size);
  o->AddComponent<UIImage>();
  return o;
}

}  // namespace corvath_test
