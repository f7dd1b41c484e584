/*
 * Tracks which renderers were given their own material copies. GetClonedMaterials opens a record
 * holding the original list, and SetSharedMaterials closes it and unloads the copies; the resume
 * and single-material calls build on these two. Update and OnGameStop drop records without
 * touching materials. The shader property lookup and the mip bias component below stand apart from
 * the records.
 */
#include "render/MaterialMgr.h"

#include "kesto/gfx/shaders/ShaderProperties.h"

using KestoEngine::Alive;
using KestoEngine::Material;
using KestoEngine::Ref;
using KestoEngine::Renderer;

KESTO_DEFINE_TYPE(MipmapControl)
KESTO_DEFINE_TYPE(MaterialMgrSingleton)
KESTO_DEFINE_TYPE(MaterialMgr)

MaterialMgr* MaterialMgrSingleton::Instance() {
  return Corvath::Singleton<MaterialMgr>::Instance();
}

MaterialMgr::Materials MaterialMgr::GetClonedMaterials(Renderer* renderer) {
  if (!Alive(renderer)) return {};
  // In this mode no record is made, so there is nothing to resume later.
  if (isLimitMaterialClone) return renderer->sharedMaterials;
  // Only the first call fills the record, and it does so before GetMaterials is called. A later
  // call finds the entry and leaves the original list as it was.
  auto [it, added] = sharedMaterialsDic_.try_emplace(renderer->GetInstanceID());
  if (added) {
    it->second.renderer = renderer;
    it->second.shared = renderer->sharedMaterials;
  }
  return renderer->GetMaterials();
}

Material* MaterialMgr::GetClonedMaterial(Renderer* renderer) {
  Materials m = GetClonedMaterials(renderer);
  // The local list gives up its references on return, so the caller gets a borrowed pointer, or
  // null for a dead renderer or an empty list.
  return m.empty() ? nullptr : m[0].get();
}

bool MaterialMgr::HasRecord(Renderer* renderer) const {
  return renderer && sharedMaterialsDic_.count(renderer->GetInstanceID()) != 0;
}

MaterialMgr::Materials MaterialMgr::GetSharedMaterials(Renderer* renderer) {
  if (!Alive(renderer)) return {};
  auto it = sharedMaterialsDic_.find(renderer->GetInstanceID());
  // With a record, this is the list from before the first copy; without one, the renderer's
  // present list.
  return it != sharedMaterialsDic_.end() ? it->second.shared : renderer->sharedMaterials;
}

void MaterialMgr::SetSharedMaterials(Renderer* renderer, const Materials& sharedMaterials) {
  if (!Alive(renderer)) return;
  // A copy first: the list handed in may be the record's own, which goes below.
  Materials materials = sharedMaterials;
  auto it = sharedMaterialsDic_.find(renderer->GetInstanceID());
  // Copies are unloaded only for a renderer with a record. They are gone through before the new
  // list replaces them, and erasing the record lets a later clone request record the new list.
  if (it != sharedMaterialsDic_.end()) {
    sharedMaterialsDic_.erase(it);
    for (const Ref<Material>& clone : renderer->MaterialInstances())
      if (Alive(clone.get())) clone->Unload();
  }
  renderer->SetSharedMaterials(std::move(materials));
}

void MaterialMgr::ResumeSharedMaterials(Renderer* renderer) {
  if (!Alive(renderer)) return;
  auto it = sharedMaterialsDic_.find(renderer->GetInstanceID());
  if (it != sharedMaterialsDic_.end()) SetSharedMaterials(renderer, it->second.shared);
}

void MaterialMgr::SetSharedMaterial(Renderer* renderer, Material* material) {
  if (!Alive(renderer) || !material) return;
  // Starting from the recorded originals keeps copies out of the other slots. Setting X on [A, B]
  // gives [X, B], and on an empty list gives [X].
  Materials m = GetSharedMaterials(renderer);
  if (m.empty()) m.resize(1);
  m[0] = material;
  SetSharedMaterials(renderer, m);
}

void MaterialMgr::ResumeMaterialsKeywordsAndRenderQueue(Renderer* renderer) {
  if (!Alive(renderer)) return;
  auto it = sharedMaterialsDic_.find(renderer->GetInstanceID());
  if (it == sharedMaterialsDic_.end()) return;
  const Materials& recorded = it->second.shared;
  const Materials& current = renderer->MaterialInstances();
  // Slots are paired by index up to the shorter list: with three copies and two originals, only
  // slots 0 and 1 are restored. The copies stay in place; just their queue and keywords change.
  for (size_t i = 0; i < current.size() && i < recorded.size(); ++i) {
    Material* inst = current[i].get();
    Material* orig = recorded[i].get();
    if (!inst || !Alive(orig)) continue;
    inst->SetRenderQueue(orig->RenderQueue());
    inst->SetKeywords(orig->Keywords());
  }
}

void MaterialMgr::Update() {
  for (auto it = sharedMaterialsDic_.begin(); it != sharedMaterialsDic_.end(); ++it) {
    if (!it->second.renderer) {
      // The erase invalidates the iterator, so the walk must end here. Two dead renderers take two
      // calls.
      sharedMaterialsDic_.erase(it);
      return;
    }
  }
}

void MaterialMgr::OnGameStop() { sharedMaterialsDic_.clear(); }

int32_t ShaderProperty::MainColor() {
  static std::optional<int32_t> mainColor;
  if (!mainColor) mainColor = KestoEngine::PropertyIds::Get("_MainColor");
  return *mainColor;
}

void MipmapControl::Describe(KestoEngine::Fields<MipmapControl>& f) {
  f.Add("textures", &MipmapControl::textures, "the textures whose mip-map bias it sets")
      .Add("mipMapBias", &MipmapControl::mipMapBias,
           "bias set while enabled (negative sharpens); 0 again when disabled");
}

void MipmapControl::OnEnable() {
  for (const auto& t : textures)
    if (t) t->mipMapBias = mipMapBias;
}

// Writes 0 whatever bias a texture had before OnEnable; that earlier value is not kept.
void MipmapControl::OnDisable() {
  for (const auto& t : textures)
    if (t) t->mipMapBias = 0;
}
