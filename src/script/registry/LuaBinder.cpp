#include "script/registry/LuaBinder.h"

#include "script/registry/Wraps.h"

#include "kesto/animation/Animation.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/Renderer.h"
#include "kesto/gfx/Texture.h"
#include "kesto/physics/CharacterController.h"
#include "tolk/ApiReference.h"
#include "tolk/Binder.h"
#include "tolk/Errors.h"

namespace Corvath {

namespace {

// The preload opener of one engine type: registers its table into "KestoEngine" on the main
// state and hands the requiring thread the type's metatable.
template <class Wrap, class T>
int LuaOpen_KestoEngine(lua_State* L) {
  try {
    tolk::LuaState* s = tolk::LuaState::From(L);
    if (!s) throw KestoEngine::InvalidOperationException("not a runtime Lua state");
    s->BeginPreloadModule("KestoEngine");
    {
      tolk::Binder binder(*s);
      Wrap::Register(binder);
    }
    s->EndPreloadModule(L, s->MetaRef(&KestoEngine::TypeOf<T>()));
    return 1;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  return tolk::RaiseReported(L);
}

}  // namespace

void LuaBinder::Bind(tolk::LuaState& state) {
  const double start = KestoEngine::Time::RealtimeSinceStartup();
  tolk::Binder binder(state);
  binder.BeginModule(nullptr);
  UtilK3dWrap::Register(binder);
  RegisterMoveableObjectTable(binder);
  RegisterCameraFollowTable(binder);
  RegisterClickTables(binder);
  ActorAttachmentWrap::Register(binder);
  AttachObjectWrap::Register(binder);
  MipmapControlWrap::Register(binder);
  ActorFadeoutWrap::Register(binder);
  RegisterGameLayersTable(binder);
  RegisterCameraShakeTable(binder);
  RegisterQingGongTables(binder);
  RoleTypeWrap::Register(binder);
  RavelboneWrap::Register(binder);
  RavelboneColliderWrap::Register(binder);
  Corvath_SchedulerWrap::Register(binder);
  Corvath_SignalHandleWrap::Register(binder);
  RegisterJavaTables(binder);
  RegisterNetTables(binder);
  RegisterChannelTables(binder);
  Corvath_QualityConfigWrap::Register(binder);
  Corvath_QualityControlActiveWrap::Register(binder);
  RegisterSoundTables(binder);
  RegisterDeviceToolTables(binder);
  StreamingAssetsWrap::Register(binder);
  LuaUInt64Wrap::Register(binder);
  MD5Wrap::Register(binder);
  MD52Wrap::Register(binder);
  StringUtilWrap::Register(binder);
  GameRootWrap::Register(binder);
  RegisterBrightnessTable(binder);
  RegisterGridFindWayTable(binder);
  RegisterGestureTables(binder);
  RuntimeAssetHelperWrap::Register(binder);
  RegisterEditorResourceMgrTable(binder);
  CharacterGhostWrap::Register(binder);
  ActorRenderWrap::Register(binder);
  WriteHandleWrap::Register(binder);
  AttachSkinWrap::Register(binder);
  AttachSkinObjectWrap::Register(binder);
  ChangeSkinWrap::Register(binder);
  SkinActorRenderWrap::Register(binder);
  MaterialMgrWrap::Register(binder);
  RegisterCameraFadeTable(binder);
  RegisterEffectTables(binder);
  RegisterAnimatorCullingMode(binder);
  RegisterRenderFeatureTables(binder);
  RegisterSceneModuleTables(binder);
  RegisterWebChannelTables(binder);
  WebGLLoadUtilityWrap::Register(binder);
  WebGLPlatSettingWrap::Register(binder);
  OptimizeShaderKeywordAssetWrap::Register(binder);
  RegisterWebDeviceTables(binder);
  RegisterWebToolTables(binder);
  RegisterWebStorageTables(binder);
  EncryptMgrWrap::Register(binder);
  ReportMgrWrap::Register(binder);
  // KestoEngine, in the tree's order.
  binder.BeginModule("KestoEngine");
  KestoEngine_LogTypeWrap::Register(binder);
  KestoEngine_RuntimePlatformWrap::Register(binder);
  KestoEngine_DataAssetWrap::Register(binder);
  KestoEngine_ShaderVariantCollectionWrap::Register(binder);
  KestoEngine_DebugWrap::Register(binder);
  KestoEngine_PrimitiveTypeWrap::Register(binder);
  KestoEngine_AssetBundleCreateRequestWrap::Register(binder);
  KestoEngine_AssetBundleRequestWrap::Register(binder);
  KestoEngine_AssetBundleWrap::Register(binder);
  KestoEngine_WebDownloadWrap::Register(binder);
  KestoEngine_ComponentWrap::Register(binder);
  KestoEngine_TransformWrap::Register(binder);
  RegisterEngineUIBase(binder);
  KestoEngine_LightWrap::Register(binder);
  KestoEngine_MaterialWrap::Register(binder);
  KestoEngine_CameraWrap::Register(binder);
  KestoEngine_AudioSourceWrap::Register(binder);
  KestoEngine_LineRendererWrap::Register(binder);
  KestoEngine_TextAssetWrap::Register(binder);
  KestoEngine_BehaviourWrap::Register(binder);
  KestoEngine_ScriptComponentWrap::Register(binder);
  KestoEngine_SceneObjectWrap::Register(binder);
  KestoEngine_ApplicationWrap::Register(binder);
  KestoEngine_PhysicsWrap::Register(binder);
  KestoEngine_ThreadPriorityWrap::Register(binder);
  KestoEngine_TimeWrap::Register(binder);
  KestoEngine_TextureWrap::Register(binder);
  KestoEngine_Texture2DWrap::Register(binder);
  KestoEngine_RendererWrap::Register(binder);
  KestoEngine_SpriteWrap::Register(binder);
  KestoEngine_SpriteRendererWrap::Register(binder);
  KestoEngine_ScreenWrap::Register(binder);
  KestoEngine_CameraClearFlagsWrap::Register(binder);
  KestoEngine_AudioClipWrap::Register(binder);
  KestoEngine_AsyncOperationWrap::Register(binder);
  KestoEngine_LightTypeWrap::Register(binder);
  KestoEngine_InputWrap::Register(binder);
  KestoEngine_KeyCodeWrap::Register(binder);
  KestoEngine_SpaceWrap::Register(binder);
  KestoEngine_RenderSettingsWrap::Register(binder);
  KestoEngine_ResourcesWrap::Register(binder);
  KestoEngine_ResourceRequestWrap::Register(binder);
  KestoEngine_AudioBehaviourWrap::Register(binder);
  KestoEngine_ColliderWrap::Register(binder);
  RegisterAnimatorTables(binder);
  RegisterAnimationEnums(binder);
  RegisterParticleAndSkinTables(binder);
  RegisterEngineEventSystems(binder);
  RegisterEngineUIWidgets(binder);
  RegisterEngineUIEvents(binder);
  RegisterCallbackConstructors(binder, "KestoEngine");
  KestoEngine_SceneManagementWrap::Register(binder);
  KestoEngine_AudioWrap::Register(binder);
  binder.BeginModule("Timeline");
  RegisterTimelineTables(binder);
  binder.EndModule();
  binder.EndModule();
  RegisterUITables(binder);
  binder.BeginModule("Corvath");
  Corvath_Singleton_MaterialMgrWrap::Register(binder);
  RegisterOverrideOrderSingletonTable(binder);
  binder.EndModule();
  RegisterCallbackConstructors(binder, "Corvath");
  RegisterCallbackConstructors(binder, "VarnelUI");
  RegisterCallbackConstructors(binder, "UIDrag");
  RegisterCallbackConstructors(binder, "ListViewDelegate");
  RegisterCallbackConstructors(binder, "ListViewCell");
  RegisterCallbackConstructors(binder, "ListViewSimpleDelegate");
  RegisterCallbackConstructors(binder, "PageViewSimpleDelegate");
  RegisterSwipeDirection(binder);
  RegisterSkeletalTables(binder);
  RegisterCallbackConstructors(binder, "KestoSkeletal.Engine");
  RegisterCallbackConstructors(binder, "System");
  binder.BeginModule("System");
  RegisterRuntimeCollections(binder);
  binder.EndModule();
  RegisterTweenTables(binder);
  binder.BeginModule("KQSDK");
  RegisterPublisherTables(binder);
  binder.EndModule();
  RegisterGestureLibrary(binder);
  RegisterCallbackConstructors(binder, "WebSocketNetClientExtensions");
  RegisterCallbackConstructors(binder, "ClickManager");
  RegisterCallbackConstructors(binder, "RazEngine");
  binder.BeginModule("Game");
  RegisterGameAttachTables(binder);
  binder.EndModule();
  binder.EndModule();
  // Tables that wait for their first require or first object.
  state.BeginPreload();
  state.AddPreload("KestoEngine.MeshRenderer",
                   &LuaOpen_KestoEngine<KestoEngine_MeshRendererWrap, KestoEngine::MeshRenderer>,
                   &KestoEngine::TypeOf<KestoEngine::MeshRenderer>());
  state.AddPreload(
      "KestoEngine.CharacterController",
      &LuaOpen_KestoEngine<KestoEngine_CharacterControllerWrap, KestoEngine::CharacterController>,
      &KestoEngine::TypeOf<KestoEngine::CharacterController>());
  state.AddPreload(
      "KestoEngine.CapsuleCollider",
      &LuaOpen_KestoEngine<KestoEngine_CapsuleColliderWrap, KestoEngine::CapsuleCollider>,
      &KestoEngine::TypeOf<KestoEngine::CapsuleCollider>());
  state.AddPreload("KestoEngine.Animation",
                   &LuaOpen_KestoEngine<KestoEngine_AnimationWrap, KestoEngine::Animation>,
                   &KestoEngine::TypeOf<KestoEngine::Animation>());
  state.AddPreload("KestoEngine.AnimationClip",
                   &LuaOpen_KestoEngine<KestoEngine_AnimationClipWrap, KestoEngine::AnimationClip>,
                   &KestoEngine::TypeOf<KestoEngine::AnimationClip>());
  state.AddPreload("KestoEngine.ClipState",
                   &LuaOpen_KestoEngine<KestoEngine_ClipStateWrap, KestoEngine::ClipState>,
                   &KestoEngine::TypeOf<KestoEngine::ClipState>());
  state.AddPreload("KestoEngine.RenderTexture",
                   &LuaOpen_KestoEngine<KestoEngine_RenderTextureWrap, KestoEngine::RenderTexture>,
                   &KestoEngine::TypeOf<KestoEngine::RenderTexture>());
  state.EndPreload();
  const double cost = KestoEngine::Time::RealtimeSinceStartup() - start;
  KestoEngine::Log::Info("[tolk] Register lua type cost time: {}", static_cast<float>(cost));
}

}  // namespace Corvath
