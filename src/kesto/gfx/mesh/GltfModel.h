// Models from glTF 2 files (".gltf" with its buffers, or ".glb"): meshes, the node tree and the
// pictures. Every index and range in the file is checked, and anything out of range, cyclic or
// of the wrong type is a load error that names the file and the fault. glTF's right-handed
// space is mirrored on X into the engine's left-handed one, and each triangle's winding is
// turned so that its counter-clockwise front faces become the engine's clockwise ones.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kesto/assets/Asset.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

struct GltfNode {
  std::string name;
  int parent = -1;  // index into nodes; -1 for a root
  int mesh = -1;    // index into meshes; -1 for none
  int skin = -1;    // index into skins; -1 for none
  Vector3 position{0.0f};
  Rotation rotation;
  Vector3 scale{1.0f};
};

// The bones of a skinned mesh: nodes by index, and each one's inverse bind matrix (the identity
// when the file gives none).
struct GltfSkin {
  std::string name;
  std::vector<int> joints;
  std::vector<glm::mat4> inverseBindMatrices;
};

// One animated property of one node: key times in seconds and the values at them (a position or
// a scale in xyz, a rotation as a quaternion x, y, z, w), already in the engine's space. Cubic
// spline keys keep their values and drop their tangents.
struct GltfChannel {
  enum class Path : uint8_t { Translation, Rotation, Scale };
  int node = -1;
  Path path = Path::Translation;
  bool step = false;  // held until the next key, instead of blended towards it
  std::vector<float> times;
  std::vector<glm::vec4> values;
};

struct GltfAnimation {
  std::string name;
  std::vector<GltfChannel> channels;
};

class GltfModel : public Asset {
  KESTO_TYPE(GltfModel, Asset)

 public:
  // Finds a file the model refers to, by its path relative to the model's folder; false when
  // there is none.
  using FileReader = std::function<bool(const std::string& path, std::vector<uint8_t>& out)>;

  // Loads from the file's bytes; throws ContentException naming `name` for any fault.
  static Ref<GltfModel> Load(std::span<const uint8_t> bytes, std::string_view name,
                             const FileReader& reader);
  // Loads a file from disk, with its buffers and pictures beside it.
  static Ref<GltfModel> LoadFile(const std::string& path);

  std::vector<Ref<Mesh>> meshes;  // one a glTF mesh; its primitives are its sub-meshes
  std::vector<GltfNode> nodes;    // parents before children
  std::vector<Ref<Texture2D>> textures;
  std::vector<GltfSkin> skins;
  std::vector<GltfAnimation> animations;

  // ".gltf" (with embedded buffers, as bundles hold no loose files beside it) and ".glb".
  static void RegisterLoaders();
};

}  // namespace KestoEngine
