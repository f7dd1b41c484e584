// One Wrap a script API table: its Register writes the table into the module open on the
// binder. LuaBinder::Bind calls them in the namespace tree's order.
#pragma once

namespace tolk {
// Declares a stateless struct for each script API table, so that the code which binds the tables
// can call a Register without seeing the source that defines it. A macro stamps out the structs
// and is undefined again at the end, so it does not leak into including files. Register takes the
// binder by reference, so this forward declaration is enough here, while a source that defines a
// Register needs the full tolk/binding/Binder.h. The order of the lines below has no effect on the
// order of registration, which is set by the calls.
class Binder;
}

namespace Corvath {

// The argument becomes the struct's name: CORVATH_WRAP(KestoEngine_TimeWrap) declares
// KestoEngine_TimeWrap::Register, which EngineAssetTables.cpp defines. The expansion brings its
// own closing semicolon, so the lines below carry none. A listed name whose Register has no
// definition still compiles and fails at link time once something calls it. Definitions must be in
// namespace Corvath as well. Keep line comments out of the body, since the trailing backslash
// would pull the following line into the comment.
#define CORVATH_WRAP(Name)                      \
  struct Name {                                 \
    static void Register(tolk::Binder& binder); \
  };

// Actors' looks (ActorLookTables.cpp).
CORVATH_WRAP(ActorAttachmentWrap)
CORVATH_WRAP(AttachObjectWrap)
CORVATH_WRAP(ActorFadeoutWrap)
CORVATH_WRAP(RoleTypeWrap)
CORVATH_WRAP(RavelboneWrap)
CORVATH_WRAP(RavelboneColliderWrap)
CORVATH_WRAP(CharacterGhostWrap)
CORVATH_WRAP(ActorRenderWrap)
CORVATH_WRAP(AttachSkinWrap)
CORVATH_WRAP(AttachSkinObjectWrap)
CORVATH_WRAP(ChangeSkinWrap)
CORVATH_WRAP(SkinActorRenderWrap)
CORVATH_WRAP(Corvath_QualityConfigWrap)
CORVATH_WRAP(KestoEngine_AnimationWrap)
CORVATH_WRAP(KestoEngine_AnimationClipWrap)
CORVATH_WRAP(KestoEngine_ClipStateWrap)
CORVATH_WRAP(Corvath_QualityControlActiveWrap)
CORVATH_WRAP(Corvath_SchedulerWrap)
CORVATH_WRAP(Corvath_Singleton_MaterialMgrWrap)
CORVATH_WRAP(Corvath_SignalHandleWrap)
CORVATH_WRAP(KestoEngine_ApplicationWrap)
CORVATH_WRAP(KestoEngine_AssetBundleCreateRequestWrap)
CORVATH_WRAP(KestoEngine_AssetBundleRequestWrap)
CORVATH_WRAP(KestoEngine_AssetBundleWrap)
CORVATH_WRAP(KestoEngine_AsyncOperationWrap)
CORVATH_WRAP(KestoEngine_AudioBehaviourWrap)
CORVATH_WRAP(KestoEngine_AudioClipWrap)
CORVATH_WRAP(KestoEngine_AudioSourceWrap)
CORVATH_WRAP(KestoEngine_AudioWrap)
CORVATH_WRAP(KestoEngine_BehaviourWrap)
CORVATH_WRAP(KestoEngine_ComponentWrap)
CORVATH_WRAP(KestoEngine_CapsuleColliderWrap)
CORVATH_WRAP(KestoEngine_CharacterControllerWrap)
CORVATH_WRAP(KestoEngine_ColliderWrap)
CORVATH_WRAP(KestoEngine_PhysicsWrap)
CORVATH_WRAP(KestoEngine_DataAssetWrap)
CORVATH_WRAP(KestoEngine_ShaderVariantCollectionWrap)
CORVATH_WRAP(KestoEngine_DebugWrap)
CORVATH_WRAP(KestoEngine_InputWrap)
CORVATH_WRAP(KestoEngine_KeyCodeWrap)
CORVATH_WRAP(KestoEngine_LogTypeWrap)
CORVATH_WRAP(KestoEngine_ResourceRequestWrap)
CORVATH_WRAP(KestoEngine_ResourcesWrap)
CORVATH_WRAP(KestoEngine_RuntimePlatformWrap)
CORVATH_WRAP(KestoEngine_SceneManagementWrap)
CORVATH_WRAP(KestoEngine_SceneObjectWrap)
CORVATH_WRAP(KestoEngine_ScreenWrap)
CORVATH_WRAP(KestoEngine_ScriptComponentWrap)
CORVATH_WRAP(KestoEngine_SpaceWrap)
CORVATH_WRAP(KestoEngine_PrimitiveTypeWrap)
CORVATH_WRAP(KestoEngine_TextAssetWrap)
CORVATH_WRAP(KestoEngine_ThreadPriorityWrap)
CORVATH_WRAP(KestoEngine_TimeWrap)
CORVATH_WRAP(KestoEngine_TransformWrap)
CORVATH_WRAP(KestoEngine_CameraClearFlagsWrap)
CORVATH_WRAP(KestoEngine_CameraWrap)
CORVATH_WRAP(KestoEngine_LightTypeWrap)
CORVATH_WRAP(KestoEngine_LightWrap)
CORVATH_WRAP(KestoEngine_LineRendererWrap)
CORVATH_WRAP(KestoEngine_MaterialWrap)
CORVATH_WRAP(KestoEngine_RenderSettingsWrap)
CORVATH_WRAP(KestoEngine_RendererWrap)
CORVATH_WRAP(KestoEngine_SpriteWrap)
CORVATH_WRAP(KestoEngine_SpriteRendererWrap)
CORVATH_WRAP(KestoEngine_MeshRendererWrap)
CORVATH_WRAP(KestoEngine_RenderTextureWrap)
CORVATH_WRAP(KestoEngine_Texture2DWrap)
CORVATH_WRAP(KestoEngine_TextureWrap)
CORVATH_WRAP(MaterialMgrWrap)
CORVATH_WRAP(KestoEngine_WebDownloadWrap)
CORVATH_WRAP(MD52Wrap)
CORVATH_WRAP(LuaUInt64Wrap)
CORVATH_WRAP(MD5Wrap)
CORVATH_WRAP(MipmapControlWrap)
CORVATH_WRAP(OptimizeShaderKeywordAssetWrap)
CORVATH_WRAP(StringUtilWrap)
// The start-up and the game root (StartupTables.cpp).
CORVATH_WRAP(UtilK3dWrap)
CORVATH_WRAP(StreamingAssetsWrap)
CORVATH_WRAP(GameRootWrap)
CORVATH_WRAP(RuntimeAssetHelperWrap)
CORVATH_WRAP(WriteHandleWrap)
CORVATH_WRAP(WebGLLoadUtilityWrap)
CORVATH_WRAP(WebGLPlatSettingWrap)
CORVATH_WRAP(EncryptMgrWrap)
CORVATH_WRAP(ReportMgrWrap)

#undef CORVATH_WRAP

}  // namespace Corvath
