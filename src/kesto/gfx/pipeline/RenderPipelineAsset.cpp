/*
 * Keeps the two asset slots and turns a change of the effective asset into a new pipeline. Both
 * setters store their asset and then call Reinstall, which compares the effective asset with the
 * one installed last.
 */
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"

#include "kesto/base/Shutdown.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(RenderPipelineAsset)

namespace {
struct Settings {
  Ref<RenderPipelineAsset> defaultAsset, qualityAsset;
  // Not owned, and only compared, never dereferenced.
  RenderPipelineAsset* installed = nullptr;
};
Settings& S() {
  static Settings* s = [] {
    static Settings settings;
    Shutdown::Register([] {
      settings.defaultAsset = nullptr;
      settings.qualityAsset = nullptr;
      settings.installed = nullptr;
    });
    return &settings;
  }();
  return *s;
}

void Reinstall() {
  Settings& s = S();
  RenderPipelineAsset* want = GraphicsSettings::CurrentRenderPipeline();
  // With quality asset Q set, changing the default from A to B still gives Q here, so the running
  // pipeline is kept.
  if (want == s.installed) return;
  s.installed = want;
  RenderPipelineManager::SetPipeline(want ? want->CreatePipeline() : nullptr);
}
}  // namespace

RenderPipelineAsset* GraphicsSettings::CurrentRenderPipeline() noexcept {
  return S().qualityAsset ? S().qualityAsset.get() : S().defaultAsset.get();
}
void GraphicsSettings::SetDefaultRenderPipeline(Ref<RenderPipelineAsset> asset) {
  S().defaultAsset = std::move(asset);
  Reinstall();
}
void GraphicsSettings::SetQualityRenderPipeline(Ref<RenderPipelineAsset> asset) {
  S().qualityAsset = std::move(asset);
  Reinstall();
}

}  // namespace KestoEngine
