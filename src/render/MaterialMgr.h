// The material service: hands out a renderer's own copies of its materials, remembers the shared
// materials it had before the first copy (the clone record), puts them back on request, and
// drops the records of destroyed renderers, one a frame. Callers never edit shared materials.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/Singleton.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

class MaterialMgr;

// The singleton base of the material service: where scripts find the shared instance. Made
// bare, it is an object of no use.
class MaterialMgrSingleton : public KestoEngine::Object {
  KESTO_TYPE(MaterialMgrSingleton, KestoEngine::Object)

 public:
  MaterialMgrSingleton() = default;
  // The shared instance, made on first use (Corvath::Singleton).
  static MaterialMgr* Instance();
};

class MaterialMgr : public MaterialMgrSingleton {
  KESTO_TYPE(MaterialMgr, MaterialMgrSingleton)

 public:
  using Materials = std::vector<KestoEngine::Ref<KestoEngine::Material>>;

  MaterialMgr() = default;

  // When true, shared materials are handed out instead of copies (nothing sets it).
  bool isLimitMaterialClone = false;

  Materials GetClonedMaterials(KestoEngine::Renderer* renderer);
  KestoEngine::Material* GetClonedMaterial(KestoEngine::Renderer* renderer);
  Materials GetSharedMaterials(KestoEngine::Renderer* renderer);
  void SetSharedMaterials(KestoEngine::Renderer* renderer, const Materials& sharedMaterials);
  void ResumeSharedMaterials(KestoEngine::Renderer* renderer);
  void SetSharedMaterial(KestoEngine::Renderer* renderer, KestoEngine::Material* material);
  void ResumeMaterialsKeywordsAndRenderQueue(KestoEngine::Renderer* renderer);
  // Drops the first record whose renderer is gone.
  void Update();
  void OnGameStartup() {}
  void OnGameStop();

  bool HasRecord(KestoEngine::Renderer* renderer) const;
  size_t RecordCount() const noexcept { return sharedMaterialsDic_.size(); }

 private:
  struct Record {
    KestoEngine::Handle<KestoEngine::Renderer> renderer;
    Materials shared;
  };
  // Keyed by the renderer's instance id: ids are never reused, so a dead renderer's record
  // cannot be mistaken for a new one's.
  std::map<int32_t, Record> sharedMaterialsDic_;
};

// Shared shader property ids, looked up on first use.
class ShaderProperty {
 public:
  static int32_t MainColor();
};

// Biases the mip choice of its textures while enabled.
class MipmapControl final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(MipmapControl, KestoEngine::ScriptComponent)

 public:
  MipmapControl() = default;
  static void Describe(KestoEngine::Fields<MipmapControl>& fields);
  std::vector<KestoEngine::Ref<KestoEngine::Texture>> textures;
  float mipMapBias = -1;
  void OnEnable() override;
  void OnDisable() override;
};
