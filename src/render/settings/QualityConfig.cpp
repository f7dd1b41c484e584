/*
 * Switches between quality levels and tells listeners about it, with the level number, the enabled
 * config and the listener list held in one shared state. Enable resolves the asset names of its
 * levels, publishes the config as the instance and activates the stored level; SetQualityLevel
 * stores a new number, activates it if there is an instance, then calls the listeners. Activating
 * a level installs its pipeline asset and copies its values to the engine's quality settings. The
 * Open and Set pairs near the end work on whichever pipeline asset is current, so one must be
 * installed before they are called.
 */
#include "render/settings/QualityConfig.h"

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "render/PipelineContent.h"

namespace Corvath {

using KestoEngine::Fields;
using KestoEngine::kInertField;
using KestoEngine::Ref;

KESTO_DEFINE_TYPE(QualityConfig)
KESTO_DEFINE_TYPE(QualityControlActive)
KESTO_DEFINE_TYPE(QualityListener)

namespace {
// The instance pointer does not own the config, which is why the destructor and Disable clear it.
// The level number is kept apart from the instance: a level set while no config is enabled is
// applied by the next Enable.
struct State {
  QualityConfig* instance = nullptr;
  int32_t qualityLevel = 0;
  Ref<QualityConfig::Listeners> listeners = KestoEngine::MakeRef<QualityConfig::Listeners>();
};
State& S() {
  static State* s = [] {
    static State state;
    // Registered once, when the state is first used. Clearing the list at engine shutdown drops
    // the stored callbacks then, instead of leaving them to static destruction.
    KestoEngine::Shutdown::Register([] {
      state.instance = nullptr;
      state.qualityLevel = 0;
      state.listeners->Clear();
    });
    return &state;
  }();
  return *s;
}

// An empty name gives the default asset, which may be null and is passed on as such. A name that
// is given but not found throws.
Ref<RazEngine::QelRenderPipelineAsset> Resolve(const std::string& name) {
  RazEngine::QelRenderPipelineAsset* a = name.empty()
                                             ? RazEngine::PipelineContent::DefaultPipelineAsset()
                                             : RazEngine::PipelineContent::FindPipelineAsset(name);
  if (!a && !name.empty())
    throw KestoEngine::ContentException("quality level: no render pipeline asset \"" + name + "\"");
  return a;
}
}  // namespace

void QualityLevel::Describe(Fields<QualityLevel>& f) {
  // The keys renderPipeline and appRenderPipeline fill the two name strings. The Refs called
  // renderPipeline and appRenderPipeline are not described here; Enable fills them from those
  // names.
  f.Add("name", &QualityLevel::name, "the level's name, which SetQualityLevel and GetLevel use")
      .Add("renderPipeline", &QualityLevel::renderPipelineName,
           "the pipeline asset the level installs first, by name")
      .Add("appRenderPipeline", &QualityLevel::appRenderPipelineName,
           "the pipeline asset installed on later switches; empty: renderPipeline")
      .Add("anisotropicFiltering", &QualityLevel::anisotropicFiltering,
           "kept for the game's scripts: 0 off, 1 per texture, 2 forced on")
      .Add("antiAliasing", &QualityLevel::antiAliasing,
           "kept for the game's scripts; the renderer does not read it")
      .Add("billboardsFaceCameraPosition", &QualityLevel::billboardsFaceCameraPosition,
           "kept for the game's scripts; the renderer does not read it")
      .Add("blendWeights", &QualityLevel::blendWeights,
           "bones a vertex, given to the engine's quality level")
      .Add("vSyncCount", &QualityLevel::vSyncCount,
           "kept for the game's scripts; the renderer does not read it")
      .Add("lodBias", &QualityLevel::lodBias,
           "multiplies the screen size LOD groups choose their level by")
      .Add("maximumLODLevel", &QualityLevel::maximumLODLevel,
           "the most detailed LOD level allowed; 0: all")
      .Add("particleRaycastBudget", &QualityLevel::particleRaycastBudget,
           "kept for the game's scripts; the renderer does not read it")
      .Add("maxQueuedFrames", &QualityLevel::maxQueuedFrames,
           "kept for the game's scripts; the renderer does not read it")
      .Add("asyncUploadTimeSlice", &QualityLevel::asyncUploadTimeSlice,
           "kept for the game's scripts; milliseconds a frame")
      .Add("asyncUploadBufferSize", &QualityLevel::asyncUploadBufferSize,
           "kept for the game's scripts; MiB");
}

void QualityLevel::Active() {
  // The first activation installs renderPipeline; later ones the app's asset, when it has one.
  Ref<RazEngine::QelRenderPipelineAsset> install = renderPipeline;
  // The asset to install was taken before this swap, so the swap counts from the next call. With
  // renderPipeline A and appRenderPipeline B, the first call installs A and later calls install B,
  // even after another Enable, which leaves a filled Ref alone.
  if (appRenderPipeline) renderPipeline = appRenderPipeline;
  KestoEngine::GraphicsSettings::SetQualityRenderPipeline(install);
  KestoEngine::GraphicsSettings::SetDefaultRenderPipeline(install);
  KestoEngine::QualityLevel& q = KestoEngine::QualitySettings::Edit();
  q.anisotropicFiltering = static_cast<int>(anisotropicFiltering);
  q.antiAliasing = antiAliasing;
  q.billboardsFaceCameraPosition = billboardsFaceCameraPosition;
  q.skinWeights = blendWeights;
  q.vSyncCount = vSyncCount;
  q.lodBias = lodBias;
  q.maximumLODLevel = maximumLODLevel;
  q.particleRaycastBudget = particleRaycastBudget;
  q.maxQueuedFrames = maxQueuedFrames;
  q.asyncUploadBufferSize = asyncUploadBufferSize;
  q.asyncUploadTimeSlice = asyncUploadTimeSlice;
}

void QualityConfig::Describe(Fields<QualityConfig>& f) {
  f.Add("levels", &QualityConfig::levels, "the quality levels; the index is the level number");
}

QualityConfig::~QualityConfig() {
  // Another config may have been enabled since and taken the slot; the test keeps this one from
  // clearing it.
  if (S().instance == this) S().instance = nullptr;
}

QualityConfig* QualityConfig::Instance() noexcept { return S().instance; }
int32_t QualityConfig::GetQualityLevel() noexcept { return S().qualityLevel; }

void QualityConfig::SetQualityLevel(int32_t value) {
  State& s = S();
  // The level starts at 0, so a first call with 0 ends here and level 0 is activated through
  // Enable instead.
  if (value == s.qualityLevel) return;
  // Stored before anything else runs, because OnQualityLevelChanged reads it from the state and
  // listeners that ask GetQualityLevel should see the new number.
  s.qualityLevel = value;
  if (s.instance) OnQualityLevelChanged();
  // A snapshot of the listeners: one may unregister itself or others while it is called.
  std::vector<KestoEngine::Action> snapshot;
  snapshot.reserve(static_cast<size_t>(s.listeners->Count()));
  // The actions are copied, so one that is unregistered during the pass is still called this time.
  // A listener that sets another level starts a full nested pass before the rest of this one goes
  // on.
  s.listeners->ForEach([&](ListenerNode& n) { snapshot.push_back(n.Value()); });
  for (const KestoEngine::Action& a : snapshot)
    if (a) a();
}

// With 3 levels, 0 to 2 activate and 3 leaves the installed pipeline as it is. SetQualityLevel
// still keeps such a number and calls the listeners.
void QualityConfig::OnQualityLevelChanged() {
  State& s = S();
  QualityConfig* c = s.instance;
  // A negative level activates nothing, like one past the last.
  if (c && s.qualityLevel >= 0 && s.qualityLevel < c->GetLevelCount())
    c->levels[static_cast<size_t>(s.qualityLevel)].Active();
}

Ref<QualityListener> QualityConfig::ListenQualityChanged(KestoEngine::Action action) {
  Ref<QualityListener> l = KestoEngine::MakeRef<QualityListener>();
  l->node = S().listeners->AddLast(std::move(action));
  return l;
}

void QualityConfig::UnlistenQualtiy(QualityListener* listener) {
  ListenerNode* node = listener ? listener->node.get() : nullptr;
  // The List() test keeps Remove from being given a node that is in another list or in none.
  if (node && node->List() == S().listeners.get()) S().listeners->Remove(node);
}

int QualityConfig::ListenerCount() noexcept { return S().listeners->Count(); }

void QualityConfig::OnGameStop() {
  // Written straight to the state: nothing is activated and no listener is called. A later
  // SetQualityLevel(2) counts as no change, while Enable does activate level 2.
  S().qualityLevel = 2;
  S().listeners->Clear();
}

void QualityConfig::ClearInstance() {
  // Unloaded, not just disabled: loading it again from its bundle reads it afresh.
  if (QualityConfig* c = S().instance) {
    // Emptied before Unload, so code that runs during the unload finds no instance. The level
    // number stays for the next config.
    S().instance = nullptr;
    c->Unload();
  }
}

QualityLevel& QualityConfig::GetLevel(int index) {
  if (index < 0 || index >= GetLevelCount())
    throw KestoEngine::ArgumentOutOfRangeException("quality level " + std::to_string(index) +
                                                   " is outside the " +
                                                   std::to_string(GetLevelCount()) + " levels");
  // The reference points into the levels vector and does not survive a change to its size.
  return levels[static_cast<size_t>(index)];
}

// Gives null for an unknown name, where the index overload throws. If two levels share a name, the
// first one is returned.
QualityLevel* QualityConfig::GetLevel(const std::string& name) {
  for (QualityLevel& l : levels)
    if (l.name == name) return &l;
  return nullptr;
}

void QualityConfig::Enable() {
  for (QualityLevel& l : levels) {
    // Names are resolved before the config is published, so a missing asset throws while the
    // former instance is still in place. An empty app name leaves that Ref null, and Active then
    // keeps installing renderPipeline.
    if (!l.renderPipeline) l.renderPipeline = Resolve(l.renderPipelineName);
    if (!l.appRenderPipeline && !l.appRenderPipelineName.empty())
      l.appRenderPipeline = Resolve(l.appRenderPipelineName);
  }
  S().instance = this;
  OnQualityLevelChanged();
}

void QualityConfig::Disable() {
  if (S().instance == this) S().instance = nullptr;
}

namespace {
// Throws when no pipeline asset is installed or the installed one is of another type. Values set
// through it stay in that asset, so levels that share the asset share the change.
RazEngine::QelRenderPipelineAsset& Active() {
  auto* a = KestoEngine::As<RazEngine::QelRenderPipelineAsset>(
      KestoEngine::GraphicsSettings::CurrentRenderPipeline());
  if (!a) throw KestoEngine::NullReferenceException("no render pipeline asset is active");
  return *a;
}
}  // namespace

bool QualityConfig::OpenSceneObjCulling() {
  return Active().modulesSetting.Get().sceneObjBoundsCullingSetting.useBoundsCulling;
}
void QualityConfig::SetOpenSceneObjCulling(bool v) {
  Active().modulesSetting.Get().sceneObjBoundsCullingSetting.useBoundsCulling = v;
}
bool QualityConfig::TerrainDetailsSync() {
  return Active().terrainSetting.Get().detail.cpuSetting.isSync;
}
void QualityConfig::SetTerrainDetailsSync(bool v) {
  Active().terrainSetting.Get().detail.cpuSetting.isSync = v;
}
bool QualityConfig::OpenActorLOD() {
  return Active().modulesSetting.Get().actorSetting.useActorLod;
}
void QualityConfig::SetOpenActorLOD(bool v) {
  auto& a = Active().modulesSetting.Get().actorSetting;
  a.useActorLod = v;
  // The actor setting carries its own flag, raised here along with the value; the other setters
  // here write values alone.
  a.isDirty = true;
}
bool QualityConfig::OpenShadowNoCascades() { return Active().shadow.Get().isSupportShadow; }
void QualityConfig::SetOpenShadowNoCascades(bool v) {
  auto& s = Active().shadow.Get();
  s.isSupportShadow = v;
  // Turning shadows on also forces a single cascade option. Turning them off leaves shadowCascades
  // alone, so an off and on cycle ends at NoCascades whatever the asset had before.
  if (v) s.shadowCascades = RazEngine::ShadowCascadesOption::NoCascades;
}

void ControlItem::Describe(Fields<ControlItem>& f) {
  f.Add("Target", &ControlItem::Target, "the object to show or hide")
      .Add("EnabledLevels", &ControlItem::EnabledLevels, kInertField);
}

void QualityControlActive::Describe(Fields<QualityControlActive>& f) {
  f.Add("controls", &QualityControlActive::controls, kInertField)
      .Add("overrideLevel", &QualityControlActive::overrideLevel, kInertField)
      .Add("isBestFlagByArt", &QualityControlActive::isBestFlagByArt, kInertField);
}

}  // namespace Corvath
