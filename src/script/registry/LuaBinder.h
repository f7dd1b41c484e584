// The script API: everything a script may reach, registered into a new Lua state once, before
// the first script runs. Each group of tables has its own Register function, called by Bind in
// the fixed order of the namespace tree.
#pragma once

namespace tolk {
class Binder;
class LuaState;
}  // namespace tolk

namespace Corvath {

class LuaBinder {
 public:
  // Registers the whole API into `state` and logs how long it took.
  static void Bind(tolk::LuaState& state);
};

// The callback constructors whose Lua path begins with `root` ("KestoEngine", "Corvath",
// "System", ...), in table order.
void RegisterCallbackConstructors(tolk::Binder& binder, const char* root);
// The game-message client's tables (global module).
void RegisterNetTables(tolk::Binder& binder);
void RegisterAnimatorCullingMode(tolk::Binder& binder);
void RegisterAnimatorTables(tolk::Binder& binder);
void RegisterAnimationEnums(tolk::Binder& binder);
void RegisterParticleAndSkinTables(tolk::Binder& binder);
void RegisterTimelineTables(tolk::Binder& binder);
void RegisterEffectTables(tolk::Binder& binder);
void RegisterGameAttachTables(tolk::Binder& binder);
void RegisterTweenTables(tolk::Binder& binder);
void RegisterCameraShakeTable(tolk::Binder& binder);
void RegisterGridFindWayTable(tolk::Binder& binder);
void RegisterEditorResourceMgrTable(tolk::Binder& binder);
void RegisterMoveableObjectTable(tolk::Binder& binder);
void RegisterCameraFollowTable(tolk::Binder& binder);
void RegisterCameraFadeTable(tolk::Binder& binder);
void RegisterRenderFeatureTables(tolk::Binder& binder);
void RegisterSceneModuleTables(tolk::Binder& binder);
// ClickManager, then ClickableObject.
void RegisterClickTables(tolk::Binder& binder);
void RegisterGameLayersTable(tolk::Binder& binder);
// QingGongState, then ActorQingGongObject.
void RegisterQingGongTables(tolk::Binder& binder);
void RegisterSkeletalTables(tolk::Binder& binder);
void RegisterRuntimeCollections(tolk::Binder& binder);
void RegisterGestureTables(tolk::Binder& binder);
void RegisterSwipeDirection(tolk::Binder& binder);
void RegisterGestureLibrary(tolk::Binder& binder);
// The UI: the engine's UI tables (inside KestoEngine, in the order of its tree), and the UI
// framework's own (global module).
void RegisterEngineUIBase(tolk::Binder& binder);
void RegisterEngineUIWidgets(tolk::Binder& binder);
void RegisterEngineUIEvents(tolk::Binder& binder);
void RegisterEngineEventSystems(tolk::Binder& binder);
void RegisterUITables(tolk::Binder& binder);
// The UI layering classes' tables, each at its place among the UI tables.
void RegisterRichTextGroupTable(tolk::Binder& binder);
void RegisterGradientTable(tolk::Binder& binder);
void RegisterEmojiTextTable(tolk::Binder& binder);
void RegisterOverrideOrderGroupMgrTable(tolk::Binder& binder);
void RegisterOverrideOrderSingletonTable(tolk::Binder& binder);
void RegisterSortingMemberTables(tolk::Binder& binder);
// The sound-effect tables (global module).
void RegisterSoundTables(tolk::Binder& binder);
// The platform's tables, each group at its place in the global module (publisher: KQSDK).
void RegisterJavaTables(tolk::Binder& binder);
void RegisterChannelTables(tolk::Binder& binder);
void RegisterDeviceToolTables(tolk::Binder& binder);
void RegisterBrightnessTable(tolk::Binder& binder);
void RegisterWebChannelTables(tolk::Binder& binder);
void RegisterWebDeviceTables(tolk::Binder& binder);
void RegisterWebToolTables(tolk::Binder& binder);
void RegisterWebStorageTables(tolk::Binder& binder);
void RegisterPublisherTables(tolk::Binder& binder);

}  // namespace Corvath
