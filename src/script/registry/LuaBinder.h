// The script API: everything a script may reach, registered into a new Lua state once, before
// the first script runs. Each group of tables has its own Register function, called by Bind in
// the fixed order of the namespace tree.
#pragma once

namespace tolk {
// Forward declarations are enough here, because the functions below take both types by reference;
// a source file that uses their members includes the tolk headers itself.
class Binder;
class LuaState;
}  // namespace tolk

namespace Corvath {

// Holds no data; both functions work on the state passed in. Bind has to come first, since
// OpenPreloads requires what Bind has listed.
class LuaBinder {
 public:
  // Registers the whole API into `state` and logs how long it took.
  static void Bind(tolk::LuaState& state);
  // Requires every preloaded engine table of a bound state, by name, and marks them in the API
  // reference, which otherwise lists them only once a script has required them.
  static void OpenPreloads(tolk::LuaState& state);
};

// The callback constructors of the module at the Lua path `module` ("KestoEngine.Events",
// "System", ...), in table order, into the open module.
void RegisterCallbackConstructors(tolk::Binder& binder, const char* module);
// One table each, at its place in the tree.
void RegisterReflectionProbeTable(tolk::Binder& binder);
// This and the next four go directly into KestoEngine, and must be called while that module is
// open.
void RegisterRectTable(tolk::Binder& binder);
void RegisterSystemInfoTable(tolk::Binder& binder);
void RegisterQualitySettingsTable(tolk::Binder& binder);
// The last of KestoEngine's direct tables; the sub-modules begin after it.
void RegisterTrackedReferenceTable(tolk::Binder& binder);
void RegisterRectOffsetTable(tolk::Binder& binder);
// The first table Bind registers. This and the tables down to AttachTransform belong to the global
// module.
void RegisterProjectileTable(tolk::Binder& binder);
void RegisterCGControllerTable(tolk::Binder& binder);
void RegisterFazhenTable(tolk::Binder& binder);
void RegisterActorAttachEffectTable(tolk::Binder& binder);
void RegisterTrailRendererControllerTable(tolk::Binder& binder);
void RegisterEffectControlTable(tolk::Binder& binder);
void RegisterAttachTransformTable(tolk::Binder& binder);
// Goes into the Game module, unlike the LoadRawImageURL table, which goes into Corvath.
void RegisterLoadRawImageTable(tolk::Binder& binder);
// Registered right after LoadRawImage, in the same Game module.
void RegisterGameObjectAttachTable(tolk::Binder& binder);
// From here to ShowFPS the tables belong to the global module. The order of these declarations is
// not the order of the calls, which is set in LuaBinder.cpp.
void RegisterFollowTargetTable(tolk::Binder& binder);
void RegisterLimitSceneEffectsTable(tolk::Binder& binder);
void RegisterMinimapCameraTable(tolk::Binder& binder);
void RegisterSceneOptimizeMgrTable(tolk::Binder& binder);
void RegisterCameraCullingDistanceTable(tolk::Binder& binder);
void RegisterRAZEffectTable(tolk::Binder& binder);
void RegisterBackgroundDomeTable(tolk::Binder& binder);
void RegisterUICameraSnapshotJ7Table(tolk::Binder& binder);
void RegisterGaussianBlurTable(tolk::Binder& binder);
// Registers among the global tables; the module of the same name is opened later for JoystickMode.
void RegisterUIJoystickTable(tolk::Binder& binder);
void RegisterUINameTableTable(tolk::Binder& binder);
void RegisterBindPairTable(tolk::Binder& binder);
void RegisterUIEventTableTable(tolk::Binder& binder);
// Registered with the global module open, while the callback constructors under
// Corvath.EventTriggerListener are added separately, inside Corvath.
void RegisterEventTriggerListenerTable(tolk::Binder& binder);
void RegisterFPSSamplerTable(tolk::Binder& binder);
void RegisterShowFPSTable(tolk::Binder& binder);
// Expects the UIJoystick module to be open; the caller opens and closes it around this one call.
void RegisterJoystickModeTable(tolk::Binder& binder);
// Goes into Corvath, whereas the ListView delegate, cell and page scroll tables further down go
// into the global module.
void RegisterListViewTable(tolk::Binder& binder);
// From here to AccordionElement the tables belong to the global module again.
void RegisterPageViewTable(tolk::Binder& binder);
void RegisterPageViewSimpleDelegateTable(tolk::Binder& binder);
void RegisterUIDragTable(tolk::Binder& binder);
void RegisterDropdownExTable(tolk::Binder& binder);
void RegisterUIAttachNameTable(tolk::Binder& binder);
void RegisterUIFollowTargetTable(tolk::Binder& binder);
void RegisterUIFollowDistanceTable(tolk::Binder& binder);
void RegisterSafeAreaAdpaterTable(tolk::Binder& binder);
void RegisterMeshSpriteTable(tolk::Binder& binder);
void RegisterNodePrefabListTable(tolk::Binder& binder);
void RegisterNodePrefabElementTable(tolk::Binder& binder);
void RegisterAccordionElementTable(tolk::Binder& binder);
// Called first once Corvath is open, ahead of ListView and LoadRawImageURL.
void RegisterCircleImageTable(tolk::Binder& binder);
void RegisterLoadRawImageURLTable(tolk::Binder& binder);
// This and LoopScrollView are global tables, between neighbours that go into named modules.
void RegisterFloatTweenTable(tolk::Binder& binder);
void RegisterLoopScrollViewTable(tolk::Binder& binder);
// Called after RegisterVarnelScrollerTable, the reverse of the order here, with
// VarnelUI.VarnelScroller open for both.
void RegisterVarnelScrollerCellViewTable(tolk::Binder& binder);
void RegisterVarnelScrollerTable(tolk::Binder& binder);
// Needs the second, inner VarnelScroller module open, one level deeper than the scroller and its
// cell view.
void RegisterTweenTypeTable(tolk::Binder& binder);
// From here to UIGrey the tables belong to the global module.
void RegisterListViewDelegateTable(tolk::Binder& binder);
void RegisterListViewCellTable(tolk::Binder& binder);
void RegisterListViewSimpleDelegateTable(tolk::Binder& binder);
void RegisterListViewPageScrollTable(tolk::Binder& binder);
void RegisterListViewPageScroll2Table(tolk::Binder& binder);
void RegisterUIEffectTable(tolk::Binder& binder);
void RegisterUIOverrideOrderTable(tolk::Binder& binder);
void RegisterUI3DModelTable(tolk::Binder& binder);
void RegisterUIGreyTable(tolk::Binder& binder);
// From here to SkinQuality the tables go directly into KestoEngine. The state info is registered
// well before the animator itself.
void RegisterAnimatorStateInfoTable(tolk::Binder& binder);
void RegisterAnimatorTable(tolk::Binder& binder);
void RegisterAnimatorControllerTable(tolk::Binder& binder);
void RegisterAnimationBlendModeTable(tolk::Binder& binder);
void RegisterQueueModeTable(tolk::Binder& binder);
void RegisterPlayModeTable(tolk::Binder& binder);
void RegisterWrapModeTable(tolk::Binder& binder);
void RegisterParticleSystemTable(tolk::Binder& binder);
void RegisterSkinnedMeshRendererTable(tolk::Binder& binder);
void RegisterSkinQualityTable(tolk::Binder& binder);
void RegisterPlayableDirectorTable(tolk::Binder& binder);
void RegisterPlayStateTable(tolk::Binder& binder);
// From here to TextMesh the tables go directly into KestoEngine; UIRect comes before the
// sub-module that carries its name.
void RegisterUIRectTable(tolk::Binder& binder);
void RegisterCanvasTable(tolk::Binder& binder);
void RegisterTextAnchorTable(tolk::Binder& binder);
void RegisterCanvasGroupTable(tolk::Binder& binder);
void RegisterUIRectUtilityTable(tolk::Binder& binder);
void RegisterTextMeshTable(tolk::Binder& binder);
// Goes into KestoEngine.UIRect, which the caller opens for it and for the callback constructors of
// that path.
void RegisterEdgeTable(tolk::Binder& binder);
// LuaBinder.cpp does not call the widget tables from here on one by one; for the engine's UI it
// calls the group functions RegisterEngineUIWidgets, RegisterEngineUIEvents and
// RegisterEngineEventSystems.
void RegisterGridLayoutGroupTable(tolk::Binder& binder);
void RegisterSelectableTable(tolk::Binder& binder);
void RegisterGraphicTable(tolk::Binder& binder);
void RegisterCanvasScalerTable(tolk::Binder& binder);
void RegisterMaskableGraphicTable(tolk::Binder& binder);
void RegisterButtonTable(tolk::Binder& binder);
void RegisterToggleTable(tolk::Binder& binder);
void RegisterToggleGroupTable(tolk::Binder& binder);
void RegisterUIImageTable(tolk::Binder& binder);
void RegisterUITextTable(tolk::Binder& binder);
void RegisterOutlineTable(tolk::Binder& binder);
void RegisterScrollRectTable(tolk::Binder& binder);
void RegisterInputFieldTable(tolk::Binder& binder);
void RegisterDropdownTable(tolk::Binder& binder);
void RegisterSliderTable(tolk::Binder& binder);
void RegisterLayoutRebuilderTable(tolk::Binder& binder);
void RegisterLayoutElementTable(tolk::Binder& binder);
void RegisterHorizontalLayoutGroupTable(tolk::Binder& binder);
void RegisterVerticalLayoutGroupTable(tolk::Binder& binder);
void RegisterShadowTable(tolk::Binder& binder);
void RegisterBaseMeshEffectTable(tolk::Binder& binder);
void RegisterGraphicRaycasterTable(tolk::Binder& binder);
void RegisterRectMask2DTable(tolk::Binder& binder);
void RegisterRawImageTable(tolk::Binder& binder);
void RegisterLayoutGroupTable(tolk::Binder& binder);
void RegisterHorizontalOrVerticalLayoutGroupTable(tolk::Binder& binder);
void RegisterTransitionTable(tolk::Binder& binder);
void RegisterButtonClickedEventTable(tolk::Binder& binder);
void RegisterToggleEventTable(tolk::Binder& binder);
void RegisterTypeTable(tolk::Binder& binder);
void RegisterScrollRectEventTable(tolk::Binder& binder);
void RegisterSubmitEventTable(tolk::Binder& binder);
void RegisterOnChangeEventTable(tolk::Binder& binder);
void RegisterOptionDataTable(tolk::Binder& binder);
void RegisterDropdownEventTable(tolk::Binder& binder);
void RegisterSliderEventTable(tolk::Binder& binder);
void RegisterUIBehaviourTable(tolk::Binder& binder);
void RegisterBaseEventDataTable(tolk::Binder& binder);
void RegisterEventTriggerTable(tolk::Binder& binder);
void RegisterPointerEventDataTable(tolk::Binder& binder);
void RegisterAxisEventDataTable(tolk::Binder& binder);
void RegisterBaseRaycasterTable(tolk::Binder& binder);
void RegisterUIEventBaseTable(tolk::Binder& binder);
void RegisterTouchGesturesTable(tolk::Binder& binder);
void RegisterGestureTable(tolk::Binder& binder);
// This and TrackEntry go directly into KestoSkeletal. The callback constructors of
// KestoSkeletal.AnimationState follow later, in a module opened for them.
void RegisterAnimationStateTable(tolk::Binder& binder);
void RegisterTrackEntryTable(tolk::Binder& binder);
// Goes one level deeper than the two above, into KestoSkeletal.Engine.
void RegisterSkeletonGraphicTable(tolk::Binder& binder);
// The device, channel and web tables from here to WXKeyboardInput are not called singly by
// LuaBinder.cpp, which uses the group functions at the end of this header.
void RegisterDeviceToolTable(tolk::Binder& binder);
void RegisterNetWorkStateTable(tolk::Binder& binder);
void RegisterWebViewTable(tolk::Binder& binder);
void RegisterAudioRecorderTable(tolk::Binder& binder);
void RegisterAudioGVoiceTable(tolk::Binder& binder);
void RegisterAudioPlayerTable(tolk::Binder& binder);
void RegisterImagePickerTable(tolk::Binder& binder);
void RegisterChannelAgentTable(tolk::Binder& binder);
void RegisterChannelUserInfoTable(tolk::Binder& binder);
void RegisterLocalNotificationTable(tolk::Binder& binder);
void RegisterCalendarUnitTable(tolk::Binder& binder);
void RegisterClipboardToolTable(tolk::Binder& binder);
void RegisterImageToolTable(tolk::Binder& binder);
void RegisterSDKConfigTable(tolk::Binder& binder);
void RegisterKQSDKManagerHandlerTable(tolk::Binder& binder);
void RegisterWebGLAnalyzeAdapterTable(tolk::Binder& binder);
void RegisterWXKeyboardInputTable(tolk::Binder& binder);
// The game-message client's tables (global module).
void RegisterNetTables(tolk::Binder& binder);
// Registers into the global module, not beside the Animator tables in KestoEngine.
void RegisterAnimatorCullingMode(tolk::Binder& binder);
// The caller opens KestoEngine.Timeline around this call, so the function must leave the module
// stack as it found it.
void RegisterTimelineTables(tolk::Binder& binder);
// Called with just the global module open, after System has been closed.
void RegisterTweenTables(tolk::Binder& binder);
// From here to CameraFade the tables belong to the global module.
void RegisterCameraShakeTable(tolk::Binder& binder);
void RegisterGridFindWayTable(tolk::Binder& binder);
void RegisterEditorResourceMgrTable(tolk::Binder& binder);
void RegisterMoveableObjectTable(tolk::Binder& binder);
void RegisterCameraFollowTable(tolk::Binder& binder);
void RegisterCameraFadeTable(tolk::Binder& binder);
// ClickManager, then ClickableObject.
void RegisterClickTables(tolk::Binder& binder);
void RegisterGameLayersTable(tolk::Binder& binder);
// QingGongState, then ActorQingGongObject.
void RegisterQingGongTables(tolk::Binder& binder);
// Expects System to be open and runs after that module's callback constructors.
void RegisterRuntimeCollections(tolk::Binder& binder);
// The gesture registrations come at three separate places with the global module open: this one
// among the global tables, SwipeDirection after VarnelUI, and the library near the end.
void RegisterGestureTables(tolk::Binder& binder);
void RegisterSwipeDirection(tolk::Binder& binder);
void RegisterGestureLibrary(tolk::Binder& binder);
// Called with KestoEngine open, once UIRect's sub-module has been closed, and followed at once by
// RegisterEngineUIEvents.
void RegisterEngineUIWidgets(tolk::Binder& binder);
void RegisterEngineUIEvents(tolk::Binder& binder);
// Runs after the callback constructors of KestoEngine.Events, whose module is closed again by
// then.
void RegisterEngineEventSystems(tolk::Binder& binder);
// The UI layering classes' tables, each at its place among the UI tables.
void RegisterRichTextGroupTable(tolk::Binder& binder);
void RegisterGradientTable(tolk::Binder& binder);
// Called with the global module open, but among the library tables, later than RichTextGroup and
// Gradient.
void RegisterEmojiTextTable(tolk::Binder& binder);
void RegisterOverrideOrderGroupMgrTable(tolk::Binder& binder);
// Goes into Corvath, while the group manager above is a global table.
void RegisterOverrideOrderSingletonTable(tolk::Binder& binder);
// The sound-effect tables (global module).
void RegisterSoundTables(tolk::Binder& binder);
// The platform's tables, each group at its place in the global module (publisher: KQSDK).
void RegisterJavaTables(tolk::Binder& binder);
// Called before the gradient, sound and device tool groups.
void RegisterChannelTables(tolk::Binder& binder);
void RegisterDeviceToolTables(tolk::Binder& binder);
void RegisterBrightnessTable(tolk::Binder& binder);
// The four web groups are called in the order they are declared here, with other global tables
// between them.
void RegisterWebChannelTables(tolk::Binder& binder);
void RegisterWebDeviceTables(tolk::Binder& binder);
void RegisterWebToolTables(tolk::Binder& binder);
void RegisterWebStorageTables(tolk::Binder& binder);
// The caller opens KQSDK around this call, so the function itself must not rely on the global
// module being the innermost one.
void RegisterPublisherTables(tolk::Binder& binder);

}  // namespace Corvath
