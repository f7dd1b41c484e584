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

#include "kesto/base/Handle.h"
#include "kesto/gfx/Camera.h"
#include "kesto/gfx/Material.h"
#include "kesto/gfx/Mesh.h"
#include "kesto/gfx/Renderer.h"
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
  void SetSortingOrder(int order);
  int SortingLayerID() const;
  void SetSortingLayerID(int id);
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
  // The graphics this batch root drew in its last build, in order.
  const std::vector<Graphic*>& DrawOrder() const noexcept { return drawn_; }

  // A graphic, a group or the hierarchy under this root changed: batch again.
  void MarkDirty() noexcept { dirty_ = true; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnParentChanged() override;

 private:
  friend class CanvasPass;
  friend class CanvasBatches;
  struct Batch {
    Ref<Material> material;  // from the counted cache
    int subMesh;
  };
  struct Drawn {
    Graphic* graphic;
    uint32_t transformVersion;
    uint32_t buildVersion;
  };

  // Places an overlay or camera root on its screen.
  void PlaceOnScreen();
  // Whether anything drawn has changed since the last build.
  bool NeedsBatching();
  void Collect(SceneObject* o, bool top);
  void BuildBatches();
  void ReleaseBatches();
  void DrawOverlay();
  void HierarchyChanged();

  std::vector<Drawn> drawnState_;
  std::vector<Graphic*> drawn_;
  std::vector<Batch> batches_;
  std::vector<uint32_t> indexScratch_;
  Ref<Mesh> mesh_;
  Handle<CanvasBatches> renderer_;
  float scaleFactor_ = 1.0f;
  int sortingOrder_ = 0;
  int sortingLayerID_ = 0;
  int32_t slot_ = -1;
  int64_t batchBuilds_ = 0;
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
  Bounds WorldBounds() override;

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
