#include "script/registry/LuaBinder.h"

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "tolk/ApiReference.h"
#include "tolk/Binder.h"

namespace Corvath {

void LuaBinder::Bind(tolk::LuaState& state) {
  const double start = KestoEngine::Time::RealtimeSinceStartup();
  tolk::Binder binder(state);
  using A = AssetTable;
  using S = SceneTable;
  binder.BeginModule(nullptr);
  RegisterHostTables(binder);
  // KestoEngine, in the tree's order.
  binder.BeginModule("KestoEngine");
  RegisterAssetTables(binder, A::LogType);
  RegisterAssetTables(binder, A::RuntimePlatform);
  RegisterAssetTables(binder, A::DataAsset);
  RegisterAssetTables(binder, A::Debug);
  RegisterAssetTables(binder, A::BundleCreateRequest);
  RegisterAssetTables(binder, A::BundleRequest);
  RegisterAssetTables(binder, A::AssetBundle);
  RegisterSceneTables(binder, S::Component);
  RegisterSceneTables(binder, S::Transform);
  RegisterAssetTables(binder, A::TextAsset);
  RegisterSceneTables(binder, S::Behaviour);
  RegisterSceneTables(binder, S::ScriptComponent);
  RegisterSceneTables(binder, S::SceneObject);
  RegisterAssetTables(binder, A::Application);
  RegisterAssetTables(binder, A::ThreadPriority);
  RegisterAssetTables(binder, A::Time);
  RegisterAssetTables(binder, A::AsyncOperation);
  RegisterSceneTables(binder, S::Space);
  RegisterAssetTables(binder, A::Resources);
  RegisterAssetTables(binder, A::ResourceRequest);
  RegisterCallbackConstructors(binder, "KestoEngine");
  RegisterSceneTables(binder, S::SceneManagement);
  binder.EndModule();
  RegisterCallbackConstructors(binder, "Corvath");
  RegisterCallbackConstructors(binder, "System");
  binder.EndModule();
  const double cost = KestoEngine::Time::RealtimeSinceStartup() - start;
  KestoEngine::Log::Info("[tolk] Register lua type cost time: {}", static_cast<float>(cost));
}

}  // namespace Corvath
