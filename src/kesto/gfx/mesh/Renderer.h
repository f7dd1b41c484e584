// Renderers: components that put a mesh with materials into the scene. The mesh renderer draws
// its object's MeshFilter mesh; the line and sprite renderers build their own. Every enabled
// renderer sits in one flat list that culling walks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kesto/base/geometry/Bounds.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/ViewRect.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class Camera;
class LODGroup;

enum class ShadowCastingMode : uint8_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Values a renderer gives its own draws over its materials' (a tint, a lightmap offset).
using MaterialPropertyBlock = PropertySheet;

class Renderer : public Behaviour {
  KESTO_TYPE(Renderer, Behaviour)

 public:
  static void Describe(Fields<Renderer>& fields);

  // One material a sub-mesh; the last is used for sub-meshes past the end.
  std::vector<Ref<Material>> sharedMaterials;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;
  uint32_t renderingLayerMask = 1;
  int32_t sortingLayerID = 0;
  int32_t sortingOrder = 0;
  int32_t rendererPriority = 0;
  int32_t lightmapIndex = -1;  // -1: not lightmapped
  Vector4 lightmapScaleOffset{1, 1, 0, 0};
  bool forceRenderingOff = false;  // skipped by culling while set

  Material* GetSharedMaterial() const;
  void SetSharedMaterial(Ref<Material> m);
  // Replaces every slot; copies made by GetMaterials are forgotten.
  void SetSharedMaterials(std::vector<Ref<Material>> materials);
  // The copies GetMaterials made, without making any; empty when there are none.
  const std::vector<Ref<Material>>& MaterialInstances() const noexcept { return instances_; }
  // Copies of the shared materials that belong to this renderer alone, made on first call.
  const std::vector<Ref<Material>>& GetMaterials();

  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void ClearPropertyBlock() { block_.Clear(); }
  const MaterialPropertyBlock* PropertyBlock() const noexcept {
    return block_.Empty() ? nullptr : &block_;
  }

  // The mesh drawn for a camera (null when there is nothing to draw), its matrix and bounds.
  virtual Mesh* MeshFor(const Camera* camera) = 0;
  // Whether MeshFor(nullptr) gives the mesh, and so the box, that a camera's would, only without
  // making it ready to draw (a skinned renderer's pose): a cull whose draws leave the renderer
  // out asks for that.
  virtual bool BoxNeedsNoCamera() const { return false; }
  // The material of a sub-mesh: its own, else the last one; null when there is none.
  virtual Material* MaterialFor(int subMesh) const;
  virtual glm::mat4 LocalToWorld();
  // The world box that culling, shadows and effects use: the one set with SetWorldBounds, else
  // the box of the mesh (zero bounds at the renderer's position when there is none).
  Bounds WorldBounds();
  // The same, given the mesh and matrix that MeshFor and LocalToWorld just gave.
  Bounds BoundsOf(const Mesh& mesh, const glm::mat4& localToWorld);
  // BoundsOf for `mesh` at the renderer's own matrix, as culling asks for it every frame. A
  // renderer whose box follows its transform and mesh alone (a mesh renderer) keeps the box
  // until either changes: the transform's version, the mesh or the mesh's own box.
  Bounds CullingBounds(const Mesh& mesh);
  // From now on the renderer's world box is `bounds`, wherever it moves and whatever it draws.
  void SetWorldBounds(const Bounds& bounds);
  // Whether any camera saw it in the last cull.
  bool IsVisible() const noexcept { return visible_; }

  // The enabled renderers; flat and without gaps.
  static const std::vector<Renderer*>& All();
  // Sub-meshes that are drawn in their own order, never regrouped by material.
  bool KeepsSubMeshOrder() const noexcept { return keepSubMeshOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Renderer() = default;
  // The renderer's own values, edited where they lie: what a draw sets every frame (a pose) so
  // costs no copy of the block.
  MaterialPropertyBlock& OwnPropertyBlock() noexcept { return block_; }
  // The box of what the renderer draws, which WorldBounds and BoundsOf give unless it was set.
  virtual Bounds ComputeWorldBounds();
  virtual Bounds ComputeBoundsOf(const Mesh& mesh, const glm::mat4& localToWorld);
  bool keepSubMeshOrder_ = false;
  // Set by a kind that overrides neither LocalToWorld nor ComputeBoundsOf: CullingBounds may
  // keep its box.
  bool boxFollowsTransform_ = false;

 private:
  friend class CullingSystem;
  friend class LODGroup;
  friend class RenderContext;
  MaterialPropertyBlock block_;
  // The enabled LOD group holding it, and its levels there (a bit a level); culling asks the
  // group. The group clears both when it goes.
  LODGroup* lodGroup_ = nullptr;
  uint32_t lodLevels_ = 0;
  std::vector<Ref<Material>> instances_;
  Bounds setBounds_;
  bool boundsSet_ = false;
  int32_t slot_ = -1;
  bool visible_ = false;
  // The box CullingBounds keeps, and what it was worked out from.
  struct KeptBox {
    const Mesh* mesh = nullptr;
    const Transform* transform = nullptr;
    uint32_t version = 0;
    Bounds local;
    Bounds world;
  } kept_;
};

class MeshFilter : public Component {
  KESTO_TYPE(MeshFilter, Component)

 public:
  MeshFilter() = default;
  static void Describe(Fields<MeshFilter>& fields);
  Ref<Mesh> mesh;
};

class MeshRenderer : public Renderer {
  KESTO_TYPE(MeshRenderer, Renderer)

 public:
  MeshRenderer() { boxFollowsTransform_ = true; }
  Mesh* MeshFor(const Camera* camera) override;
  bool BoxNeedsNoCamera() const override { return true; }

 private:
  Handle<MeshFilter> filter_;
};

// A line through points, as a strip that faces the camera.
class LineRenderer : public Renderer {
  KESTO_TYPE(LineRenderer, Renderer)

 public:
  LineRenderer();
  static void Describe(Fields<LineRenderer>& fields);

  std::vector<Vector3> positions;
  float startWidth = 0.1f, endWidth = 0.1f;  // world units
  Color startColor = Color::White(), endColor = Color::White();
  bool useWorldSpace = true;  // false: positions are in the object's space
  bool loop = false;

  Mesh* MeshFor(const Camera* camera) override;
  glm::mat4 LocalToWorld() override;

 protected:
  Bounds ComputeWorldBounds() override;
  Bounds ComputeBoundsOf(const Mesh&, const glm::mat4&) override { return ComputeWorldBounds(); }

 private:
  Ref<Mesh> mesh_;
};

// A picture cut from a texture, with its pivot and scale.
class Sprite : public Asset {
  KESTO_TYPE(Sprite, Asset)

 public:
  Sprite() = default;
  // rect in texture pixels from the bottom left; pivot in fractions of the rect.
  static Ref<Sprite> Create(Ref<Texture2D> texture, const ViewRect& rect, Vector2 pivot,
                            float pixelsPerUnit = 100.0f);
  Ref<Texture2D> texture;
  ViewRect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  // Pixels of the rect kept unstretched when sliced: left, bottom, right, top.
  Vector4 border{0.0f};
};

class SpriteRenderer : public Renderer {
  KESTO_TYPE(SpriteRenderer, Renderer)

 public:
  // Told of a renderer whose sprite changed.
  using SpriteChanged = Callback<struct SpriteChangedTag, void(SpriteRenderer*)>;
  SpriteRenderer();
  static void Describe(Fields<SpriteRenderer>& fields);

  Ref<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;

  // World units the quad spans: the sprite's own size (its rect over its pixels per unit) until
  // one is set, which stretches the picture to it; zero without a sprite.
  Vector2 GetSize() const;
  void SetSize(Vector2 size);

  Mesh* MeshFor(const Camera* camera) override;
  Material* MaterialFor(int subMesh) const override;
  // The built-in transparent sprite material that a renderer without materials draws with.
  static Material* DefaultMaterial();

 private:
  void Rebuild();
  Ref<Mesh> mesh_;
  Sprite* builtFor_ = nullptr;
  std::optional<Vector2> size_;
  Vector2 builtSize_{0.0f};
  Color builtColor_;
  bool builtFlipX_ = false, builtFlipY_ = false;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::ShadowCastingMode, {"Off", 0}, {"On", 1}, {"TwoSided", 2},
                 {"ShadowsOnly", 3})
