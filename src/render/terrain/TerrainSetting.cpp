#include "render/terrain/TerrainSetting.h"

namespace RazEngine {

using KestoEngine::Fields;

void MinMaxFloat::Describe(Fields<MinMaxFloat>& f) {
  f.Add("min", &MinMaxFloat::min, "the lower end").Add("max", &MinMaxFloat::max, "the upper end");
}

void PatchMeshLod::Describe(Fields<PatchMeshLod>& f) {
  f.Add("level", &PatchMeshLod::level, "kept for content; has no effect")
      .Add("cameraDistance", &PatchMeshLod::cameraDistance, "kept for content; has no effect")
      .Add("height", &PatchMeshLod::height, "kept for content; has no effect");
}

void PatchAnalyze::Describe(Fields<PatchAnalyze>& f) {
  f.Add("off", &PatchAnalyze::off, "kept for content; has no effect")
      .Add("useBakeInfoInEdit", &PatchAnalyze::useBakeInfoInEdit,
           "kept for content; has no effect");
}

void PatchSetting::Describe(Fields<PatchSetting>& f) {
  using S = PatchSetting;
  f.Add("shader", &S::shader, "kept for content; has no effect")
      .Add("cullingShader", &S::cullingShader, "kept for content; has no effect")
      .Add("useMeshLod", &S::useMeshLod, "kept for content; has no effect")
      .Add("patchMeshLods", &S::patchMeshLods, "kept for content; has no effect")
      .Add("useShaderLod", &S::useShaderLod, "kept for content; has no effect")
      .Add("useBakeInfoInMobile", &S::useBakeInfoInMobile, "kept for content; has no effect")
      .Add("analyze", &S::analyze, "kept for content; has no effect")
      .Add("useGPUDriven", &S::useGPUDriven, "kept for content; has no effect")
      .Add("usePreZPass", &S::usePreZPass, "kept for content; has no effect");
}

void MeshLod::Describe(Fields<MeshLod>& f) {
  f.Add("useMeshLod", &MeshLod::useMeshLod, "kept for content; has no effect")
      .Add("cameraDistance", &MeshLod::cameraDistance, "kept for content; has no effect");
}

void ShaderLod::Describe(Fields<ShaderLod>& f) {
  f.Add("useShaderLod", &ShaderLod::useShaderLod, "kept for content; has no effect")
      .Add("cameraDistance", &ShaderLod::cameraDistance, "kept for content; has no effect");
}

void DetailLod::Describe(Fields<DetailLod>& f) {
  f.Add("useLod", &DetailLod::useLod, "kept for content; has no effect")
      .Add("cameraDistance", &DetailLod::cameraDistance, "kept for content; has no effect");
}

void DetailDensityCulling::Describe(Fields<DetailDensityCulling>& f) {
  using S = DetailDensityCulling;
  f.Add("useDensityCulling", &S::useDensityCulling, "kept for content; has no effect")
      .Add("distance", &S::distance, "kept for content; has no effect")
      .Add("density", &S::density, "kept for content; has no effect")
      .Add("mulDensity", &S::mulDensity, "kept for content; has no effect")
      .Add("tileSize", &S::tileSize, "kept for content; has no effect");
}

void SizeCulling::Describe(Fields<SizeCulling>& f) {
  f.Add("useSizeCulling", &SizeCulling::useSizeCulling, "kept for content; has no effect")
      .Add("cullingNear", &SizeCulling::cullingNear, "kept for content; has no effect")
      .Add("screenSizeCulling", &SizeCulling::screenSizeCulling, "kept for content; has no effect");
}

void DetailSetting::GpuSetting::Describe(Fields<GpuSetting>& f) {
  f.Add("cullingShader", &GpuSetting::cullingShader, "kept for content; has no effect")
      .Add("maxCount", &GpuSetting::maxCount, "kept for content; has no effect")
      .Add("densityCulling", &GpuSetting::densityCulling, "kept for content; has no effect")
      .Add("sizeCulling", &GpuSetting::sizeCulling, "kept for content; has no effect")
      .Add("detailLod", &GpuSetting::detailLod, "kept for content; has no effect");
}

void DetailSetting::CpuSetting::Describe(Fields<CpuSetting>& f) {
  f.Add("densityCulling", &CpuSetting::densityCulling, "kept for content; has no effect")
      .Add("sizeCulling", &CpuSetting::sizeCulling, "kept for content; has no effect")
      .Add("meshLod", &CpuSetting::meshLod, "kept for content; has no effect")
      .Add("shaderLod", &CpuSetting::shaderLod, "kept for content; has no effect")
      .Add("maxStrideCost", &CpuSetting::maxStrideCost, "kept for content; has no effect")
      .Add("isSync", &CpuSetting::isSync,
           "a quality switch scripts read and set; nothing else reads it");
}

void DetailSetting::Analyze::Describe(Fields<Analyze>& f) {
  f.Add("off", &Analyze::off, "kept for content; has no effect");
}

void DetailSetting::Describe(Fields<DetailSetting>& f) {
  using S = DetailSetting;
  f.Add("gpuSetting", &S::gpuSetting, "kept for content; has no effect")
      .Add("cpuSetting", &S::cpuSetting, "holds the isSync switch; the rest has no effect")
      .Add("analyze", &S::analyze, "kept for content; has no effect")
      .Add("useGPUDriven", &S::useGPUDriven, "kept for content; has no effect")
      .Add("gpuDrivenThresholdCount", &S::gpuDrivenThresholdCount,
           "kept for content; has no effect")
      .Add("instaningThresoldCount", &S::instaningThresoldCount, "kept for content; has no effect")
      .Add("usePreZPass", &S::usePreZPass, "kept for content; has no effect");
}

void TerrainSetting::Describe(Fields<TerrainSetting>& f) {
  f.Add("patch", &TerrainSetting::patch, "kept for content; has no effect")
      .Add("detail", &TerrainSetting::detail, "terrain detail; only cpuSetting.isSync is read");
}

}  // namespace RazEngine
