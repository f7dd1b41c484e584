// The dormant post-processing records' activity rules, the terrain settings and components,
// and the scene LOD data's lookup.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/settings/QelRenderPipelineAsset.h"
#include "render/settings/QualityConfig.h"
#include "render/settings/SceneLODsData.h"
#include "render/settings/VolumeComponents.h"
#include "render/terrain/TerrainComponents.h"

namespace RazEngine {
namespace {

// Most records are checked as bare temporaries, so those lines test the defaults alone. The named
// ones are changed one field at a time to show which value turns the record on or off.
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
  EXPECT_TRUE(lookup.IsTileCompatible());
  Distortion distortion;
  // Setting the mode alone is enough here because the default wave strength is not zero. Clearing
  // the strength below turns the effect off again although the mode stays Wave, so both conditions
  // must hold.
  distortion.mode = DistortionMode::Wave;
  EXPECT_TRUE(distortion.IsActive());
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
  // Lookups go through this map to a slot in meshInfos: index 0 gives slot 2, whose key is 42.
  // Index 2 gives slot 7, past the three infos, and throws even though the map has that entry.
  // Index -1 fails on the map itself.
  data.indexMap = {2, 0, 7};
  EXPECT_EQ(data.GetMeshInfo(0).key, 42);
  EXPECT_THROW(data.GetMeshInfo(2), KestoEngine::ArgumentOutOfRangeException);
  EXPECT_THROW(data.GetMeshInfo(-1), KestoEngine::ArgumentOutOfRangeException);
}

TEST(DormantRecords, TerrainSettingsHoldTheirDefaultsAndTheAssetMarksThemDirty) {
  auto asset = QelRenderPipelineAsset::CreateWithDefaults();
  // A reference into the asset, not a copy: the dirty flag and the sync flag set through other
  // calls further down are read back through it.
  TerrainSetting& t = asset->terrainSetting.Get();
  EXPECT_TRUE(t.patch.useGPUDriven);
  EXPECT_EQ(t.detail.instaningThresoldCount, 32);
  EXPECT_EQ(t.detail.gpuSetting.maxCount, 65535);
  EXPECT_EQ(t.detail.cpuSetting.meshLod.cameraDistance.min, 200);
  EXPECT_EQ(t.detail.gpuSetting.detailLod.cameraDistance.max, 300);
  EXPECT_EQ(t.detail.cpuSetting.densityCulling.distance.max, 256);
  EXPECT_FLOAT_EQ(t.detail.cpuSetting.densityCulling.density.min, 0.2f);
  EXPECT_EQ(t.detail.gpuSetting.densityCulling.tileSize, 4);
  EXPECT_FLOAT_EQ(t.detail.cpuSetting.sizeCulling.screenSizeCulling, 0.01f);
  EXPECT_FALSE(t.isDirty);
  asset->MarkDirty();
  EXPECT_TRUE(t.isDirty);
  // The quality switch reads and writes the active asset's detail sync flag.
  KestoEngine::GraphicsSettings::SetDefaultRenderPipeline(asset);
  EXPECT_FALSE(Corvath::QualityConfig::TerrainDetailsSync());
  Corvath::QualityConfig::SetTerrainDetailsSync(true);
  EXPECT_TRUE(t.detail.cpuSetting.isSync);
  EXPECT_TRUE(Corvath::QualityConfig::TerrainDetailsSync());
  // The default pipeline is global state, so it is cleared to keep this asset from reaching later
  // tests.
  KestoEngine::GraphicsSettings::SetDefaultRenderPipeline(nullptr);
}

TEST(DormantRecords, ALayerObjectIsFoundByItsProxysPathRootByRoot) {
  using namespace KestoEngine;
  using Terrain::TerrainLayerObjectProxy;
  // The registered scene builds no objects, so it adds no proxies of its own to the search.
  SceneManager::Register("terrain-proxies", [] { return std::vector<Ref<SceneObject>>{}; });
  SceneManager::LoadSceneNow("terrain-proxies");
  auto first = SceneObject::Create("first");
  auto second = SceneObject::Create("second");
  auto child = SceneObject::Create("child");
  // The match for "Layers/Rocks" sits below a root, so the search has to descend into children and
  // not only look at roots.
  child->GetTransform()->SetParent(second->GetTransform(), false);
  child->AddComponent<TerrainLayerObjectProxy>()->orignalLayerPath = "Layers/Rocks";
  second->AddComponent<TerrainLayerObjectProxy>()->orignalLayerPath = "Layers/Grass";
  // This path differs from the child's only in case, so a search that ignored case could return
  // this object instead.
  first->AddComponent<TerrainLayerObjectProxy>()->orignalLayerPath = "Layers/rocks";
  EXPECT_EQ(TerrainLayerObjectProxy::SearchLayerObject("Layers/Rocks"), child.get());
  EXPECT_EQ(TerrainLayerObjectProxy::SearchLayerObject("Layers/Grass"), second.get());
  EXPECT_EQ(TerrainLayerObjectProxy::SearchLayerObject("Layers/Sand"), nullptr);
  // The checks above do not abort the test when they fail, so this call is still reached after a
  // failed lookup.
  Shutdown::Run();
}

}  // namespace
}  // namespace RazEngine
