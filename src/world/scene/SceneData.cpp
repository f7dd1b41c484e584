/*
 * Registers three authored-data components and describes their fields to the engine. Only the
 * detail-scene one acts: when created with a scene named, it looks that scene up and logs the
 * outcome, and its load call goes through the same lookup without starting a load.
 */
#include "world/scene/SceneData.h"

#include <filesystem>

#include "kesto/base/Log.h"
#include "kesto/scene/Scene.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(OcclusionObject)
KESTO_DEFINE_TYPE(SceneDetails)
KESTO_DEFINE_TYPE(LimitSceneEffects)

void OcclusionObject::OcclusionItme::Describe(Fields<OcclusionItme>& f) {
  f.Add("renderer", &OcclusionItme::renderer, "the object whose renderer is occluded")
      .Add("occlusionMaterial", &OcclusionItme::occlusionMaterial, kInertField);
}

void OcclusionObject::Describe(Fields<OcclusionObject>& f) {
  f.Add("items", &OcclusionObject::items, "renderers with their occlusion materials, for scripts");
}

void SceneDetails::Describe(Fields<SceneDetails>& f) {
  f.Add("detailScene", &SceneDetails::detailScene,
        "the detail scene loaded with this one; empty: none");
}

void SceneDetails::OnCreate() {
  if (!detailScene.IsEmpty()) IsLoaded(detailScene);
}

bool SceneDetails::IsLoaded(const AssetID&) {
  // The scene is looked up by its file name without folder or last extension, so
  // "maps/town_a.scene" is searched as "town_a".
  const std::string name = std::filesystem::path(detailScene.AssetName()).stem().string();
  Scene* scene = SceneManager::GetSceneByName(name);
  // An unknown name leaves scene null; testing it first makes the log read False, False.
  const bool valid = scene != nullptr, loaded = scene && scene->IsLoaded();
  Log::Info("{}, {}", valid ? "True" : "False", loaded ? "True" : "False");
  return valid;
}

void SceneDetails::LoadScene(const AssetID& asset) {
  if (!asset.IsEmpty()) IsLoaded(asset);
}

void LimitSceneEffects::Describe(Fields<LimitSceneEffects>& f) {
  f.Add("effects", &LimitSceneEffects::effects, "the effects limited by quality")
      .Add("curLayer", &LimitSceneEffects::curLayer, kInertField);
}

}  // namespace Corvath
