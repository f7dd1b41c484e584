#include "render/terrain/TerrainSetting.h"

namespace RazEngine {

using KestoEngine::Fields;

void MinMaxFloat::Describe(Fields<MinMaxFloat>& f) {
  f.Add("min", &MinMaxFloat::min).Add("max", &MinMaxFloat::max);
}

void PatchMeshLod::Describe(Fields<PatchMeshLod>& f) {
  f.Add("level", &PatchMeshLod::level)
      .Add("cameraDistance", &PatchMeshLod::cameraDistance)
      .Add("height", &PatchMeshLod::height);
}

void PatchAnalyze::Describe(Fields<PatchAnalyze>& f) {
  f.Add("off", &PatchAnalyze::off).Add("useBakeInfoInEdit", &PatchAnalyze::useBakeInfoInEdit);
}

void PatchSetting::Describe(Fields<PatchSetting>& f) {
  using S = PatchSetting;
  f.Add("shader", &S::shader)
      .Add("cullingShader", &S::cullingShader)
      .Add("useMeshLod", &S::useMeshLod)
      .Add("patchMeshLods", &S::patchMeshLods)
      .Add("useShaderLod", &S::useShaderLod)
      .Add("useBakeInfoInMobile", &S::useBakeInfoInMobile)
      .Add("analyze", &S::analyze)
      .Add("useGPUDriven", &S::useGPUDriven)
      .Add("usePreZPass", &S::usePreZPass);
}

void MeshLod::Describe(Fields<MeshLod>& f) {
  f.Add("useMeshLod", &MeshLod::useMeshLod).Add("cameraDistance", &MeshLod::cameraDistance);
}

void ShaderLod::Describe(Fields<ShaderLod>& f) {
  f.Add("useShaderLod", &ShaderLod::useShaderLod).Add("cameraDistance", &ShaderLod::cameraDistance);
}

void DetailLod::Describe(Fields<DetailLod>& f) {
  f.Add("useLod", &DetailLod::useLod).Add("cameraDistance", &DetailLod::cameraDistance);
}

void DetailDensityCulling::Describe(Fields<DetailDensityCulling>& f) {
  using S = DetailDensityCulling;
  f.Add("useDensityCulling", &S::useDensityCulling)
      .Add("distance", &S::distance)
      .Add("density", &S::density)
      .Add("mulDensity", &S::mulDensity)
      .Add("tileSize", &S::tileSize);
}

void SizeCulling::Describe(Fields<SizeCulling>& f) {
  f.Add("useSizeCulling", &SizeCulling::useSizeCulling)
      .Add("cullingNear", &SizeCulling::cullingNear)
      .Add("screenSizeCulling", &SizeCulling::screenSizeCulling);
}

void DetailSetting::GpuSetting::Describe(Fields<GpuSetting>& f) {
  f.Add("cullingShader", &GpuSetting::cullingShader)
      .Add("maxCount", &GpuSetting::maxCount)
      .Add("densityCulling", &GpuSetting::densityCulling)
      .Add("sizeCulling", &GpuSetting::sizeCulling)
      .Add("detailLod", &GpuSetting::detailLod);
}

void DetailSetting::CpuSetting::Describe(Fields<CpuSetting>& f) {
  f.Add("densityCulling", &CpuSetting::densityCulling)
      .Add("sizeCulling", &CpuSetting::sizeCulling)
      .Add("meshLod", &CpuSetting::meshLod)
      .Add("shaderLod", &CpuSetting::shaderLod)
      .Add("maxStrideCost", &CpuSetting::maxStrideCost)
      .Add("isSync", &CpuSetting::isSync);
}

void DetailSetting::Analyze::Describe(Fields<Analyze>& f) { f.Add("off", &Analyze::off); }

void DetailSetting::Describe(Fields<DetailSetting>& f) {
  using S = DetailSetting;
  f.Add("gpuSetting", &S::gpuSetting)
      .Add("cpuSetting", &S::cpuSetting)
      .Add("analyze", &S::analyze)
      .Add("useGPUDriven", &S::useGPUDriven)
      .Add("gpuDrivenThresholdCount", &S::gpuDrivenThresholdCount)
      .Add("instaningThresoldCount", &S::instaningThresoldCount)
      .Add("usePreZPass", &S::usePreZPass);
}

void TerrainSetting::Describe(Fields<TerrainSetting>& f) {
  f.Add("patch", &TerrainSetting::patch).Add("detail", &TerrainSetting::detail);
}

}  // namespace RazEngine
