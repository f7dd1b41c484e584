// Two standalone looks of an actor: ActorFadeout, a timed fade through an authored fade material
// and a property block per renderer, and CharacterGhost, an afterimage trail of baked copies of a
// skinned mesh that lose their alpha over time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/base/Callback.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

namespace Corvath {

class ActorFadeout final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ActorFadeout, KestoEngine::ScriptComponent)

 public:
  struct RenderItem {
    static constexpr const char* kRecordName = "FadeoutItem";
    static void Describe(KestoEngine::Fields<RenderItem>& fields);
    KestoEngine::Handle<KestoEngine::Renderer> renderer;
    KestoEngine::Ref<KestoEngine::Material> materal;          // the fade material
    KestoEngine::Ref<KestoEngine::Material> orignalMaterial;  // captured on creation
    KestoEngine::MaterialPropertyBlock propertyBlock;
  };

  ActorFadeout() = default;
  static void Describe(KestoEngine::Fields<ActorFadeout>& fields);

  std::vector<RenderItem> renderList;
  float fadeout = -1, fadeoutTotal = -1, fadein = -1, fadeinTotal = -1;  // seconds; -1 idle
  KestoEngine::Action fadeoutCallback, fadeinCallback;

  int32_t GetListSize() const noexcept { return static_cast<int32_t>(renderList.size()); }
  void Fadeout(float time, KestoEngine::Action callback);
  void Fadein(float time, KestoEngine::Action callback);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void ClearCache();
  void SetColor(const KestoEngine::Color& c);
};

class CharacterGhost final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CharacterGhost, KestoEngine::ScriptComponent)

 public:
  struct GhostInfo {
    KestoEngine::Handle<KestoEngine::SceneObject> ghost;
    KestoEngine::Ref<KestoEngine::Material> Material;  // the ghost's own copy
    float ShowTime = 0;                                // frame-clock seconds
  };

  CharacterGhost() = default;
  static void Describe(KestoEngine::Fields<CharacterGhost>& fields);
  // The object's ghost component, added when missing.
  static CharacterGhost* Bind(KestoEngine::SceneObject* go);

  KestoEngine::Handle<KestoEngine::SkinnedMeshRenderer> skinnedMeshRenderer;
  KestoEngine::Handle<KestoEngine::Transform> skinnedMeshTransform, cachedTransform;
  KestoEngine::Handle<KestoEngine::Transform> root;  // parent of new ghosts
  KestoEngine::Ref<KestoEngine::Material> material;  // template of the ghosts' materials
  std::map<int32_t, std::vector<GhostInfo>> ghostListDict;
  int32_t maxGhostTypeNum = 2;
  int32_t curGhostType = -1;
  int32_t curGhostIdx = 0;
  int32_t curMaxGhostNum = 5;
  int32_t curMaxConcurrentGhostNum = 5;
  int32_t curShowMinGhostIdx = -1;
  float ghostInterval = 0.2f;
  float ghostLastCreateTime = 0, hideGhostTime = 0;
  int32_t alphaNameId = -1;
  float speedFactor = 2.5f;  // alpha lost a second

  KestoEngine::Transform* Root() const { return root.TryGet(); }
  void SetRoot(KestoEngine::Transform* t) { root = t; }
  KestoEngine::Material* GetMaterial() const { return material.get(); }
  void SetMaterial(KestoEngine::Material* m) {
    if (m != material.get()) material = m;
  }
  void ShowGhost(int32_t type, int32_t maxGhostNum, int32_t maxConcurrentGhostNum,
                 float timeInterval);
  void Stop(float time);
  void SetSpeedFactor(float factor) { speedFactor = factor; }
  void SetMaxGhostTypeNum(int32_t n) { maxGhostTypeNum = n; }
  void SetSkinnedMeshRenderer(KestoEngine::SkinnedMeshRenderer* renderer);
  // The pool of the run being shown; null between runs.
  const std::vector<GhostInfo>* CurrentGhosts() const { return curGhostList; }

  void OnFirstFrame() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void CloseRun();
  void DestroyGhosts();
  void ShowNext(float now);
  std::vector<GhostInfo>* curGhostList = nullptr;  // points into ghostListDict
};

}  // namespace Corvath
