// The dormant post-processing records' activity rules and the scene LOD data's lookup.
#include <gtest/gtest.h>

#include "render/SceneLODsData.h"
#include "render/VolumeComponents.h"

namespace RazEngine {
namespace {

// Most records are checked at their defaults, where they are inactive, and some again after one
// field moves away from its neutral value.
TEST(DormantRecords, EachRecordIsActiveByItsOwnRule) {
  EXPECT_FALSE(AmbientOcclusion{}.IsActive());
  EXPECT_FALSE(Bloom{}.IsActive());
  Bloom bloom;
  bloom.intensity = 0.5f;
  EXPECT_TRUE(bloom.IsActive());
  ColorAdjustments adjust;
  EXPECT_FALSE(adjust.IsActive());
  adjust.hueShift = 10;
  EXPECT_TRUE(adjust.IsActive());
  ColorLookup lookup;
  EXPECT_FALSE(lookup.IsActive());
  // Tile compatibility does not depend on activity: the lookup is inactive here.
  EXPECT_TRUE(lookup.IsTileCompatible());
  Distortion distortion;
  distortion.mode = DistortionMode::Wave;
  EXPECT_TRUE(distortion.IsActive());
  // The mode alone is not enough; a wave of zero strength counts as inactive.
  distortion.waveStrength = 0;
  EXPECT_FALSE(distortion.IsActive());
  EXPECT_FALSE(Tonemapping{}.IsActive());
  EXPECT_EQ(Tonemapping{}.whiteLevel.value, 5.3f);
  EXPECT_FALSE(WhiteBalance{}.IsActive());
  EXPECT_FALSE(DepthOfField{}.mode.overrideState);
}

TEST(DormantRecords, MeshInfosAreFoundThroughTheIndexMap) {
  LOD::SceneLODsData data;
  data.meshInfos.resize(3);
  data.meshInfos[2].key = 42;
  // Index 0 leads to meshInfos[2], whose key is 42. Index 2 is inside the map but leads to 7, past
  // the three infos, so it throws just as -1 does.
  data.indexMap = {2, 0, 7};
  EXPECT_EQ(data.GetMeshInfo(0).key, 42);
  EXPECT_THROW(data.GetMeshInfo(2), KestoEngine::ArgumentOutOfRangeException);
  EXPECT_THROW(data.GetMeshInfo(-1), KestoEngine::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace RazEngine
