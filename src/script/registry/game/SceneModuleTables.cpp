// The scene modules scripts reach: the follower, the minimap camera, the scene optimiser's
// front, the camera culling distances, the scene effect limit marker and the effect budget's
// per-effect component.
#include "render/modules/effects/RAZEffect.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"
#include "world/cameras/MinimapCamera.h"
#include "world/scene/FollowTarget.h"
#include "world/scene/SceneData.h"
#include "world/scene/SceneOptimize.h"

namespace Corvath {

using KestoEngine::ScriptComponent;

// Binds scene components and the scene optimiser's front to Lua, one function per class. The
// components name ScriptComponent as their base and end with Equality; the optimiser is a plain
// Object that scripts may construct. Each function only fills the binder it is given and shares no
// state with the others.
void RegisterFollowTargetTable(tolk::Binder& b) {
  b.Class<FollowTarget, ScriptComponent>("FollowTarget", "FollowTarget")
      .Function<&FollowTarget::Follow>("Follow", {"target", "complete"})
      .Equality();
}

void RegisterLimitSceneEffectsTable(tolk::Binder& b) {
  // A marker type: scripts can name it and compare it, and the entry adds no members.
  b.Class<LimitSceneEffects, ScriptComponent>("LimitSceneEffects", "LimitSceneEffects").Equality();
}

void RegisterMinimapCameraTable(tolk::Binder& b) {
  using M = MinimapCamera;
  // The C++ member mapTexture is published as MapTexture. Lua is case-sensitive, so scripts must
  // use the capital form.
  b.Class<M, ScriptComponent>("MinimapCamera", "Corvath.MinimapCamera")
      .Function<&M::TransformWorldToUV>("TransformWorldToUV", {"pos"})
      .Function<&M::TransformUVToWorld>("TransformUVToWorld", {"uv"})
      .Variable<&M::Instance>("Instance")
      .Variable<&M::mapTexture>("MapTexture")
      .Equality();
}

void RegisterSceneOptimizeMgrTable(tolk::Binder& b) {
  using O = SceneOptimizeMgr;
  // The SetCullEnable lambdas take no object because the call is static. With one argument,
  // immediately keeps its C++ default.
  b.Class<O, KestoEngine::Object>("SceneOptimizeMgr", "SceneOptimizeMgr")
      .Constructor<&tolk::bind::New<O>>()
      .Function<&O::SetCenterPoint>("SetCenterPoint", {"centerPoint"})
      .Function<&O::SetCullDistanceFactor>("SetCullDistanceFactor", {"factor"})
      .Function<[](bool enable) { O::SetCullEnable(enable); },
                [](bool enable, bool immediately) { O::SetCullEnable(enable, immediately); }>(
          "SetCullEnable", {"enable", "immediately"})
      .Function<&O::UnloadSceneAsync>("UnloadSceneAsync", {"sceneName"});
}

void RegisterCameraCullingDistanceTable(tolk::Binder& b) {
  b.Class<CameraCullingDistance, ScriptComponent>("CameraCullingDistance", "CameraCullingDistance")
      .Function<&CameraCullingDistance::UpdateDistances>("UpdateDistances")
      .Equality();
}

void RegisterRAZEffectTable(tolk::Binder& b) {
  using E = RazEngine::Modules::RAZEffect;
  // The lifecycle handlers are bound like ordinary methods, so a script call runs that handler
  // directly. The two quality setters are separate calls, one for the override and one for the
  // level.
  b.Class<E, ScriptComponent>("RAZEffect", "RazEngine.Modules.RAZEffect")
      .Function<&E::OnFirstFrame>("OnFirstFrame")
      .Function<&E::OnDestroy>("OnDestroy")
      .Function<&E::OnEnable>("OnEnable")
      .Function<&E::OnDisable>("OnDisable")
      .Function<&E::SetOverrideQualityLevel>("SetOverrideQualityLevel", {"overrideQualityLevel"})
      .Function<&E::SetQualityLevel>("SetQualityLevel", {"qualityLevel"})
      .Equality();
}

}  // namespace Corvath
