// The terrain settings record of the pipeline asset: patch and detail settings authored for a
// terrain renderer this runtime does not have. Nothing draws from it; the quality switches read
// and write the detail's `isSync`, and the asset raises its dirty flag.
#pragma once

#include <vector>

#include "kesto/base/objects/Fields.h"
#include "kesto/gfx/shaders/ComputeShader.h"
#include "kesto/gfx/shaders/Shader.h"

namespace RazEngine {

// A range of floats, min to max.
struct MinMaxFloat {
  // The record's name is a string of its own, so renaming the C++ type does not change it.
  static constexpr const char* kRecordName = "MinMaxFloat";
  // Static, so the field list can be built without an instance; the member pointers are applied to
  // an object later.
  static void Describe(KestoEngine::Fields<MinMaxFloat>& fields);
  // The holders below fill this by position, as in {200, 300}, which gives min 200 and max 300.
  // Swapping the two declarations would silently reverse those defaults.
  float min = 0, max = 0;
};

// One entry of PatchSetting's list, with a single camera distance where MeshLod has a range.
struct PatchMeshLod {
  static constexpr const char* kRecordName = "PatchMeshLod";
  static void Describe(KestoEngine::Fields<PatchMeshLod>& fields);
  int32_t level = 0;
  float cameraDistance = 0, height = 0;
};

struct PatchAnalyze {
  static constexpr const char* kRecordName = "PatchAnalyze";
  static void Describe(KestoEngine::Fields<PatchAnalyze>& fields);
  bool off = false, useBakeInfoInEdit = false;
};

struct PatchSetting {
  static constexpr const char* kRecordName = "PatchSetting";
  static void Describe(KestoEngine::Fields<PatchSetting>& fields);
  KestoEngine::Ref<KestoEngine::Shader> shader;
  KestoEngine::Ref<KestoEngine::ComputeShader> cullingShader;
  bool useMeshLod = false;
  // Empty by default, so turning on useMeshLod alone gives no levels.
  std::vector<PatchMeshLod> patchMeshLods;
  bool useShaderLod = false, useBakeInfoInMobile = false;
  PatchAnalyze analyze;
  // useGPUDriven is the one patch flag that starts true.
  bool useGPUDriven = true, usePreZPass = false;
};

// Has the same shape as ShaderLod and DetailLod, but each is a separate type with its own record
// name and flag name.
struct MeshLod {
  static constexpr const char* kRecordName = "MeshLod";
  static void Describe(KestoEngine::Fields<MeshLod>& fields);
  bool useMeshLod = false;
  MinMaxFloat cameraDistance{200, 300};
};

struct ShaderLod {
  static constexpr const char* kRecordName = "ShaderLod";
  static void Describe(KestoEngine::Fields<ShaderLod>& fields);
  bool useShaderLod = false;
  MinMaxFloat cameraDistance{200, 300};
};

struct DetailLod {
  static constexpr const char* kRecordName = "DetailLod";
  static void Describe(KestoEngine::Fields<DetailLod>& fields);
  bool useLod = false;
  MinMaxFloat cameraDistance{200, 300};
};

// Held by value in both GpuSetting and CpuSetting, so the two copies are edited independently.
struct DetailDensityCulling {
  static constexpr const char* kRecordName = "DetailDensityCulling";
  static void Describe(KestoEngine::Fields<DetailDensityCulling>& fields);
  bool useDensityCulling = false;
  MinMaxFloat distance{32, 256};  // world units
  MinMaxFloat density{0.2f, 1};
  float mulDensity = 1;
  int32_t tileSize = 4;
};

struct SizeCulling {
  static constexpr const char* kRecordName = "SizeCulling";
  static void Describe(KestoEngine::Fields<SizeCulling>& fields);
  bool useSizeCulling = false;
  float cullingNear = 100;          // world units
  // The default 0.01 is one percent: on a screen 1080 pixels high that is 10.8 pixels.
  float screenSizeCulling = 0.01f;  // part of the screen height
};

struct DetailSetting {
  static constexpr const char* kRecordName = "DetailSetting";
  static void Describe(KestoEngine::Fields<DetailSetting>& fields);

  struct GpuSetting {
    static constexpr const char* kRecordName = "GpuSetting";
    static void Describe(KestoEngine::Fields<GpuSetting>& fields);
    KestoEngine::Ref<KestoEngine::ComputeShader> cullingShader;
    int32_t maxCount = 65535;
    DetailDensityCulling densityCulling;
    SizeCulling sizeCulling;
    DetailLod detailLod;
  };
  // The only part of the detail settings with a live field, isSync; the rest is kept as authored
  // data.
  struct CpuSetting {
    static constexpr const char* kRecordName = "CpuSetting";
    static void Describe(KestoEngine::Fields<CpuSetting>& fields);
    DetailDensityCulling densityCulling;
    SizeCulling sizeCulling;
    MeshLod meshLod;
    ShaderLod shaderLod;
    int32_t maxStrideCost = 0;
    bool isSync = false;
  };
  struct Analyze {
    // Differs from the C++ name Analyze, so a search by record name must use this string.
    static constexpr const char* kRecordName = "DetailAnalyze";
    static void Describe(KestoEngine::Fields<Analyze>& fields);
    bool off = false;
  };

  GpuSetting gpuSetting;
  // A plain member and not a reference, so detail.cpuSetting.isSync can be reached with no null
  // check on the way.
  CpuSetting cpuSetting;
  Analyze analyze;
  bool useGPUDriven = true;
  int32_t gpuDrivenThresholdCount = 0;
  int32_t instaningThresoldCount = 32;
  bool usePreZPass = false;
};

struct TerrainSetting {
  static constexpr const char* kRecordName = "TerrainSetting";
  static void Describe(KestoEngine::Fields<TerrainSetting>& fields);
  PatchSetting patch;
  DetailSetting detail;
  // Not listed in Describe, so it is not one of the record's described fields.
  bool isDirty = false;
  // Assigning a setting does not raise the flag by itself; this call does, and repeated calls
  // change nothing more.
  void MarkDirty() { isDirty = true; }
};

}  // namespace RazEngine
