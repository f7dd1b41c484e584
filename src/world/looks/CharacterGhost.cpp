/*
 * Fades an actor's renderers in and out and leaves a trail of ghost copies behind a skinned mesh.
 * A fade is a countdown: starting one sets its timer, OnUpdate turns the time left into the alpha
 * in the property blocks, and when it runs out the captured materials return before the callback
 * is called. A ghost run picks the pool of its type; OnLateUpdate then shows ghosts at intervals,
 * ages them by their alpha and closes the run at its end time. Pools outlive their runs, so ghosts
 * are baked once and reused until the source renderer is set again or the component is destroyed.
 */
#include "world/looks/CharacterGhost.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/RAZTime.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/MaterialMgr.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ActorFadeout)
KESTO_DEFINE_TYPE(CharacterGhost)

// ---- ActorFadeout -------------------------------------------------------------------------------

void ActorFadeout::RenderItem::Describe(Fields<RenderItem>& f) {
  f.Add("renderer", &RenderItem::renderer, "the renderer faded")
      .Add("materal", &RenderItem::materal, "the fade material it gets");
}

void ActorFadeout::Describe(Fields<ActorFadeout>& f) {
  f.Add("renderList", &ActorFadeout::renderList, "renderers with their fade materials");
}

// Takes the materials that ClearCache later puts back, so it has to run before a fade swaps them.
void ActorFadeout::OnCreate() {
  for (RenderItem& item : renderList)
    if (Renderer* r = item.renderer.TryGet()) item.orignalMaterial = r->GetSharedMaterial();
}

// The colour goes into each item's property block, so the material itself, which other renderers
// may share, keeps its own values.
void ActorFadeout::SetColor(const Color& c) {
  for (RenderItem& item : renderList) {
    Renderer* r = item.renderer.TryGet();
    if (!r) continue;
    item.propertyBlock.SetColor(ShaderProperty::MainColor(), c);
    r->SetPropertyBlock(item.propertyBlock);
  }
}

void ActorFadeout::ClearCache() {
  for (RenderItem& item : renderList)
    if (Renderer* r = item.renderer.TryGet()) r->SetSharedMaterial(item.orignalMaterial);
  SetColor({1, 1, 1, 1});
}

void ActorFadeout::Fadeout(float time, Action callback) {
  fadeoutCallback = std::move(callback);
  fadeout = fadeoutTotal = time;
  if (fadein > 0) {
    // The cancelled fade-in is cleared before the loop below: ClearCache puts the original
    // materials back, and after the loop it would undo the swap to the fade materials.
    ClearCache();
    fadein = fadeinTotal = -1;
    Action cancelled = std::exchange(fadeinCallback, Action());
    if (cancelled) cancelled();
  }
  for (RenderItem& item : renderList)
    if (Renderer* r = item.renderer.TryGet()) r->SetSharedMaterial(item.materal);
}

void ActorFadeout::Fadein(float time, Action callback) {
  fadeinCallback = std::move(callback);
  fadein = fadeinTotal = time;
  if (fadeout > 0) {
    ClearCache();
    fadeout = fadeoutTotal = -1;
    Action cancelled = std::exchange(fadeoutCallback, Action());
    if (cancelled) cancelled();
  }
  // Has to follow the ClearCache above, which sets full alpha; the fade-in starts from 0.
  SetColor({1, 1, 1, 0});
}

void ActorFadeout::OnUpdate() {
  const float dt = Time::DeltaTime();
  // Finished before the callback runs, so that the callback may start another fade.
  if (fadeout > 0) {
    // Written before the frame's time is taken off, so the first update shows full alpha: a 1 s
    // fade at 0.25 s a frame gives 1, 0.75, 0.5 and 0.25, and ends in that fourth update.
    SetColor({1, 1, 1, fadeout / fadeoutTotal});
    fadeout -= dt;
    if (fadeout <= 0) {
      fadeout = fadeoutTotal = -1;
      ClearCache();
      Action done = std::exchange(fadeoutCallback, Action());
      if (done) done();
    }
  } else if (fadein > 0) {
    // The countdown read the other way round: with 0.25 s left of 1 s the alpha is 0.75.
    SetColor({1, 1, 1, 1 - fadein / fadeinTotal});
    fadein -= dt;
    if (fadein <= 0) {
      fadein = fadeinTotal = -1;
      ClearCache();
      Action done = std::exchange(fadeinCallback, Action());
      if (done) done();
    }
  }
}

// ---- CharacterGhost -----------------------------------------------------------------------------

void CharacterGhost::Describe(Fields<CharacterGhost>& f) {
  f.Add("root", &CharacterGhost::root, "parent of new ghosts")
      .Add("material", &CharacterGhost::material, "template of the ghosts' materials")
      .Add("maxGhostTypeNum", &CharacterGhost::maxGhostTypeNum, "highest ghost type accepted")
      .Add("speedFactor", &CharacterGhost::speedFactor, "alpha lost a second");
}

CharacterGhost* CharacterGhost::Bind(SceneObject* go) {
  if (!go) throw ArgumentNullException("CharacterGhost.Bind: the object is nil");
  go->CheckAlive();
  if (auto* g = go->GetComponent<CharacterGhost>()) return g;
  return go->AddComponent<CharacterGhost>();
}

void CharacterGhost::OnFirstFrame() {
  cachedTransform = GetTransform();
  // A renderer set before the first frame wins over the one searched for below the object.
  if (!skinnedMeshRenderer) {
    if (auto* s = GetSceneObject()->GetComponentInChildren<SkinnedMeshRenderer>(false)) {
      skinnedMeshRenderer = s;
      skinnedMeshTransform = s->GetTransform();
    }
  }
  alphaNameId = PropertyIds::Get("_Alpha");
}

// Closes the run before it and starts a new one, which ends (maxGhostNum - 1) intervals from now:
// 5 ghosts at 0.2 s give 0.8 s.
void CharacterGhost::ShowGhost(int32_t type, int32_t maxGhostNum, int32_t maxConcurrentGhostNum,
                               float timeInterval) {
  if (type > maxGhostTypeNum) {
    Log::Error("error ghost type, max:{} type:{}", maxGhostTypeNum, type);
    return;
  }
  CloseRun();
  // Makes an empty pool on a type's first run. The pointer stays good while other types are added,
  // since a std::map does not move its elements.
  curGhostList = &ghostListDict[type];
  curGhostIdx = 0;
  curGhostType = type;
  curMaxGhostNum = maxGhostNum;
  curMaxConcurrentGhostNum = maxConcurrentGhostNum;
  curShowMinGhostIdx = 0;
  ghostInterval = timeInterval;
  // Zero makes the first ghost due at once, provided the frame clock is already past one interval.
  ghostLastCreateTime = 0;
  // In float: one less than the smallest count is below the 32-bit range.
  hideGhostTime = RazEngine::Modules::RAZTime::GetFrameTime() +
                  (static_cast<float>(maxGhostNum) - 1.0f) * timeInterval;
}

void CharacterGhost::Stop(float time) {
  if (curGhostType == -1 || !curGhostList) return;
  // The smaller time is taken, so a stop can bring the end forward but not put it off: with 0.3 s
  // left, Stop(1) changes nothing.
  hideGhostTime = std::min(hideGhostTime, RazEngine::Modules::RAZTime::GetFrameTime() + time);
}

void CharacterGhost::OnLateUpdate() {
  if (curGhostType == -1 || !curGhostList) return;
  const float now = RazEngine::Modules::RAZTime::GetFrameTime();
  if (now >= hideGhostTime) {
    curGhostType = -1;
    CloseRun();
    return;
  }
  if (curGhostIdx < curMaxGhostNum && now - ghostLastCreateTime >= ghostInterval) {
    ghostLastCreateTime = now;
    ShowNext(now);
  }
  std::vector<GhostInfo>& pool = *curGhostList;
  // The index also counts turns in which no ghost could be made, so it may run past the pool; the
  // pool in turn may hold more ghosts than this run has shown so far.
  const int shown = std::min<int>(curGhostIdx, static_cast<int>(pool.size()));
  for (int i = 0; i < shown; ++i) {
    if (!pool[i].Material) continue;
    // At a speedFactor of 2.5 a ghost 0.2 s old has alpha 0.5, and from 0.4 s on it has 0.
    const float a = std::clamp(1 - (now - pool[i].ShowTime) * speedFactor, 0.0f, 1.0f);
    pool[i].Material->SetFloat(alphaNameId, a);
  }
}

void CharacterGhost::ShowNext(float now) {
  SkinnedMeshRenderer* skinned = skinnedMeshRenderer.TryGet();
  Transform* from = skinnedMeshTransform.TryGet();
  std::vector<GhostInfo>& pool = *curGhostList;
  const size_t index = static_cast<size_t>(curGhostIdx);
  if (index < pool.size()) {
    // A ghost of an earlier run: it keeps the pose baked when it was made.
    GhostInfo& g = pool[index];
    if (SceneObject* o = g.ghost.TryGet()) {
      if (g.Material) g.Material->SetFloat(alphaNameId, 1);
      g.ShowTime = now;
      o->SetActive(true);
      if (from) o->GetTransform()->SetPositionAndRotation(from->Position(), from->WorldRotation());
    }
    ++curGhostIdx;
    return;
  }
  // Without a source mesh the turn is still used up, so the run goes on counting.
  if (!skinned || !from) {
    ++curGhostIdx;
    return;
  }
  Ref<SceneObject> o = SceneObject::Create("ghost" + std::to_string(curGhostIdx));
  if (Transform* parent = root.TryGet()) o->GetTransform()->SetParent(parent, true);
  Ref<Mesh> mesh = MakeRef<Mesh>();
  skinned->BakeMesh(*mesh);
  o->AddComponent<MeshFilter>()->mesh = mesh;
  auto* r = o->AddComponent<MeshRenderer>();
  r->shadowCastingMode = ShadowCastingMode::Off;
  r->receiveShadows = false;
  // Each ghost needs its own copy, because the ghosts of one trail have different alphas at the
  // same time. Without a template the copy is null, and OnLateUpdate passes over that ghost.
  Ref<Material> copy = material ? Material::Clone(*material) : Ref<Material>();
  if (copy) r->SetSharedMaterial(copy);
  o->GetTransform()->SetPositionAndRotation(from->Position(), from->WorldRotation());
  pool.push_back({o.get(), copy, now});
  ++curGhostIdx;
}

// Hides the ghosts but leaves them in their pool for the next run of that type.
void CharacterGhost::CloseRun() {
  if (curGhostList)
    for (GhostInfo& g : *curGhostList)
      if (SceneObject* o = g.ghost.TryGet()) o->SetActive(false);
  curGhostList = nullptr;
}

void CharacterGhost::DestroyGhosts() {
  for (auto& [type, pool] : ghostListDict)
    for (GhostInfo& g : pool) {
      if (SceneObject* o = g.ghost.TryGet()) {
        // The mesh is reached through the object's filter, so it has to go before the object does.
        if (auto* f = o->GetComponent<MeshFilter>(); f && f->mesh) DestroyImmediate(f->mesh.get());
        Destroy(o);
      }
      // The material copies go with their ghosts.
      if (g.Material) DestroyImmediate(g.Material.get());
    }
  ghostListDict.clear();
  // The list points into the dictionary just cleared. The null also stops OnLateUpdate, as
  // curGhostType may still name a run.
  curGhostList = nullptr;
}

void CharacterGhost::SetSkinnedMeshRenderer(SkinnedMeshRenderer* renderer) {
  skinnedMeshRenderer = renderer;
  skinnedMeshTransform = renderer ? renderer->GetTransform() : nullptr;
  // The pooled ghosts carry meshes baked from the former renderer and would show the wrong shape
  // if reused.
  DestroyGhosts();
}

void CharacterGhost::OnDestroy() { DestroyGhosts(); }

}  // namespace Corvath
