// The culling settings of the pipeline asset: the Hi-Z depth chain's switches, shaders and size,
// and two records nothing reads.
#pragma once

#include <string>

#include "kesto/base/objects/Fields.h"

namespace RazEngine::Culling {

enum class HizResolution : int32_t { SIZE_1024_512 = 0, SIZE_512_256 = 1, SIZE_256_128 = 2 };

struct HizSetting {
  static constexpr const char* kRecordName = "HizSetting";
  static void Describe(KestoEngine::Fields<HizSetting>& fields);
  bool useHiz = false;
  bool isGPUDriven = true;                                // prefer the compute path
  std::string genHizMipmapCS = "HizMipmapCS";             // kernels GenHizMipmap0, GenHizMipmap
  std::string genHizMipmap = "Hidden/Corvath/HizMipmap";  // passes 0, 1 and 2
  HizResolution hizResolution = HizResolution::SIZE_512_256;
  int32_t maxMipmapCount = 9;
};

struct SizeSetting {
  static constexpr const char* kRecordName = "CullingSizeSetting";
  static void Describe(KestoEngine::Fields<SizeSetting>& fields);
  bool useSize = false;
  float cullingNear = 0;
  float screenSizeCulling = 0.01f;
};

struct CullingSetting {
  static constexpr const char* kRecordName = "CullingSetting";
  static void Describe(KestoEngine::Fields<CullingSetting>& fields);
  HizSetting hiz;
  SizeSetting sizeCulling;
  bool useFrustum = true;
};

}  // namespace RazEngine::Culling

KESTO_ENUM_NAMES(RazEngine::Culling::HizResolution, {"SIZE_1024_512", 0}, {"SIZE_512_256", 1},
                 {"SIZE_256_128", 2})
