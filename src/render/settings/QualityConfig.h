// The game's quality levels: each names a pipeline asset and engine quality values, and the
// scripts pick the current level through QualityConfig::QualityLevel. Listeners hear every
// change. QualityControlActive holds per-level object lists; nothing reacts to them.
#pragma once

#include <string>
#include <vector>

#include "core/containers/LinkedList.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Callback.h"
#include "kesto/scene/Component.h"
#include "render/settings/QelRenderPipelineAsset.h"

namespace Corvath {

enum class AnisotropicFiltering : int32_t { Disable = 0, Enable = 1, ForceEnable = 2 };

struct QualityLevel {
  static constexpr const char* kRecordName = "QualityLevel";
  // Scripts get a copy, under no table of its own.
  static constexpr const char* kScriptValue = "QualityLevel";
  static void Describe(KestoEngine::Fields<QualityLevel>& fields);

  std::string name;
  // Authored as the name of a pipeline asset file of content/render ("pipeline" for
  // pipeline.json); empty for the default asset. Resolved when the level is read.
  std::string renderPipelineName, appRenderPipelineName;
  KestoEngine::Ref<RazEngine::QelRenderPipelineAsset> renderPipeline, appRenderPipeline;
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
  int32_t antiAliasing = 0;
  bool billboardsFaceCameraPosition = true;
  int32_t blendWeights = 4;
  int32_t vSyncCount = 1;
  float lodBias = 2;
  int32_t maximumLODLevel = 0;
  int32_t particleRaycastBudget = 4096;
  int32_t maxQueuedFrames = 2;
  int32_t asyncUploadTimeSlice = 2;
  int32_t asyncUploadBufferSize = 4;

  const std::string& Name() const noexcept { return name; }
  // Installs the level's pipeline asset and applies its engine quality values.
  void Active();
};

// What ListenQualityChanged hands back, for UnlistenQualtiy: the listener's node in the list.
class QualityListener final : public KestoEngine::Object {
  KESTO_TYPE(QualityListener, KestoEngine::Object)

 public:
  QualityListener() = default;
  KestoEngine::Ref<LinkedListNode<KestoEngine::Action>> node;
};

class QualityConfig : public KestoEngine::DataAsset {
  KESTO_TYPE(QualityConfig, KestoEngine::DataAsset)

 public:
  using Listeners = LinkedList<KestoEngine::Action>;
  using ListenerNode = Listeners::Node;

  QualityConfig() = default;
  ~QualityConfig() override;
  static void Describe(KestoEngine::Fields<QualityConfig>& fields);

  std::vector<QualityLevel> levels;

  static QualityConfig* Instance() noexcept;
  static int32_t GetQualityLevel() noexcept;
  // Stores the level, activates it when an asset is enabled, then calls the listeners of that
  // moment in order. The same level again does nothing.
  static void SetQualityLevel(int32_t value);
  static KestoEngine::Ref<QualityListener> ListenQualityChanged(KestoEngine::Action action);
  // A listener already removed (or null) is ignored.
  static void UnlistenQualtiy(QualityListener* listener);
  static void OnGameStop();
  static void ClearInstance();
  static int32_t GetMaxQualityLevel() { return 0; }
  static int ListenerCount() noexcept;

  int GetLevelCount() const noexcept { return static_cast<int>(levels.size()); }
  // Throws ArgumentOutOfRangeException outside the levels.
  QualityLevel& GetLevel(int index);
  QualityLevel* GetLevel(const std::string& name);

  static bool OpenSceneObjCulling();
  static void SetOpenSceneObjCulling(bool value);
  static bool OpenActorLOD();
  static void SetOpenActorLOD(bool value);
  // The terrain detail setting's `isSync` of the active pipeline asset.
  static bool TerrainDetailsSync();
  static void SetTerrainDetailsSync(bool value);
  static bool OpenShadowNoCascades();
  static void SetOpenShadowNoCascades(bool value);

  // The asset enable and disable of a running game.
  void Enable();
  void Disable();
  // Loaded from a bundle or unloaded.
  void OnEnable() override { Enable(); }
  void OnDisable() override { Disable(); }

 private:
  static void OnQualityLevelChanged();
};

struct ControlItem {
  static constexpr const char* kRecordName = "ControlItem";
  static void Describe(KestoEngine::Fields<ControlItem>& fields);
  KestoEngine::Handle<KestoEngine::SceneObject> Target;
  std::vector<int32_t> EnabledLevels;  // per level: 1 shown, 0 hidden
};

class QualityControlActive final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(QualityControlActive, KestoEngine::ScriptComponent)

 public:
  QualityControlActive() = default;
  static void Describe(KestoEngine::Fields<QualityControlActive>& fields);
  std::vector<ControlItem> controls;
  int32_t overrideLevel = -1;
  bool isBestFlagByArt = false;
  void SetOverrideLevel(int level) { overrideLevel = level; }
};

}  // namespace Corvath

KESTO_ENUM_NAMES(Corvath::AnisotropicFiltering, {"Disable", 0}, {"Enable", 1}, {"ForceEnable", 2})
