/*
 * Builds the script API in a Lua state in two stages: most tables are registered at once, and a
 * few engine types are only listed as preloads, each with an opener that registers its table when
 * it is needed. Bind drives the first stage through one binder whose stack of open modules decides
 * where each table lands, so every BeginModule must be matched by an EndModule and the order of
 * the calls is the order of the namespace tree. LuaOpen_KestoEngine is the second stage, run from
 * Lua with a binder of its own. OpenPreloads forces that stage for all engine preloads and flags
 * the tables it adds to the API reference.
 */
#include "script/registry/LuaBinder.h"

#include "script/registry/Wraps.h"

#include "kesto/animation/Animation.h"
#include "kesto/base/Log.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/physics/CharacterController.h"
#include "tolk/binding/ApiReference.h"
#include "tolk/binding/Binder.h"
#include "tolk/state/Errors.h"

#include <string>

namespace Corvath {

namespace {

// The host type a preload stands for: a class's, or an enumeration's.
template <class T>
const KestoEngine::TypeInfo* PreloadType() {
  // The test is made at compile time, so the branch not taken is never instantiated: SkinWeights
  // goes through EnumTypeOf, MeshRenderer through TypeOf.
  if constexpr (std::is_enum_v<T>)
    return &tolk::bind::EnumTypeOf<T>();
  else
    return &KestoEngine::TypeOf<T>();
}

// How many bones may move a vertex; the table exports no value, only IntToEnum.
enum class SkinWeights { OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };

}  // namespace
}  // namespace Corvath

// The macro stands at global scope, which is why both namespaces are closed above and reopened
// below. The names and numbers repeat the enumeration and must change together with it.
KESTO_ENUM_NAMES(Corvath::SkinWeights, {"OneBone", 1}, {"TwoBones", 2}, {"FourBones", 4},
                 {"Unlimited", 255})

namespace Corvath {
namespace {

// Has the same static Register as the other wraps, so that LuaOpen_KestoEngine can take it as its
// Wrap argument.
struct KestoEngine_SkinWeightsWrap {
  static void Register(tolk::Binder& b) { b.Enum<SkinWeights>("SkinWeights", {}); }
};

// The preload opener of one engine type: registers its table into "KestoEngine" on the main
// state and hands the requiring thread the type's metatable.
template <class Wrap, class T>
int LuaOpen_KestoEngine(lua_State* L) {
  // Lua calls this as a C function, so no C++ exception may leave it; anything derived from
  // std::exception is caught here and turned into a Lua error.
  try {
    // L may be a coroutine and not the main state, so the runtime's state object is looked up from
    // it. Without one there is nowhere to register the table.
    tolk::LuaState* s = tolk::LuaState::From(L);
    if (!s) throw KestoEngine::InvalidOperationException("not a runtime Lua state");
    s->BeginPreloadModule("KestoEngine");
    {
      // The inner block ends the binder's life before EndPreloadModule runs.
      tolk::Binder binder(*s, "KestoEngine");
      Wrap::Register(binder);
    }
    // The result goes onto L, the thread that called require, and the 1 returned below tells Lua
    // to take one value from its stack. PreloadType must name the same type that Wrap registers,
    // or the caller gets another type's metatable.
    s->EndPreloadModule(L, s->MetaRef(PreloadType<T>()));
    return 1;
  } catch (const std::exception& e) {
    tolk::ReportException(L, e);
  }
  // The raise waits until the handler has ended. A Lua error may leave by a long jump that skips
  // destructors, and by now the exception and the locals of the try block are already gone.
  return tolk::RaiseReported(L);
}

// Opens each module of the dotted path `open` (below the open module), registers the callback
// constructors of the module whose full Lua path is `module`, and closes them again.
void ConstructorsIn(tolk::Binder& b, const char* open, const char* module) {
  // The two paths differ when a module is already open: inside Corvath, open is "ListView" while
  // module is "Corvath.ListView". The first steers BeginModule, the second is matched against the
  // full paths in the callback table.
  std::string p = open;
  int depth = 0;
  for (size_t start = 0, dot;; start = dot + 1) {
    // For "RazEngine.WebGL.WebSocketNetClient" the dots are found at 9 and 15, so the pieces start
    // at 0, 10 and 16 and three modules are opened. On the last piece dot is npos, and substr
    // clamps the oversized length to the end of the string.
    dot = p.find('.', start);
    b.BeginModule(p.substr(start, dot - start).c_str());
    ++depth;
    // Leaving here, before the loop's step, keeps npos + 1 from wrapping to 0 and starting over.
    // depth already counts the last module, so the closing loop matches every BeginModule.
    if (dot == std::string::npos) break;
  }
  RegisterCallbackConstructors(b, module);
  while (depth--) b.EndModule();
}

// The global module's tables, in the tree's order.
void RegisterGlobalTables(tolk::Binder& b) {
  // Just the global module is open during these calls, so a wrap that opens no module of its own
  // puts its table at the top level.
  RegisterProjectileTable(b);
  RegisterDropdownExTable(b);
  UtilK3dWrap::Register(b);
  RegisterMoveableObjectTable(b);
  RegisterCameraFollowTable(b);
  RegisterClickTables(b);
  ActorAttachmentWrap::Register(b);
  AttachObjectWrap::Register(b);
  RegisterFollowTargetTable(b);
  RegisterCGControllerTable(b);
  RegisterFazhenTable(b);
  MipmapControlWrap::Register(b);
  RegisterLimitSceneEffectsTable(b);
  RegisterUIJoystickTable(b);
  RegisterFPSSamplerTable(b);
  ActorFadeoutWrap::Register(b);
  RegisterActorAttachEffectTable(b);
  RegisterGameLayersTable(b);
  RegisterCameraShakeTable(b);
  RegisterQingGongTables(b);
  RoleTypeWrap::Register(b);
  RavelboneWrap::Register(b);
  RavelboneColliderWrap::Register(b);
  Corvath_SchedulerWrap::Register(b);
  RegisterUINameTableTable(b);
  RegisterBindPairTable(b);
  RegisterUIEventTableTable(b);
  Corvath_SignalHandleWrap::Register(b);
  RegisterAccordionElementTable(b);
  RegisterEventTriggerListenerTable(b);
  RegisterMinimapCameraTable(b);
  RegisterRichTextGroupTable(b);
  RegisterNodePrefabListTable(b);
  RegisterNodePrefabElementTable(b);
  RegisterSceneOptimizeMgrTable(b);
  RegisterOverrideOrderGroupMgrTable(b);
  RegisterTrailRendererControllerTable(b);
  LuaUInt64Wrap::Register(b);
  RegisterEffectControlTable(b);
  RegisterJavaTables(b);
  RegisterNetTables(b);
  RegisterPageViewTable(b);
  Corvath_QualityConfigWrap::Register(b);
  Corvath_QualityControlActiveWrap::Register(b);
  RegisterChannelTables(b);
  RegisterGradientTable(b);
  RegisterSoundTables(b);
  RegisterDeviceToolTables(b);
  StreamingAssetsWrap::Register(b);
  MD5Wrap::Register(b);
  MD52Wrap::Register(b);
  StringUtilWrap::Register(b);
  // UIDrag and the ListViewDelegate, ListViewCell, ListViewSimpleDelegate and
  // PageViewSimpleDelegate tables below get their callback constructors later, from the loop that
  // ends RegisterLibraryTables.
  RegisterUIDragTable(b);
  RegisterListViewDelegateTable(b);
  RegisterListViewCellTable(b);
  RegisterListViewPageScrollTable(b);
  RegisterListViewPageScroll2Table(b);
  RegisterListViewSimpleDelegateTable(b);
  RegisterPageViewSimpleDelegateTable(b);
  RegisterLoopScrollViewTable(b);
  GameRootWrap::Register(b);
  RegisterGridFindWayTable(b);
  RegisterGestureTables(b);
  RegisterBrightnessTable(b);
  RuntimeAssetHelperWrap::Register(b);
  RegisterEditorResourceMgrTable(b);
  CharacterGhostWrap::Register(b);
  RegisterUIEffectTable(b);
  ActorRenderWrap::Register(b);
  RegisterUIOverrideOrderTable(b);
  RegisterUI3DModelTable(b);
  RegisterMeshSpriteTable(b);
  RegisterBackgroundDomeTable(b);
  RegisterUIGreyTable(b);
  RegisterUICameraSnapshotJ7Table(b);
  WriteHandleWrap::Register(b);
  // Called here, this goes into the global module, although the Animator tables are registered
  // under KestoEngine.
  RegisterAnimatorCullingMode(b);
  RegisterSafeAreaAdpaterTable(b);
  RegisterFloatTweenTable(b);
  AttachSkinWrap::Register(b);
  AttachSkinObjectWrap::Register(b);
  RegisterCameraCullingDistanceTable(b);
  RegisterShowFPSTable(b);
  RegisterGaussianBlurTable(b);
  ChangeSkinWrap::Register(b);
  SkinActorRenderWrap::Register(b);
  MaterialMgrWrap::Register(b);
  RegisterCameraFadeTable(b);
  RegisterAttachTransformTable(b);
  RegisterUIAttachNameTable(b);
  RegisterUIFollowTargetTable(b);
  RegisterWebChannelTables(b);
  WebGLLoadUtilityWrap::Register(b);
  WebGLPlatSettingWrap::Register(b);
  RegisterWebDeviceTables(b);
  RegisterRAZEffectTable(b);
  RegisterWebToolTables(b);
  RegisterUIFollowDistanceTable(b);
  RegisterWebStorageTables(b);
  OptimizeShaderKeywordAssetWrap::Register(b);
  EncryptMgrWrap::Register(b);
  ReportMgrWrap::Register(b);
}

// KestoEngine's direct tables, then its sub-modules, in the tree's order.
void RegisterKestoEngineTables(tolk::Binder& b) {
  KestoEngine_LogTypeWrap::Register(b);
  RegisterUIRectTable(b);
  RegisterCanvasTable(b);
  RegisterTextAnchorTable(b);
  RegisterCanvasGroupTable(b);
  RegisterRectTable(b);
  RegisterAnimatorStateInfoTable(b);
  KestoEngine_RuntimePlatformWrap::Register(b);
  RegisterUIRectUtilityTable(b);
  KestoEngine_DataAssetWrap::Register(b);
  KestoEngine_ShaderVariantCollectionWrap::Register(b);
  KestoEngine_DebugWrap::Register(b);
  KestoEngine_PrimitiveTypeWrap::Register(b);
  RegisterSystemInfoTable(b);
  RegisterTextMeshTable(b);
  KestoEngine_AssetBundleCreateRequestWrap::Register(b);
  // This runs before the wraps of ResourceRequest and AsyncOperation, the classes
  // AssetBundleRequest derives from, so the order here is not base first.
  KestoEngine_AssetBundleRequestWrap::Register(b);
  KestoEngine_AssetBundleWrap::Register(b);
  RegisterRectOffsetTable(b);
  KestoEngine_WebDownloadWrap::Register(b);
  KestoEngine_SpriteWrap::Register(b);
  KestoEngine_SpriteRendererWrap::Register(b);
  RegisterReflectionProbeTable(b);
  KestoEngine_ComponentWrap::Register(b);
  KestoEngine_TransformWrap::Register(b);
  KestoEngine_LightWrap::Register(b);
  KestoEngine_MaterialWrap::Register(b);
  KestoEngine_CameraWrap::Register(b);
  KestoEngine_AudioSourceWrap::Register(b);
  KestoEngine_LineRendererWrap::Register(b);
  KestoEngine_TextAssetWrap::Register(b);
  KestoEngine_BehaviourWrap::Register(b);
  KestoEngine_ScriptComponentWrap::Register(b);
  KestoEngine_SceneObjectWrap::Register(b);
  KestoEngine_ApplicationWrap::Register(b);
  KestoEngine_ThreadPriorityWrap::Register(b);
  KestoEngine_PhysicsWrap::Register(b);
  KestoEngine_TimeWrap::Register(b);
  KestoEngine_TextureWrap::Register(b);
  KestoEngine_Texture2DWrap::Register(b);
  KestoEngine_RendererWrap::Register(b);
  KestoEngine_ScreenWrap::Register(b);
  KestoEngine_CameraClearFlagsWrap::Register(b);
  KestoEngine_AudioClipWrap::Register(b);
  RegisterParticleSystemTable(b);
  KestoEngine_AsyncOperationWrap::Register(b);
  KestoEngine_LightTypeWrap::Register(b);
  RegisterAnimatorTable(b);
  RegisterAnimatorControllerTable(b);
  KestoEngine_InputWrap::Register(b);
  KestoEngine_KeyCodeWrap::Register(b);
  RegisterSkinnedMeshRendererTable(b);
  RegisterSkinQualityTable(b);
  KestoEngine_SpaceWrap::Register(b);
  RegisterAnimationBlendModeTable(b);
  RegisterQueueModeTable(b);
  RegisterPlayModeTable(b);
  RegisterWrapModeTable(b);
  RegisterQualitySettingsTable(b);
  KestoEngine_RenderSettingsWrap::Register(b);
  KestoEngine_ResourcesWrap::Register(b);
  KestoEngine_ResourceRequestWrap::Register(b);
  KestoEngine_AudioBehaviourWrap::Register(b);
  KestoEngine_ColliderWrap::Register(b);
  RegisterTrackedReferenceTable(b);
  // Opened after the direct tables, so what follows lands in KestoEngine.UIRect. BeginModule takes
  // the name relative to the open module, while RegisterCallbackConstructors needs the full path.
  b.BeginModule("UIRect");
  RegisterEdgeTable(b);
  RegisterCallbackConstructors(b, "KestoEngine.UIRect");
  b.EndModule();
  RegisterEngineUIWidgets(b);
  RegisterEngineUIEvents(b);
  b.BeginModule("Events");
  RegisterCallbackConstructors(b, "KestoEngine.Events");
  b.EndModule();
  RegisterEngineEventSystems(b);
  KestoEngine_SceneManagementWrap::Register(b);
  KestoEngine_AudioWrap::Register(b);
  b.BeginModule("Timeline");
  RegisterTimelineTables(b);
  b.EndModule();
  // These modules receive callback constructors and nothing else here.
  for (const char* module : {"Canvas", "Camera", "Application", "AudioClip"}) {
    b.BeginModule(module);
    // The joined string is a temporary that lives until the call returns, which is long enough
    // because the callee copies the path into its own prefix.
    RegisterCallbackConstructors(b, (std::string("KestoEngine.") + module).c_str());
    b.EndModule();
  }
}

// The own modules and the libraries', after KestoEngine.
void RegisterLibraryTables(tolk::Binder& b) {
  // KestoEngine has been closed by now, so this module is its sibling under the global one.
  b.BeginModule("Corvath");
  RegisterCircleImageTable(b);
  RegisterListViewTable(b);
  RegisterLoadRawImageURLTable(b);
  RegisterOverrideOrderSingletonTable(b);
  Corvath_Singleton_MaterialMgrWrap::Register(b);
  // Takes only the direct children of Corvath: a row "Corvath.A" is registered, while
  // "Corvath.ListView.A" has a further dot and is skipped. That is why the three nested modules
  // below need calls of their own.
  RegisterCallbackConstructors(b, "Corvath");
  ConstructorsIn(b, "ToggleClickHandler", "Corvath.ToggleClickHandler");
  ConstructorsIn(b, "EventTriggerListener", "Corvath.EventTriggerListener");
  ConstructorsIn(b, "ListView", "Corvath.ListView");
  b.EndModule();
  // Nests JoystickMode under UIJoystick; the UIJoystick table itself was registered among the
  // global tables.
  b.BeginModule("UIJoystick");
  RegisterJoystickModeTable(b);
  b.EndModule();
  b.BeginModule("VarnelUI");
  b.BeginModule("VarnelScroller");
  RegisterVarnelScrollerTable(b);
  RegisterVarnelScrollerCellViewTable(b);
  RegisterCallbackConstructors(b, "VarnelUI.VarnelScroller");
  // The inner module repeats the name of the one around it, so TweenType ends up in
  // VarnelUI.VarnelScroller.VarnelScroller. The callback constructors above belong to the outer
  // one and must be registered before this opens.
  b.BeginModule("VarnelScroller");
  RegisterTweenTypeTable(b);
  b.EndModule();
  b.EndModule();
  b.EndModule();
  // Both this and the emoji text table are called between modules, with just the global one open.
  RegisterSwipeDirection(b);
  RegisterEmojiTextTable(b);
  b.BeginModule("KestoSkeletal");
  RegisterAnimationStateTable(b);
  RegisterTrackEntryTable(b);
  b.BeginModule("Engine");
  RegisterSkeletonGraphicTable(b);
  RegisterCallbackConstructors(b, "KestoSkeletal.Engine");
  b.EndModule();
  b.BeginModule("AnimationState");
  RegisterCallbackConstructors(b, "KestoSkeletal.AnimationState");
  b.EndModule();
  b.EndModule();
  b.BeginModule("System");
  // The callback constructors go into System first, then the collections join them in the same
  // module.
  RegisterCallbackConstructors(b, "System");
  RegisterRuntimeCollections(b);
  b.EndModule();
  RegisterTweenTables(b);
  b.BeginModule("Game");
  RegisterLoadRawImageTable(b);
  RegisterGameObjectAttachTable(b);
  b.EndModule();
  b.BeginModule("KQSDK");
  RegisterPublisherTables(b);
  b.EndModule();
  RegisterGestureLibrary(b);
  // These paths start at the global module, so the path to open and the full path are the same.
  // Only the RazEngine one has more than one level.
  for (const char* path : {"WebSocketNetClientExtensions", "ClickManager",
                           "RazEngine.WebGL.WebSocketNetClient", "UIDrag", "ListViewDelegate",
                           "ListViewCell", "ListViewSimpleDelegate", "PageViewSimpleDelegate"})
    ConstructorsIn(b, path, path);
}

}  // namespace

// Meant for a state that has no tables yet. The global module stays open around all the
// registration, and KestoEngine is closed before the libraries so that they do not land inside it.
void LuaBinder::Bind(tolk::LuaState& state) {
  const double start = KestoEngine::Time::RealtimeSinceStartup();
  tolk::Binder binder(state);
  binder.BeginModule(nullptr);
  RegisterGlobalTables(binder);
  binder.BeginModule("KestoEngine");
  RegisterKestoEngineTables(binder);
  binder.EndModule();
  RegisterLibraryTables(binder);
  binder.EndModule();
  // Tables that wait for their first require or first object.
  state.BeginPreload();
  // Each preload gives the name to require, the opener to run and the host type. The type must be
  // the one the opener is instantiated with, since the opener hands back that type's metatable.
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
  // An enumeration has its type from EnumTypeOf, so this entry goes through PreloadType, as the
  // opener itself does.
  state.AddPreload("KestoEngine.SkinWeights",
                   &LuaOpen_KestoEngine<KestoEngine_SkinWeightsWrap, SkinWeights>,
                   PreloadType<SkinWeights>());
  state.AddPreload("KestoEngine.RenderTexture",
                   &LuaOpen_KestoEngine<KestoEngine_RenderTextureWrap, KestoEngine::RenderTexture>,
                   &KestoEngine::TypeOf<KestoEngine::RenderTexture>());
  state.EndPreload();
  // The time covers the eager tables and the listing of the preloads, not the work of their
  // openers, which runs later.
  const double cost = KestoEngine::Time::RealtimeSinceStartup() - start;
  KestoEngine::Log::Info("[tolk] Register lua type cost time: {}", static_cast<float>(cost));
}

void LuaBinder::OpenPreloads(tolk::LuaState& state) {
  // Taken before anything is required, so that the tables added by the openers can be told apart
  // from those Bind registered.
  const size_t bound = tolk::ApiReference::Tables().size();
  // The names are collected before the first require, so the walk over package.preload is finished
  // when openers start to run. Sorting gives a fixed order, which pairs does not promise. The
  // plain search treats the dot literally, and a match at position 1 makes it a prefix test.
  const char* requireAll =
      "local names = {}\n"
      "for name in pairs(package.preload) do\n"
      "  if name:find('KestoEngine.', 1, true) == 1 then names[#names + 1] = name end\n"
      "end\n"
      "table.sort(names)\n"
      "for _, name in ipairs(names) do require(name) end";
  if (luaL_dostring(state.L(), requireAll) != 0) {
    // lua_tostring gives null for an error value that is neither a string nor a number. The text
    // is copied before the pop, after which Lua may free it.
    const char* text = lua_tostring(state.L(), -1);
    std::string error = text ? text : "an error that is not a text";
    lua_pop(state.L(), 1);
    // Thrown with the stack already restored. No table is marked in this case, not even those
    // whose openers succeeded before the failure.
    throw KestoEngine::InvalidOperationException("the preloaded tables: " + error);
  }
  auto& tables = tolk::ApiReference::Tables();
  // New tables are taken to be appended: with 300 before and 308 after, entries 300 to 307 are
  // marked. On a second call require returns its cached results, so there is nothing new to mark.
  for (size_t i = bound; i < tables.size(); ++i) tables[i].preloaded = true;
}

}  // namespace Corvath
