/*
 * Turns the bytes of a glTF 2 model into engine meshes, nodes, skins, animations and textures.
 * Property types are checked first, tinygltf then parses the document, and the readers here copy
 * its records, taking vertex, skin and animation data through one range-checked accessor reader.
 * The order matters: ReadSkins checks bone indices against meshes and nodes already built, and
 * both it and ReadAnimations need the node renumbering that ReadNodes returns. Mirroring on X
 * happens as values are copied. A fault throws, so a caller does not receive a half-filled model.
 */
#include "kesto/gfx/mesh/GltfModel.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "kesto/base/Exceptions.h"
#include "kesto/gfx/mesh/GltfSchema.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(GltfModel)

namespace {

// Decodes accessors of a parsed model into plain vectors. Floats, Unsigneds and Indices each get a
// View from Accessor, which does the range checks once, and then read element by element without
// checking the bounds again.
class GltfReader {
 public:
  GltfReader(const tinygltf::Model& m, std::string name) : m_(m), name_(std::move(name)) {}

  // Callers index straight after a failed check, so this must not return. The text starts with the
  // model's name, and `what` adds the place, as in "mesh 0 primitive 1 POSITION".
  [[noreturn]] void Fail(const std::string& what) const {
    throw ContentException(name_ + ": " + what);
  }

  // The bytes of one accessor element by element, every range checked.
  struct View {
    // Points into the model's own buffer, not at a copy, so it is valid only while the model
    // lives. It may have any alignment.
    const uint8_t* data;
    // The stride is the distance in bytes between the starts of two elements, at least
    // elementSize. In interleaved data a 12-byte position may recur every 32 bytes.
    size_t stride, count, elementSize;
    int componentType, components;
    bool normalized;
  };

  // Follows accessor to buffer view to buffer, checking each index before it is used, and returns
  // the start, spacing and type of the elements.
  View Accessor(int index, const std::string& what) const {
    if (index < 0 || static_cast<size_t>(index) >= m_.accessors.size())
      Fail(what + " names accessor " + std::to_string(index) + ", which does not exist");
    const tinygltf::Accessor& a = m_.accessors[static_cast<size_t>(index)];
    if (a.sparse.isSparse) Fail(what + ": sparse accessors are not supported");
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m_.bufferViews.size())
      Fail(what + ": accessor " + std::to_string(index) + " has no valid buffer view");
    const tinygltf::BufferView& v = m_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m_.buffers.size())
      Fail(what + ": buffer view " + std::to_string(a.bufferView) + " has no valid buffer");
    const tinygltf::Buffer& b = m_.buffers[static_cast<size_t>(v.buffer)];
    // The offset is compared first so that the subtraction cannot wrap. With a buffer of 100 bytes
    // and an offset of 40, the view may be at most 60 bytes long.
    if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
      Fail(what + ": buffer view " + std::to_string(a.bufferView) + " runs past its buffer");
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (componentSize <= 0 || components <= 0)
      Fail(what + ": accessor " + std::to_string(index) + " has an unknown type");
    size_t element = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
    // A stride of 0 means that the elements are tightly packed.
    size_t stride = v.byteStride ? v.byteStride : element;
    // Refusing an empty accessor keeps count - 1 below from wrapping. It also means that an empty
    // vector in AddPrimitive can stand for an absent attribute.
    if (a.count == 0) Fail(what + ": accessor " + std::to_string(index) + " is empty");
    // The last element needs its own bytes but no padding after them: three 12-byte positions at
    // stride 16 from offset 0 need 16 * 2 + 12 = 44 bytes, not 48.
    size_t need = a.byteOffset + stride * (a.count - 1) + element;
    if (a.byteOffset > v.byteLength || need > v.byteLength || stride < element)
      Fail(what + ": accessor " + std::to_string(index) + " runs past its buffer view");
    return {b.data.data() + v.byteOffset + a.byteOffset,
            stride,
            a.count,
            element,
            a.componentType,
            components,
            a.normalized};
  }

  // Floats of an accessor with `components` components; integer types must be normalised.
  std::vector<float> Floats(int index, int components, const std::string& what) const {
    View v = Accessor(index, what);
    if (v.components != components)
      Fail(what + " has " + std::to_string(v.components) + " components, not " +
           std::to_string(components));
    // Packed without the source's stride: component c of element i is at i * components + c.
    std::vector<float> out(v.count * static_cast<size_t>(components));
    for (size_t i = 0; i < v.count; ++i)
      for (int c = 0; c < components; ++c) {
        const float f = Component(v, i, c, what);
        // An infinity or a NaN would spread through bounds, lighting and skinning.
        if (!std::isfinite(f))
          Fail(what + ": element " + std::to_string(i) + " is not a finite number");
        out[i * components + c] = f;
      }
    return out;
  }

  // Whole numbers of an accessor of unsigned bytes or shorts (bone indices).
  std::vector<uint32_t> Unsigneds(int index, int components, const std::string& what) const {
    View v = Accessor(index, what);
    if (v.components != components)
      Fail(what + " has " + std::to_string(v.components) + " components, not " +
           std::to_string(components));
    std::vector<uint32_t> out(v.count * static_cast<size_t>(components));
    for (size_t i = 0; i < v.count; ++i)
      for (int c = 0; c < components; ++c) {
        const uint8_t* p = v.data + i * v.stride;
        uint32_t n = 0;
        if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
          n = p[c];
        } else if (v.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
          // Copied rather than read through a cast pointer, because the address may not be aligned
          // for a short.
          uint16_t s;
          std::memcpy(&s, p + c * 2, 2);
          n = s;
        } else {
          Fail(what + " must be unsigned bytes or shorts");
        }
        out[i * components + c] = n;
      }
    return out;
  }

  // Widens 8, 16 or 32-bit indices to 32 bits. The limit is the vertex count of the one primitive,
  // so AddPrimitive must call this before it adds the primitive's base.
  std::vector<uint32_t> Indices(int index, size_t vertexCount, const std::string& what) const {
    View v = Accessor(index, what);
    if (v.components != 1) Fail(what + " must be scalars");
    std::vector<uint32_t> out(v.count);
    for (size_t i = 0; i < v.count; ++i) {
      const uint8_t* p = v.data + i * v.stride;
      uint32_t n = 0;
      switch (v.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          n = *p;
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, p, 2);
          n = s;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
          std::memcpy(&n, p, 4);
          break;
        default:
          Fail(what + " must be unsigned integers");
      }
      if (n >= vertexCount)
        Fail(what + ": index " + std::to_string(n) + " at " + std::to_string(i) + " is past the " +
             std::to_string(vertexCount) + " vertices");
      out[i] = n;
    }
    return out;
  }

 private:
  // One component as a float. Floats pass through unchanged, and unsigned bytes and shorts are
  // accepted when the accessor is marked normalised; other types reach the Fail at the end.
  float Component(const View& v, size_t i, int c, const std::string& what) const {
    const uint8_t* p = v.data + i * v.stride;
    switch (v.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p + c * 4, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        // Maps the full range onto 0 to 1: 255 gives 1 and 51 gives 0.2.
        if (v.normalized) return p[c] / 255.0f;
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        if (v.normalized) {
          uint16_t s;
          std::memcpy(&s, p + c * 2, 2);
          return s / 65535.0f;
        }
        break;
      default:
        break;
    }
    Fail(what + " must be floats or normalised integers");
  }

  // Held by reference, so the model must outlive the reader and the views it hands out.
  const tinygltf::Model& m_;
  std::string name_;
};

// A mode of -1, meaning unset, reads as triangles, which is glTF's default. Triangle strips, fans
// and line loops have no case here and fail.
MeshTopology Topology(const GltfReader& r, int mode, const std::string& what) {
  switch (mode) {
    case TINYGLTF_MODE_TRIANGLES:
    case -1:
      return MeshTopology::Triangles;
    case TINYGLTF_MODE_LINE:
      return MeshTopology::Lines;
    case TINYGLTF_MODE_LINE_STRIP:
      return MeshTopology::LineStrip;
    case TINYGLTF_MODE_POINTS:
      return MeshTopology::Points;
    default:
      r.Fail(what + ": drawing mode " + std::to_string(mode) + " is not supported");
  }
}

// Appends one primitive to the mesh as a sub-mesh, mirrored on X.
void AddPrimitive(const GltfReader& r, const tinygltf::Primitive& p, Mesh& mesh, int sub,
                  const std::string& what) {
  auto pos = p.attributes.find("POSITION");
  if (pos == p.attributes.end()) r.Fail(what + " has no POSITION");
  std::vector<float> xyz = r.Floats(pos->second, 3, what + " POSITION");
  // The base is taken before any vertex is appended: it is where this primitive's vertices start
  // in the mesh that the primitives share.
  size_t count = xyz.size() / 3, base = mesh.vertices.size();
  // Returns an empty vector when the attribute is absent, otherwise one entry for each position,
  // so the loop below can index every non-empty stream by vertex.
  auto stream = [&](const char* name, int comps) -> std::vector<float> {
    auto it = p.attributes.find(name);
    if (it == p.attributes.end()) return {};
    std::vector<float> f = r.Floats(it->second, comps, what + " " + name);
    if (f.size() / comps != count)
      r.Fail(what + " " + name + " has " + std::to_string(f.size() / comps) + " entries for " +
             std::to_string(count) + " positions");
    return f;
  };
  std::vector<float> normal = stream("NORMAL", 3), uv = stream("TEXCOORD_0", 2),
                     uv2 = stream("TEXCOORD_1", 2), tangent = stream("TANGENT", 4);
  for (size_t i = 0; i < count; ++i) {
    mesh.vertices.emplace_back(-xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]);
    if (!normal.empty())
      mesh.normals.emplace_back(-normal[i * 3], normal[i * 3 + 1], normal[i * 3 + 2]);
    // glTF's texture origin is the top left; the engine's the bottom left.
    if (!uv.empty()) mesh.uv.emplace_back(uv[i * 2], 1.0f - uv[i * 2 + 1]);
    if (!uv2.empty()) mesh.uv2.emplace_back(uv2[i * 2], 1.0f - uv2[i * 2 + 1]);
    // The cross product of two mirrored vectors points opposite to the mirrored cross product, so
    // the handedness in w changes sign too. Normal (0, 0, 1) with tangent (1, 0, 0) crosses to (0,
    // 1, 0); with the tangent mirrored it crosses to (0, -1, 0), and w = -1 turns it back.
    if (!tangent.empty())
      mesh.tangents.emplace_back(-tangent[i * 4], tangent[i * 4 + 1], tangent[i * 4 + 2],
                                 -tangent[i * 4 + 3]);
  }
  auto joints = p.attributes.find("JOINTS_0");
  auto weights = p.attributes.find("WEIGHTS_0");
  if ((joints == p.attributes.end()) != (weights == p.attributes.end()))
    r.Fail(what + " has one of JOINTS_0 and WEIGHTS_0 without the other");
  if (joints != p.attributes.end()) {
    std::vector<uint32_t> j = r.Unsigneds(joints->second, 4, what + " JOINTS_0");
    std::vector<float> w = stream("WEIGHTS_0", 4);
    // Joints are read by Unsigneds, outside the stream helper, so their count needs its own check
    // before they are indexed by vertex.
    if (j.size() / 4 != count)
      r.Fail(what + " JOINTS_0 has " + std::to_string(j.size() / 4) + " entries for " +
             std::to_string(count) + " positions");
    for (size_t i = 0; i < count; ++i) {
      // Heaviest first: a skin quality of one or two bones keeps the first influences, and the
      // file may list them in any order.
      std::array<std::pair<float, uint32_t>, 4> v;
      // Weight and joint are paired so that they move together. Weights 0.1, 0.6, 0, 0.3 on joints
      // 4, 7, 0, 2 become 0.6, 0.3, 0.1, 0 on joints 7, 2, 4, 0; equal weights keep the file's
      // order.
      for (size_t k = 0; k < 4; ++k) v[k] = {w[i * 4 + k], j[i * 4 + k]};
      std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first > b.first; });
      // Joint indices are at most 65535 here, so a float holds them exactly.
      mesh.boneIndices.emplace_back(
          static_cast<float>(v[0].second), static_cast<float>(v[1].second),
          static_cast<float>(v[2].second), static_cast<float>(v[3].second));
      mesh.boneWeights.emplace_back(v[0].first, v[1].first, v[2].first, v[3].first);
    }
  }
  // Compares the totals after each primitive, because one vertex array serves them all. If
  // primitive 0 has 10 vertices without normals and primitive 1 has 5 with them, there are 5
  // normals for 15 vertices and every later normal would belong to the wrong vertex.
  bool streamsAgree =
      (mesh.normals.empty() || mesh.normals.size() == mesh.vertices.size()) &&
      (mesh.boneWeights.empty() || mesh.boneWeights.size() == mesh.vertices.size()) &&
      (mesh.uv.empty() || mesh.uv.size() == mesh.vertices.size()) &&
      (mesh.uv2.empty() || mesh.uv2.size() == mesh.vertices.size()) &&
      (mesh.tangents.empty() || mesh.tangents.size() == mesh.vertices.size());
  if (!streamsAgree) r.Fail(what + ": its primitives do not share the same vertex attributes");
  std::vector<uint32_t> idx;
  if (p.indices >= 0) {
    idx = r.Indices(p.indices, count, what + " indices");
  } else {
    // Without indices the vertices are drawn in the order they are stored.
    idx.resize(count);
    for (size_t i = 0; i < count; ++i) idx[i] = static_cast<uint32_t>(i);
  }
  MeshTopology topology = Topology(r, p.mode, what);
  // Line strips and points count as 1, so any number of indices passes for them.
  size_t per = topology == MeshTopology::Triangles ? 3 : topology == MeshTopology::Lines ? 2 : 1;
  if (idx.size() % per != 0)
    r.Fail(what + ": " + std::to_string(idx.size()) + " indices do not make whole " +
           (per == 3 ? "triangles" : "lines"));
  // Moves the indices from the primitive's own numbering to the mesh's: with 10 vertices already
  // present, index 2 becomes 12.
  for (uint32_t& i : idx) i += static_cast<uint32_t>(base);
  // Mirrored on X, a triangle keeps its vertex order but faces the other way round: its second
  // and third corners change places so that glTF's front faces stay the engine's front faces.
  if (topology == MeshTopology::Triangles)
    for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
  mesh.SetIndices(idx, topology, sub);
}

// Returns each file node's index in the model's parent-first order.
std::vector<int> ReadNodes(const GltfReader& r, const tinygltf::Model& m, GltfModel& out) {
  // Filled from the child lists, since glTF nodes do not name their parents. -1 marks a root.
  std::vector<int> parent(m.nodes.size(), -1);
  for (size_t i = 0; i < m.nodes.size(); ++i)
    for (int c : m.nodes[i].children) {
      if (c < 0 || static_cast<size_t>(c) >= m.nodes.size())
        r.Fail("node " + std::to_string(i) + " has child " + std::to_string(c) +
               ", which does not exist");
      // Rejecting a second parent also catches a child listed twice, and it bounds the walk below:
      // a node can enter the order at most once.
      if (parent[static_cast<size_t>(c)] != -1 || static_cast<size_t>(c) == i)
        r.Fail("node " + std::to_string(c) + " has two parents or is its own child");
      parent[static_cast<size_t>(c)] = static_cast<int>(i);
    }
  // Parents first: walk down from the roots; a node never reached is part of a cycle.
  std::vector<int> order, newIndex(m.nodes.size(), -1);
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (parent[i] == -1) order.push_back(static_cast<int>(i));
  // The vector grows while it is walked, so it is read by index and its size is tested each time.
  // Children are appended after their parent, level by level.
  for (size_t k = 0; k < order.size(); ++k)
    for (int c : m.nodes[static_cast<size_t>(order[k])].children) order.push_back(c);
  if (order.size() != m.nodes.size()) r.Fail("the node tree has a cycle");
  // Inverts the order. If node 1 is the root, with child 0, whose child is 2, the order is 1, 0, 2
  // and newIndex is 1, 0, 2: file node 0 becomes node 1 of the model.
  for (size_t k = 0; k < order.size(); ++k)
    newIndex[static_cast<size_t>(order[k])] = static_cast<int>(k);
  for (int i : order) {
    const tinygltf::Node& n = m.nodes[static_cast<size_t>(i)];
    if (n.mesh >= static_cast<int>(m.meshes.size()) || n.mesh < -1)
      r.Fail("node " + std::to_string(i) + " names mesh " + std::to_string(n.mesh) +
             ", which does not exist");
    if (n.skin >= static_cast<int>(m.skins.size()) || n.skin < -1)
      r.Fail("node " + std::to_string(i) + " names skin " + std::to_string(n.skin) +
             ", which does not exist");
    GltfNode g;
    g.name = n.name;
    // Mesh and skin numbers need no translation, because both lists keep the file's order.
    g.mesh = n.mesh;
    g.skin = n.skin;
    int p = parent[static_cast<size_t>(i)];
    // Parents come first in the order, so this index is lower than the node's own and one forward
    // pass can compose world transforms.
    g.parent = p < 0 ? -1 : newIndex[static_cast<size_t>(p)];
    // tinygltf leaves these vectors empty when the file omits them, and the node then keeps its
    // defaults.
    if (n.translation.size() == 3)
      g.position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                    static_cast<float>(n.translation[2])};
    if (n.rotation.size() == 4) {
      // Mirroring X keeps the x part of the axis and turns the sense of the rotation.
      glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                  -static_cast<float>(n.rotation[1]), -static_cast<float>(n.rotation[2]));
      g.rotation = Rotation(q);
    }
    // A scale along the axes is the same after mirroring, so no sign changes.
    if (n.scale.size() == 3)
      g.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                 static_cast<float>(n.scale[2])};
    out.nodes.push_back(g);
  }
  return newIndex;
}

// glTF's matrices mirrored on X like everything else: S M S, S = diag(-1, 1, 1, 1).
glm::mat4 Mirrored(const float* columnMajor) {
  glm::mat4 m;
  // glTF and glm both store matrices by column, so the sixteen floats are copied without a
  // transpose.
  std::memcpy(&m[0][0], columnMajor, sizeof(float) * 16);
  const glm::mat4 s(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0),
                    glm::vec4(0, 0, 0, 1));
  // Negates the first row and the first column, while the element they share is negated twice and
  // stays. A translation of (5, 1, 2) becomes (-5, 1, 2).
  return s * m * s;
}

// Must run after the meshes and nodes are in `out`: the second half looks both up to check bone
// indices and to hand out bind poses.
void ReadSkins(const GltfReader& r, const tinygltf::Model& m, const std::vector<int>& newIndex,
               GltfModel& out) {
  for (size_t i = 0; i < m.skins.size(); ++i) {
    const tinygltf::Skin& s = m.skins[i];
    const std::string what = "skin " + std::to_string(i);
    GltfSkin skin;
    skin.name = s.name;
    for (int j : s.joints) {
      if (j < 0 || static_cast<size_t>(j) >= m.nodes.size())
        r.Fail(what + " names joint node " + std::to_string(j) + ", which does not exist");
      // Joints are stored in the model's numbering. Their order within the skin stays, since the
      // vertices' bone indices refer to positions in this list.
      skin.joints.push_back(newIndex[static_cast<size_t>(j)]);
    }
    if (s.inverseBindMatrices >= 0) {
      std::vector<float> f = r.Floats(s.inverseBindMatrices, 16, what + " inverseBindMatrices");
      // More matrices than joints are accepted and the surplus is ignored; fewer would leave a
      // joint without one.
      if (f.size() / 16 < skin.joints.size())
        r.Fail(what + " has " + std::to_string(f.size() / 16) + " inverse bind matrices for " +
               std::to_string(skin.joints.size()) + " joints");
      for (size_t k = 0; k < skin.joints.size(); ++k)
        skin.inverseBindMatrices.push_back(Mirrored(&f[k * 16]));
    } else {
      skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
    }
    out.skins.push_back(std::move(skin));
  }
  // A skinned mesh takes the bind poses of the first skin drawn with it; its bone indices must
  // name joints of that skin.
  for (const GltfNode& n : out.nodes) {
    if (n.mesh < 0 || n.skin < 0) continue;
    Mesh& mesh = *out.meshes[static_cast<size_t>(n.mesh)];
    const GltfSkin& skin = out.skins[static_cast<size_t>(n.skin)];
    // Every node's skin is checked, not just the first: a mesh drawn with a skin of 20 joints and
    // again with one of 10 fails if it uses bone 15. Entries of zero weight are checked as well.
    for (const Vector4& b : mesh.boneIndices)
      for (int c = 0; c < 4; ++c)
        if (static_cast<size_t>(b[c]) >= skin.joints.size())
          r.Fail("mesh " + mesh.GetName() + " names joint " + std::to_string(int(b[c])) +
                 " of skin " + std::to_string(n.skin) + ", which has " +
                 std::to_string(skin.joints.size()));
    if (mesh.bindposes.empty()) mesh.bindposes = skin.inverseBindMatrices;
  }
}

// Copies each channel with its sampler's keys resolved, so a GltfChannel needs nothing from the
// file afterwards.
void ReadAnimations(const GltfReader& r, const tinygltf::Model& m, const std::vector<int>& newIndex,
                    GltfModel& out) {
  for (size_t a = 0; a < m.animations.size(); ++a) {
    const tinygltf::Animation& ga = m.animations[a];
    GltfAnimation anim;
    anim.name = ga.name.empty() ? "animation " + std::to_string(a) : ga.name;
    for (size_t c = 0; c < ga.channels.size(); ++c) {
      const tinygltf::AnimationChannel& ch = ga.channels[c];
      const std::string what = "animation " + std::to_string(a) + " channel " + std::to_string(c);
      // Hides the parameter of the same name until the channel loop ends; the push into
      // out.animations further down goes to the model again.
      GltfChannel out;
      if (ch.target_path == "translation")
        out.path = GltfChannel::Path::Translation;
      else if (ch.target_path == "rotation")
        out.path = GltfChannel::Path::Rotation;
      else if (ch.target_path == "scale")
        out.path = GltfChannel::Path::Scale;
      else
        continue;  // morph weights drive nothing here
      if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= m.nodes.size())
        r.Fail(what + " targets node " + std::to_string(ch.target_node) + ", which does not exist");
      if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= ga.samplers.size())
        r.Fail(what + " names sampler " + std::to_string(ch.sampler) + ", which does not exist");
      const tinygltf::AnimationSampler& s = ga.samplers[static_cast<size_t>(ch.sampler)];
      out.node = newIndex[static_cast<size_t>(ch.target_node)];
      // Any other interpolation, cubic splines included, leaves this false.
      out.step = s.interpolation == "STEP";
      const bool cubic = s.interpolation == "CUBICSPLINE";
      out.times = r.Floats(s.input, 1, what + " input");
      // Equal neighbouring times are allowed, so code that divides by the gap between two keys
      // must expect zero.
      for (size_t k = 1; k < out.times.size(); ++k)
        if (out.times[k] < out.times[k - 1]) r.Fail(what + ": key times go backwards");
      const int comps = out.path == GltfChannel::Path::Rotation ? 4 : 3;
      std::vector<float> v = r.Floats(s.output, comps, what + " output");
      // A cubic spline stores three entries a key: in-tangent, value, out-tangent. Four keys then
      // need 12 entries instead of 4.
      const size_t per = cubic ? 3 : 1;
      if (v.size() / comps != out.times.size() * per)
        r.Fail(what + " has " + std::to_string(v.size() / comps) + " values for " +
               std::to_string(out.times.size()) + " keys");
      for (size_t k = 0; k < out.times.size(); ++k) {
        // Picks the middle entry for splines. For key 2 of a cubic translation the value starts at
        // float (2 * 3 + 1) * 3 = 21; for a linear one at 2 * 3 = 6.
        const float* x = &v[(k * per + (cubic ? 1 : 0)) * comps];
        switch (out.path) {
          case GltfChannel::Path::Translation:
            out.values.emplace_back(-x[0], x[1], x[2], 0);
            break;
          // The same sign changes as for the node rotations, but kept in x, y, z, w order, whereas
          // the glm::quat constructor there takes w first.
          case GltfChannel::Path::Rotation:
            out.values.emplace_back(x[0], -x[1], -x[2], x[3]);
            break;
          case GltfChannel::Path::Scale:
            out.values.emplace_back(x[0], x[1], x[2], 0);
            break;
        }
      }
      anim.channels.push_back(std::move(out));
    }
    out.animations.push_back(std::move(anim));
  }
}

struct ImageContext {
  std::string name;
};

// tinygltf's image callback: decodes with the engine's own decoder and describes the result as
// four 8-bit channels, the layout that Load expects when it builds the textures.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void* user) {
  auto* ctx = static_cast<ImageContext*>(user);
  // A decoding fault becomes an error string and a false result, which is how tinygltf learns that
  // an image failed.
  try {
    Image img = Image::Decode({bytes, static_cast<size_t>(size)},
                              ctx->name + " image " + std::to_string(index));
    image->width = img.width;
    image->height = img.height;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image = std::move(img.rgba);
    return true;
  } catch (const ContentException& e) {
    if (err) *err += e.what();
    return false;
  }
}

}  // namespace

Ref<GltfModel> GltfModel::Load(std::span<const uint8_t> bytes, std::string_view name,
                               const FileReader& reader) {
  std::string file(name);
  // Runs before tinygltf, so a property of the wrong type is reported with its path in the
  // document.
  CheckGltfSchema(bytes, file);
  tinygltf::TinyGLTF loader;
  // The loader keeps a pointer to this, so it must live until parsing is done.
  ImageContext images{file};
  loader.SetImageLoader(LoadImage, &images);
  tinygltf::FsCallbacks fs{};
  // The callbacks are plain function pointers and cannot capture, so the reader travels in
  // user_data. Existence is tested by reading the file and dropping its bytes.
  fs.FileExists = [](const std::string& path, void* user) {
    std::vector<uint8_t> ignored;
    return (*static_cast<const FileReader*>(user))(path, ignored);
  };
  fs.ExpandFilePath = [](const std::string& path, void*) { return path; };
  fs.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* err, const std::string& path,
                        void* user) {
    bool ok = (*static_cast<const FileReader*>(user))(path, *out);
    if (!ok && err) *err += "cannot read " + path;
    return ok;
  };
  // Loading has nothing to write, so writes are refused.
  fs.WriteWholeFile = [](std::string*, const std::string&, const std::vector<unsigned char>&,
                         void*) { return false; };
  // user_data is not const, but the callbacks cast it back to a const FileReader, so the reader is
  // not modified.
  fs.user_data = const_cast<FileReader*>(&reader);
  loader.SetFsCallbacks(fs);

  tinygltf::Model m;
  std::string err, warn;
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  // tinygltf takes the length as an unsigned int; a larger size would be cut down by the casts
  // below.
  if (bytes.size() > UINT32_MAX) throw ContentException(file + ": file too large");
  bool ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(),
                                                 static_cast<unsigned>(bytes.size()), "")
                   : loader.LoadASCIIFromString(&m, &err, &warn,
                                                reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<unsigned>(bytes.size()), "");
  if (!ok) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    throw ContentException(
        file + ": not a valid glTF 2 model: " + (err.empty() ? std::string("unreadable") : err));
  }
  GltfReader r(m, file);
  Ref<GltfModel> model = MakeRef<GltfModel>();
  for (size_t i = 0; i < m.meshes.size(); ++i) {
    const tinygltf::Mesh& gm = m.meshes[i];
    Ref<Mesh> mesh = MakeRef<Mesh>();
    mesh->SetName(gm.name.empty() ? "mesh " + std::to_string(i) : gm.name);
    if (gm.primitives.empty()) r.Fail("mesh " + std::to_string(i) + " has no primitives");
    mesh->SetSubMeshCount(static_cast<int>(gm.primitives.size()));
    for (size_t p = 0; p < gm.primitives.size(); ++p)
      AddPrimitive(r, gm.primitives[p], *mesh, static_cast<int>(p),
                   "mesh " + std::to_string(i) + " primitive " + std::to_string(p));
    // Comes after the last primitive, when the vertex arrays and all sub-meshes are complete.
    mesh->UploadMeshData();
    model->meshes.push_back(mesh);
  }
  const std::vector<int> newIndex = ReadNodes(r, m, *model);
  ReadSkins(r, m, newIndex, *model);
  ReadAnimations(r, m, newIndex, *model);
  for (const tinygltf::Image& img : m.images) {
    // Tests the size that the copy below relies on, four bytes a pixel: a 2 by 2 image must hold
    // 16. The product is computed as size_t, so large dimensions do not overflow an int.
    if (img.width < 1 || img.height < 1 || img.image.size() != size_t(img.width) * img.height * 4)
      r.Fail("image " + img.name + " has no pixels");
    Ref<Texture2D> t = MakeRef<Texture2D>(img.width, img.height);
    Image pixels(img.width, img.height);
    pixels.rgba = img.image;
    t->SetPixels(pixels);
    t->SetName(img.name);
    model->textures.push_back(t);
  }
  return model;
}

Ref<GltfModel> GltfModel::LoadFile(const std::string& path) {
  // Keeps the slash, so names can be appended directly: "models/ship.gltf" gives "models/" and its
  // "ship.bin" is read from "models/ship.bin". Without a slash the folder is empty and names are
  // used as they stand.
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  auto readFile = [](const std::string& p, std::vector<uint8_t>& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
  };
  std::vector<uint8_t> bytes;
  // The model itself being unreadable is an IOException, unlike the ContentException for faults
  // inside it.
  if (!readFile(path, bytes)) throw IOException("cannot read " + path);
  FileReader reader = [dir, readFile](const std::string& p, std::vector<uint8_t>& out) {
    return readFile(dir + p, out);
  };
  Ref<GltfModel> model = Load(bytes, path, reader);
  return model;
}

void GltfModel::RegisterLoaders() {
  auto load = [](const AssetSource& src) -> Ref<Asset> {
    // Finds nothing, so a model that refers to a separate buffer or picture fails to load;
    // embedded data does not go through the reader.
    FileReader none = [](const std::string&, std::vector<uint8_t>&) { return false; };
    return Load(src.bytes, src.path, none).get();
  };
  AssetLoaders::Register(".gltf", load);
  AssetLoaders::Register(".glb", load);
}

}  // namespace KestoEngine
