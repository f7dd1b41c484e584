/*
 * Applies materials, keywords and textures to the renderers of one model part, reading them from a
 * list that scripts can also edit. Setters store the wanted state, mostly return early when it is
 * unchanged, and then walk the list with ForEach. UpdateSharedMaterial installs the shared
 * material of the tier or the override, while post effects, keywords and texture swaps work on the
 * clone from CloneOf. Because a tier switch discards those clones, it ends by applying an active
 * grey or multi-colour effect again. Material effects are created on demand by GetRenderEffect,
 * kept for reuse and ticked from OnUpdate.
 */
#include "world/looks/ActorRender.h"

#include "kesto/base/Time.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/MaterialMgr.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "world/GameLayers.h"
#include "world/effects/AttachPoints.h"
#include "world/looks/ActorRenderEffects.h"

using namespace KestoEngine;

// A part's item list is authored as an array of records, and a clone gets copies of the items
// it holds at the time.
template <>
struct KestoEngine::FieldCodecFor<Corvath::ActorRender::ItemList> : FieldCodec {
  using List = Corvath::ActorRender::ItemList;
  using Records = std::vector<Corvath::ActorRender::RenderItem>;
  // Kind, type name, nested table and element all come from the codec of a plain record vector, so
  // the list is described to the field system as an ordinary array.
  FieldKind Kind() const override { return CodecOf<Records>().Kind(); }
  std::string TypeName() const override { return CodecOf<Records>().TypeName(); }
  void Read(void* v, FieldReader& in) const override {
    // Read into a temporary first, as the list holds ActorRenderItem objects rather than bare
    // records; Assign wraps them.
    Records items;
    CodecOf<Records>().Read(&items, in);
    static_cast<List*>(v)->Assign(items);
  }
  void Copy(void* d, const void* s, const CloneMap& map) const override {
    // Records leaves out whatever else scripts have put in the list, so a clone starts with render
    // items only, each in a new object that is not shared with the source.
    const Records from = static_cast<const List*>(s)->Records();
    Records to;
    CodecOf<Records>().Copy(&to, &from, map);
    static_cast<List*>(d)->Assign(to);
  }
  const FieldTable* Nested() const override { return CodecOf<Records>().Nested(); }
  std::string Text(const void* v) const override {
    const Records items = static_cast<const List*>(v)->Records();
    return CodecOf<Records>().Text(&items);
  }
  const FieldCodec* Element() const override { return CodecOf<Records>().Element(); }
};

namespace Corvath {

KESTO_DEFINE_TYPE(ActorRender)
KESTO_DEFINE_TYPE(SkinActorRender)
KESTO_DEFINE_TYPE(ActorRenderItem)

ActorRender::ItemList::ItemList() : list_(MakeRef<tolk::ScriptList>()) {}

void ActorRender::ItemList::Assign(const std::vector<RenderItem>& items) {
  auto& entries = list_->Items();
  // The entries are replaced but the list object stays, so a script that already holds the list
  // from GetRenderList sees the new items.
  entries.clear();
  for (const RenderItem& r : items) entries.emplace_back(MakeRef<ActorRenderItem>(r).get());
}

std::vector<ActorRender::RenderItem> ActorRender::ItemList::Records() const {
  std::vector<RenderItem> out;
  // Copies, so changing a returned record has no effect on the part until the records go back
  // through Assign.
  ForEach([&](const RenderItem& r) { out.push_back(r); });
  return out;
}

ActorRender::RenderItem* ActorRender::ItemList::First() const {
  for (const tolk::Variant& v : list_->Items())
    if (auto* entry = As<ActorRenderItem>(v.object.get())) return &entry->item;
  return nullptr;
}

namespace {

// The engine's vector equality: squared distance below 1e-10.
bool SameVector(const glm::vec4& a, const glm::vec4& b) {
  glm::vec4 d = a - b;
  // That is a distance of 1e-5. Colours that differ by 0.001 in one channel give 1e-6 and count as
  // different, while a difference of 0.000001 gives 1e-12 and counts as equal.
  return glm::dot(d, d) < 1e-10f;
}

glm::vec4 ToVector(const Color& c) { return {c.r, c.g, c.b, c.a}; }

const char* PostEffectKey(int32_t type) {
  switch (type) {
    case 1:
      return "NormalGray";
    case 2:
      return "MultiColor";
    default:
      return "";
  }
}

}  // namespace

void ActorRender::RenderItem::Describe(Fields<RenderItem>& f) {
  f.Add("renderer", &RenderItem::renderer, "the renderer whose material changes")
      .Add("pbrMaterial", &RenderItem::pbrMaterial, "material of the highest tier; may be absent")
      .Add("uiMaterial", &RenderItem::uiMaterial, "material while the actor is shown in the UI")
      .Add("highMaterial", &RenderItem::highMaterial,
           "material of the high tier, and the top tier's fallback")
      .Add("lowMaterial", &RenderItem::lowMaterial, "material of the low tier")
      .Add("notCastShadow", &RenderItem::notCastShadow, "the renderer never casts a shadow");
}

void ActorRender::Describe(Fields<ActorRender>& f) {
  f.Add("renderList", &ActorRender::renderList, "the part's renderers with their tier materials")
      .Add("overrideMaterial", &ActorRender::overrideMaterial,
           "replaces every tier's material when set")
      .Add("isAntiqueEditor", &ActorRender::isAntiqueEditor, "kept for content; nothing reads it")
      .Add("xScale", &ActorRender::xScale, "kept for content; nothing reads it")
      .Add("yScale", &ActorRender::yScale, "kept for content; nothing reads it")
      .Add("antiqueIndex", &ActorRender::antiqueIndex, "kept for content; nothing reads it");
}

ActorRender::ActorRender() = default;
ActorRender::~ActorRender() = default;

// Callers must test for null, which is what an item with a destroyed renderer gives.
Material* ActorRender::CloneOf(const RenderItem& item) {
  Renderer* r = item.renderer.TryGet();
  return r ? MaterialMgr::Instance()->GetClonedMaterial(r) : nullptr;
}

void ActorRender::OnCreate() {
  multiColor = Color::White();
  GatherAttachEffects();
  // Filled from the list as it stands at creation; items that scripts add later do not appear in
  // meshRenderers.
  meshRenderers.clear();
  renderList.ForEach([&](const RenderItem& item) {
    if (Renderer* r = item.renderer.TryGet())
      if (r->Is<MeshRenderer>()) meshRenderers.push_back(static_cast<MeshRenderer*>(r));
  });
}

void ActorRender::GatherAttachEffects() {
  // Lets SetIsDisableAllAttachEffects tell whether a search has been made, as it may be called
  // before OnCreate. OnCreate searches again, and clearing the list first keeps that from doubling
  // the entries.
  attachGathered_ = true;
  allAttachEffects.clear();
  std::vector<Component*> found;
  GetSceneObject()->GetComponentsInChildren(TypeOf<GameObjectAttach>(), false, found);
  for (Component* c : found) allAttachEffects.push_back(static_cast<GameObjectAttach*>(c));
}

void ActorRender::OnUpdate() {
  // By index: an effect's callback may make another effect, which is appended.
  for (size_t i = 0; i < rendEffects.size(); ++i) {
    rendEffects[i]->UpdateEffect();
    // An effect's callback may also destroy this component, and the loop must then not touch
    // rendEffects again.
    if (IsDestroyed()) return;
  }
}

std::vector<SkinnedMeshRenderer*> ActorRender::GetSkinnedMeshRenderers() const {
  std::vector<SkinnedMeshRenderer*> out;
  renderList.ForEach([&](const RenderItem& item) {
    if (Renderer* r = item.renderer.TryGet())
      if (r->Is<SkinnedMeshRenderer>()) out.push_back(static_cast<SkinnedMeshRenderer*>(r));
  });
  return out;
}

std::vector<Renderer*> ActorRender::GetRenderers() const {
  std::vector<Renderer*> out;
  // Null is kept for a destroyed renderer, so the result has one entry per render item, in order.
  // GetSkinnedMeshRenderers drops such items instead.
  renderList.ForEach([&](const RenderItem& item) { out.push_back(item.renderer.TryGet()); });
  return out;
}

// ---- tiers -----------------------------------------------------------------------------------

void ActorRender::SetMaterialQuality(int32_t quality) {
  // Out-of-range values are ignored, so once a tier is chosen the initial -1 cannot be set again
  // through here.
  if (quality < 0 || quality > 3 || quality == materialQuality) return;
  materialQuality = quality;
  UpdateSharedMaterial();
}

void ActorRender::SetRenderOverrideMaterial(Material* material) {
  if (material == overrideMaterial.get()) return;
  // Stored before the update, which reads it: a null material removes the override and lets the
  // items' tier materials back in.
  overrideMaterial = material;
  UpdateSharedMaterial();
}

void ActorRender::UpdateSharedMaterial() {
  MaterialMgr* mgr = MaterialMgr::Instance();
  renderList.ForEach([&](const RenderItem& item) {
    Renderer* r = item.renderer.TryGet();
    if (!r) return;
    if (overrideMaterial) {
      mgr->SetSharedMaterial(r, overrideMaterial.get());
      // Leaves only the lambda, so the walk goes on to the next item. The override takes
      // precedence over every tier and does not change whether the renderer is enabled.
      return;
    }
    switch (materialQuality) {
      case MATERIAL_QUALITY_PBR:
        r->SetEnabled(true);
        mgr->SetSharedMaterial(r,
                               item.pbrMaterial ? item.pbrMaterial.get() : item.highMaterial.get());
        break;
      case MATERIAL_QUALITY_UI:
        r->SetEnabled(true);
        mgr->SetSharedMaterial(r, item.uiMaterial.get());
        break;
      case MATERIAL_QUALITY_HIGH:
        // Shown exactly when the item has a low material, as the content expects.
        r->SetEnabled(static_cast<bool>(item.lowMaterial));
        mgr->SetSharedMaterial(r, item.highMaterial.get());
        break;
      case MATERIAL_QUALITY_LOW:
        r->SetEnabled(true);
        mgr->SetSharedMaterial(r, item.lowMaterial.get());
        break;
      // Reached while no tier has been chosen: the renderer keeps the material it has.
      default:
        break;
    }
  });
  // The switch dropped the clones that carried the post effect: it goes on the new ones, past
  // the unchanged-state test, which still holds the old state.
  if (!overrideMaterial && (isGray || isMultiColor)) {
    // Only one post effect state exists, so when both flags are set multi-colour wins and grey is
    // not put on the new clones.
    if (isMultiColor) {
      postEffectIsEnable = true;
      postEffectType = 2;
      postEffectParam = ToVector(multiColor);
    } else {
      postEffectIsEnable = true;
      postEffectType = 1;
      postEffectParam = glm::vec4(0);
    }
    ApplyPostEffect();
  }
}

// ---- post effects ----------------------------------------------------------------------------

void ActorRender::SetPostEffect(bool isEnable, int32_t type, const glm::vec4& param) {
  // Grey and multi-colour share this state. From the initial (false, 0, zero), SetIsGray(true)
  // asks for (true, 1, zero) and is applied; asking for the same again returns here without
  // touching a clone.
  if (isEnable == postEffectIsEnable && type == postEffectType &&
      SameVector(param, postEffectParam))
    return;
  postEffectIsEnable = isEnable;
  postEffectType = type;
  postEffectParam = param;
  ApplyPostEffect();
}

void ActorRender::ApplyPostEffect() {
  const std::string key = PostEffectKey(postEffectType);
  renderList.ForEach([&](const RenderItem& item) {
    Material* m = CloneOf(item);
    if (!m) return;
    // An empty key names no effect, so both keywords are cleared whatever postEffectIsEnable says.
    if (key.empty()) {
      OptimizeShaderKeywordAsset::DisableKeyword(m, "NormalGray");
      OptimizeShaderKeywordAsset::DisableKeyword(m, "MultiColor");
    } else if (postEffectIsEnable) {
      OptimizeShaderKeywordAsset::EnableKeyword(m, key, true);
      m->SetVector("_PostEffectParam", postEffectParam);
    } else {
      // Only the keyword is removed; _PostEffectParam keeps its last value and is written again
      // when an effect is next enabled.
      OptimizeShaderKeywordAsset::DisableKeyword(m, key);
    }
  });
}

void ActorRender::SetIsGray(bool gray) {
  if (gray == isGray) return;
  isGray = gray;
  UpdateGray();
}

void ActorRender::SetIsMultiColor(bool enable, const Color& color) {
  // A new colour alone is enough to pass this test, so an effect that is already on can be
  // recoloured without switching it off first.
  if (enable == isMultiColor && SameVector(ToVector(color), ToVector(multiColor))) return;
  isMultiColor = enable;
  multiColor = color;
  SetPostEffect(enable, 2, ToVector(color));
}

void ActorRender::UpdateMultiColor() { SetPostEffect(isMultiColor, 2, ToVector(multiColor)); }

void ActorRender::SetIsHdTexture(bool hd) {
  if (hd == isHdTexture) return;
  isHdTexture = hd;
  // The HD branch of SetMaterialKeyword picks its own keyword and does not read the first
  // argument.
  SetMaterialKeyword("", hd, true);
}

void ActorRender::SetIsLerpProbe(bool lerp, bool force) {
  // With force the keyword is written even though the flag is unchanged, which lets a caller
  // repeat it on clones made since the last call.
  if (!force && lerp == isLerpProbe) return;
  isLerpProbe = lerp;
  SetMaterialKeyword("_PROBE_BLEND", lerp);
}

// Nothing is remembered here: the keyword goes to the clones of the items listed now, and the
// setters above hold the flags. HDTexture goes through OptimizeShaderKeywordAsset, other keywords
// straight to the material.
void ActorRender::SetMaterialKeyword(const std::string& keyword, bool isEnable, bool isHDKeyword) {
  renderList.ForEach([&](const RenderItem& item) {
    Material* m = CloneOf(item);
    if (!m) return;
    if (isHDKeyword) {
      if (isEnable)
        OptimizeShaderKeywordAsset::EnableKeyword(m, "HDTexture", true);
      else
        OptimizeShaderKeywordAsset::DisableKeyword(m, "HDTexture");
    } else if (isEnable) {
      m->EnableKeyword(keyword);
    } else {
      m->DisableKeyword(keyword);
    }
  });
}

// ---- layers, skinning, attached effects, textures ----------------------------------------------

void ActorRender::SetIsCastShadow(bool cast) {
  isCastShadow = cast;
  const int32_t shadowLayer = GameLayers::CastShadow();
  renderList.ForEach([&](const RenderItem& item) {
    Renderer* r = item.renderer.TryGet();
    if (!r) return;
    // Shadow casting is chosen by the object's layer. An item marked notCastShadow, or a project
    // without the shadow layer (a negative index), ends on the default layer even when cast is
    // true.
    const bool onShadow = cast && !item.notCastShadow && shadowLayer >= 0;
    r->GetSceneObject()->SetLayer(onShadow ? shadowLayer : GameLayers::Default());
  });
}

void ActorRender::SetSkinQuality(SkinQuality quality) {
  // Written to the skinned renderers listed now and not stored, so a renderer added later needs
  // another call.
  for (SkinnedMeshRenderer* r : GetSkinnedMeshRenderers()) r->quality = quality;
}

void ActorRender::SetIsDisableAllAttachEffects(bool disable, int32_t level) {
  // Both values must match to skip the work, so a change of level alone still reaches the effects.
  if (disable == isDisableAllAttachEffect && level == effectQualityLevel) return;
  isDisableAllAttachEffect = disable;
  effectQualityLevel = level;
  if (!attachGathered_) GatherAttachEffects();
  // A copy: a report of the switch may reach a script that edits the part.
  auto effects = allAttachEffects;
  for (const auto& a : effects)
    if (GameObjectAttach* g = a.TryGet()) g->SetIsSceneOptimize(disable, level);
}

void ActorRender::SetMainTexture(Texture* texture) {
  renderList.ForEach([&](const RenderItem& item) {
    Renderer* r = item.renderer.TryGet();
    Material* m = CloneOf(item);
    // A clone exists only for a live renderer, so this test also covers the uses of r below.
    if (!m) return;
    // Only the first swap records the texture. With A authored and then B and C set in turn, the
    // entry still holds A, which is what ResetMainTexture restores.
    if (!mainDir.count(r->GetInstanceID()))
      mainDir[r->GetInstanceID()] = {r, m->GetTexture("_MainTex")};
    isChangeMainTex = true;
    m->SetTexture("_MainTex", texture);
  });
}

void ActorRender::ResetMainTexture() {
  if (isChangeMainTex) {
    for (auto& [id, entry] : mainDir) {
      Renderer* r = entry.first.TryGet();
      if (!r) continue;
      // Reads the materials the renderer already has rather than calling CloneOf, so restoring a
      // texture does not create a clone just for that. Destroyed renderers and ones with no first
      // material are passed over.
      const auto& instances = r->GetMaterials();
      if (instances.empty() || !instances[0]) continue;
      if (instances[0]->GetTexture("_MainTex") != entry.second.get())
        instances[0]->SetTexture("_MainTex", entry.second);
    }
  }
  isChangeMainTex = false;
  // Emptied so that the next SetMainTexture records the textures in use at that time rather than
  // these old ones.
  mainDir.clear();
}

// ---- effects -----------------------------------------------------------------------------------

IActorRenderEffect* ActorRender::GetRenderEffect(ActoRenderEffectType type) {
  // At most one effect of a type exists per part, so playing an effect again reuses the object,
  // along with the state it holds.
  for (auto& e : rendEffects)
    if (e->GetEffectType() == type) return e.get();
  std::unique_ptr<IActorRenderEffect> made;
  switch (type) {
    case ActoRenderEffectType::DissolveEffect:
      made = std::make_unique<ActorRenderDissolveEffect>(this);
      break;
    case ActoRenderEffectType::FadeEffect:
      made = std::make_unique<ActorRenderFadeEffect>(this);
      break;
    case ActoRenderEffectType::BlinkEffect:
      made = std::make_unique<ActorRenderBlinkEffect>(this);
      break;
    default:
      return nullptr;
  }
  // The vector owns the effects through pointers, so growing it does not move them and pointers
  // returned earlier stay valid.
  rendEffects.push_back(std::move(made));
  return rendEffects.back().get();
}

void ActorRender::StopAllRenderEffects() {
  // Stopped effects stay in the list and go on being ticked by OnUpdate. Indexing copes with an
  // effect being appended during the loop.
  for (size_t i = 0; i < rendEffects.size(); ++i) rendEffects[i]->StopEffect();
}

void ActorRender::PlayDissolveEffect(Texture* texture) {
  auto* d = static_cast<ActorRenderDissolveEffect*>(
      GetRenderEffect(ActoRenderEffectType::DissolveEffect));
  // Any running dissolve is stopped before its texture changes, and the texture is set before
  // playing starts. The cast holds because GetRenderEffect creates just this class for the type.
  d->StopEffect();
  d->dissolveTexture = texture;
  d->PlayEffect();
}

void ActorRender::PlayFadeEffect(bool isFadeIn, float time, Action callback) {
  static_cast<ActorRenderFadeEffect*>(GetRenderEffect(ActoRenderEffectType::FadeEffect))
      ->PlayEffect(isFadeIn, time, std::move(callback));
}

void ActorRender::PlayBlinkEffect() {
  static_cast<ActorRenderBlinkEffect*>(GetRenderEffect(ActoRenderEffectType::BlinkEffect))
      ->PlayEffect();
}

// ---- for the skin swapper ----------------------------------------------------------------------

void ActorRender::UpdateRender(Renderer* renderer, Material* pbr, Material* ui, Material* high,
                               Material* low) {
  // Needed because an item whose renderer was destroyed also resolves to null: a null argument
  // would match all such items and overwrite their materials.
  if (!renderer) return;
  renderList.ForEach([&](RenderItem& item) {
    if (item.renderer.TryGet() != renderer) return;
    // Only the stored materials change. The renderer goes on showing its present one until
    // UpdateSharedMaterial next runs, on a change of tier or override.
    item.pbrMaterial = pbr;
    item.uiMaterial = ui;
    item.highMaterial = high;
    item.lowMaterial = low;
  });
}

const std::vector<std::string>& ActorRender::TryGetBonesNameList() {
  // Cached after the first successful search and not refreshed if the bones change later. While no
  // names have been found, each call searches again.
  if (!bonesNameList.empty()) return bonesNameList;
  auto* skinned = GetSceneObject()->GetComponentInChildren<SkinnedMeshRenderer>(false);
  if (!skinned) return bonesNameList;
  for (const auto& bone : skinned->bones) {
    Transform* t = bone.TryGet();
    // A destroyed bone still takes a place, so that an index into the names matches the same index
    // into the renderer's bones.
    bonesNameList.push_back(t ? t->GetSceneObject()->GetName() : std::string());
  }
  return bonesNameList;
}

// ---- SkinActorRender ---------------------------------------------------------------------------

void SkinActorRender::RenderItem::Describe(Fields<RenderItem>& f) {
  f.Add("highMaterial", &RenderItem::highMaterial, "material of the high tier")
      .Add("midMaterial", &RenderItem::midMaterial, "kept for content; nothing reads it")
      .Add("lowMaterial", &RenderItem::lowMaterial, "material of the low tier")
      .Add("uiMaterial", &RenderItem::uiMaterial, "material while the actor is shown in the UI")
      .Add("notCastShadow", &RenderItem::notCastShadow, "the renderer never casts a shadow");
}

void SkinActorRender::Describe(Fields<SkinActorRender>& f) {
  // This list is a plain vector of records, so the ItemList codec above plays no part in it, and
  // the records have no renderer field, just materials and the shadow flag.
  f.Add("renderList", &SkinActorRender::renderList, "the renderers and their materials by tier");
}

}  // namespace Corvath
