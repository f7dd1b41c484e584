// Swapping the skinned parts of a character (body, face, hair): a new part's mesh is rebound to
// the character's own bones by name, takes the part material of the character's tier, and its
// tier materials go into the character's ActorRender for later switches. Parts are dyed through
// two mask colours. Bone paths and part bone names are cached for the process, bone arrays are
// pooled; a flattened character is put back for a swap and flattened again later, one character
// every 0.1 s, by AnimatorOptimizeMgr.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/base/Callback.h"
#include "kesto/base/color/Color.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/routines/Routine.h"

namespace Corvath {

class ActorRender;

class ChangeSkin final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(ChangeSkin, KestoEngine::ScriptComponent)

 public:
  enum class SkinType : int32_t { Body = 0, Face = 1, Hair = 2 };
  using BonePaths = std::map<std::string, std::string, std::less<>>;
  using BoneArray = std::vector<KestoEngine::Handle<KestoEngine::Transform>>;
  static constexpr size_t kPooledBoneSlots = 100;

  ChangeSkin() = default;
  static void Describe(KestoEngine::Fields<ChangeSkin>& fields);

  std::vector<std::string> exposedTransforms;  // kept as nodes when the skeleton is flattened
  bool needOptimized = false;
  bool isOptimized = false;
  KestoEngine::Handle<KestoEngine::SceneObject> bodyObj, faceObj, hairObj;  // editor previews
  std::shared_ptr<BonePaths> boneDic;  // shared by every character of the template
  std::map<SkinType, KestoEngine::Handle<KestoEngine::SkinnedMeshRenderer>> skinDic;
  bool skinDicMade = false;
  bool isArtMode = false;

  bool IsOptimized() const noexcept { return isOptimized; }
  void ChangeBody(ActorRender* newPartAR) { ChangeOf(SkinType::Body, newPartAR); }
  void ChangeFace(ActorRender* newPartAR) { ChangeOf(SkinType::Face, newPartAR); }
  void ChangeHair(ActorRender* newPartAR) { ChangeOf(SkinType::Hair, newPartAR); }
  void Change(KestoEngine::SkinnedMeshRenderer* oldRenderer, ActorRender* newPartAR,
              SkinType skinType);
  void ChangePartColor(int32_t partType, const std::string& byeStr = "#FFFFFFFF",
                       const std::string& secondaryStr = "#FFFFFFFF");
  void Destroy();
  // "_MainTex" on every clone of that part's renderer, or the renderer's material itself.
  void ChangeBodyColorByTex(KestoEngine::Texture* texture) {
    ChangeColorByTex(SkinType::Body, texture);
  }
  void ChangeHairColorByTex(KestoEngine::Texture* texture) {
    ChangeColorByTex(SkinType::Hair, texture);
  }
  void ChangeFaceColorByTex(KestoEngine::Texture* texture) {
    ChangeColorByTex(SkinType::Face, texture);
  }
  void ChangeBodyMat(KestoEngine::Material* material) { ChangeMat(SkinType::Body, material); }
  void ChangeHairMat(KestoEngine::Material* material) { ChangeMat(SkinType::Hair, material); }
  void ChangeFaceMat(KestoEngine::Material* material) { ChangeMat(SkinType::Face, material); }
  // The part renderers by type, gathered on first use.
  const std::map<SkinType, KestoEngine::Handle<KestoEngine::SkinnedMeshRenderer>>& SkinDic();

  // Colour text "#RRGGBBAA" (padded with F; empty is opaque black); FormatException otherwise.
  static KestoEngine::Color ParseColor(const std::string& text);
  static void ClearBoneArray();
  static void ClearCacheDic();
  // A bone array of at least n slots: pooled (100 slots) up to 100, new beyond.
  static BoneArray TakeBoneArray(size_t n);
  static void ReleaseBoneArray(BoneArray array);
  static size_t PooledBoneArrays();

  void OnCreate() override;

 private:
  void ChangeOf(SkinType type, ActorRender* newPartAR);
  KestoEngine::SkinnedMeshRenderer* RendererOf(SkinType type);
  void ChangeColorByTex(SkinType type, KestoEngine::Texture* texture);
  void ChangeMat(SkinType type, KestoEngine::Material* material);
  BonePaths& BoneDic();
  const std::vector<std::string>& PartBoneNames(ActorRender* part,
                                                const KestoEngine::SkinnedMeshRenderer& mesh,
                                                SkinType type);
};

struct WaitAnimatorOptimizeItem {
  KestoEngine::Handle<ChangeSkin> changeSkin;
  KestoEngine::Action callBack;
};

// The single queue of characters waiting to be flattened again.
class AnimatorOptimizeMgr final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AnimatorOptimizeMgr, KestoEngine::ScriptComponent)

 public:
  AnimatorOptimizeMgr() = default;
  // Made on first use, on a persistent object "AnimatorOptimizeMgr".
  static AnimatorOptimizeMgr* Instance();
  void AddNeedOptimizeGameObject(ChangeSkin* chanegSkin, KestoEngine::Action callBack);
  size_t Waiting() const noexcept { return waitOptimizeQueue.size(); }
  void OnDestroy() override;

  std::deque<WaitAnimatorOptimizeItem> waitOptimizeQueue;

 private:
  static KestoEngine::Routine Run(KestoEngine::Handle<AnimatorOptimizeMgr> self);
};

// A marker type of the content; it does nothing.
class AnimatorBoneOptimizer final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(AnimatorBoneOptimizer, KestoEngine::ScriptComponent)

 public:
  AnimatorBoneOptimizer() = default;
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::ChangeSkin::SkinType, {"Body", 0}, {"Face", 1}, {"Hair", 2})
