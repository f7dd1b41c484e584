// Graphics: the UI components that draw. A graphic fills its vertices from its rectangle
// (OnPopulateMesh), lets the mesh effects on its object rewrite them and the material modifiers
// replace its material, in component order, and hands the result to its canvas to batch. Work
// happens only for what was marked dirty, in the canvas pass before drawing.
#pragma once

#include <cstdint>

#include "kesto/base/color/Color.h"
#include "kesto/base/geometry/Rect.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/canvas/UIBehaviour.h"
#include "kesto/canvas/graphics/VertexHelper.h"
#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/gfx/shaders/Material.h"

namespace KestoEngine {

class Camera;
class Canvas;
class Texture;

// Rewrites a graphic's vertices; runs whether or not its component is enabled, so each one
// tests itself.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// Replaces the material a graphic draws with; same order and rule as mesh modifiers.
class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  virtual Ref<Material> GetModifiedMaterial(const Ref<Material>& base) = 0;
};

class Graphic : public UIBehaviour, public IClippable {
  KESTO_TYPE(Graphic, UIBehaviour)

 public:
  static void Describe(Fields<Graphic>& fields);

  const Color& GetColor() const noexcept { return color_; }
  void SetColor(const Color& c);
  bool raycastTarget = true;

  // The material set on the graphic, else the default UI material.
  Material* GetMaterial() const;
  void SetMaterial(Ref<Material> m);
  // What is drawn after the material modifiers; valid after the graphic's rebuild.
  Material* MaterialForRendering() const noexcept { return renderMaterial_.get(); }
  // The texture the batch binds as _MainTex; white when the graphic has none.
  virtual Texture* MainTexture() const;

  // A colour multiplied into the drawn vertices on top of the graphic's own (the widgets'
  // transitions set it; the authored colour stays).
  const Color& Tint() const noexcept { return tint_; }
  void SetTint(const Color& c);

  // The nearest enabled canvas above (or on) this object; null when none.
  Canvas* GetCanvas();
  // Position in its canvas's draw order; -1 when not drawn.
  int Depth() const noexcept { return depth_; }

  void SetVerticesDirty();
  void SetMaterialDirty();
  virtual void SetLayoutDirty();
  void SetAllDirty();
  bool IsVerticesDirty() const noexcept { return vertsDirty_; }
  virtual void SetNativeSize() {}

  // Whether the point hits this graphic: inside its rectangle, and let through by every
  // raycast filter on its object and its parents (canvas groups, masks).
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera);
  // Rounded to pixels when the canvas asks for pixel-perfect drawing; otherwise the rect.
  Rect GetPixelAdjustedRect();

  // The canvas pass: rebuilds what is dirty, then tells the modifiers' listeners.
  void Rebuild();
  // The vertices of the last rebuild, in the graphic's own space.
  const VertexHelper& Geometry() const noexcept { return geometry_; }
  // Changes whenever Geometry or MaterialForRendering does.
  uint32_t BuildVersion() const noexcept { return buildVersion_; }

  // Set by clipping: the rectangle (canvas space) the graphic is cut to, or none.
  void SetClipRect(const Rect& r, bool valid);
  bool HasClipRect() const noexcept { return clipValid_; }
  const Rect& ClipRect() const noexcept { return clipRect_; }
  // Set by clipping: wholly outside the clip rectangle, so not drawn.
  void SetCulled(bool culled);
  // Cut by a rectangle mask: the rectangle, and culled when wholly outside it.
  void Clip(Canvas* canvas, const Rect& rect, bool valid) override;
  bool IsCulled() const noexcept { return culled_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnParentChanged() override;
  void OnRectDimensionsChange() override;
  void OnCanvasHierarchyChanged() override;
  // The root canvas's scale factor changed: what was built at the old one is rebuilt.
  virtual void OnCanvasScaleChanged() { SetAllDirty(); }

 protected:
  Graphic() = default;
  // Fills the vertices; the default is one quad over the rect in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // The material after the object's material modifiers.
  virtual Ref<Material> ModifiedMaterial();
  void TellCanvas();
  // Out of the draw order of the canvas that holds it, which rebuilds.
  void LeaveDrawOrder();

  Color color_ = Color::White();
  Ref<Material> material_;
  Color tint_ = Color::White();

 private:
  friend class Canvas;
  void Queue();

  VertexHelper geometry_;
  Ref<Material> renderMaterial_;
  Handle<Canvas> canvas_;
  Rect clipRect_;
  int depth_ = -1;
  // Room the canvas keeps for this graphic's vertices and indices when it batches, once its
  // counts have outgrown what it had: a graphic that keeps changing its length is rewritten in
  // place.
  uint32_t vertexRoom_ = 0, indexRoom_ = 0;
  // The canvas whose draw order holds this graphic; told when the graphic goes.
  Handle<Canvas> drawnBy_;
  uint32_t buildVersion_ = 0;
  bool vertsDirty_ = true;
  bool materialDirty_ = true;
  bool queued_ = false;
  bool canvasKnown_ = false;
  bool clipValid_ = false;
  bool culled_ = false;
};

// A graphic that masks (stencil and rectangle) can act on; `maskable` false opts out.
class MaskableGraphic : public Graphic {
  KESTO_TYPE(MaskableGraphic, Graphic)

 public:
  static void Describe(Fields<MaskableGraphic>& fields);
  bool maskable = true;
  // Stencil depth the mask above gives this graphic; 0 when unmasked.
  int StencilDepth() const noexcept { return stencilDepth_; }

 protected:
  MaskableGraphic() = default;
  Ref<Material> ModifiedMaterial() override;

 public:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int stencilDepth_ = 0;
  Ref<Material> maskMaterial_;  // held in the stencil cache while drawn masked
};

}  // namespace KestoEngine
