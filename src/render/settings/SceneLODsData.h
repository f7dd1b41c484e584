// The scene level-of-detail data a settings asset can carry: mesh infos with their levels,
// lightmap infos and textures. Nothing in the runtime reads it but GetMeshInfo.
#pragma once

#include <string>
#include <vector>

#include "kesto/base/Exceptions.h"
#include "kesto/base/maths/Vector.h"
#include "kesto/gfx/textures/Texture.h"

namespace RazEngine::LOD {

struct SceneLODInfo {
  int32_t key = 0, level = 0;
  float screenSize = 0;
  std::string bundleName, assetName, subAssetName;
};

struct SceneMeshInfo {
  int32_t key = 0;
  std::string orginalGuid;
  int64_t orginalFileID = 0;
  int32_t lodCount = 0;
  float cullScreenSize = 0;
  std::vector<SceneLODInfo> lods;
};

struct TransformPath {
  std::vector<int32_t> path;
};

struct LightMapInfo {
  int32_t level = 0, lightMapIndex = -1;
  KestoEngine::Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

struct SceneLODsData {
  std::vector<TransformPath> transformPaths;
  std::vector<SceneMeshInfo> meshInfos;
  std::vector<int32_t> indexMap;
  std::vector<std::vector<LightMapInfo>> lightMapInfos;
  std::vector<std::vector<KestoEngine::Ref<KestoEngine::Texture2D>>> lightMapTextures;
  std::vector<std::vector<float>> lodScaleInLightMaps;

  // meshInfos[indexMap[index]]; throws ArgumentOutOfRangeException outside either list.
  const SceneMeshInfo& GetMeshInfo(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= indexMap.size())
      throw KestoEngine::ArgumentOutOfRangeException("no scene mesh index " +
                                                     std::to_string(index));
    const int32_t i = indexMap[static_cast<size_t>(index)];
    if (i < 0 || static_cast<size_t>(i) >= meshInfos.size())
      throw KestoEngine::ArgumentOutOfRangeException("no scene mesh info " + std::to_string(i));
    return meshInfos[static_cast<size_t>(i)];
  }
};

}  // namespace RazEngine::LOD
