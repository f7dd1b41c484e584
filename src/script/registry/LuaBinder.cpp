#include "script/registry/LuaBinder.h"

#include "script/registry/Wraps.h"

#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "tolk/ApiReference.h"
#include "tolk/Binder.h"

namespace Corvath {

void LuaBinder::Bind(tolk::LuaState& state) {
  const double start = KestoEngine::Time::RealtimeSinceStartup();
  tolk::Binder binder(state);
  binder.BeginModule(nullptr);
  MipmapControlWrap::Register(binder);
  Corvath_SchedulerWrap::Register(binder);
  Corvath_SignalHandleWrap::Register(binder);
  MD5Wrap::Register(binder);
  MD52Wrap::Register(binder);
  StringUtilWrap::Register(binder);
  RegisterNetTables(binder);
  Corvath_QualityConfigWrap::Register(binder);
  Corvath_QualityControlActiveWrap::Register(binder);
  MaterialMgrWrap::Register(binder);
  OptimizeShaderKeywordAssetWrap::Register(binder);
  // KestoEngine, in the tree's order.
  binder.BeginModule("KestoEngine");
  KestoEngine_LogTypeWrap::Register(binder);
  KestoEngine_RuntimePlatformWrap::Register(binder);
  KestoEngine_DataAssetWrap::Register(binder);
  KestoEngine_DebugWrap::Register(binder);
  KestoEngine_AssetBundleCreateRequestWrap::Register(binder);
  KestoEngine_AssetBundleRequestWrap::Register(binder);
  KestoEngine_AssetBundleWrap::Register(binder);
  KestoEngine_ComponentWrap::Register(binder);
  KestoEngine_TransformWrap::Register(binder);
  KestoEngine_LightWrap::Register(binder);
  KestoEngine_MaterialWrap::Register(binder);
  KestoEngine_CameraWrap::Register(binder);
  KestoEngine_LineRendererWrap::Register(binder);
  KestoEngine_TextAssetWrap::Register(binder);
  KestoEngine_BehaviourWrap::Register(binder);
  KestoEngine_ScriptComponentWrap::Register(binder);
  KestoEngine_SceneObjectWrap::Register(binder);
  KestoEngine_ApplicationWrap::Register(binder);
  KestoEngine_ThreadPriorityWrap::Register(binder);
  KestoEngine_TimeWrap::Register(binder);
  KestoEngine_TextureWrap::Register(binder);
  KestoEngine_Texture2DWrap::Register(binder);
  KestoEngine_RendererWrap::Register(binder);
  KestoEngine_CameraClearFlagsWrap::Register(binder);
  KestoEngine_AsyncOperationWrap::Register(binder);
  KestoEngine_LightTypeWrap::Register(binder);
  KestoEngine_SpaceWrap::Register(binder);
  KestoEngine_RenderSettingsWrap::Register(binder);
  KestoEngine_ResourcesWrap::Register(binder);
  KestoEngine_ResourceRequestWrap::Register(binder);
  RegisterCallbackConstructors(binder, "KestoEngine");
  KestoEngine_SceneManagementWrap::Register(binder);
  binder.EndModule();
  binder.BeginModule("Corvath");
  Corvath_Singleton_MaterialMgrWrap::Register(binder);
  binder.EndModule();
  RegisterCallbackConstructors(binder, "Corvath");
  RegisterCallbackConstructors(binder, "System");
  RegisterCallbackConstructors(binder, "WebSocketNetClientExtensions");
  RegisterCallbackConstructors(binder, "RazEngine");
  binder.EndModule();
  const double cost = KestoEngine::Time::RealtimeSinceStartup() - start;
  KestoEngine::Log::Info("[tolk] Register lua type cost time: {}", static_cast<float>(cost));
}

}  // namespace Corvath
