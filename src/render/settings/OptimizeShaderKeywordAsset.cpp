/*
 * Switches post effects on a material by name or by bit mask, and translates between the two. The
 * enabled asset is kept in one static pointer, and Enable fills a map for each direction from the
 * authored list. The static calls that take a name look up its mask in that asset and pass it to
 * the overloads that take a mask, which need no asset. So Enable must have run before names work,
 * while masks work at any time.
 */
#include "render/settings/OptimizeShaderKeywordAsset.h"

#include "kesto/base/Log.h"

KESTO_DEFINE_TYPE(OptimizeShaderKeywordAsset)

namespace {
// Returns a reference to the pointer so that callers can assign through it. The pointer owns
// nothing.
OptimizeShaderKeywordAsset*& Current() {
  static OptimizeShaderKeywordAsset* instance = nullptr;
  return instance;
}
constexpr const char* kSwitch = "ENABLE_POST_EFFECT";
constexpr const char* kType = "_PostEffectType";
}  // namespace

void OptimizeShaderKeyword::Describe(KestoEngine::Fields<OptimizeShaderKeyword>& f) {
  f.Add("mask", &OptimizeShaderKeyword::mask, "one or more bits of the post-effect type mask")
      .Add("key", &OptimizeShaderKeyword::key, "the effect name the bits stand for");
}

void OptimizeShaderKeywordAsset::Describe(KestoEngine::Fields<OptimizeShaderKeywordAsset>& f) {
  f.Add("keywords", &OptimizeShaderKeywordAsset::keywords,
        "effect names and their mask bits; each key and mask unique");
}

OptimizeShaderKeywordAsset::~OptimizeShaderKeywordAsset() {
  // The test keeps the destruction of an older asset from clearing a newer one that has since been
  // enabled.
  if (Current() == this) Current() = nullptr;
}

OptimizeShaderKeywordAsset* OptimizeShaderKeywordAsset::Instance() noexcept { return Current(); }

Corvath::AssetID OptimizeShaderKeywordAsset::asset() {
  return Corvath::AssetID("misc/optimizeshaderkeywordasset", "OptimizeShaderKeywordAsset");
}

void OptimizeShaderKeywordAsset::Enable() {
  Current() = this;
  // Without clearing, a second Enable would report its own first entry as a duplicate.
  key2IndexMap.clear();
  index2Keymap.clear();
  for (const OptimizeShaderKeyword& k : keywords) {
    // Masks are compared whole, not bit by bit: 1 and 3 may both be listed although they share a
    // bit.
    if (key2IndexMap.count(k.key) || index2Keymap.count(k.mask)) {
      KestoEngine::Log::Error("OptimizeShaderKeywordAsset: duplicate key {} or mask {}", k.key,
                              k.mask);
      return;
    }
    key2IndexMap[k.key] = k.mask;
    index2Keymap[k.mask] = k.key;
  }
}

void OptimizeShaderKeywordAsset::Disable() { Current() = nullptr; }

void OptimizeShaderKeywordAsset::EnableKeyword(KestoEngine::Material* material,
                                               const std::string& key, bool isSingle) {
  OptimizeShaderKeywordAsset* a = Current();
  // With no asset enabled the call does nothing and logs nothing; only an unknown name is
  // reported.
  if (!a) return;
  auto it = a->key2IndexMap.find(key);
  if (it == a->key2IndexMap.end()) {
    KestoEngine::Log::Error("EnableKeyword Fail! Not Exist Key:{}", key);
    return;
  }
  EnableKeyword(material, it->second, isSingle);
}

void OptimizeShaderKeywordAsset::EnableKeyword(KestoEngine::Material* material, int32_t mask,
                                               bool isSingle) {
  if (!material) return;
  material->EnableKeyword(kSwitch);
  if (!material->HasProperty(kType)) return;
  // With 1 stored and a mask of 4, single mode stores 4 and drops the first effect; otherwise 1 |
  // 4 stores 5 and keeps both.
  material->SetInt(kType, isSingle ? mask : (mask | material->GetInt(kType)));
}

void OptimizeShaderKeywordAsset::DisableKeyword(KestoEngine::Material* material,
                                                const std::string& key) {
  OptimizeShaderKeywordAsset* a = Current();
  if (!a) return;
  auto it = a->key2IndexMap.find(key);
  if (it == a->key2IndexMap.end()) {
    KestoEngine::Log::Error("DisableKeyword Fail! Not Exist Key:{}", key);
    return;
  }
  DisableKeyword(material, it->second);
}

void OptimizeShaderKeywordAsset::DisableKeyword(KestoEngine::Material* material, int32_t mask) {
  if (!material || !material->HasProperty(kType)) return;
  const int32_t v = material->GetInt(kType);
  // The bits stay: only the switch goes off, once no other effect's bit is set (the top bit
  // included, which a signed test would miss).
  if ((v & ~mask) == 0) material->DisableKeyword(kSwitch);
}

std::string OptimizeShaderKeywordAsset::GetKeyword(int32_t mask) const {
  // Finds only a mask listed exactly so: 5 gives an empty string when the list has just 1 and 4.
  auto it = index2Keymap.find(mask);
  return it == index2Keymap.end() ? std::string() : it->second;
}

int32_t OptimizeShaderKeywordAsset::GetKeywordMask(const std::string& key) const {
  auto it = key2IndexMap.find(key);
  return it == key2IndexMap.end() ? 0 : it->second;
}
