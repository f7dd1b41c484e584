// The scene test driver: in a scene opened by itself, without the game root, it spawns a test
// actor at its own place and lets a developer walk it with W, A, S and D or a tap on walkable
// ground, turn the follow camera with a swipe and zoom it with a pinch. With the game root
// present it removes its own scene object at once. Templates come through a loader that tests
// replace; the game's own one (the editor asset loader) finds nothing, so there the spawn fails
// with the engine's error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/AssetID.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {
class Animator;
class Gesture;
class SceneObject;
}  // namespace KestoEngine

namespace Corvath {

class CameraFollow;
class MoveableObject;

class SceneDriver final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SceneDriver, KestoEngine::ScriptComponent)

 public:
  // A template by bundle and asset name; null when there is none.
  using TemplateLoader = std::function<KestoEngine::SceneObject*(const std::string& bundleName,
                                                                 const std::string& assetName)>;
  // The helper template instantiated before the actor, and the test actor.
  static const AssetID kAssistTemplate;
  static const AssetID kTestActor;
  // Walk and turn: how far ahead a key walk aims, and the turning speed handed to RotateTo.
  static constexpr float kStickReach = 8;
  static constexpr float kTurnSpeed = 10;

  SceneDriver() = default;
  static void Describe(KestoEngine::Fields<SceneDriver>& fields);

  AssetID actorAsset;
  KestoEngine::Handle<KestoEngine::SceneObject> player;
  KestoEngine::Handle<KestoEngine::Animator> animator;
  KestoEngine::Handle<MoveableObject> moveable;
  KestoEngine::Handle<CameraFollow> cameraFollow;
  float moveSpeed = 5;     // units a second
  float curFlyHeight = 0;  // walkable ground under the actor when it was spawned

  KestoEngine::SceneObject* Player() const { return player.TryGet(); }
  void SetPlayer(KestoEngine::SceneObject* value) { player = value; }

  // Where templates come from; an empty loader puts the editor asset loader back.
  static void SetLoader(TemplateLoader loader);

  // "TestController/Role/" + the asset's number / 1000 + "_ Controller" + single: the editor's
  // animator controller of a role template named by its number ("1101001.json" gives 1101).
  // A name that is not a number throws FormatException.
  static std::string GetAnimatorOCPath(const std::string& asset, const std::string& single);

  // Spawns the actor, wires its walk, the follow camera and the gesture handlers.
  void InitActor();
  // One walk step toward (fx, fy), seen from the main camera (W is (0, 1)).
  void StickMove(float fx, float fy);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void HandleTap(KestoEngine::Gesture* gesture);
  void HandleSwipe(KestoEngine::Gesture* gesture);
  void HandlePinch(KestoEngine::Gesture* gesture);
  void HandleMoveEnd(int32_t result);
  KestoEngine::Ref<KestoEngine::SceneObject> Spawn(const AssetID& asset);
  void SetStatus(int32_t status);

  bool subscribed_ = false;
};

}  // namespace Corvath
