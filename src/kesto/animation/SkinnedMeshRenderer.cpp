#include "kesto/animation/SkinnedMeshRenderer.h"

#include <glm/matrix.hpp>

#include "kesto/animation/Animator.h"
#include "kesto/base/ProcessValue.h"
#include "kesto/base/maths/Mathf.h"
#include "kesto/base/maths/Matrix4.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(SkinnedMeshRenderer)

namespace {

// Which of a rig's bones have their recorded worlds still, one entry a bone: scratch for one
// renderer's matrices at a time, released when the engine shuts down.
struct CurrentTag;
std::vector<uint8_t>& CurrentScratch() { return ProcessValue<std::vector<uint8_t>, CurrentTag>(); }

}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer() : poses_(SkinPoses::Shared()) {}

SkinnedMeshRenderer::~SkinnedMeshRenderer() { FreeRun(); }

void SkinnedMeshRenderer::OnDisable() {
  FreeRun();
  Renderer::OnDisable();
}

void SkinnedMeshRenderer::FreeRun() {
  if (runBones_ > 0) poses_->Free(run_, runBones_);
  runBones_ = 0;
}

void SkinnedMeshRenderer::Describe(Fields<SkinnedMeshRenderer>& fields) {
  fields.Add("sharedMesh", &SkinnedMeshRenderer::sharedMesh, "the skinned mesh drawn")
      .Add("bones", &SkinnedMeshRenderer::bones, "the bone transforms, in the mesh's joint order")
      .Add("rootBone", &SkinnedMeshRenderer::rootBone,
           "the space the bone matrices are in; unset: this object's")
      .Add("quality", &SkinnedMeshRenderer::quality,
           "most bones per vertex: Bone1, Bone2, Bone4; Auto: the quality level's skinWeights")
      .Add("skinnedMotionVectors", &SkinnedMeshRenderer::skinnedMotionVectors, kInertField);
}

Transform* SkinnedMeshRenderer::Root() {
  Transform* r = rootBone.TryGet();
  return r ? r : GetTransform();
}

glm::mat4 SkinnedMeshRenderer::LocalToWorld() { return Root()->LocalToWorld(); }

Bounds SkinnedMeshRenderer::ComputeWorldBounds() {
  Mesh* m = Alive(sharedMesh.get()) ? sharedMesh.get() : nullptr;
  Bounds local = localBounds;
  if (local.extents == Vector3(0) && m) local = m->GetBounds();
  return local.Transformed(Matrix4(LocalToWorld()));
}

void SkinnedMeshRenderer::TakeWorldsFrom(Animator* animator) {
  worldsFrom_ = animator;
  worldsSought_ = true;
}

const BoneRig* SkinnedMeshRenderer::CurrentRig(std::vector<uint8_t>& current) {
  if (!worldsSought_) {
    worldsSought_ = true;
    for (Transform* t = GetTransform(); t && !worldsFrom_; t = t->GetParent())
      worldsFrom_ = t->GetSceneObject()->GetComponent<Animator>();
  }
  Animator* animator = worldsFrom_.TryGet();
  if (!animator || !animator->Rig().CurrentWorlds(current)) return nullptr;
  const BoneRig& rig = animator->Rig();
  if (rigSlotsFor_ != rig.Generation()) {
    rigSlotsFor_ = rig.Generation();
    rigSlots_.clear();
  }
  // New slots hold no bone and no index, as an empty slot does; a bone finds its index at once.
  if (rigSlots_.size() < bones.size()) rigSlots_.resize(bones.size());
  return &rig;
}

void SkinnedMeshRenderer::ComputeMatrices() {
  Mesh* m = Alive(sharedMesh.get()) ? sharedMesh.get() : nullptr;
  const size_t n = m ? m->bindposes.size() : 0;
  matrices_.resize(n);
  const glm::mat4 toRoot = glm::inverse(Root()->LocalToWorld());
  if (Animator* rig = rig_.TryGet()) {
    for (size_t i = 0; i < n; ++i) {
      const glm::mat4* world = i < rigBones_.size() ? rig->FlatBoneWorld(rigBones_[i]) : nullptr;
      matrices_[i] = world ? toRoot * *world * m->bindposes[i] : glm::mat4(1.0f);
    }
    return;
  }
  // A bone whose world the animator worked out, and that nothing has changed since, is read
  // there: the same matrix its transform would give, without going to the transform for it.
  std::vector<uint8_t>& current = CurrentScratch();
  const BoneRig* posed = n > 0 ? CurrentRig(current) : nullptr;
  const size_t slots = posed ? std::min(n, bones.size()) : 0;
  for (size_t i = 0; i < n; ++i) {
    if (i < slots) {
      RigSlot& slot = rigSlots_[i];
      if (!(slot.bone == bones[i])) {
        slot.bone = bones[i];
        slot.index = posed->IndexOf(slot.bone.token().get());
      }
      if (slot.index >= 0 && current[static_cast<size_t>(slot.index)]) {
        matrices_[i] = toRoot * posed->World(static_cast<size_t>(slot.index)) * m->bindposes[i];
        continue;
      }
    }
    Transform* bone = i < bones.size() ? bones[i].TryGet() : nullptr;
    matrices_[i] = bone ? toRoot * bone->LocalToWorld() * m->bindposes[i] : glm::mat4(1.0f);
  }
}

const std::vector<glm::mat4>& SkinnedMeshRenderer::SkinMatrices() {
  ComputeMatrices();
  return matrices_;
}

void SkinnedMeshRenderer::BindToRig(Animator* animator, std::vector<int> indices) {
  rig_ = animator;
  rigBones_ = std::move(indices);
}

void SkinnedMeshRenderer::UnbindRig() {
  rig_ = nullptr;
  rigBones_.clear();
}

Mesh* SkinnedMeshRenderer::MeshFor(const Camera* camera) {
  Mesh* m = Alive(sharedMesh.get()) ? sharedMesh.get() : nullptr;
  if (!m || !m->HasSkin()) {
    FreeRun();  // nothing skinned to draw: the run goes back to the shared texture
    return m;
  }
  if (!camera) return m;
  ComputeMatrices();
  const int bones = static_cast<int>(matrices_.size());
  if (bones != runBones_) {
    // A run as long as the pose; a mesh without bind poses holds none.
    FreeRun();
    poses_ = SkinPoses::Shared();
    if (bones > 0) run_ = poses_->Reserve(bones);
    runBones_ = bones;
  }
  if (bones > 0) poses_->Write(run_, matrices_);
  static const int32_t texId = PropertyIds::Get("kesto_BoneMatrices");
  static const int32_t runId = PropertyIds::Get("kesto_BoneRun");
  static const int32_t bonesId = PropertyIds::Get("kesto_SkinBones");
  MaterialPropertyBlock& block = OwnPropertyBlock();
  block.SetTexture(texId, poses_->TextureRef());
  block.SetVector(runId, glm::vec4(static_cast<float>(run_), static_cast<float>(bones), 0, 0));
  block.SetFloat(bonesId, static_cast<float>(BonesPerVertex()));
  return m;
}

int SkinnedMeshRenderer::BonesPerVertex() const {
  if (quality != SkinQuality::Auto) return static_cast<int>(quality);
  // A level may hold any count; the shaders blend one, two or four.
  const int weights = QualitySettings::Current().skinWeights;
  return weights <= 1 ? 1 : weights < 4 ? 2 : 4;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) {
  Mesh* m = Alive(sharedMesh.get()) ? sharedMesh.get() : nullptr;
  out.Clear();
  if (!m) return;
  ComputeMatrices();
  // Into this renderer's own space: the matrices are in the root bone's.
  const glm::mat4 toSelf = glm::inverse(GetTransform()->LocalToWorld()) * Root()->LocalToWorld();
  const int most = BonesPerVertex();
  out.vertices.resize(m->vertices.size());
  out.normals.resize(m->normals.size());
  for (size_t v = 0; v < m->vertices.size(); ++v) {
    glm::mat4 skin(1.0f);
    if (m->HasSkin()) {
      Vector4 w = m->boneWeights[v];
      if (most == 1) w = {1, 0, 0, 0};
      if (most == 2) {
        const float sum = std::max(w.x + w.y, 1e-6f);
        w = {w.x / sum, w.y / sum, 0, 0};
      }
      skin = glm::mat4(0.0f);
      for (int k = 0; k < 4; ++k) {
        // Joint numbers are whole; one past the bones (or below 0) finds none.
        const auto b = static_cast<size_t>(Mathf::RoundToInt(m->boneIndices[v][k]));
        skin += (b < matrices_.size() ? matrices_[b] : glm::mat4(1.0f)) * w[k];
      }
    }
    const glm::mat4 full = toSelf * skin;
    out.vertices[v] = Vector3(full * glm::vec4(m->vertices[v], 1));
    if (v < m->normals.size())
      out.normals[v] = glm::normalize(Vector3(full * glm::vec4(m->normals[v], 0)));
  }
  out.uv = m->uv;
  out.colors = m->colors;
  out.SetSubMeshCount(m->SubMeshCount());
  for (int s = 0; s < m->SubMeshCount(); ++s)
    out.SetIndices(m->GetIndices(s), m->GetTopology(s), s);
  out.UploadMeshData();
}

}  // namespace KestoEngine
