/*
 * Builds the field list of each terrain record: a Describe function pairs a name string with a
 * member pointer and a note, and the calls chain on the Fields builder. The records nest, so
 * TerrainSetting describes patch and detail, and their own Describe functions cover the levels
 * below. The notes carry the one path that matters, detail to cpuSetting to isSync; nearly
 * everything else is marked kInertField. A member added to a struct stays out of its list until a
 * line is added here.
 */
#include "render/terrain/TerrainSetting.h"

namespace RazEngine {

using KestoEngine::Fields;
using KestoEngine::kInertField;

// The two ends have notes of their own, while the records that hold a range mark the whole range
// as inert.
void MinMaxFloat::Describe(Fields<MinMaxFloat>& f) {
  f.Add("min", &MinMaxFloat::min, "the lower end").Add("max", &MinMaxFloat::max, "the upper end");
}

// Describes a single entry; PatchSetting lists the vector of these as one field, patchMeshLods.
void PatchMeshLod::Describe(Fields<PatchMeshLod>& f) {
  f.Add("level", &PatchMeshLod::level, kInertField)
      .Add("cameraDistance", &PatchMeshLod::cameraDistance, kInertField)
      .Add("height", &PatchMeshLod::height, kInertField);
}

void PatchAnalyze::Describe(Fields<PatchAnalyze>& f) {
  f.Add("off", &PatchAnalyze::off, kInertField)
      .Add("useBakeInfoInEdit", &PatchAnalyze::useBakeInfoInEdit, kInertField);
}

void PatchSetting::Describe(Fields<PatchSetting>& f) {
  using S = PatchSetting;
  // The fields are added in the order the struct declares them, as in the other records here.
  f.Add("shader", &S::shader, kInertField)
      .Add("cullingShader", &S::cullingShader, kInertField)
      .Add("useMeshLod", &S::useMeshLod, kInertField)
      .Add("patchMeshLods", &S::patchMeshLods, kInertField)
      .Add("useShaderLod", &S::useShaderLod, kInertField)
      .Add("useBakeInfoInMobile", &S::useBakeInfoInMobile, kInertField)
      .Add("analyze", &S::analyze, kInertField)
      .Add("useGPUDriven", &S::useGPUDriven, kInertField)
      .Add("usePreZPass", &S::usePreZPass, kInertField);
}

void MeshLod::Describe(Fields<MeshLod>& f) {
  f.Add("useMeshLod", &MeshLod::useMeshLod, kInertField)
      .Add("cameraDistance", &MeshLod::cameraDistance, kInertField);
}

void ShaderLod::Describe(Fields<ShaderLod>& f) {
  f.Add("useShaderLod", &ShaderLod::useShaderLod, kInertField)
      .Add("cameraDistance", &ShaderLod::cameraDistance, kInertField);
}

void DetailLod::Describe(Fields<DetailLod>& f) {
  f.Add("useLod", &DetailLod::useLod, kInertField)
      .Add("cameraDistance", &DetailLod::cameraDistance, kInertField);
}

void DetailDensityCulling::Describe(Fields<DetailDensityCulling>& f) {
  using S = DetailDensityCulling;
  f.Add("useDensityCulling", &S::useDensityCulling, kInertField)
      .Add("distance", &S::distance, kInertField)
      .Add("density", &S::density, kInertField)
      .Add("mulDensity", &S::mulDensity, kInertField)
      .Add("tileSize", &S::tileSize, kInertField);
}

void SizeCulling::Describe(Fields<SizeCulling>& f) {
  f.Add("useSizeCulling", &SizeCulling::useSizeCulling, kInertField)
      .Add("cullingNear", &SizeCulling::cullingNear, kInertField)
      .Add("screenSizeCulling", &SizeCulling::screenSizeCulling, kInertField);
}

// GpuSetting needs no qualifier in the parameter list because the name after
// DetailSetting::GpuSetting:: is already looked up in class scope.
void DetailSetting::GpuSetting::Describe(Fields<GpuSetting>& f) {
  f.Add("cullingShader", &GpuSetting::cullingShader, kInertField)
      .Add("maxCount", &GpuSetting::maxCount, kInertField)
      .Add("densityCulling", &GpuSetting::densityCulling, kInertField)
      .Add("sizeCulling", &GpuSetting::sizeCulling, kInertField)
      .Add("detailLod", &GpuSetting::detailLod, kInertField);
}

void DetailSetting::CpuSetting::Describe(Fields<CpuSetting>& f) {
  // Six fields share this record, but isSync alone has its own note, since the others have no
  // effect.
  f.Add("densityCulling", &CpuSetting::densityCulling, kInertField)
      .Add("sizeCulling", &CpuSetting::sizeCulling, kInertField)
      .Add("meshLod", &CpuSetting::meshLod, kInertField)
      .Add("shaderLod", &CpuSetting::shaderLod, kInertField)
      .Add("maxStrideCost", &CpuSetting::maxStrideCost, kInertField)
      .Add("isSync", &CpuSetting::isSync,
           "a quality switch scripts read and set; nothing else reads it");
}

void DetailSetting::Analyze::Describe(Fields<Analyze>& f) {
  f.Add("off", &Analyze::off, kInertField);
}

void DetailSetting::Describe(Fields<DetailSetting>& f) {
  using S = DetailSetting;
  // The name string is separate from the member pointer: renaming the member alone leaves the
  // registered name as it was, and editing the string changes it.
  f.Add("gpuSetting", &S::gpuSetting, kInertField)
      .Add("cpuSetting", &S::cpuSetting, "holds the isSync switch; the rest has no effect")
      .Add("analyze", &S::analyze, kInertField)
      .Add("useGPUDriven", &S::useGPUDriven, kInertField)
      .Add("gpuDrivenThresholdCount", &S::gpuDrivenThresholdCount, kInertField)
      .Add("instaningThresoldCount", &S::instaningThresoldCount, kInertField)
      .Add("usePreZPass", &S::usePreZPass, kInertField);
}

void TerrainSetting::Describe(Fields<TerrainSetting>& f) {
  // isDirty is left out on purpose of the list's scope: it is a runtime flag and not a described
  // setting, so only patch and detail appear.
  f.Add("patch", &TerrainSetting::patch, kInertField)
      .Add("detail", &TerrainSetting::detail, "terrain detail; only cpuSetting.isSync is read");
}

}  // namespace RazEngine
