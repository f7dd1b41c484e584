#include "script/registry/LuaBinder.h"

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "tolk/ApiReference.h"
#include "tolk/Binder.h"

namespace Corvath {

void LuaBinder::Bind(tolk::LuaState& state) {
  const double start = KestoEngine::Time::RealtimeSinceStartup();
  tolk::Binder binder(state);
  binder.BeginModule(nullptr);
  RegisterHostTables(binder);
  RegisterNetTables(binder);
  binder.BeginModule("KestoEngine");
  RegisterEngineSceneTables(binder);
  RegisterEngineAssetTables(binder);
  binder.EndModule();
  RegisterCallbackConstructors(binder);
  binder.EndModule();
  const double cost = KestoEngine::Time::RealtimeSinceStartup() - start;
  KestoEngine::Log::Info("[tolk] Register lua type cost time: {}", static_cast<float>(cost));
}

}  // namespace Corvath
