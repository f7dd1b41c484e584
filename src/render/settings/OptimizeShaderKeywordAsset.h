// The post-effect keyword asset: shaders take one switch keyword, "ENABLE_POST_EFFECT", and one
// integer property, "_PostEffectType", whose bits pick effects. The asset maps effect names to
// bit masks; its static operations switch effects on and off on a material.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/AssetID.h"
#include "kesto/assets/Content.h"
#include "kesto/gfx/shaders/Material.h"

struct OptimizeShaderKeyword {
  static constexpr const char* kRecordName = "Keyword";
  static void Describe(KestoEngine::Fields<OptimizeShaderKeyword>& fields);
  int32_t mask = 0;
  std::string key;
};

class OptimizeShaderKeywordAsset : public KestoEngine::DataAsset {
  KESTO_TYPE(OptimizeShaderKeywordAsset, KestoEngine::DataAsset)

 public:
  OptimizeShaderKeywordAsset() = default;
  ~OptimizeShaderKeywordAsset() override;
  static void Describe(KestoEngine::Fields<OptimizeShaderKeywordAsset>& fields);

  std::vector<OptimizeShaderKeyword> keywords;

  static OptimizeShaderKeywordAsset* Instance() noexcept;
  // Where the content keeps the asset.
  static Corvath::AssetID asset();

  static void EnableKeyword(KestoEngine::Material* material, const std::string& key,
                            bool isSingle = true);
  static void EnableKeyword(KestoEngine::Material* material, int32_t mask, bool isSingle);
  static void DisableKeyword(KestoEngine::Material* material, const std::string& key);
  static void DisableKeyword(KestoEngine::Material* material, int32_t mask);
  std::string GetKeyword(int32_t mask) const;
  int32_t GetKeywordMask(const std::string& key) const;

  // The asset's enable: it becomes the instance and builds its maps. A duplicate key or mask
  // stops the build there with an error; the entries before it stay.
  void Enable();
  void Disable();
  // Loaded from a bundle or unloaded.
  void OnEnable() override { Enable(); }
  void OnDisable() override { Disable(); }

 private:
  std::map<std::string, int32_t> key2IndexMap;
  std::map<int32_t, std::string> index2Keymap;
};
