// The render component of every actor model part: its renderers with one prepared material a
// quality tier, the grey and multi-colour post effects, main-texture swaps, the shadow layer, the
// part's attached effects, and the material effects (dissolve, fade, blink) it owns. Every
// material change goes to the renderer's clone from the material service, never to a shared
// material; a tier switch puts the shared ones back.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/base/Callback.h"
#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "tolk/Collections.h"

namespace Corvath {

class GameObjectAttach;
class ActorRender;
class ActorRenderItem;

// Material quality tiers of actors; -1 while none is chosen.
constexpr int MATERIAL_QUALITY_PBR = 0;
constexpr int MATERIAL_QUALITY_UI = 1;
constexpr int MATERIAL_QUALITY_HIGH = 2;
constexpr int MATERIAL_QUALITY_LOW = 3;

enum class ActoRenderEffectType : int32_t { DissolveEffect = 0, FadeEffect = 1, BlinkEffect = 2 };

// A material effect on the owner's items; the owner ticks it every frame.
class IActorRenderEffect {
 public:
  virtual ~IActorRenderEffect() = default;
  virtual ActoRenderEffectType GetEffectType() const = 0;
  virtual void StopEffect() = 0;
  virtual void UpdateEffect() = 0;
};

class ActorRender final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ActorRender, KestoEngine::ScriptComponent)

 public:
  struct RenderItem {
    static constexpr const char* kRecordName = "RenderItem";
    static void Describe(KestoEngine::Fields<RenderItem>& fields);
    KestoEngine::Handle<KestoEngine::Renderer> renderer;
    KestoEngine::Ref<KestoEngine::Material> pbrMaterial;  // may be absent
    KestoEngine::Ref<KestoEngine::Material> uiMaterial;
    KestoEngine::Ref<KestoEngine::Material> highMaterial;  // also the tier 0 fallback
    KestoEngine::Ref<KestoEngine::Material> lowMaterial;
    bool notCastShadow = false;
  };
  // The part's items, in the list that scripts get from GetRenderList and may change:
  // ActorRenderItem objects, and whatever else a script puts in, which the component passes over.
  // Authored as an array of RenderItem records; a clone gets copies of the items as they are.
  class ItemList {
   public:
    ItemList();
    tolk::ScriptList& List() const { return *list_; }
    void Assign(const std::vector<RenderItem>& items);
    std::vector<RenderItem> Records() const;
    // The first item, or null.
    RenderItem* First() const;
    // f(RenderItem&) for each item, by index, so that f may change the list.
    template <class F>
    void ForEach(F&& f) const;

   private:
    KestoEngine::Ref<tolk::ScriptList> list_;
  };

  ActorRender();
  ~ActorRender() override;
  static void Describe(KestoEngine::Fields<ActorRender>& fields);

  ItemList renderList;
  int32_t materialQuality = -1;
  bool isCastShadow = false;
  bool isDisableAllAttachEffect = false;
  int32_t effectQualityLevel = -1;
  bool isGray = false;
  bool isHdTexture = false;
  bool isMultiColor = false;
  KestoEngine::Color multiColor = KestoEngine::Color::White();
  KestoEngine::Ref<KestoEngine::Material> overrideMaterial;
  bool isChangeMainTex = false;
  std::map<int32_t, std::pair<KestoEngine::Handle<KestoEngine::Renderer>,
                              KestoEngine::Ref<KestoEngine::Texture>>>
      mainDir;  // by renderer instance id
  std::vector<KestoEngine::Handle<GameObjectAttach>> allAttachEffects;
  std::vector<KestoEngine::Handle<KestoEngine::MeshRenderer>> meshRenderers;
  bool postEffectIsEnable = false;
  int32_t postEffectType = 0;
  glm::vec4 postEffectParam{0};
  bool isLerpProbe = false;
  std::vector<std::string> bonesNameList;
  // Declared by the content; nothing reads them.
  bool isAntiqueEditor = false, curIsAntiqueEditor = false, isAntique = false;
  float xScale = 1, yScale = 1;
  int32_t antiqueIndex = 0;

  tolk::ScriptList* GetRenderList() { return &renderList.List(); }
  void SetRenderList(const std::vector<RenderItem>& list) { renderList.Assign(list); }
  std::vector<KestoEngine::SkinnedMeshRenderer*> GetSkinnedMeshRenderers() const;
  std::vector<KestoEngine::Renderer*> GetRenderers() const;
  int32_t GetMaterialQuality() const noexcept { return materialQuality; }

  void SetMaterialQuality(int32_t quality);
  void SetRenderOverrideMaterial(KestoEngine::Material* material);
  void SetPostEffect(bool isEnable, int32_t type, const glm::vec4& param);
  void SetIsHdTexture(bool hd);
  void SetIsGray(bool gray);
  void UpdateGray() { SetPostEffect(isGray, 1, glm::vec4(0)); }
  void SetIsMultiColor(bool enable, const KestoEngine::Color& color);
  void UpdateMultiColor();
  void SetIsCastShadow(bool cast);
  void SetSkinQuality(KestoEngine::SkinQuality quality);
  void SetIsDisableAllAttachEffects(bool disable, int32_t level = -1);
  void SetMainTexture(KestoEngine::Texture* texture);
  void ResetMainTexture();
  void SetIsLerpProbe(bool lerp, bool force = false);
  void SetIsCulled(bool) {}
  void TryEnableGPUInstancing(KestoEngine::Material*) {}
  void SetMaterialKeyword(const std::string& keyword, bool isEnable, bool isHDKeyword = false);

  void StopAllRenderEffects();
  void PlayDissolveEffect(KestoEngine::Texture* texture);
  void PlayFadeEffect(bool isFadeIn, float time, KestoEngine::Action callback);
  void PlayBlinkEffect();
  // The owner's effect of that type, made and appended when absent; null for other types.
  IActorRenderEffect* GetRenderEffect(ActoRenderEffectType type);
  const std::vector<std::unique_ptr<IActorRenderEffect>>& RenderEffects() const {
    return rendEffects;
  }

  // For the skin swapper.
  void UpdateRender(KestoEngine::Renderer* renderer, KestoEngine::Material* pbr,
                    KestoEngine::Material* ui, KestoEngine::Material* high,
                    KestoEngine::Material* low);
  const std::vector<std::string>& TryGetBonesNameList();

  // The clone of an item's renderer, made on first use; null when the renderer is gone.
  static KestoEngine::Material* CloneOf(const RenderItem& item);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void UpdateSharedMaterial();
  void ApplyPostEffect();
  void GatherAttachEffects();
  std::vector<std::unique_ptr<IActorRenderEffect>> rendEffects;
  bool attachGathered_ = false;
};

// One render item in a part's list, shared with the scripts that hold the list.
class ActorRenderItem final : public KestoEngine::Object {
  KESTO_TYPE(ActorRenderItem, KestoEngine::Object)

 public:
  ActorRenderItem() = default;
  explicit ActorRenderItem(ActorRender::RenderItem r) : item(std::move(r)) {}
  ActorRender::RenderItem item;
};

template <class F>
void ActorRender::ItemList::ForEach(F&& f) const {
  auto& entries = list_->Items();
  for (size_t i = 0; i < entries.size(); ++i) {
    KestoEngine::Ref<KestoEngine::Object> keep = entries[i].object;
    if (auto* entry = KestoEngine::As<ActorRenderItem>(keep.get())) f(entry->item);
  }
}

// Data-only per-quality materials of a skin part template.
class SkinActorRender final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SkinActorRender, KestoEngine::ScriptComponent)

 public:
  struct RenderItem {
    static constexpr const char* kRecordName = "SkinRenderItem";
    static void Describe(KestoEngine::Fields<RenderItem>& fields);
    KestoEngine::Ref<KestoEngine::Material> highMaterial, midMaterial, lowMaterial, uiMaterial;
    bool notCastShadow = false;
  };
  SkinActorRender() = default;
  static void Describe(KestoEngine::Fields<SkinActorRender>& fields);
  std::vector<RenderItem> renderList;
  const std::vector<RenderItem>& RenderList() const noexcept { return renderList; }
};

}  // namespace Corvath
