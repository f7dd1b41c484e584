// UI rectangles, canvases and their batches, judged by values and by pixels read back.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../gfx/GfxTestSupport.h"
#include "kesto/assets/Asset.h"
#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/CanvasUpdate.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/canvas/graphics/MeshEffects.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/graphics/UIMaterials.h"
#include "kesto/canvas/masks/Mask.h"
#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/RenderContext.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/skeletal/SkeletonGraphic.h"
#include "support/AllocationCounter.h"

namespace canvas_test {

using namespace KestoEngine;
using gfx_test::kSize;
bool Near2(Color32 a, Color32 b) { return gfx_test::Near(a, b); }

// Draws every camera's opaque and then transparent renderers, as the game's pipeline does.
class Pipeline : public RenderPipeline {
 public:
  void Render(RenderContext& ctx, std::span<Camera* const> cameras) override {
    for (Camera* c : cameras) {
      ctx.SetupCameraProperties(*c);
      glClearColor(0, 0, 0, 1);
      glDepthMask(GL_TRUE);
      glStencilMask(0xff);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      GpuDraw::InvalidateState();
      CullingParameters p;
      if (!CullingParameters::FromCamera(*c, p)) continue;
      ctx.Cull(p, culling);
      DrawingSettings d(ShaderTags::Get(Shader::kDefaultLightMode),
                        {kSortCommonOpaque, p.position, p.forward});
      ctx.DrawRenderers(culling, d, FilteringSettings{RenderQueueRange::Opaque()});
      d.sorting.criteria = kSortCommonTransparent;
      ctx.DrawRenderers(culling, d, FilteringSettings{RenderQueueRange::Transparent()});
    }
  }
  CullingResults culling;
};

class CanvasTest : public gfx_test::GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
  }
  void TearDown() override { Shutdown::Run(); }

  static UIRect* Rect(SceneObject* o) { return o->AddComponent<UIRect>(); }

  Canvas* MakeCanvas(RenderMode mode = RenderMode::ScreenSpaceOverlay, const char* name = "ui") {
    auto o = SceneObject::Create(name);
    Rect(o.get());
    auto* c = o->AddComponent<Canvas>();
    c->renderMode = mode;
    return c;
  }

  // An image of `size` pixels whose lower-left corner is at `at`, in a canvas anchored at its
  // lower left.
  UIImage* Box(SceneObject* parent, Vector2 at, Vector2 size, Color color) {
    auto o = SceneObject::Create("box");
    UIRect* r = Rect(o.get());
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    r->SetAnchorMin(Vector2(0));
    r->SetAnchorMax(Vector2(0));
    r->SetPivot(Vector2(0));
    r->SetAnchoredPosition(at);
    r->SetSizeDelta(size);
    auto* img = o->AddComponent<UIImage>();
    img->SetColor(color);
    return img;
  }

  KestoEngine::Image Frame() {
    Canvas::ForceUpdateCanvases();
    RenderPipelineManager::RenderFrame();
    return Graphics::ReadScreen();
  }
};

const char* kTransparent = R"(@shader Test/Transparent
@property _Color color 1 1 1 1
@queue Transparent
@pass Forward
@blend SrcAlpha OneMinusSrcAlpha
@zwrite Off
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = _Color; }
)";

const Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kBlack(0, 0, 0, 255);

TEST_F(CanvasTest, RectValuesAgreeWithEachOther) {
  auto parent = SceneObject::Create("parent");
  UIRect* p = Rect(parent.get());
  p->SetSizeDelta(Vector2(200, 100));
  auto child = SceneObject::Create("child");
  UIRect* c = Rect(child.get());
  child->GetTransform()->SetParent(p, false);

  // Stretched over the parent with 10-unit margins, pivot at the lower left.
  c->SetAnchorMin(Vector2(0));
  c->SetAnchorMax(Vector2(1));
  c->SetPivot(Vector2(0));
  c->SetOffsetMin(Vector2(10, 10));
  c->SetOffsetMax(Vector2(-10, -10));
  EXPECT_EQ(c->Size(), Vector2(180, 80));
  EXPECT_EQ(c->SizeDelta(), Vector2(-20, -20));
  EXPECT_EQ(c->AnchoredPosition(), Vector2(10, 10));
  // The parent's rect runs from (-100, -50): the child's pivot sits 10 in from that corner.
  EXPECT_EQ(Vector2(c->LocalPosition()), Vector2(-90, -40));

  // The parent grows: the child keeps its margins and follows.
  p->SetSizeDelta(Vector2(300, 100));
  EXPECT_EQ(c->Size(), Vector2(280, 80));
  EXPECT_EQ(Vector2(c->LocalPosition()), Vector2(-140, -40));

  // Setting the local position moves the anchored position with it, in a whole pose too.
  c->SetLocalPose(Vector3(10, 0, 5), Rotation(), Vector3(1));
  EXPECT_EQ(c->AnchoredPosition(), Vector2(160, 50));
  c->SetLocalPosition(Vector3(0, 0, 5));
  EXPECT_EQ(c->AnchoredPosition(), Vector2(150, 50));
  EXPECT_EQ(c->OffsetMin(), Vector2(150, 50));

  // Anchored to the top edge, 5 below it, 20 high; then the world corners.
  c->SetInsetAndSizeFromParentEdge(UIRect::Edge::Top, 5, 20);
  EXPECT_EQ(c->Size().y, 20);
  std::array<Vector3, 4> corners;
  c->GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[1].y, 45);  // upper left: the parent's top (50) less the inset
  EXPECT_FLOAT_EQ(corners[0].y, 25);
}

TEST_F(CanvasTest, ScreenPointsMeetRectanglesThroughTheCameraViewport) {
  // A camera on the right half of the screen: the middle of that half looks straight ahead.
  auto co = SceneObject::Create("cam");
  auto* cam = co->AddComponent<Camera>();
  cam->rect = ViewRect{0.5f, 0.0f, 0.5f, 1.0f};
  const Vector2 middle(kSize * 0.75f, kSize * 0.5f);
  const Ray ray = UIRectUtility::ScreenPointToRay(cam, middle);
  EXPECT_NEAR(ray.direction.x, 0.0f, 1e-4f);
  EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);
  const Ray own = cam->ScreenPointToRay(Vector3(middle, 0.0f));
  EXPECT_NEAR(glm::distance(ray.origin, own.origin), 0.0f, 1e-5f);
  // Without a camera the ray runs from the point along +Z.
  const Ray flat = UIRectUtility::ScreenPointToRay(nullptr, Vector2(3, 4));
  EXPECT_EQ(flat.origin, Vector3(3, 4, 0));
  EXPECT_EQ(flat.direction, Vector3(0, 0, 1));

  // An overlay rectangle from (0, 0) to (100, 100), its edges moved in by a positive offset, out by
  // a negative one.
  auto o = SceneObject::Create("box");
  UIRect* r = Rect(o.get());
  r->SetPivot(Vector2(0));
  r->SetSizeDelta(Vector2(100, 100));
  EXPECT_FALSE(UIRectUtility::RectangleContainsScreenPoint(*r, Vector2(105, 50), nullptr));
  EXPECT_TRUE(UIRectUtility::RectangleContainsScreenPoint(*r, Vector2(105, 50), nullptr,
                                                          Vector4(0, 0, -10, 0)));
  EXPECT_FALSE(UIRectUtility::RectangleContainsScreenPoint(*r, Vector2(95, 50), nullptr,
                                                           Vector4(0, 0, 10, 0)));
  EXPECT_TRUE(UIRectUtility::RectangleContainsScreenPoint(*r, Vector2(-5, 105), nullptr,
                                                          Vector4(-10, 0, 0, -10)));
}

TEST_F(CanvasTest, ATransformBecomesARectKeepingItsPlaceAndChildren) {
  auto a = SceneObject::Create("a");
  auto b = SceneObject::Create("b");
  b->GetTransform()->SetParent(a->GetTransform(), false);
  a->GetTransform()->SetLocalPosition(Vector3(1, 2, 3));
  UIRect* r = Rect(a.get());
  EXPECT_EQ(a->GetTransform(), r);
  EXPECT_EQ(b->GetTransform()->GetParent(), r);
  EXPECT_EQ(r->LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(a->AddComponent<UIRect>(), r);
}

TEST_F(CanvasTest, OverlayImagesDrawWhereTheirRectsAre) {
  Canvas* canvas = MakeCanvas();
  Box(canvas->GetSceneObject(), Vector2(8, 8), Vector2(16, 16), Color(1, 0, 0, 1));
  UIImage* half =
      Box(canvas->GetSceneObject(), Vector2(40, 40), Vector2(16, 16), Color(0, 1, 0, 1));
  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(16, 16), kRed);
  EXPECT_PRED2(Near2, shot.At(4, 4), kBlack);
  EXPECT_PRED2(Near2, shot.At(48, 48), kGreen);
  // A canvas group's alpha reaches the vertices.
  half->GetSceneObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  shot = Frame();
  Color32 blended = shot.At(48, 48);
  EXPECT_PRED2(Near2, Color32(blended.r, blended.g, blended.b, 255), Color32(0, 128, 0, 255));
}

TEST_F(CanvasTest, ScalerFitsAReferenceResolution) {
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->GetSceneObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(32, 32);
  // At 32x32 reference units on a 64x64 screen, a box of 8 units covers 16 pixels.
  Box(canvas->GetSceneObject(), Vector2(4, 4), Vector2(8, 8), Color(0, 0, 1, 1));
  KestoEngine::Image shot = Frame();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  EXPECT_PRED2(Near2, shot.At(10, 10), kBlue);
  EXPECT_PRED2(Near2, shot.At(22, 22), kBlue);
  EXPECT_PRED2(Near2, shot.At(26, 26), kBlack);
  // Matching height on a wide reference halves the width's say.
  scaler->referenceResolution = Vector2(128, 32);
  scaler->matchWidthOrHeight = 0.5f;
  EXPECT_FLOAT_EQ(scaler->FactorFor(Vector2(64, 64)), 1.0f);
}

TEST_F(CanvasTest, NeighboursOfOneTextureAreOneBatchAndAnIdleFrameDoesNothing) {
  Canvas* canvas = MakeCanvas();
  for (int i = 0; i < 2000; ++i)
    Box(canvas->GetSceneObject(), Vector2(i % 40, i / 40), Vector2(4, 4), Color(1, 1, 1, 1));
  Frame();
  EXPECT_EQ(canvas->BatchCount(), 1);
  int64_t rebuilds = CanvasPass::GraphicRebuilds(), builds = canvas->BatchBuilds();
  Frame();
  {
    corvath_test::AllocationCounter allocations;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(allocations.Count(), 0);
  }
  EXPECT_EQ(CanvasPass::GraphicRebuilds(), rebuilds);
  EXPECT_EQ(canvas->BatchBuilds(), builds);

  // A second texture between them splits the run where it overlaps what follows it; apart from
  // it, later boxes still join the first batch.
  auto tex = MakeRef<Texture2D>(2, 2);
  auto sprite = Sprite::Create(tex, ViewRect{0, 0, 2, 2}, Vector2(0.5f));
  auto* odd = Box(canvas->GetSceneObject(), Vector2(0), Vector2(1), Color(1, 1, 1, 1));
  odd->SetSprite(sprite);
  odd->GetTransform()->SetSiblingIndex(1000);
  Frame();
  EXPECT_EQ(canvas->BatchCount(), 2);
  odd->GetUIRect()->SetSizeDelta(Vector2(64, 64));  // now under every later box
  Frame();
  EXPECT_EQ(canvas->BatchCount(), 3);
  builds = canvas->BatchBuilds();
  odd->GetUIRect()->SetAnchoredPosition(Vector2(5, 5));
  Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 1);
  // A new colour keeps shape, key and box: its vertices are rewritten where they lie.
  int64_t patches = canvas->BatchPatches();
  auto* last = canvas->GetSceneObject()->Children().back()->GetComponent<UIImage>();
  last->SetColor(Color(0, 1, 0, 1));  // the last box, at 39..43 x 49..53, drawn on top
  KestoEngine::Image shot = Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 1);
  EXPECT_EQ(canvas->BatchPatches(), patches + 1);
  EXPECT_PRED2(Near2, shot.At(42, 52), kGreen);
}

TEST_F(CanvasTest, ALabelChangingLengthIsRewrittenInItsRoomWhileTheDrawingOrderHolds) {
  Canvas* canvas = MakeCanvas();
  auto o = SceneObject::Create("label");
  UIRect* r = Rect(o.get());
  o->GetTransform()->SetParent(canvas->GetTransform(), false);
  r->SetAnchorMin(Vector2(0));
  r->SetAnchorMax(Vector2(0));
  r->SetPivot(Vector2(0));
  r->SetSizeDelta(Vector2(64, 16));
  auto* label = o->AddComponent<UIText>();
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  label->verticalOverflow = VerticalWrapMode::Overflow;
  label->SetText("1");
  // A green box drawn after the label, to the right of the short text.
  Box(canvas->GetSceneObject(), Vector2(40, 0), Vector2(8, 16), Color(0, 1, 0, 1));
  Frame();
  const int64_t builds = canvas->BatchBuilds(), patches = canvas->BatchPatches();
  label->SetText("11");  // outgrows its room: batched again, with room to spare
  Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 1);
  label->SetText("1");
  Frame();
  label->SetText("111");
  Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 1) << "shorter, then longer within its room";
  EXPECT_EQ(canvas->BatchPatches(), patches + 2);
  // Long enough to run under the box: the box must stay above it, so the canvas batches again.
  label->SetText("1111111111111111");
  KestoEngine::Image shot = Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 2);
  EXPECT_PRED2(Near2, shot.At(44, 8), kGreen);
  // From now on the box lies above the label: growing back under it is a rewrite in place.
  label->SetText("111");
  Frame();
  label->SetText("1111111111111");
  shot = Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 2);
  EXPECT_EQ(canvas->BatchPatches(), patches + 4);
  EXPECT_PRED2(Near2, shot.At(44, 8), kGreen);
}

TEST_F(CanvasTest, AGraphicGrowingUnderALaterOneOfAnotherTextureBatchesAgainOnce) {
  Canvas* canvas = MakeCanvas();
  UIImage* bar = Box(canvas->GetSceneObject(), Vector2(0), Vector2(32, 16), Color(1, 0, 0, 1));
  bar->SetType(UIImage::ImageType::Filled);
  bar->fillMethod = UIImage::FillMethod::Horizontal;
  bar->SetFillAmount(0.25f);
  auto tex = MakeRef<Texture2D>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex->SetPixel(x, y, {255, 255, 255, 255});
  tex->Apply();
  UIImage* top = Box(canvas->GetSceneObject(), Vector2(16, 0), Vector2(8, 16), Color(0, 1, 0, 1));
  top->SetSprite(Sprite::Create(tex, ViewRect{0, 0, 2, 2}, Vector2(0.5f)));
  Frame();
  const int64_t builds = canvas->BatchBuilds(), patches = canvas->BatchPatches();
  bar->SetFillAmount(1);  // now under the later box, which must stay above it
  KestoEngine::Image shot = Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 1);
  EXPECT_PRED2(Near2, shot.At(20, 8), kGreen);
  EXPECT_PRED2(Near2, shot.At(28, 8), kRed);
  bar->SetFillAmount(0.25f);
  Frame();
  bar->SetFillAmount(1);  // the box lies above it already: rewritten in place
  shot = Frame();
  EXPECT_EQ(canvas->BatchBuilds(), builds + 1);
  EXPECT_EQ(canvas->BatchPatches(), patches + 2);
  EXPECT_PRED2(Near2, shot.At(20, 8), kGreen);
  EXPECT_PRED2(Near2, shot.At(28, 8), kRed);
}

TEST_F(CanvasTest, NestedCanvasWithOverrideSortingDrawsOnTop) {
  Canvas* a = MakeCanvas(RenderMode::ScreenSpaceOverlay, "a");
  a->SetSortingOrder(10);
  Box(a->GetSceneObject(), Vector2(0), Vector2(32, 32), Color(1, 0, 0, 1));
  Canvas* b = MakeCanvas(RenderMode::ScreenSpaceOverlay, "b");
  Box(b->GetSceneObject(), Vector2(0), Vector2(32, 32), Color(0, 1, 0, 1));
  // b sorts below a; a nested canvas inside b at 999999 sorts above both.
  auto nestedObj = SceneObject::Create("nested");
  UIRect* nestedRect = Rect(nestedObj.get());
  nestedObj->GetTransform()->SetParent(b->GetTransform(), false);
  nestedRect->SetAnchorMin(Vector2(0));
  nestedRect->SetAnchorMax(Vector2(1));
  nestedRect->SetSizeDelta(Vector2(0));
  auto* nested = nestedObj->AddComponent<Canvas>();
  UIImage* top = Box(nestedObj.get(), Vector2(0), Vector2(8, 8), Color(0, 0, 1, 1));
  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(16, 16), kRed);
  EXPECT_PRED2(Near2, shot.At(4, 4), kRed);  // without override it draws with b, under a
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(999999);
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(4, 4), kBlue);
  EXPECT_EQ(top->GetCanvas(), nested);
}

TEST_F(CanvasTest, CameraCanvasInterleavesWithRenderersBySortingOrder) {
  RenderPipelineManager::SetPipeline(MakeRef<Pipeline>());
  auto camObj = SceneObject::Create("cam");
  auto* cam = camObj->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  Canvas* canvas = MakeCanvas(RenderMode::ScreenSpaceCamera);
  canvas->worldCamera = cam;
  canvas->planeDistance = 10;
  Box(canvas->GetSceneObject(), Vector2(0), Vector2(64, 64), Color(1, 0, 0, 1));
  // A green transparent quad in front of the canvas plane.
  auto quad = SceneObject::Create("quad");
  quad->GetTransform()->SetPosition(Vector3(0, 0, 5));
  quad->GetTransform()->SetLocalScale(Vector3(100));
  quad->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
  auto* r = quad->AddComponent<MeshRenderer>();
  Ref<Material> green = MakeRef<Material>(Shader::Parse(kTransparent, "test/transparent"));
  green->SetColor("_Color", Color(0, 1, 0, 1));
  r->SetSharedMaterial(green);

  canvas->SetSortingOrder(1);  // the canvas sorts after the quad, whatever the distances
  EXPECT_PRED2(Near2, Frame().At(32, 32), kRed);
  canvas->SetSortingOrder(-1);
  EXPECT_PRED2(Near2, Frame().At(32, 32), kGreen);
  // Turned away, the UI still draws: no back-face culling.
  canvas->SetSortingOrder(1);
  UIRect* box = canvas->DrawOrder()[0]->GetUIRect();
  box->SetLocalRotation(Rotation::Euler(Vector3(0, 180, 0)));
  box->SetAnchoredPosition(Vector2(64, 0));
  EXPECT_PRED2(Near2, Frame().At(32, 32), kRed);
}

TEST_F(CanvasTest, MeshEffectsRunInComponentOrderAndEachTestsItself) {
  Canvas* canvas = MakeCanvas();
  UIImage* img = Box(canvas->GetSceneObject(), Vector2(10, 10), Vector2(10, 10), Color(1, 1, 1, 1));
  auto* shadow = img->GetSceneObject()->AddComponent<Shadow>();
  shadow->SetEffectDistance(Vector2(3, -3));
  auto* outline = img->GetSceneObject()->AddComponent<Outline>();
  outline->SetEnabled(false);
  Canvas::ForceUpdateCanvases();
  const auto& v = img->Geometry().Vertices();
  ASSERT_EQ(v.size(), 12u);  // two triangles, their shadow copies
  EXPECT_EQ(v[0].position, v[6].position + Vector3(3, -3, 0));
  EXPECT_EQ(v[0].color, Color32(0, 0, 0, 128));
  EXPECT_EQ(v[6].color, Color32(255, 255, 255, 255));
  outline->SetEnabled(true);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(img->Geometry().Vertices().size(), 60u);  // the outline copies the shadowed mesh
  // The shadow draws under the image: its offset corner shows black, the image's own white.
  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(15, 15), Color32(255, 255, 255, 255));
}

TEST_F(CanvasTest, RectMaskCutsPixelsAndHits) {
  Canvas* canvas = MakeCanvas();
  UIImage* maskImg = Box(canvas->GetSceneObject(), Vector2(0), Vector2(32, 64), Color(0, 0, 0, 0));
  maskImg->GetSceneObject()->AddComponent<RectMask2D>();
  UIImage* inside = Box(maskImg->GetSceneObject(), Vector2(0), Vector2(64, 64), Color(1, 0, 0, 1));
  UIImage* outside =
      Box(maskImg->GetSceneObject(), Vector2(40, 0), Vector2(16, 16), Color(0, 1, 0, 1));
  Frame();  // the first pass builds the meshes the clipping then judges
  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(16, 32), kRed);
  EXPECT_PRED2(Near2, shot.At(48, 32), kBlack);
  EXPECT_PRED2(Near2, shot.At(48, 8), kBlack);
  EXPECT_TRUE(outside->IsCulled());
  EXPECT_TRUE(inside->Raycast(Vector2(16, 32), nullptr));
  EXPECT_FALSE(inside->Raycast(Vector2(48, 32), nullptr));  // drawn there, but masked out
  // Without the mask everything shows again.
  maskImg->GetSceneObject()->GetComponent<RectMask2D>()->SetEnabled(false);
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(48, 8), kGreen);
  EXPECT_FALSE(outside->IsCulled());
}

TEST_F(CanvasTest, AStencilMaskCutsWhatIsBelowItAndItsPopLeavesLaterSiblingsWhole) {
  Canvas* canvas = MakeCanvas();
  // A red mask on the left half, a green child across the whole width, then a masked blue
  // square under a second mask on the right, drawn after the first one's pop.
  UIImage* maskImage =
      Box(canvas->GetSceneObject(), Vector2(0, 0), Vector2(32, 32), Color(1, 0, 0, 1));
  auto* mask = maskImage->GetSceneObject()->AddComponent<Mask>();
  Box(maskImage->GetSceneObject(), Vector2(0, 0), Vector2(64, 16), Color(0, 1, 0, 1));
  UIImage* second =
      Box(canvas->GetSceneObject(), Vector2(32, 0), Vector2(32, 32), Color(0, 0, 0, 1));
  second->GetSceneObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
  Box(second->GetSceneObject(), Vector2(-32, 20), Vector2(64, 8), Color(0, 0, 1, 1));
  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(8, 8), kGreen) << "inside the mask";
  EXPECT_PRED2(Near2, shot.At(8, 24), kRed) << "the mask's own graphic";
  EXPECT_PRED2(Near2, shot.At(48, 8), kBlack) << "the child outside the mask is cut";
  EXPECT_PRED2(Near2, shot.At(48, 24), kBlue) << "inside the second mask";
  EXPECT_PRED2(Near2, shot.At(16, 24), kRed) << "the second mask's child outside it is cut";
  EXPECT_GT(StencilMaterial::CachedCount(), 0);
  // Without the first mask's pop its bit stays, and the second mask's child shows through it.
  mask->SetPopDraw(false);
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(16, 24), kBlue);
  mask->SetPopDraw(true);
  // A hidden mask graphic writes no colour, and masks that go give their materials back.
  mask->SetShowMaskGraphic(false);
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(8, 24), kBlack);
  EXPECT_PRED2(Near2, shot.At(8, 8), kGreen);
  DestroyImmediate(canvas->GetSceneObject());
  Frame();
  EXPECT_EQ(StencilMaterial::CachedCount(), 0);
}

TEST_F(CanvasTest, AMaterialChangedAfterBatchingReachesThePictureMaskedOrNot) {
  Canvas* canvas = MakeCanvas();
  Ref<Material> shared = MakeRef<Material>(Ref<Shader>(UIMaterials::DefaultShader()));
  shared->SetColor("_Color", Color(1, 0, 0, 1));
  Box(canvas->GetSceneObject(), Vector2(0, 0), Vector2(16, 16), Color::White())
      ->SetMaterial(shared);
  UIImage* maskImage =
      Box(canvas->GetSceneObject(), Vector2(32, 0), Vector2(16, 16), Color(0, 1, 0, 1));
  maskImage->GetSceneObject()->AddComponent<Mask>();
  Box(maskImage->GetSceneObject(), Vector2(0, 0), Vector2(16, 8), Color::White())
      ->SetMaterial(shared);
  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(8, 8), kRed);
  EXPECT_PRED2(Near2, shot.At(40, 4), kRed) << "masked";
  // Changed in place: no graphic is dirty, and the next frame shows the new value.
  shared->SetColor("_Color", Color(0, 0, 1, 1));
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(8, 8), kBlue);
  EXPECT_PRED2(Near2, shot.At(40, 4), kBlue) << "masked";
  EXPECT_PRED2(Near2, shot.At(40, 12), kGreen) << "the mask keeps its own material";
}

}  // namespace canvas_test

namespace canvas_test {

// A nested canvas that sorts on its own batches in its own space; the cut follows it there.
TEST_F(CanvasTest, RectMaskCutsANestedSortingCanvasInItsOwnSpace) {
  Canvas* canvas = MakeCanvas();
  UIImage* maskImg = Box(canvas->GetSceneObject(), Vector2(0), Vector2(32, 64), Color(0, 0, 0, 0));
  maskImg->GetSceneObject()->AddComponent<RectMask2D>();
  auto nestedObj = SceneObject::Create("nested");
  UIRect* nr = Rect(nestedObj.get());
  nestedObj->GetTransform()->SetParent(maskImg->GetTransform(), false);
  nr->SetAnchorMin(Vector2(0));
  nr->SetAnchorMax(Vector2(0));
  nr->SetPivot(Vector2(0));
  nr->SetAnchoredPosition(Vector2(8, 8));
  nr->SetSizeDelta(Vector2(48, 48));
  auto* nested = nestedObj->AddComponent<Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(5);
  Box(nestedObj.get(), Vector2(0), Vector2(48, 48), Color(1, 0, 0, 1));
  Frame();
  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(16, 32), kRed);    // inside the mask
  EXPECT_PRED2(Near2, shot.At(48, 32), kBlack);  // outside it
}

TEST_F(CanvasTest, ASkeletonAnimationMovesPixelsAndRaisesItsEventsInOrder) {
  // An arm that slides 30 units right in a second, with a hand of 8 x 8 on it; two events.
  const char* json = R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
    "slots": [{"name": "hand", "bone": "arm", "attachment": "fist"}],
    "skins": {"default": {"hand": {"fist": {"image": "dot", "width": 8, "height": 8}}}},
    "events": {"a": {}, "b": {}},
    "animations": {"slide": {
      "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 30, "y": 0}]}},
      "events": [{"time": 0.25, "name": "a"}, {"time": 0.75, "name": "b"}]}}
  })";
  Canvas* canvas = MakeCanvas();
  auto o = SceneObject::Create("skeleton");
  UIRect* r = Rect(o.get());
  o->GetTransform()->SetParent(canvas->GetTransform(), false);
  r->SetAnchorMin(Vector2(0));
  r->SetAnchorMax(Vector2(0));
  r->SetAnchoredPosition(Vector2(16, 32));
  auto* g = o->AddComponent<SkeletonGraphic>();
  g->atlas = MakeRef<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) g->atlas->SetPixel(x, y, {255, 255, 255, 255});
  g->atlas->Apply();
  g->regions = {SkeletonRegion{"dot", Vector4(0, 0, 4, 4)}};
  g->SetColor(Color(1, 0, 0, 1));
  g->skeletonJson = TextAsset::FromBytes("walker.json", json);
  g->startingAnimation = "slide";
  g->startingLoop = false;  // holds the last key
  g->freeze = true;         // the test steps it
  g->Initialize(true);
  ASSERT_TRUE(g->IsValid());
  std::vector<std::string> heard;
  g->GetAnimationState()->Event +=
      TrackEntryEventDelegate([&](TrackEntry*, SkeletonEvent* e) { heard.push_back(e->name); });

  KestoEngine::Image shot = Frame();
  EXPECT_PRED2(Near2, shot.At(16, 32), kRed);
  EXPECT_PRED2(Near2, shot.At(46, 32), kBlack);
  g->freeze = false;
  g->Update(0.5f);
  g->LateUpdate();
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(16, 32), kBlack);
  EXPECT_PRED2(Near2, shot.At(31, 32), kRed);
  g->Update(0.5f);
  g->LateUpdate();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(46, 32), kRed);
  // A bad file leaves the graphic invalid and drawing nothing.
  g->skeletonJson = TextAsset::FromBytes("bad.json", "{\"bones\": 3}");
  g->Initialize(true);
  EXPECT_FALSE(g->IsValid());
  shot = Frame();
  EXPECT_PRED2(Near2, shot.At(46, 32), kBlack);
}

}  // namespace canvas_test
