/*
 * Dresses a character by giving its existing hair, face or body renderer the mesh, bones and
 * material of a new part. The part supplies an ordered list of bone names, and a per-character map
 * of names to paths turns these into the character's own transforms. Both lookups are cached for
 * the process by object name, so objects of the same name are expected to share a skeleton. A
 * flattened skeleton is unfolded before the change, and AnimatorOptimizeMgr folds it again later
 * from a queue, one character a step.
 */
#include "world/looks/ChangeSkin.h"

#include <utility>

#include "core/scheduler/Scheduler.h"
#include "kesto/animation/Animator.h"
#include "kesto/base/Exceptions.h"
#include "kesto/base/Log.h"
#include "kesto/base/ProcessValue.h"
#include "kesto/base/StoredSettings.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/MaterialMgr.h"
#include "world/looks/ActorRender.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(ChangeSkin)
KESTO_DEFINE_TYPE(AnimatorOptimizeMgr)
KESTO_DEFINE_TYPE(AnimatorBoneOptimizer)

namespace {

// The caches of the process; they end with the engine.
struct SkinCaches {
  std::vector<ChangeSkin::BoneArray> useBonesPool;
  std::map<std::string, std::shared_ptr<ChangeSkin::BonePaths>, std::less<>> initialDic;
  std::map<std::string, std::vector<std::string>, std::less<>> bodyDic, faceDic, hairDic;
  // Not an owner: AnimatorOptimizeMgr sets it in Instance and clears it in OnDestroy.
  AnimatorOptimizeMgr* instance = nullptr;

  static SkinCaches& Get() { return ProcessValue<SkinCaches>(); }
};

// Removes each occurrence, so "Coat(Clone)(Clone)" becomes "Coat" and copies of copies share one
// cache key with their template.
std::string WithoutClone(std::string name) {
  static constexpr std::string_view kClone = "(Clone)";
  for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
  return name;
}

// Records paths relative to the starting node, which is itself left out: for a root holding Hips,
// which holds Spine, Spine maps to "Hips/Spine". When a name occurs twice, the first in
// depth-first order wins. A child named like the template is not recorded, but its children still
// are.
void AddPaths(Transform* node, const std::string& prefix, const std::string& templateKey,
              ChangeSkin::BonePaths& out) {
  for (int i = 0; i < node->ChildCount(); ++i) {
    Transform* child = node->GetChild(i);
    const std::string& name = child->GetSceneObject()->GetName();
    const std::string path = prefix.empty() ? name : prefix + "/" + name;
    if (name != templateKey && !out.count(name)) out.emplace(name, path);
    AddPaths(child, path, templateKey, out);
  }
}

bool EndsWith(std::string_view s, std::string_view tail) {
  // The length is compared first; otherwise the unsigned subtraction would wrap for a name shorter
  // than the tail.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

int HexDigit(char c, const std::string& text) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw FormatException("ChangePartColor: \"" + text + "\" is not a colour (#RRGGBBAA)");
}

Animator* CharacterAnimator(SceneObject* o) { return o->GetComponentInChildren<Animator>(true); }

}  // namespace

void ChangeSkin::Describe(Fields<ChangeSkin>& f) {
  f.Add("exposedTransforms", &ChangeSkin::exposedTransforms,
        "bone names kept as nodes when the skeleton is flattened")
      .Add("needOptimized", &ChangeSkin::needOptimized,
           "folds the bones into the animator once the skin is on")
      .Add("bodyObj", &ChangeSkin::bodyObj, "kept for content; nothing reads it")
      .Add("faceObj", &ChangeSkin::faceObj, "kept for content; nothing reads it")
      .Add("hairObj", &ChangeSkin::hairObj, "kept for content; nothing reads it");
}

void ChangeSkin::OnCreate() {
  isArtMode = StoredSettings::HasKey("develop_mode") && StoredSettings::GetInt("develop_mode") == 2;
}

// Sorts the renderers by name ending on first use, inactive ones included, and anything that is
// neither Hair nor Face counts as Body. Renderers added to the character later are not picked up.
const std::map<ChangeSkin::SkinType, Handle<SkinnedMeshRenderer>>& ChangeSkin::SkinDic() {
  if (skinDicMade) return skinDic;
  skinDicMade = true;
  std::vector<Component*> found;
  GetSceneObject()->GetComponentsInChildren(TypeOf<SkinnedMeshRenderer>(), true, found);
  for (Component* c : found) {
    const std::string& name = c->GetSceneObject()->GetName();
    SkinType type = EndsWith(name, "Hair")   ? SkinType::Hair
                    : EndsWith(name, "Face") ? SkinType::Face
                                             : SkinType::Body;
    // Keeps the first renderer of a type; later ones of the same type are ignored.
    skinDic.try_emplace(type, static_cast<SkinnedMeshRenderer*>(c));
  }
  return skinDic;
}

// Built once per name and then shared. The walk needs the bones to exist as nodes, so Change
// unfolds the skeleton before calling this.
ChangeSkin::BonePaths& ChangeSkin::BoneDic() {
  if (boneDic) return *boneDic;
  SkinCaches& caches = SkinCaches::Get();
  const std::string key = WithoutClone(GetSceneObject()->GetName());
  auto it = caches.initialDic.find(key);
  if (it == caches.initialDic.end()) {
    auto paths = std::make_shared<BonePaths>();
    AddPaths(GetTransform(), "", key, *paths);
    it = caches.initialDic.emplace(key, std::move(paths)).first;
  }
  boneDic = it->second;
  return *boneDic;
}

// The returned reference points into a map, whose entries stay put when others are added, so it
// remains valid while Change goes on to fill the other caches.
const std::vector<std::string>& ChangeSkin::PartBoneNames(ActorRender* part,
                                                          const SkinnedMeshRenderer& mesh,
                                                          SkinType type) {
  static const std::vector<std::string> kNone;
  SkinCaches& c = SkinCaches::Get();
  auto* dic = type == SkinType::Body   ? &c.bodyDic
              : type == SkinType::Face ? &c.faceDic
              : type == SkinType::Hair ? &c.hairDic
                                       : nullptr;
  if (!dic) return kNone;
  // The mesh name is part of the key because one part object may carry different meshes:
  // "Coat(Clone)" with mesh "long" gives "Coat_long". A missing mesh adds an empty name.
  std::string key = WithoutClone(part->GetSceneObject()->GetName()) + "_" +
                    (mesh.sharedMesh ? mesh.sharedMesh->GetName() : std::string());
  auto it = dic->find(key);
  if (it == dic->end()) it = dic->emplace(std::move(key), part->TryGetBonesNameList()).first;
  return it->second;
}

// The array may be longer than n, since pooled ones have the fixed size kPooledBoneSlots; callers
// must use just the first n slots. A larger request gets an array of its own that never enters the
// pool.
ChangeSkin::BoneArray ChangeSkin::TakeBoneArray(size_t n) {
  SkinCaches& c = SkinCaches::Get();
  if (n > kPooledBoneSlots) return BoneArray(n);
  if (c.useBonesPool.empty()) return BoneArray(kPooledBoneSlots);
  BoneArray array = std::move(c.useBonesPool.back());
  c.useBonesPool.pop_back();
  return array;
}

void ChangeSkin::ReleaseBoneArray(BoneArray array) {
  if (array.size() > kPooledBoneSlots) return;
  // Emptied before pooling, so that a name without a path in the next use finds an empty slot and
  // not a bone of another character.
  for (auto& slot : array) slot.reset();
  SkinCaches::Get().useBonesPool.push_back(std::move(array));
}

size_t ChangeSkin::PooledBoneArrays() { return SkinCaches::Get().useBonesPool.size(); }
void ChangeSkin::ClearBoneArray() { SkinCaches::Get().useBonesPool.clear(); }
// Characters that already hold their path map keep it through the shared pointer; the others build
// it anew on next use. The bone name lists of the parts are not cleared.
void ChangeSkin::ClearCacheDic() { SkinCaches::Get().initialDic.clear(); }

void ChangeSkin::ChangeOf(SkinType type, ActorRender* newPartAR) {
  auto it = SkinDic().find(type);
  if (it == skinDic.end()) return;
  if (SkinnedMeshRenderer* r = it->second.TryGet()) Change(r, newPartAR, type);
}

// The order matters: materials are resumed and the skeleton is unfolded first, then the bones are
// looked up, and the renderer is changed last. A null renderer or part is ignored, while a
// destroyed one is left to CheckAlive.
void ChangeSkin::Change(SkinnedMeshRenderer* oldRenderer, ActorRender* newPartAR,
                        SkinType skinType) {
  if (!oldRenderer || !newPartAR) return;
  oldRenderer->CheckAlive();
  newPartAR->CheckAlive();
  MaterialMgr::Instance()->ResumeSharedMaterials(oldRenderer);
  // Folding is wanted only when there are names to keep as nodes; with an empty list the skeleton
  // is left as it is.
  const bool queued = needOptimized && !exposedTransforms.empty();
  // The bones are found below by their path in the hierarchy, which needs them to be present as
  // nodes.
  if (queued && isOptimized) {
    if (Animator* a = CharacterAnimator(GetSceneObject())) a->DeoptimizeTransformHierarchy();
    isOptimized = false;
  }
  auto* part = newPartAR->GetSceneObject()->GetComponentInChildren<SkinnedMeshRenderer>(false);
  if (!part) return;
  if (!part->sharedMesh) {
    Log::Error("资源异常！模型没有网格数据！  {}", part->GetSceneObject()->GetName());
    return;
  }
  const std::vector<std::string>& names = PartBoneNames(newPartAR, *part, skinType);
  BoneArray bones = TakeBoneArray(names.size());
  const BonePaths& paths = BoneDic();
  Transform* root = GetTransform();
  // Slot i belongs to names[i], the order the part's mesh counts its bones in. A bone the
  // character lacks leaves its slot empty, so the ones after it keep their places.
  for (size_t i = 0; i < names.size() && i < bones.size(); ++i) {
    auto path = paths.find(names[i]);
    if (path != paths.end()) bones[i] = root->Find(path->second);
  }
  Material* chosen = nullptr;
  // The material is chosen by the character's quality setting, not the part's, which is why the
  // character needs an ActorRender of its own.
  if (auto* own = GetSceneObject()->GetComponent<ActorRender>()) {
    if (!newPartAR->renderList.First()) {
      Log::Error("时装部位的renderList为空，请检查资源{}的Actor Render组件",
                 newPartAR->GetSceneObject()->GetName());
    } else {
      // Copied, so that the item's materials stay referenced while UpdateRender runs.
      const ActorRender::RenderItem first = *newPartAR->renderList.First();
      own->UpdateRender(oldRenderer, first.pbrMaterial.get(), first.uiMaterial.get(),
                        first.highMaterial.get(), first.lowMaterial.get());
      switch (own->materialQuality) {
        case MATERIAL_QUALITY_PBR:
          // PBR is the one level with a fallback: a part without a PBR material uses its high one.
          chosen = first.pbrMaterial ? first.pbrMaterial.get() : first.highMaterial.get();
          break;
        case MATERIAL_QUALITY_UI:
          chosen = first.uiMaterial.get();
          break;
        case MATERIAL_QUALITY_HIGH:
          chosen = first.highMaterial.get();
          break;
        case MATERIAL_QUALITY_LOW:
          chosen = first.lowMaterial.get();
          break;
        default:
          break;
      }
    }
  }
  // Bones, mesh and material are replaced together. With no material for the current quality this
  // block is skipped, so the new mesh is never paired with the old bones.
  if (chosen) {
    chosen->SetRenderQueue(2100);
    // The renderer keeps its own copy of the slots; the array goes back to the pool.
    oldRenderer->bones.assign(bones.begin(), bones.begin() + static_cast<long>(names.size()));
    oldRenderer->sharedMesh = part->sharedMesh;
    oldRenderer->SetSharedMaterials({Ref<Material>(chosen)});
  }
  ReleaseBoneArray(std::move(bones));
  if (queued) {
    // The callback runs some time later from the queue, when the character may be gone, so it
    // holds a handle instead of a plain pointer. The flag is set there because the skeleton is not
    // folded until then.
    Handle<ChangeSkin> self(this);
    AnimatorOptimizeMgr::Instance()->AddNeedOptimizeGameObject(this, Action([self] {
                                                                 if (ChangeSkin* c = self.TryGet())
                                                                   c->isOptimized = true;
                                                               }));
  }
}

// Reads the first eight hex digits after an optional # and ignores the rest. Empty text gives
// opaque black, and a character that is no hex digit throws.
Color ChangeSkin::ParseColor(const std::string& text) {
  if (text.empty()) return {0, 0, 0, 1};
  std::string hex = text[0] == '#' ? text.substr(1) : text;
  // Missing digits count as F, so a colour without alpha is opaque: "#80FF00" becomes 80FF00FF,
  // which gives about 0.5, 1, 0, 1.
  if (hex.size() < 8) hex.append(8 - hex.size(), 'F');
  float v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = static_cast<float>(HexDigit(hex[2 * i], text) * 16 + HexDigit(hex[2 * i + 1], text)) /
           255.0f;
  return {v[0], v[1], v[2], v[3]};
}

void ChangeSkin::ChangePartColor(int32_t partType, const std::string& byeStr,
                                 const std::string& secondaryStr) {
  // A number that matches no part finds no entry and is ignored.
  auto it = SkinDic().find(static_cast<SkinType>(partType));
  if (it == skinDic.end()) return;
  SkinnedMeshRenderer* r = it->second.TryGet();
  if (!r) return;
  // Both texts are parsed before a material is touched, so a malformed second colour cannot leave
  // the part half dyed.
  const Color dye = ParseColor(byeStr), secondary = ParseColor(secondaryStr);
  for (const Ref<Material>& m : MaterialMgr::Instance()->GetClonedMaterials(r)) {
    // Materials without the dye keyword are left alone, so one part can mix dyed and undyed slots.
    if (!Alive(m.get()) || !m->IsKeywordEnabled("ENABLE_DYE")) continue;
    m->SetColor("_DyeMaskColor", dye);
    m->SetColor("_SecondaryDyeMaskColor", secondary);
  }
}

SkinnedMeshRenderer* ChangeSkin::RendererOf(SkinType type) {
  auto it = SkinDic().find(type);
  return it == skinDic.end() ? nullptr : it->second.TryGet();
}

void ChangeSkin::ChangeColorByTex(SkinType type, Texture* texture) {
  SkinnedMeshRenderer* r = RendererOf(type);
  if (!r) return;
  // Set on this renderer's clones, so others that share the material keep their texture.
  for (const Ref<Material>& m : MaterialMgr::Instance()->GetClonedMaterials(r))
    if (Alive(m.get())) m->SetTexture("_MainTex", texture);
}

void ChangeSkin::ChangeMat(SkinType type, Material* material) {
  // The renderer's own material: the one slot it draws with, the material itself.
  if (SkinnedMeshRenderer* r = RendererOf(type)) r->SetSharedMaterial(material);
}

// Resumes the shared materials of the renderers that are still alive, undoing dyes and textures
// that were set on clones.
void ChangeSkin::Destroy() {
  for (auto& [type, r] : SkinDic())
    if (SkinnedMeshRenderer* s = r.TryGet()) MaterialMgr::Instance()->ResumeSharedMaterials(s);
}

// ---- AnimatorOptimizeMgr ------------------------------------------------------------------------

AnimatorOptimizeMgr* AnimatorOptimizeMgr::Instance() {
  // The manager is made on first use and kept across scene loads, because queued characters would
  // otherwise lose it between steps.
  SkinCaches& c = SkinCaches::Get();
  if (c.instance && !c.instance->IsDestroyed()) return c.instance;
  Ref<SceneObject> o = SceneObject::Create("AnimatorOptimizeMgr");
  SceneManager::DontDestroyOnLoad(o.get());
  c.instance = o->AddComponent<AnimatorOptimizeMgr>();
  return c.instance;
}

void AnimatorOptimizeMgr::OnDestroy() {
  SkinCaches& c = SkinCaches::Get();
  // Compared first, so that a manager destroyed late does not clear the pointer to its successor.
  if (c.instance == this) c.instance = nullptr;
}

void AnimatorOptimizeMgr::AddNeedOptimizeGameObject(ChangeSkin* chanegSkin, Action callBack) {
  waitOptimizeQueue.push_back({chanegSkin, std::move(callBack)});
  // A routine is started only when the queue goes from empty to one entry. A second character
  // added during the wait makes the size 2 and is served by the routine already running.
  if (waitOptimizeQueue.size() == 1) Scheduler::RunCoroutine(Run(this));
}

// Runs on the main scheduler's object, which outlives this one: the queue is looked up again
// after every wait, and the routine ends once the manager is gone.
Routine AnimatorOptimizeMgr::Run(Handle<AnimatorOptimizeMgr> self) {
  for (AnimatorOptimizeMgr* m = self.TryGet(); m && !m->waitOptimizeQueue.empty();
       m = self.TryGet()) {
    // The wait comes before each step, the first included, so three waiting characters are done
    // after roughly 0.3 s.
    co_await Wait::Seconds(0.1f);
    m = self.TryGet();
    if (!m) break;
    auto& queue = m->waitOptimizeQueue;
    // At most one character a step; the ones already flattened or gone are dropped.
    while (!queue.empty()) {
      // Taken off the queue before the callback runs, so the callback may itself add entries.
      WaitAnimatorOptimizeItem item = std::move(queue.front());
      queue.pop_front();
      ChangeSkin* c = item.changeSkin.TryGet();
      // A character changed twice before its turn has two entries. The first folds it and its
      // callback sets isOptimized, so the second is dropped here without a wait of its own.
      if (!c || c->GetSceneObject()->IsDestroyed() || c->isOptimized) continue;
      if (Animator* a = CharacterAnimator(c->GetSceneObject()))
        a->OptimizeTransformHierarchy(c->exposedTransforms);
      // Runs even when no animator was found, which marks the character as done.
      if (item.callBack) item.callBack();
      break;
    }
  }
}

}  // namespace Corvath
