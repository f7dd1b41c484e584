// glTF models: the good sample files load, and every malformed one is a load error.
#include <gtest/gtest.h>

#include <filesystem>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/mesh/GltfModel.h"

namespace gfx_test {

using namespace KestoEngine;

// The trailing slash matters, since model paths are appended directly. The tests need these sample
// files installed.
const std::string kModels = "/usr/share/assimp/models/glTF2/";

// A box needs 6 faces of 4 vertices, 24 in all, because corners are not shared between faces; 6
// faces of 2 triangles give 36 indices.
TEST(GfxGltf, GoodModelsLoadWithTheirMeshesNodesAndPictures) {
  Ref<GltfModel> box = GltfModel::LoadFile(kModels + "BoxTextured-glTF/BoxTextured.gltf");
  ASSERT_EQ(box->meshes.size(), 1u);
  const Mesh& m = *box->meshes[0];
  EXPECT_EQ(m.vertices.size(), 24u);
  EXPECT_EQ(m.GetIndices(0).size(), 36u);
  EXPECT_EQ(m.uv.size(), 24u);
  EXPECT_NEAR(m.GetBounds().extents.x, 0.5f, 1e-5);
  ASSERT_EQ(box->textures.size(), 1u);
  EXPECT_GT(box->textures[0]->Width(), 1);
  EXPECT_FALSE(box->nodes.empty());
  // A parent of -1 marks a root node.
  EXPECT_EQ(box->nodes[0].parent, -1);

  // The same model packed as one binary file and with its data embedded in the text.
  for (const char* good :
       {"BoxTextured-glTF-Binary/BoxTextured.glb", "BoxTextured-glTF-Embedded/BoxTextured.gltf"}) {
    Ref<GltfModel> model = GltfModel::LoadFile(kModels + good);
    EXPECT_EQ(model->meshes.size(), 1u) << good;
  }
}

TEST(GfxGltf, BoneInfluencesComeHeaviestFirst) {
  // One triangle whose vertices list bone 0 at a quarter before bone 1 at three quarters.
  const std::string text =
      R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":96,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAEAAAABAAAAAQAAAACAPgAAQD8AAAAAAAAAAAAAgD4AAEA/AAAAAAAAAAAAAIA+AABAPwAAAAAAAAAA"}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12},{"buffer":0,"byteOffset":48,"byteLength":48}],"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},{"bufferView":1,"componentType":5121,"count":3,"type":"VEC4"},{"bufferView":2,"componentType":5126,"count":3,"type":"VEC4"}],"meshes":[{"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2}}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
  // The buffer is embedded in the text, so the load must succeed although this reader refuses
  // every file.
  auto noFiles = [](const std::string&, std::vector<uint8_t>&) { return false; };
  Ref<GltfModel> model = GltfModel::Load(
      std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "skin.gltf", noFiles);
  const Mesh& m = *model->meshes[0];
  ASSERT_EQ(m.boneWeights.size(), 3u);
  // Index and weight move together: (bone 0, 0.25), (bone 1, 0.75) becomes bone 1 first with 0.75.
  // Unused slots hold zero.
  EXPECT_EQ(m.boneIndices[0], Vector4(1, 0, 0, 0));
  EXPECT_EQ(m.boneWeights[0], Vector4(0.75f, 0.25f, 0, 0));
}

TEST(GfxGltf, MalformedModelsAreLoadErrorsThatNameTheFile) {
  const char* bad[] = {
      "IndexOutOfRange/IndexOutOfRange.gltf",
      "IndexOutOfRange/AllIndicesOutOfRange.gltf",
      "IncorrectVertexArrays/Cube.gltf",
      "BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb",
      "MissingBin/BoxTextured.gltf",
      "RecursiveNodes/RecursiveNodes.gltf",
      "SchemaFailures/sceneWrongType.gltf",
      "wrongTypes/badArray.gltf",
      "wrongTypes/badNumber.gltf",
      "wrongTypes/badObject.gltf",
      "wrongTypes/badString.gltf",
      "wrongTypes/badUint.gltf",
  };
  // A file that loads is recorded as a failure and the loop goes on, so one run lists them all. An
  // exception of another type is not caught here and ends the test.
  for (const char* file : bad) {
    try {
      Ref<GltfModel> model = GltfModel::LoadFile(kModels + file);
      ADD_FAILURE() << file << " loaded";
    } catch (const ContentException& e) {
      // The message must contain the model's path as it was passed in, folder included.
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

// Every model of the collection, good or not: each loads or is a load error, never anything else.
TEST(GfxGltf, EveryFileOfTheCollectionLoadsOrIsALoadError) {
  int loaded = 0, refused = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(kModels)) {
    const std::string ending = e.path().extension().string();
    // Skips buffers, pictures and other files that lie beside the models.
    if (ending != ".gltf" && ending != ".glb") continue;
    try {
      Ref<GltfModel> model = GltfModel::LoadFile(e.path().string());
      ++loaded;
    } catch (const ContentException&) {
      ++refused;
    } catch (const std::exception& x) {
      // Other exceptions are recorded without stopping the walk, so each offending model is named.
      ADD_FAILURE() << e.path() << ": " << x.what();
    }
  }
  // These floors keep the test from passing on a nearly empty folder, or with a loader that
  // accepts or refuses everything.
  EXPECT_GT(loaded, 10);
  EXPECT_GT(refused, 10);
}

}  // namespace gfx_test
