// Canvases: the root of a UI tree and the place its graphics are batched and drawn. A root
// canvas (and a nested one with its own sorting) gathers the graphics under it in tree order,
// merges neighbours that share material, texture and clipping into batches, and draws them:
// over everything after the cameras (overlay), in front of its camera at a plane distance
// (camera), or as an object in the world. Camera and world batches are drawn in the cameras'
// transparent pass among the other renderers, by sorting layer and order, with their depth and
// stencil buffers.
#pragma once

#include <cstdint>
#include <vector>

#include "kesto/base/geometry/Rect.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/scene/Component.h"

namespace KestoEngine {

class Graphic;
class UIRect;
class RenderContext;
class Texture;

enum class RenderMode : uint8_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class CanvasBatches;

class Canvas : public Behaviour {
  KESTO_TYPE(Canvas, Behaviour)

 public:
  // Told before the canvases are drawn.
  using WillRenderCanvases = Callback<struct CanvasWillRenderTag, void()>;
  Canvas() = default;
  static void Describe(Fields<Canvas>& fields);

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The camera of camera mode, and the one that turns screen points into world ones in world
  // mode; a camera-mode canvas without one draws as an overlay.
  Handle<Camera> worldCamera;
  float planeDistance = 100.0f;  // world units in front of the camera, camera mode
  float referencePixelsPerUnit = 100.0f;
  bool pixelPerfect = false;

  bool OverrideSorting() const noexcept { return overrideSorting_; }
  void SetOverrideSorting(bool on);
  // The own order of a root or overriding canvas; a nested one without override reports its
  // root's.
  int SortingOrder() const;
  // The order set on this canvas, whether it overrides its parents' or not.
  int OwnSortingOrder() const noexcept { return sortingOrder_; }
  void SetSortingOrder(int order);
  int SortingLayerID() const;
  float ScaleFactor() const noexcept { return scaleFactor_; }
  void SetScaleFactor(float f);

  // No enabled canvas above it.
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The canvas whose batches draw this one's graphics: itself when root or overriding.
  Canvas* BatchRoot();
  // The mode the root draws in, with a camera-mode root without camera counted as overlay.
  RenderMode EffectiveMode();
  // The camera that sees screen points for this canvas: null for overlays.
  Camera* EventCamera();

  // Runs the canvas pass now: layout, clipping, graphics, batches.
  static void ForceUpdateCanvases();
  // The enabled canvases.
  static const std::vector<Canvas*>& All();

  // The batches of the last build; each one draw.
  int BatchCount() const noexcept { return static_cast<int>(batches_.size()); }
  // Counts of builds, for tests and the benchmarks.
  int64_t BatchBuilds() const noexcept { return batchBuilds_; }
  // Builds that only rewrote changed vertices in place.
  int64_t BatchPatches() const noexcept { return batchPatches_; }
  // The graphics this batch root drew in its last build, in order.
  const std::vector<Graphic*>& DrawOrder() const noexcept { return drawn_; }

  // A graphic, a group or the hierarchy under this root changed: batch again.
  void MarkDirty() noexcept { dirty_ = true; }
  // Drops a graphic that is going from the draw order; the canvas batches again.
  void Forget(Graphic* g);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnParentChanged() override;

 public:
  // How the canvas pass brings the batches up to date (public for the pass).
  enum class Rebatch { None, Patch, Full };

 private:
  friend class CanvasPass;
  friend class CanvasBatches;
  struct Batch {
    Ref<Material> material;  // from the counted cache
    int subMesh;
    int key;
  };
  // What a batch shares: material, texture and clipping.
  struct Key {
    Material* material;
    Texture* texture;
    bool clipped;
    Rect clip;
    bool operator==(const Key& o) const {
      return material == o.material && texture == o.texture && clipped == o.clipped &&
             (!clipped || clip == o.clip);
    }
  };
  // One drawn graphic while batching: its vertices in the mesh, its box in canvas space, its
  // key and the layer the overlap test gives it.
  struct Item {
    Graphic* graphic = nullptr;
    int key = 0;
    int layer = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCapacity = 0;  // vertices kept for it from firstVertex on
    int subMesh = 0;
    uint32_t firstIndex = 0;     // in its sub-mesh's index list
    uint32_t indexCapacity = 0;  // indices kept for it; the unused ones draw nothing
    glm::mat4 toCanvas{1.0f};
    Vector2 lo{0}, hi{0};
  };
  struct Drawn {
    Graphic* graphic;
    uint32_t transformVersion;
    uint32_t buildVersion;
    int item;  // its entry in items_, or -1 when it drew nothing
  };

  // Places an overlay or camera root on its screen.
  void PlaceOnScreen();
  // What changed since the last build: nothing, only graphics that keep their key and place,
  // fit the room they have and whose new box keeps the drawing order (rewritten where they
  // lie), or more (a full build).
  Rebatch NeedsBatching();
  // The box `lo`-`hi` for item `i` keeps every overlap in the order the layers give.
  bool KeepsOrder(size_t i, Vector2 lo, Vector2 hi) const;
  // Rewrites the changed graphics' vertices and triangles in place.
  void PatchBatches();
  // Writes one graphic's triangles into its room in its sub-mesh's index list.
  void WriteIndices(const Item& it);
  // Writes one graphic's vertices into the mesh at `at` (appending when at the end); returns
  // its box.
  void WriteVertices(Graphic* g, const glm::mat4& m, size_t at, Vector2& lo, Vector2& hi);
  Key KeyOf(Graphic* g, Material* instead = nullptr);
  void Collect(SceneObject* o, bool top);
  void BuildBatches();
  void LayerByOverlap();
  void ReleaseBatches();
  void DrawOverlay();
  void HierarchyChanged();

  std::vector<Drawn> drawnState_;
  std::vector<Graphic*> drawn_;
  // Beside drawn_: the entry draws its mask's pop instead of the graphic itself.
  std::vector<bool> drawnPop_;
  std::vector<Batch> batches_;
  // Working storage of a build, kept between builds.
  std::vector<Batch> old_;
  std::vector<Item> items_;
  std::vector<Key> keys_;
  std::vector<uint32_t> order_;
  std::vector<std::vector<uint32_t>> indexLists_;
  std::vector<uint8_t> changedLists_;  // a patch's sub-meshes whose triangles it rewrote
  std::vector<std::vector<uint32_t>> grid_;
  Ref<Mesh> mesh_;
  Handle<CanvasBatches> renderer_;
  float scaleFactor_ = 1.0f;
  int sortingOrder_ = 0;
  int sortingLayerID_ = 0;
  int32_t slot_ = -1;
  int64_t batchBuilds_ = 0;
  int64_t batchPatches_ = 0;
  uint32_t ownVersion_ = 0;
  bool overrideSorting_ = false;
  bool dirty_ = true;
};

// The renderer through which a camera or world canvas's batches reach the cameras' transparent
// pass: its sub-meshes are the batches, drawn in order.
class CanvasBatches : public Renderer {
  KESTO_TYPE(CanvasBatches, Renderer)

 public:
  CanvasBatches();
  Mesh* MeshFor(const Camera* camera) override;
  Material* MaterialFor(int subMesh) const override;

 protected:
  Bounds ComputeWorldBounds() override;

 private:
  friend class Canvas;
  Handle<Canvas> canvas_;
};

// Groups of UI elements that share an alpha and whether they take input.
class CanvasGroup : public Behaviour {
  KESTO_TYPE(CanvasGroup, Behaviour)

 public:
  CanvasGroup() = default;
  static void Describe(Fields<CanvasGroup>& fields);

  float GetAlpha() const noexcept { return alpha_; }
  void SetAlpha(float a);
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the groups above from acting on this one's elements.
  bool ignoreParentGroups = false;

  // The alpha the groups above give an object (1 without groups).
  static float AlphaOf(SceneObject* o);
  // Whether the groups above let the object take raycasts, and be interacted with.
  static bool BlocksRaycasts(SceneObject* o);
  static bool Interactable(SceneObject* o);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Touch();
  float alpha_ = 1.0f;
};

}  // namespace KestoEngine

KESTO_ENUM_NAMES(KestoEngine::RenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1},
                 {"WorldSpace", 2})
