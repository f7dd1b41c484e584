/*
 * Builds a walkable test scene around this component and turns input into orders for the spawned
 * actor. OnCreate either removes the driver's own object or runs InitActor, which fills the
 * handles that the later callbacks rely on. Keys and taps both end in RotateTo and MoveTo plus
 * animator status 1, and the move callback sets the status back to 0. Swipes and pinches go to the
 * follow camera alone. The gesture events are static, so OnDestroy has to take the handlers off
 * again.
 */
#include "host/devtools/SceneDriver.h"

#include <charconv>

#include "core/ComponentExtensions.h"
#include "host/GameRoot.h"
#include "host/devtools/DeveloperTools.h"
#include "kesto/animation/Animator.h"
#include "kesto/animation/AnimatorController.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/gestures/TouchGestures.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/input/Input.h"
#include "kesto/physics/Physics.h"
#include "kesto/scene/Instantiate.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "world/GameLayers.h"
#include "world/actors/MoveableObject.h"
#include "world/cameras/CameraFollow.h"
#include "world/looks/ActorRender.h"
#include "world/scene/SceneOptimize.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(SceneDriver)

const AssetID SceneDriver::kAssistTemplate{"scenedriver", "SceneDriverAssist.json"};
const AssetID SceneDriver::kTestActor{"role", "1101001.json"};

namespace {
using G = TouchGestures;

// A function-local static is built on first use, so SetLoader works whatever the order of static
// initialisation. It starts empty, which makes Spawn use the editor loader.
SceneDriver::TemplateLoader& Loader() {
  static SceneDriver::TemplateLoader loader;
  return loader;
}

// Throws instead of returning null, so callers use the result without a check.
Camera* MainCamera() {
  Camera* camera = Camera::Main();
  if (!camera) throw NullReferenceException("There is no main camera.");
  return camera;
}
}  // namespace

void SceneDriver::Describe(Fields<SceneDriver>& fields) {
  fields
      .Add("actorAsset", &SceneDriver::actorAsset,
           "the test actor; set to the role 1101001 on spawn")
      .Add("moveSpeed", &SceneDriver::moveSpeed, "walking speed, units a second");
}

void SceneDriver::SetLoader(TemplateLoader loader) { Loader() = std::move(loader); }

// "1101001.json" with single "2" gives "TestController/Role/1101_ Controller2". The whole name
// must be one int32: "110a" fails because parsing stops early, and a number too large fails
// through the error code.
std::string SceneDriver::GetAnimatorOCPath(const std::string& asset, const std::string& single) {
  std::string_view name = asset;
  if (name.ends_with(".json")) name.remove_suffix(5);
  int32_t number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (name.empty() || error != std::errc() || end != name.data() + name.size())
    throw FormatException("Input string was not in a correct format.");
  return "TestController/Role/" + std::to_string(number / 1000) + "_ Controller" + single;
}

// ---- start -------------------------------------------------------------------------------------

void SceneDriver::OnCreate() {
  // Returning here leaves moveable empty and subscribed_ false, so OnUpdate and OnDestroy have
  // nothing to do for a driver that is being removed.
  if (GameRoot::Instance()) {
    Destroy(GetSceneObject());
    return;
  }
  InitActor();
  // Has to follow InitActor, which sets player.
  SceneOptimizeMgr::SetCenterPoint(player->GetTransform());
}

Ref<SceneObject> SceneDriver::Spawn(const AssetID& asset) {
  SceneObject* original =
      Loader() ? Loader()(asset.bundleName, asset.assetName)
               : EditorResourceMgr::LoadGameObject(asset.bundleName, asset.assetName);
  return Instantiate(original);
}

void SceneDriver::InitActor() {
  Spawn(kAssistTemplate);
  actorAsset = kTestActor;
  SceneObject* actor = Spawn(actorAsset).get();
  player = actor;
  if (auto* look = actor->GetComponent<ActorRender>()) look->SetIsCastShadow(true);
  animator = actor->GetComponent<Animator>();
  moveable = ComponentExtensions::GetOrAdd<MoveableObject>(actor);
  // The position is set before the height is read, so that curFlyHeight belongs to the spot where
  // the actor starts.
  moveable->SetPosition(GetTransform()->Position());
  curFlyHeight = moveable->Height(GameLayers::Walkable());
  // This callback is what ends the walking animation: StickMove and HandleTap set status 1, and
  // HandleMoveEnd puts it back to 0.
  moveable->SetMoveCallback(
      MoveableObject::ResultCallback::Bind<&SceneDriver::HandleMoveEnd>(this));
  Ref<Asset> controller =
      AssetBundle::FindAsset("builtin", GetAnimatorOCPath(actorAsset.assetName, "2"),
                             &TypeOf<RuntimeAnimatorController>());
  // The lookup asked for this very type, which is what the static_cast relies on.
  animator->SetController(
      Ref<RuntimeAnimatorController>(static_cast<RuntimeAnimatorController*>(controller.get())));

  // The follow component is searched from the camera upwards through its parents. Without one
  // cameraFollow stays empty, and swipes and pinches do nothing.
  if (auto* follow = MainCamera()->GetSceneObject()->GetComponentInParent<CameraFollow>()) {
    follow->SetTarget(actor->GetTransform());
    follow->SyncImmediate();
    cameraFollow = follow;
  }

  SceneObject::Create("SceneDriverGestures")->AddComponent<TouchGestures>();
  G::On_Swipe += G::SwipeHandler::Bind<&SceneDriver::HandleSwipe>(this);
  G::On_Pinch += G::PinchHandler::Bind<&SceneDriver::HandlePinch>(this);
  G::On_SimpleTap += G::SimpleTapHandler::Bind<&SceneDriver::HandleTap>(this);
  // Set after all three handlers are added. If an earlier step throws, for example because there
  // is no main camera, the flag stays false and OnDestroy removes nothing.
  subscribed_ = true;
}

void SceneDriver::OnDestroy() {
  // The gesture events belong to the engine and outlive the driver.
  if (!subscribed_) return;
  subscribed_ = false;
  // Each handler is bound again from the same method and object, so the removal names the one that
  // InitActor added.
  G::On_Swipe -= G::SwipeHandler::Bind<&SceneDriver::HandleSwipe>(this);
  G::On_Pinch -= G::PinchHandler::Bind<&SceneDriver::HandlePinch>(this);
  G::On_SimpleTap -= G::SimpleTapHandler::Bind<&SceneDriver::HandleTap>(this);
}

// ---- walking -----------------------------------------------------------------------------------

void SceneDriver::SetStatus(int32_t status) { animator->SetInteger("status", status); }

// The result is ignored: however the move ended, the actor goes back to status 0.
void SceneDriver::HandleMoveEnd(int32_t) { SetStatus(0); }

void SceneDriver::OnUpdate() {
  if (!moveable) return;
  // Each held key walks a step of its own, in this order.
  static constexpr struct {
    KeyCode key;
    float fx, fy;
  } kKeys[] = {{KeyCode::W, 0, 1}, {KeyCode::S, 0, -1}, {KeyCode::A, -1, 0}, {KeyCode::D, 1, 0}};
  // With W and D held StickMove runs twice, first with (0, 1) and then with (1, 0). The two are
  // not summed into a diagonal.
  for (const auto& k : kKeys)
    if (Input::GetKey(k.key)) StickMove(k.fx, k.fy);
}

// With the camera looking along +Z, D passes (1, 0), a quarter turn from forward to +X, so the
// target lies 8 units along +X from the actor. W is no turn at all and follows the camera's own
// heading.
void SceneDriver::StickMove(float fx, float fy) {
  // The key's direction turned as the camera looks, flat on the ground. The roll is cleared so
  // that straight back is a turn about the vertical, not a flip.
  Vector3 euler = Rotation::FromToRotation({0, 0, 1}, {fx, 0, fy}).EulerAngles();
  euler.z = 0;
  Vector3 forward = MainCamera()->GetTransform()->Forward();
  // Dropping the vertical part keeps the heading of a camera that looks down at the actor. The
  // shortened vector gets its length back when dir is normalised.
  forward.y = 0;
  const Vector3 turned = Rotation::Euler(euler) * forward;
  Vector2 dir(turned.x, turned.z);
  const float length = glm::length(dir);
  // A camera looking straight down has no flat heading. The zero vector avoids a division by
  // nearly nothing and makes the target the actor's own position.
  dir = length > 1e-5f ? dir / length : Vector2(0);

  Transform* actor = player->GetTransform();
  const Vector3 here = actor->Position();
  const Vector3 target = here + kStickReach * Vector3(dir.x, 0, dir.y);
  // Turning comes before the ground test, so the actor is told to face the pressed direction even
  // where no walkable ground lets it go there.
  moveable->RotateTo(target, kTurnSpeed);
  if (moveable->Height(GameLayers::Walkable(), target) == MoveableObject::kNoGround) return;
  moveable->MoveTo(target, moveSpeed);
  SetStatus(1);
}

void SceneDriver::HandleTap(Gesture* gesture) {
  // Brings the physics scene up to date with transforms moved since the last step, so that the ray
  // meets colliders where their objects now are.
  Physics::SyncTransforms();
  const Ray ray = MainCamera()->ScreenPointToRay({gesture->position.x, gesture->position.y, 0});
  // Room for one hit, since only hits[0] is read. The mask leaves just the walkable layer, and a
  // tap that meets none of it changes nothing.
  PhysicsHit hits[1];
  if (Physics::RaycastNonAlloc(ray, hits, Physics::kInfinity,
                               GameLayers::MaskOf(GameLayers::Walkable())) == 0)
    return;
  moveable->RotateTo(hits[0].point, kTurnSpeed);
  moveable->MoveTo(hits[0].point, moveSpeed);
  SetStatus(1);
}

// The rig turns by each frame's drag: the swipe's delta, not its vector from the start, which
// would turn it again by the whole swipe every frame.
void SceneDriver::HandleSwipe(Gesture* gesture) {
  if (CameraFollow* follow = cameraFollow.TryGet())
    follow->Swipe(gesture->deltaPosition.x, gesture->deltaPosition.y);
}

void SceneDriver::HandlePinch(Gesture* gesture) {
  // TryGet is asked on each event because the camera rig can be destroyed before the driver.
  if (CameraFollow* follow = cameraFollow.TryGet()) follow->Pinch(gesture->deltaPinch);
}

}  // namespace Corvath
