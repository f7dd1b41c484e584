// Cameras, renderers, culling and sorted, filtered drawing, judged by pixels read back.
#include <epoxy/gl.h>

#include <functional>

#include "kesto/base/Shutdown.h"
#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/lighting/Light.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/mesh/LODGroup.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/pipeline/Culling.h"
#include "kesto/gfx/pipeline/QualitySettings.h"
#include "kesto/gfx/pipeline/RenderContext.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"

namespace gfx_test {

namespace {

// Builds small scenes and renders them either through RenderPipelineManager with a minimal forward
// pipeline or by calling RenderContext directly, then checks pixels, visibility flags, draw counts
// or event order. A camera yields culling parameters, these yield the culling results, and draws
// pick from the results by light mode, queue and layer mask before sorting. Scene, pipeline and
// settings are global, so the fixture loads an empty scene before each test and runs Shutdown
// after it.
const char* kColor = R"(@shader Test/Color
@property _Color color 1 0 0 1
@queue Geometry
@pass Forward
@lightmode Forward
@blend [_SrcBlend] [_DstBlend]
@zwrite [_ZWrite]
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = _Color; }
@pass Shadow
@lightmode ShadowCaster
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Draws the opaque and then the transparent queues of every camera with the "Forward" passes.
class ForwardPipeline : public RenderPipeline {
 public:
  // Tests change this between frames to compare sort orders on the same scene.
  uint32_t transparentSort = kSortCommonTransparent;
  void Render(RenderContext& ctx, std::span<Camera* const> cameras) override {
    for (Camera* c : cameras) {
      ctx.SetupCameraProperties(*c);
      ViewRect r = c->PixelRect();
      // glClear ignores the viewport but obeys the scissor box. Without it, a camera with a small
      // rect would wipe what earlier cameras drew on the rest of the screen.
      glEnable(GL_SCISSOR_TEST);
      glScissor(int(r.x), int(r.y), int(r.width), int(r.height));
      glClearColor(0, 0, 0, 1);
      // glClear also obeys the depth mask, which a transparent draw without depth writes may have
      // left off; the old depth would then survive the clear.
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
      // The GL calls above bypass GpuDraw, so whatever it remembers about the current state has to
      // be dropped before the next draw.
      GpuDraw::InvalidateState();
      CullingParameters p;
      // A camera that yields no culling parameters still gets its area cleared, but draws nothing.
      if (!CullingParameters::FromCamera(*c, p)) continue;
      ctx.Cull(p, culling);
      DrawingSettings opaque(ShaderTags::Get("Forward"),
                             {kSortCommonOpaque, p.position, p.forward});
      opaque.SetShaderPassName(1, ShaderTags::Get(Shader::kDefaultLightMode));
      ctx.DrawRenderers(culling, opaque, FilteringSettings{RenderQueueRange::Opaque()});
      // The copy keeps both pass names and the camera's position and direction, so only the sort
      // criteria differ between the two draws.
      DrawingSettings transparent = opaque;
      transparent.sorting.criteria = transparentSort;
      ctx.DrawRenderers(culling, transparent, FilteringSettings{RenderQueueRange::Transparent()});
    }
  }
  // The results are refilled for each camera, so after a frame they hold those of the last camera
  // culled. The culling test reads them from here.
  CullingResults culling;
};

class GfxSceneTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    pipeline = MakeRef<ForwardPipeline>();
    RenderPipelineManager::SetPipeline(pipeline);
    shader = Shader::Parse(kColor, "test/color.shader");
  }
  void TearDown() override { Shutdown::Run(); }

  // At the default 90 degrees the view is as far up and sideways as it is deep, because tan 45 =
  // 1. A point at x and distance z therefore lands on pixel 32 + 32 * x / z of the 64-pixel
  // screen.
  Camera* MakeCamera(const char* name = "cam", float fov = 90) {
    auto o = SceneObject::Create(name);
    o->SetTag("MainCamera");
    auto* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    c->nearClipPlane = 0.5f;
    c->farClipPlane = 100;
    return c;
  }

  // The shader reads its blend factors and depth write from material values but declares only
  // _Color as a property, so they are set here. A negative queue keeps the shader's own Geometry
  // queue.
  Ref<Material> Colour(Color c, int queue = -1) {
    Ref<Material> m = MakeRef<Material>(shader);
    m->SetColor("_Color", c);
    m->SetInt("_ZWrite", 1);
    if (queue >= 0) {
      m->SetRenderQueue(queue);
      if (queue > 2500) {
        m->SetInt("_SrcBlend", int(BlendMode::SrcAlpha));
        m->SetInt("_DstBlend", int(BlendMode::OneMinusSrcAlpha));
        // Transparent surfaces leave depth alone, so a near quad drawn first does not hide a far
        // one drawn after it. The sorting test needs this for its second case.
        m->SetInt("_ZWrite", 0);
      }
    } else {
      m->SetInt("_SrcBlend", 1);
      m->SetInt("_DstBlend", 0);
    }
    return m;
  }

  // The built-in cube and quad are one unit wide, so the scale is also the edge length: size 2 at
  // z = 5 puts a cube's front face at z = 4.
  MeshRenderer* Box(Vector3 at, float size, Ref<Material> m,
                    PrimitiveType type = PrimitiveType::Cube) {
    auto o = SceneObject::Create("box");
    o->GetTransform()->SetPosition(at);
    o->GetTransform()->SetLocalScale(Vector3(size));
    o->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(type);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }

  // What a pipeline does for `cam` before it draws: its properties set, the screen cleared to
  // black, and its view culled into `culling` through `p`.
  static void BeginCamera(RenderContext& ctx, Camera& cam, CullingParameters& p,
                          CullingResults& culling) {
    // The parameters are filled for the caller too, which takes the sorting position and direction
    // from them.
    CullingParameters::FromCamera(cam, p);
    ctx.SetupCameraProperties(cam);
    Ref<CommandBuffer> clear = MakeRef<CommandBuffer>("clear");
    clear->ClearRenderTarget(true, true, {0, 0, 0, 1});
    ctx.ExecuteCommandBuffer(*clear);
    ctx.Cull(p, culling);
  }

  Image Frame() {
    RenderPipelineManager::RenderFrame();
    return Graphics::ReadScreen();
  }

  Ref<ForwardPipeline> pipeline;
  Ref<Shader> shader;
};

const Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack(0, 0, 0, 255);

}  // namespace

TEST_F(GfxSceneTest, APerspectiveCameraDrawsACubeOnTheComputedPixels) {
  MakeCamera();
  // Front face at z = 4 from x = -1 to 1: tan 45 = 1, so NDC +-0.25, pixels 24 to 39.
  Box({0, 0, 5}, 2, Colour({1, 0, 0, 1}));
  Image img = Frame();
  // The edges fall on 24 and 40, and a pixel is covered when its centre is. So 24.5 and 39.5 are
  // inside, while 23.5 and 40.5 are not.
  ExpectPixels(img, {{24, 32, kRed},
                     {39, 32, kRed},
                     {23, 32, kBlack},
                     {40, 32, kBlack},
                     {32, 24, kRed},
                     {32, 40, kBlack}});
}

TEST_F(GfxSceneTest, CullingDropsOtherLayersAndWhatIsOutsideTheFrustum) {
  Camera* cam = MakeCamera();
  MeshRenderer* seen = Box({0, 0, 5}, 1, Colour({1, 0, 0, 1}));
  MeshRenderer* behind = Box({0, 0, -5}, 1, Colour({1, 0, 0, 1}));
  // At z = 5 the view reaches only 5 units sideways, so a box at x = 20 is well outside.
  MeshRenderer* aside = Box({20, 0, 5}, 1, Colour({1, 0, 0, 1}));
  // This box lies within the frustum, so only its layer can keep it out of the results.
  MeshRenderer* hidden = Box({1, 0, 5}, 1, Colour({0, 1, 0, 1}));
  hidden->GetSceneObject()->SetLayer(3);
  cam->cullingMask = ~(1u << 3);
  Image img = Frame();
  EXPECT_EQ(pipeline->culling.renderers.size(), 1u);
  EXPECT_TRUE(seen->IsVisible());
  EXPECT_FALSE(behind->IsVisible());
  EXPECT_FALSE(aside->IsVisible());
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_EQ(img.At(32, 32), kRed);
  // The hidden box covers pixels 36 to 42 (x from 0.5 to 1.5 at z = 4.5), the seen one 29 to 35.
  EXPECT_EQ(img.At(38, 32), kBlack);
  // With every layer allowed the same pixel turns green, which shows that the mask alone hid the
  // box before.
  cam->cullingMask = ~0u;
  EXPECT_EQ(Frame().At(38, 32), kGreen);
  // A renderer forced off is never drawn.
  hidden->forceRenderingOff = true;
  EXPECT_EQ(Frame().At(38, 32), kBlack);
}

// A box outside the view is culled, then brought into it by each change its world box follows:
// its own move, its parent's move, its mesh's box, a new mesh. Culled again in between.
TEST_F(GfxSceneTest, CullingFollowsEveryChangeOfARenderersBox) {
  MakeCamera();
  auto parent = SceneObject::Create("parent");
  MeshRenderer* r = Box({20, 0, 5}, 1, Colour({1, 0, 0, 1}));
  Transform* t = r->GetTransform();
  t->SetParent(parent->GetTransform(), true);
  MeshFilter* filter = r->GetComponent<MeshFilter>();
  // This reference keeps the first mesh alive while the last case swaps in another, so that it can
  // be put back.
  const Ref<Mesh> cube = filter->mesh;
  struct Case {
    const char* change;
    std::function<void()> bringIn, takeOut;
  } cases[] = {
      {"own position",
       [&] {
         t->SetPosition({0, 0, 5});
       },
       [&] {
         t->SetPosition({20, 0, 5});
       }},
      {"parent's position",
       [&] {
         parent->GetTransform()->SetPosition({-20, 0, 0});
       },
       [&] {
         parent->GetTransform()->SetPosition({0, 0, 0});
       }},
      {"mesh's box",
       [&] {
         // Culling looks at the bounds and not at the vertices. With the object at x = 20, a local
         // box centred on -20 is centred on world x = 0, in view, though the triangles have not
         // moved.
         cube->SetBounds(Bounds({-20, 0, 0}, {1, 1, 1}));
       },
       [&] { cube->RecalculateBounds(); }},
      {"new mesh",
       [&] {
         Ref<Mesh> moved = Mesh::CreatePrimitive(PrimitiveType::Cube);
         moved->SetBounds(Bounds({-20, 0, 0}, {1, 1, 1}));
         filter->mesh = moved;
       },
       [&] { filter->mesh = cube; }},
  };
  for (const Case& c : cases) {
    // This frame checks that the previous case was undone and also culls the box while it is
    // outside. A world box remembered from here and not updated would then fail the visibility
    // check after the change.
    Frame();
    ASSERT_FALSE(r->IsVisible()) << c.change;
    c.bringIn();
    Frame();
    EXPECT_TRUE(r->IsVisible()) << c.change;
    c.takeOut();
  }
  // The loop checks each takeOut at the start of the next case, so the last one needs a frame of
  // its own.
  Frame();
  EXPECT_FALSE(r->IsVisible());
}

TEST_F(GfxSceneTest, DrawingFiltersByLightModeQueueAndRenderingLayer) {
  Camera* cam = MakeCamera();
  Box({0, 0, 5}, 1, Colour({1, 0, 0, 1}));
  CullingParameters p;
  ASSERT_TRUE(CullingParameters::FromCamera(*cam, p));
  CullingResults culling;
  RenderContext ctx;
  ctx.Cull(p, culling);
  SortingSettings sort{kSortCommonOpaque, p.position, p.forward};
  // The box's material is in queue 2000. The range 2001 to 2500 misses it and 2000 to 2000 draws
  // it, so both bounds are inclusive. The mask 8 shares no bit with the renderer's default layers
  // and draws nothing.
  struct Case {
    const char* lightMode;
    RenderQueueRange range;
    uint32_t renderingLayers;
    int64_t draws;
  } cases[] = {
      {"Forward", RenderQueueRange::Opaque(), ~0u, 1},
      {"ShadowCaster", RenderQueueRange::All(), ~0u, 1},
      {"Forward", RenderQueueRange::Transparent(), ~0u, 0},
      {"Forward", {2001, 2500}, ~0u, 0},
      {"Forward", {2000, 2000}, ~0u, 1},
      {"Forward", RenderQueueRange::All(), 8u, 0},
      {"Unknown", RenderQueueRange::All(), ~0u, 0},
  };
  for (const Case& c : cases) {
    // The count keeps growing over the life of the context, so each case compares the difference.
    int64_t before = ctx.DrawCount();
    FilteringSettings f{c.range};
    f.renderingLayerMask = c.renderingLayers;
    ctx.DrawRenderers(culling, DrawingSettings(ShaderTags::Get(c.lightMode), sort), f);
    EXPECT_EQ(ctx.DrawCount() - before, c.draws) << c.lightMode << " " << c.range.lowerBound;
  }
}

TEST_F(GfxSceneTest, TransparentDrawsSortBackToFrontUnlessTheCriteriaSayOtherwise) {
  MakeCamera();
  Box({0, 0, 8}, 2, Colour({1, 0, 0, 0.5f}, 3000), PrimitiveType::Quad);
  MeshRenderer* near = Box({0, 0, 4}, 1, Colour({0, 1, 0, 0.5f}, 3000), PrimitiveType::Quad);
  // Far red first, then near green: (64, 128, 0); alpha blends too, from the cleared 1.
  Color32 c = Frame().At(32, 32);
  // Alpha goes from 1 to 0.5 * 0.5 + 0.5 * 1 = 0.75 with the first quad and to 0.25 + 0.375 =
  // 0.625 with the second, which is 159 of 255. It comes out the same in either order, so red and
  // green show which quad was last.
  EXPECT_TRUE(Near(c, {64, 128, 0, 159}));
  // The canvas order comes before distance: the near quad, ordered first, is drawn first.
  pipeline->transparentSort = kSortCanvasOrder | kSortBackToFront;
  // The far quad keeps the default order, so -1 puts the near one before it. Green is laid down
  // first at 128 and then halved to 64 by the red.
  near->sortingOrder = -1;
  EXPECT_TRUE(Near(Frame().At(32, 32), {128, 64, 0, 159}));
  // Without the canvas order criterion the distance decides again.
  pipeline->transparentSort = kSortBackToFront;
  // The near quad still has its order of -1, which no longer counts.
  EXPECT_TRUE(Near(Frame().At(32, 32), {64, 128, 0, 159}));
}

TEST_F(GfxSceneTest, PropertyBlocksAndOverrideMaterialsReplaceTheMaterialsValues) {
  Camera* cam = MakeCamera();
  Ref<Material> shared = Colour({1, 0, 0, 1});
  MeshRenderer* left = Box({-1, 0, 5}, 1, shared);
  Box({1, 0, 5}, 1, shared);
  MaterialPropertyBlock block;
  // Both boxes share one material, so the right one staying red shows that the block reaches only
  // its own renderer. The material's colour is checked afterwards as well.
  block.SetVector(PropertyIds::Get("_Color"), {0, 1, 0, 1});
  left->SetPropertyBlock(block);
  Image img = Frame();
  // The points lie on the front faces at z = 4.5: 32 - 32 / 4.5 = 24.9 for the left box and 39.1
  // for the right.
  Vector3 l = cam->WorldToScreenPoint({-1, 0, 4.5f}), r = cam->WorldToScreenPoint({1, 0, 4.5f});
  EXPECT_EQ(img.At(int(l.x), int(l.y)), kGreen);
  EXPECT_EQ(img.At(int(r.x), int(r.y)), kRed);
  EXPECT_EQ(shared->GetColor("_Color"), Color(1, 0, 0, 1));

  // An override material draws every renderer whose own material has the pass.
  Ref<Material> blue = Colour({0, 0, 1, 1});
  // The block's green would otherwise still be set on the left box while the blue override is
  // tested.
  left->ClearPropertyBlock();
  CullingParameters p;
  CullingParameters::FromCamera(*cam, p);
  CullingResults culling;
  RenderContext ctx;
  ctx.SetupCameraProperties(*cam);
  ctx.Cull(p, culling);
  DrawingSettings ds(ShaderTags::Get("Forward"), {kSortCommonOpaque, p.position, p.forward});
  ds.overrideMaterial = blue.get();
  ds.overrideMaterialPassIndex = 0;
  ctx.DrawRenderers(culling, ds, FilteringSettings{});
  img = Graphics::ReadScreen();
  EXPECT_EQ(img.At(int(l.x), int(l.y)), Color32(0, 0, 255, 255));
  EXPECT_EQ(img.At(int(r.x), int(r.y)), Color32(0, 0, 255, 255));
}

TEST_F(GfxSceneTest, AStateBlockOverridesTheDepthTestOfADraw) {
  Camera* cam = MakeCamera();
  Box({0, 0, 5}, 2, Colour({1, 0, 0, 1}));
  CullingParameters p;
  CullingResults culling;
  RenderContext ctx;
  BeginCamera(ctx, *cam, p, culling);
  RenderStateBlock greater;
  // The mask names the group of states that the block replaces; the material's other states stay
  // in force.
  greater.mask = kStateDepth;
  greater.zTest = CompareFunction::Greater;  // nothing is further than the cleared depth
  DrawingSettings ds(ShaderTags::Get("Forward"), {kSortCommonOpaque, p.position, p.forward});
  ctx.DrawRenderers(culling, ds, FilteringSettings{}, &greater);
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), kBlack);
  // The first draw failed everywhere and so wrote no depth. Repeating it without the block gives
  // red, which also shows that the override does not last beyond its own call.
  ctx.DrawRenderers(culling, ds, FilteringSettings{});
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), kRed);
}

TEST_F(GfxSceneTest, CamerasRenderByDepthIntoTheirViewports) {
  Camera* big = MakeCamera("big");
  Camera* small = MakeCamera("small");
  big->depth = 0;
  small->depth = 1;
  // The rect is in fractions of the screen: half of 64 gives a 32x32 area whose centre is pixel
  // 16.
  small->rect = {0, 0, 0.5f, 0.5f};
  small->cullingMask = 1u << 2;
  MeshRenderer* r = Box({0, 0, 5}, 2, Colour({0, 1, 0, 1}));
  r->GetSceneObject()->SetLayer(2);
  Box({0, 0, 10}, 8, Colour({1, 0, 0, 1}));  // pixels 10 to 53 of the big camera's view
  std::vector<Camera*> all;
  Camera::GetAllCameras(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], big);
  // Both cameras carry the MainCamera tag, so Main has to choose between them and here returns the
  // one with the lower depth.
  EXPECT_EQ(Camera::Main(), big);
  // The small camera draws second, so its green at (16, 16) replaces the red of the big one. Red
  // at (48, 48) shows that its clear stayed within its own quarter.
  Image img = Frame();
  // The small camera sees the green box only, in the bottom-left quarter (32x32 pixels).
  ExpectPixels(
      img, {{16, 16, kGreen}, {2, 2, kBlack}, {48, 48, kRed}, {40, 20, kRed}, {60, 60, kBlack}});
}

TEST_F(GfxSceneTest, SpriteAndLineRenderersDrawTheirOwnMeshes) {
  Camera* cam = MakeCamera();
  cam->orthographic = true;
  // A half height of 1 makes x and y from -1 to 1 span the 64 pixels: 0.25 maps to (0.25 + 1) * 32
  // = 40.
  cam->orthographicSize = 1;
  Ref<Texture2D> white = MakeRef<Texture2D>(2, 2, false, true);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) white->SetPixel(x, y, {255, 255, 255, 255});
  white->Apply();
  auto so = SceneObject::Create("sprite");
  so->GetTransform()->SetPosition({0.5f, 0.5f, 5});
  auto* sprite = so->AddComponent<SpriteRenderer>();
  // 2 pixels at 4 pixels a unit: half a unit, centred on (0.5, 0.5): pixels 40 to 55.
  sprite->sprite = Sprite::Create(white, {0, 0, 2, 2}, {0.5f, 0.5f}, 4);
  sprite->color = {0, 1, 0, 1};
  auto lo = SceneObject::Create("line");
  auto* line = lo->AddComponent<LineRenderer>();
  // The line runs from edge to edge of the view, so the probes at x = 5 and x = 60 both fall on
  // it.
  line->positions = {{-1, -0.5f, 5}, {1, -0.5f, 5}};
  line->startWidth = line->endWidth = 0.25f;  // y from -0.625 to -0.375: pixels 12 to 19
  // The line is given a material, while the sprite above gets none and has to draw with what it
  // has by default.
  line->SetSharedMaterial(Colour({1, 0, 0, 1}));
  Image img = Frame();
  ExpectPixels(img, {{40, 40, kGreen},
                     {55, 55, kGreen},
                     {39, 47, kBlack},
                     {56, 47, kBlack},
                     {5, 12, kRed},
                     {60, 19, kRed},
                     {30, 20, kBlack},
                     {30, 11, kBlack}});
  // A size of its own stretches the sprite: a unit square around (0.5, 0.5), pixels 32 to 63.
  EXPECT_EQ(sprite->GetSize(), Vector2(0.5f, 0.5f));
  sprite->SetSize({1, 1});
  img = Frame();
  ExpectPixels(img, {{33, 33, kGreen}, {62, 62, kGreen}, {30, 47, kBlack}});
}

TEST_F(GfxSceneTest, VisibleLightsAreTheOnesInRangeOfTheViewDirectionalFirst) {
  Camera* cam = MakeCamera();
  auto light = [](LightType type, Vector3 at, float range) {
    auto o = SceneObject::Create("light");
    o->GetTransform()->SetPosition(at);
    auto* l = o->AddComponent<Light>();
    l->type = type;
    l->range = range;
    return l;
  };
  // The far light is created before the near one, so the order checked below cannot be that of
  // creation.
  Light* far = light(LightType::Point, {0, 0, 20}, 2);
  Light* near = light(LightType::Point, {0, 0, 3}, 2);
  light(LightType::Point, {0, 0, -10}, 2);  // behind the camera, out of reach
  // The sun stands far behind the camera with a range of 1 and must still be listed, since neither
  // position nor range limits a directional light.
  Light* sun = light(LightType::Directional, {0, 0, -100}, 1);
  CullingParameters p;
  CullingParameters::FromCamera(*cam, p);
  CullingResults r;
  // The lights need no drawing, so the culling system is called directly, without a render
  // context.
  CullingSystem::Cull(p, r);
  ASSERT_EQ(r.visibleLights.size(), 3u);
  EXPECT_EQ(r.visibleLights[0].light, sun);
  EXPECT_EQ(r.visibleLights[1].light, near);
  EXPECT_EQ(r.visibleLights[2].light, far);
}

TEST_F(GfxSceneTest, WarmFramesCompileNothingAndKeepTheGlObjectCount) {
  MakeCamera();
  Box({0, 0, 5}, 2, Colour({1, 0, 0, 1}));
  Box({0, 0, 8}, 2, Colour({0, 1, 0, 0.5f}, 3000), PrimitiveType::Quad);
  // The first frame pays for compiling shaders and creating GL objects, so both counters are read
  // after it. The scene has an opaque and a blended object so that both draws of the pipeline are
  // warmed up.
  Frame();
  int64_t compiles = Shader::TotalCompiles(), objects = GpuObjects::LiveTotal();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Shader::TotalCompiles(), compiles);
  EXPECT_EQ(GpuObjects::LiveTotal(), objects);
}

namespace {
// Replaces itself while it renders; records when each pipeline is disposed.
class SwappingPipeline : public RenderPipeline {
 public:
  // The log is held by reference and has to outlive the pipeline, whose Dispose still writes to
  // it.
  explicit SwappingPipeline(std::vector<std::string>& log) : log_(log) {}
  void Render(RenderContext&, std::span<Camera* const>) override {
    log_.push_back("render");
    // This replaces the pipeline that is running. The object must stay alive until Render returns,
    // because the next line still uses its log.
    RenderPipelineManager::SetPipeline(MakeRef<ForwardPipeline>());
    log_.push_back("replaced");
  }
  void Dispose() override { log_.push_back("dispose"); }

 private:
  std::vector<std::string>& log_;
};
}  // namespace

TEST_F(GfxSceneTest, APipelineReplacedWhileRenderingIsDisposedAfterItsRender) {
  std::vector<std::string> log;
  RenderPipelineManager::SetPipeline(MakeRef<SwappingPipeline>(log));
  RenderPipelineManager::RenderFrame();
  // Disposing inside SetPipeline would put "dispose" before "replaced".
  EXPECT_EQ(log, (std::vector<std::string>{"render", "replaced", "dispose"}));
  EXPECT_NE(dynamic_cast<ForwardPipeline*>(RenderPipelineManager::Current()), nullptr);
}

TEST_F(GfxSceneTest, TheFrameLoopsRenderPhaseRendersAFrame) {
  RenderPipelineManager::Install();
  // If the second call registered the render phase again, one run of the loop would count two
  // frames and the check for frames + 1 would fail.
  RenderPipelineManager::Install();  // once only
  MakeCamera();
  Box({0, 0, 5}, 2, Colour({1, 0, 0, 1}));
  int64_t frames = RenderPipelineManager::FramesRendered();
  FrameClock clock;
  clock.time = clock.unscaledTime = clock.realTime = 0.1;
  FrameLoop::RunFrame(clock);
  EXPECT_EQ(RenderPipelineManager::FramesRendered(), frames + 1);
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), kRed);
}

TEST_F(GfxSceneTest, TheSkyFillsWhatNothingElseCovers) {
  Camera* cam = MakeCamera();
  Box({0, 0, 5}, 2, Colour({1, 0, 0, 1}));
  // Taking .xyww sets the depth to w / w = 1, the far plane. The sky then passes only where the
  // depth is still at its cleared 1, and it relies on the default test accepting equal depth.
  Ref<Shader> sky = Shader::Parse(R"(@shader Test/Sky
@pass Sky
@cull Off
@zwrite Off
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position).xyww; }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 0.0, 1.0, 1.0); }
)",
                                  "test/sky.shader");
  RenderSettings::Current().skybox = MakeRef<Material>(sky);
  CullingParameters p;
  CullingResults culling;
  RenderContext ctx;
  BeginCamera(ctx, *cam, p, culling);
  ctx.DrawRenderers(culling, DrawingSettings(ShaderTags::Get("Forward"), {}), FilteringSettings{});
  // The sky comes after the box, so the red centre shows that it is held back by the depth already
  // written and does not simply paint over the frame.
  ctx.DrawSkybox(*cam);
  Image img = Graphics::ReadScreen();
  ExpectPixels(
      img, {{32, 32, kRed}, {2, 2, Color32(0, 0, 255, 255)}, {61, 61, Color32(0, 0, 255, 255)}});
}

TEST_F(GfxSceneTest, WithoutAPipelineTheScreenIsClearedToBlack) {
  RenderPipelineManager::SetPipeline(nullptr);
  // White beforehand means that the black read at the end can only come from RenderFrame itself.
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  MakeCamera();
  Box({0, 0, 5}, 2, Colour({1, 0, 0, 1}));
  EXPECT_EQ(Frame().At(32, 32), kBlack);
}

TEST_F(GfxSceneTest, ALodGroupDrawsTheLevelThatMatchesItsHeightOnTheScreen) {
  MakeCamera();
  // Two cubes of 2 in one place: red is level 0 down to a fifth of the screen, green level 1
  // down to a twentieth. With a 90-degree view the group is 1 / distance of the screen tall.
  MeshRenderer* fine = Box({0, 0, 4}, 2, Colour({1, 0, 0, 1}));
  MeshRenderer* coarse = Box({0, 0, 4}, 2, Colour({0, 1, 0, 1}));
  auto holder = SceneObject::Create("group");
  holder->GetTransform()->SetPosition({0, 0, 4});
  auto* group = holder->AddComponent<LODGroup>();
  std::vector<LOD> lods(2);
  lods[0].screenRelativeTransitionHeight = 0.2f;
  lods[0].renderers = {fine};
  lods[1].screenRelativeTransitionHeight = 0.05f;
  lods[1].renderers = {coarse};
  group->SetLODs(std::move(lods));
  group->RecalculateBounds();
  // The size spans both cubes, which fill the same space. At a distance d the view is 2 * d tall,
  // so the group takes up 2 / (2 * d) of it: 0.25 at 4, 0.1 at 10 and 0.04 at 25.
  EXPECT_NEAR(group->size, 2, 1e-4);
  EXPECT_EQ(Frame().At(32, 32), kRed) << "a quarter of the screen: level 0";
  EXPECT_FALSE(coarse->IsVisible());
  // The cubes are not children of the group's object, so all three have to move together for the
  // measured height to match what is drawn.
  auto place = [&](float z) {
    for (Transform* t : {holder->GetTransform(), fine->GetTransform(), coarse->GetTransform()})
      t->SetPosition({0, 0, z});
  };
  place(10);
  EXPECT_EQ(Frame().At(32, 32), kGreen) << "a tenth: level 1";
  EXPECT_FALSE(fine->IsVisible());
  place(25);
  EXPECT_EQ(Frame().At(32, 32), kBlack) << "a twenty-fifth: under the last level";
  // Forced, a level shows at any height; disabled, the group shows every level.
  group->ForceLOD(1);
  place(4);
  EXPECT_EQ(Frame().At(32, 32), kGreen);
  // A level of -1 returns the choice to the height on the screen, so that forcing does not affect
  // the steps below.
  group->ForceLOD(-1);
  group->SetEnabled(false);
  Frame();
  EXPECT_TRUE(fine->IsVisible());
  EXPECT_TRUE(coarse->IsVisible());
  // A finer quality limit skips level 0 but never hides the group.
  group->SetEnabled(true);
  // The group is still at distance 4, where level 0 would be due, so green shows the limit at
  // work. The setting is global and is put back by hand at the end.
  QualitySettings::Edit().maximumLODLevel = 1;
  EXPECT_EQ(Frame().At(32, 32), kGreen);
  QualitySettings::Edit().maximumLODLevel = 0;
}

}  // namespace gfx_test
