// The render classes of the global module: mip-map control, quality levels, the material
// service and the post-effect keyword asset.
#include <optional>

#include "render/MaterialMgr.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "render/settings/QualityConfig.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

using KestoEngine::Material;
using KestoEngine::Renderer;

// Registers the render-side classes with the binder, each through the Register function of its
// wrap type. The marker components get only Equality, while the managers and data assets also get
// constructors, methods and an Instance property. For the material service, Instance is bound on
// the singleton base and the methods on the derived class, so scripts need both entries.
void MipmapControlWrap::Register(tolk::Binder& b) {
  b.Class<MipmapControl, KestoEngine::ScriptComponent>("MipmapControl", "MipmapControl").Equality();
}

void Corvath_QualityConfigWrap::Register(tolk::Binder& b) {
  using Q = QualityConfig;
  // GetLevel is chosen by argument type, since both forms take one argument: a number selects by
  // index, a string by name. Either way the script receives a copy of the level, not a reference
  // into the config.
  b.Class<Q, KestoEngine::DataAsset>("QualityConfig", "Corvath.QualityConfig")
      .Constructor<&tolk::bind::New<Q>>()
      .Function<&Q::OnGameStop>("OnGameStop")
      .Function<&Q::ClearInstance>("ClearInstance")
      .Function<&Q::ListenQualityChanged>("ListenQualityChanged", {"action"})
      .Function<&Q::UnlistenQualtiy>("UnlistenQualtiy", {"node"})
      .Function<[](Q& q, int32_t index) -> QualityLevel { return q.GetLevel(index); },
                [](Q& q, std::string name) -> std::optional<QualityLevel> {
                  // The lookup by name gives a pointer that may be null. A hit is copied out.
                  if (QualityLevel* l = q.GetLevel(name)) return *l;
                  // A miss becomes an empty optional, so an unknown name never leads to a null
                  // dereference.
                  return std::nullopt;
                }>("GetLevel", {"index"})
      .Equality()
      .Variable<&Q::Instance>("Instance")
      .Variable<&Q::GetQualityLevel, &Q::SetQualityLevel>("QualityLevel");
}

void Corvath_QualityControlActiveWrap::Register(tolk::Binder& b) {
  b.Class<QualityControlActive, KestoEngine::ScriptComponent>("QualityControlActive",
                                                              "Corvath.QualityControlActive")
      .Equality();
}

void MaterialMgrWrap::Register(tolk::Binder& b) {
  using M = MaterialMgr;
  // The base is the singleton type registered by the next function.
  b.Class<M, MaterialMgrSingleton>("MaterialMgr", "MaterialMgr")
      .Constructor<&tolk::bind::New<M>>()
      .Function<&M::OnGameStop>("OnGameStop")
      .Function<&M::Update>("Update")
      .Function<&M::GetClonedMaterials>("GetClonedMaterials", {"renderer"})
      .Function<&M::ResumeSharedMaterials>("ResumeSharedMaterials", {"renderer"})
      .Function<&M::GetClonedMaterial>("GetClonedMaterial", {"renderer"});
}

void Corvath_Singleton_MaterialMgrWrap::Register(tolk::Binder& b) {
  using S = MaterialMgrSingleton;
  // The first name avoids angle brackets, which a Lua identifier cannot contain; the second keeps
  // the template spelling.
  b.Class<S, KestoEngine::Object>("Singleton_MaterialMgr", "Corvath.Singleton<MaterialMgr>")
      .Constructor<&tolk::bind::New<S>>()
      .Variable<&S::Instance>("Instance");
}

void OptimizeShaderKeywordAssetWrap::Register(tolk::Binder& b) {
  using O = OptimizeShaderKeywordAsset;
  // The key may be an integer mask or a string, and isSingle may be left out, which gives
  // EnableKeyword four forms. The short ones pass true, so EnableKeyword(m, 4) equals
  // EnableKeyword(m, 4, true). DisableKeyword has no such flag.
  b.Class<O, KestoEngine::DataAsset>("OptimizeShaderKeywordAsset", "OptimizeShaderKeywordAsset")
      .Constructor<&tolk::bind::New<O>>()
      .Function<[](Material* m, int32_t mask) { O::EnableKeyword(m, mask, true); },
                [](Material* m, std::string key) { O::EnableKeyword(m, key, true); },
                [](Material* m, int32_t mask, bool single) { O::EnableKeyword(m, mask, single); },
                [](Material* m, std::string key, bool single) {
                  O::EnableKeyword(m, key, single);
                }>("EnableKeyword", {"material", "key", "isSingle"})
      .Function<[](Material* m, int32_t mask) { O::DisableKeyword(m, mask); },
                [](Material* m, std::string key) { O::DisableKeyword(m, key); }>(
          "DisableKeyword", {"material", "key"})
      .Equality()
      .Variable<&O::Instance>("Instance");
}

}  // namespace Corvath
