// Sorting groups inside UI windows: the orders the group hands its members (nested canvases,
// effects, 3D models), and what effects and models write into their clone materials.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/particles/ParticleSystemRenderer.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/MaterialMgr.h"
#include "render/modules/effects/RAZEffect.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "support/AllocationCounter.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"
#include "ui/layering/sorting/UI3DModel.h"
#include "ui/layering/sorting/UIEffect.h"
#include "ui/layering/sorting/UIGrey.h"
#include "ui/layering/sorting/UIOverrideOrder.h"
#include "world/GameLayers.h"
#include "world/effects/AttachPoints.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// These ids serve twice: as keys of the keyword table filled in SetUp, and as the _PostEffectType
// values the tests read back from clone materials.
constexpr int32_t kGrey = 1, kClip = 16;

class SortingTest : public testing::Test {
 protected:
  // Each test starts from an empty scene. The device is opened just when none is open, but its
  // size is set either way, because the clip tests work in screen pixels and must not depend on a
  // size left over from elsewhere.
  void SetUp() override {
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 200, .height = 200});
    Graphics::Device().Resize(200, 200);
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    Content::LoadLayerNames(std::string(CORVATH_SOURCE_DIR) + "/content/settings/layers.json");
    keywords = MakeRef<OptimizeShaderKeywordAsset>();
    keywords->keywords = {{kGrey, "NormalGray"}, {kClip, "Mask_ClipRect"}};
    keywords->Enable();
    std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/content/shaders/Unlit.shader");
    std::stringstream s;
    s << in.rdbuf();
    unlit = Shader::Parse(s.str(), "Unlit.shader");
    auto cam = SceneObject::Create("cam");
    camera = cam->AddComponent<Camera>();
    window = Object(nullptr, "window");
    window->AddComponent<UIRect>();
    canvas = window->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 10;
    // With the interval of 60 that TearDown restores, order 100 gives the window the band up to
    // 100 + 60 - 1 = 159. The first member below it starts at 101. Most expected numbers in these
    // tests follow from this.
    canvas->SetSortingOrder(100);
    window->AddComponent<CanvasScaler>();
  }
  // The manager is reached through a static instance, so its listener, groups and interval could
  // leak into the next test. It is stopped and given its usual interval again before the shutdown
  // runs.
  void TearDown() override {
    Mgr().OnGameStop();
    Mgr().SetGroupCanvasOrderInterval(60);
    Shutdown::Run();
  }
  static OverrideOrderGroupMgr& Mgr() { return *OverrideOrderGroupMgr::Instance(); }

  // The pointer handed back is borrowed: the local handle ends with this function, and tests may
  // use the object until they destroy it. A null parent makes a root object, which is how windows
  // are built.
  SceneObject* Object(SceneObject* parent, const char* name) {
    auto o = SceneObject::Create(name);
    if (parent) o->GetTransform()->SetParent(parent->GetTransform(), false);
    return o.get();
  }
  // No Canvas is added here, although Order reads one from the same object: UIOverrideOrder brings
  // its own.
  UIOverrideOrder* Nested(SceneObject* parent, const char* name = "nested") {
    SceneObject* o = Object(parent, name);
    o->AddComponent<UIRect>();
    return o->AddComponent<UIOverrideOrder>();
  }
  // Builds a renderer on its own child with its own material, so a test that keeps the shared
  // material's pointer can tell a clone from it. The order given is the authored one, which
  // effects and models read to decide which renderers share an order.
  MeshRenderer* Renderer(SceneObject* parent, int32_t order) {
    SceneObject* o = Object(parent, "r");
    o->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
    auto* r = o->AddComponent<MeshRenderer>();
    r->sortingOrder = order;
    r->SetSharedMaterial(MakeRef<Material>(unlit));
    return r;
  }
  // The renderers are made before the UIEffect, so they are already there when the component looks
  // for them. The name matters as well: effects of one name under one nearest canvas share orders,
  // and callers that leave it out all get "fx".
  UIEffect* Effect(SceneObject* parent, std::initializer_list<int32_t> orders,
                   const char* name = "fx") {
    SceneObject* o = Object(parent, name);
    o->AddComponent<UIRect>();
    for (int32_t order : orders) Renderer(o, order);
    return o->AddComponent<UIEffect>();
  }
  static int Order(Component* c) {
    return c->GetSceneObject()->GetComponent<Canvas>()->SortingOrder();
  }
  // For effects whose renderers are all alive: the handle's result is used without a check. The
  // list follows the effect's own record of its renderers, not the hierarchy.
  static std::vector<int32_t> Orders(UIEffect* e) {
    std::vector<int32_t> out;
    for (const auto& item : e->Renderers()) out.push_back(item.renderer.TryGet()->sortingOrder);
    return out;
  }
  static void Frame() { FrameLoop::Tick(); }

  Ref<OptimizeShaderKeywordAsset> keywords;
  Ref<Shader> unlit;
  Camera* camera = nullptr;
  SceneObject* window = nullptr;
  Canvas* canvas = nullptr;
};

// Traced from the window's order 100: first gets 101 and uses up 101 and 102, the effect starts at
// 103, where its two renderers authored 0 stay together and the one authored 5 moves to 104, and
// second follows at 105.
TEST_F(SortingTest, MembersTakeTheBandInHierarchyOrder) {
  UIOverrideOrder* first = Nested(window, "first");
  UIEffect* fx = Effect(window, {0, 0, 5});
  UIOverrideOrder* second = Nested(window, "second");
  Frame();
  Mgr().Update();
  EXPECT_EQ(Order(first), 101);  // a nested canvas takes two orders
  EXPECT_EQ(Orders(fx), (std::vector<int32_t>{103, 103, 104}));
  EXPECT_EQ(Order(second), 105);
  EXPECT_TRUE(canvas->OverrideSorting());
  // Reordering siblings re-sorts nothing until something marks the group.
  second->GetTransform()->SetSiblingIndex(0);
  Mgr().Update();
  EXPECT_EQ(Order(second), 105);
  // A new order of the window's canvas does.
  canvas->SetSortingOrder(200);
  Mgr().Update();
  EXPECT_EQ(Order(second), 201);
  // After the move, second comes first in the hierarchy and uses 201 and 202, so first starts at
  // 203. The sibling change had no effect until the new canvas order marked the group.
  EXPECT_EQ(Order(first), 203);
}

// The first two effects have the same name and the same nearest canvas, so the second adds nothing
// to the count: the nested canvas follows at 103. Without sharing, b would start at 103 instead.
TEST_F(SortingTest, EffectsOfOneNameUnderOneCanvasShareAnOrder) {
  UIEffect* a = Effect(window, {0, 1});
  UIEffect* b = Effect(window, {0, 1});
  UIOverrideOrder* after = Nested(window);
  SceneObject* inner = Object(window, "inner");
  inner->AddComponent<UIRect>();
  // A bare Canvas is no member of the group and uses up no order. It does become the nearest
  // canvas of the effect below it, which is enough to stop that effect from sharing 101 with the
  // other two.
  inner->AddComponent<Canvas>();
  UIEffect* other = Effect(inner, {0});
  Frame();
  Mgr().Update();
  EXPECT_EQ(Orders(a), (std::vector<int32_t>{101, 102}));
  EXPECT_EQ(Orders(b), (std::vector<int32_t>{101, 102}));
  EXPECT_EQ(Order(after), 103);
  // The nested canvas before it took 103 and 104, hence 105.
  EXPECT_EQ(Orders(other), (std::vector<int32_t>{105}));  // another nearest canvas
}

TEST_F(SortingTest, TheBandCapsOrdersAndIgnoresBadWidths) {
  Mgr().SetGroupCanvasOrderInterval(3);
  // Widths of zero and below are refused and leave the earlier 3 in force, so the band used below
  // runs from 10 to 10 + 3 - 1 = 12.
  Mgr().SetGroupCanvasOrderInterval(0);
  Mgr().SetGroupCanvasOrderInterval(-5);
  EXPECT_EQ(Mgr().GroupCanvasOrderInterval(), 3);
  canvas->SetSortingOrder(10);
  std::vector<UIOverrideOrder*> nested;
  for (int i = 0; i < 4; ++i) nested.push_back(Nested(window));
  Frame();
  Mgr().Update();
  EXPECT_EQ(Order(nested[0]), 11);
  // The second canvas would come at 11 + 2 = 13, which is past the top, so it is held at 12, and
  // so are the ones after it. Members beyond the cap overlap rather than run into the next
  // window's orders.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Order(nested[i]), 12) << i;
}

TEST_F(SortingTest, OnlyMembersBelowTheWindowAndFirstOnTheirObjectAreOrdered) {
  // On the window's own object, and outside it: no order.
  auto* own = window->AddComponent<UIEffect>();
  SceneObject* outside = Object(nullptr, "outside");
  outside->AddComponent<UIRect>();
  outside->GetTransform()->SetParent(window->GetTransform(), false);
  UIEffect* below = Effect(window, {7});
  Mgr().Update();
  // 101 is the first order of the band, so the effect on the window's own object has used none up.
  EXPECT_EQ(Orders(below), (std::vector<int32_t>{101}));
  (void)own;
  // Gone members leave the set; an emptied group goes and stays gone.
  DestroyImmediate(below->GetSceneObject());
  DestroyImmediate(own);
  Mgr().Update();
  // The window's canvas is still alive here, so it is the empty set of members that removes the
  // group, not a dead canvas.
  EXPECT_EQ(Mgr().GroupCount(), 0u);
}

// The first pass builds both groups. Then one window's canvas dies while the other group is marked
// for sorting, which shows what a pass does when it meets a dead canvas with work still waiting.
TEST_F(SortingTest, APassDropsOneDeadWindowAndEnds) {
  SceneObject* w2 = Object(nullptr, "window2");
  w2->AddComponent<UIRect>();
  auto* c2 = w2->AddComponent<Canvas>();
  c2->SetSortingOrder(300);
  w2->AddComponent<CanvasScaler>();
  UIEffect* a = Effect(window, {0});
  UIEffect* b = Effect(w2, {0});
  Mgr().Update();
  ASSERT_EQ(Mgr().GroupCount(), 2u);
  Mgr().SetGroupCanvasDirty(c2);
  // A mark that sorting would overwrite: the group's band starts above 300, so finding -1 later
  // proves that the pass did not sort this group.
  b->GetSceneObject()->GetComponentInChildren<MeshRenderer>()->sortingOrder = -1;
  // Just the Canvas component goes. The window's object and its effect stay, so the group is
  // dropped because of its canvas and not because its members are gone.
  DestroyImmediate(canvas);
  Mgr().Update();
  EXPECT_EQ(Mgr().GroupCount(), 1u);
  EXPECT_EQ(Orders(b), (std::vector<int32_t>{-1}));  // waits for the next pass
  Mgr().Update();
  // The dirty mark survived the pass that ended early. If that pass had cleared it, the renderer
  // would still hold -1 here.
  EXPECT_EQ(Orders(b), (std::vector<int32_t>{301}));
  (void)a;
}

TEST_F(SortingTest, AnIdlePassOverFiftyWindowsAllocatesNothing) {
  for (int w = 0; w < 50; ++w) {
    SceneObject* o = Object(nullptr, "w");
    o->AddComponent<UIRect>();
    // Steps of 100 are wider than the band of 60, so no two windows' orders overlap.
    o->AddComponent<Canvas>()->SetSortingOrder(w * 100);
    o->AddComponent<CanvasScaler>();
    Effect(o, {0, 1});
    Nested(o);
  }
  Frame();
  Mgr().Update();
  Mgr().Update();
  // Counting starts after a frame and two passes, because building and sorting the groups for the
  // first time may allocate. From here on nothing is marked, and ten passes over all the windows
  // have to do without the heap.
  corvath_test::AllocationCounter counter;
  for (int i = 0; i < 10; ++i) Mgr().Update();
  EXPECT_EQ(counter.Count(), 0);
}

TEST_F(SortingTest, OneListenerHoweverOftenTheGameStarts) {
  Mgr().OnGameStartup();
  Mgr().OnGameStartup();
  EXPECT_TRUE(Mgr().HasListener());
  Mgr().OnGameStop();
  // Two starts are answered by one stop. A second start that added another listener would leave
  // one behind here.
  EXPECT_FALSE(Mgr().HasListener());
}

// The arguments are the first order, the interval, the top of the band and an output for the
// number of steps used. Renderers are grouped by authored order: 5, 5, 7, 7, 9 has three distinct
// values, so they take 103, 104 and 105.
TEST_F(SortingTest, EffectRenderersShareOrdersByTheirAuthoredOnes) {
  UIEffect* fx = Effect(window, {5, 5, 7, 7, 9});
  // Starts at -1 so that the 2 read afterwards shows the value is assigned and not added to what
  // was there.
  int32_t inc = -1;
  fx->SetOverrideOrder(103, 60, 159, inc);
  EXPECT_EQ(Orders(fx), (std::vector<int32_t>{103, 103, 104, 104, 105}));
  EXPECT_EQ(inc, 2);
  fx->orderOffset = 2;
  fx->SetOverrideOrder(103, 60, 159, inc);
  EXPECT_EQ(Orders(fx), (std::vector<int32_t>{105, 105, 106, 106, 107}));
  // The offset moves the renderers but is not counted as steps, so members that follow are placed
  // as if there were no offset.
  EXPECT_EQ(inc, 2);
  fx->orderOffset = 0;
  fx->SetOverrideOrder(158, 60, 159, inc);
  // Effects stop one below the top: 159 - 1 = 158. All five renderers are held there, yet the step
  // count stays 2, since it counts the distinct authored orders before the cap applies.
  EXPECT_EQ(Orders(fx), (std::vector<int32_t>(5, 158)));
  EXPECT_EQ(inc, 2);
  EXPECT_EQ(fx->Renderers()[0].renderer.TryGet()->GetSceneObject()->GetLayer(),
            GameLayers::UIEffect1());
}

// Both groups on the way up count: 0.5 × 0.5 = 0.25 is the multiplier written into the clone. The
// shared material may be used by other renderers, so it must keep its own value.
TEST_F(SortingTest, AFadeGoesIntoCloneMaterialsAndTheSharedOnesComeBack) {
  SceneObject* panel = Object(window, "panel");
  panel->AddComponent<UIRect>();
  auto* outer = panel->AddComponent<CanvasGroup>();
  SceneObject* inner = Object(panel, "inner");
  inner->AddComponent<UIRect>();
  auto* group = inner->AddComponent<CanvasGroup>();
  UIEffect* fx = Effect(inner, {0});
  MeshRenderer* r = fx->GetSceneObject()->GetComponentInChildren<MeshRenderer>();
  // Taken before the first fade, while the renderer still has the material it was made with. The
  // later checks compare against this pointer.
  Material* shared = r->GetSharedMaterial();
  outer->SetAlpha(0.5f);
  group->SetAlpha(0.5f);
  Frame();
  ASSERT_NE(r->GetSharedMaterial(), shared);
  EXPECT_FLOAT_EQ(r->GetSharedMaterial()->GetFloat("_AlphaMultiplier"), 0.25f);
  EXPECT_FALSE(shared->HasProperty("_AlphaMultiplier") &&
               shared->GetFloat("_AlphaMultiplier") == 0.25f);  // never edited
  outer->SetAlpha(1);
  group->SetAlpha(1);
  Frame();
  // With both alphas at 1 there is nothing left to write, so the clone is given up and its record
  // with it. A record left behind would keep a clone for a renderer that no longer uses it.
  EXPECT_EQ(r->GetSharedMaterial(), shared);
  EXPECT_FALSE(MaterialMgr::Instance()->HasRecord(r));
}

TEST_F(SortingTest, AMaskCutsEffectsInScreenPixelsAndCullsThemWhenOutside) {
  SceneObject* maskObj = Object(window, "mask");
  auto* mr = maskObj->AddComponent<UIRect>();
  mr->SetSizeDelta(Vector2(50, 50));
  auto* mask = maskObj->AddComponent<RectMask2D>();
  UIEffect* fx = Effect(maskObj, {0});
  fx->GetUIRect()->SetSizeDelta(Vector2(10, 10));
  MeshRenderer* r = fx->GetSceneObject()->GetComponentInChildren<MeshRenderer>();
  Material* shared = r->GetSharedMaterial();
  // The clip reaches the effect during the canvas update, so the update must come before the clone
  // is read.
  Canvas::ForceUpdateCanvases();
  ASSERT_TRUE(fx->IsCliped());
  Material* clone = r->GetSharedMaterial();
  ASSERT_NE(clone, shared);
  EXPECT_EQ(clone->GetInt("_PostEffectType"), kClip);
  EXPECT_TRUE(clone->IsKeywordEnabled("ENABLE_POST_EFFECT"));
  const glm::vec4 rect = clone->GetVector("_ClipRect");
  // The rectangle holds its low corner in xy and its high corner in zw. The mask is square, so
  // both sides must match within half a pixel. The pixel size itself depends on the camera and the
  // scaler and is therefore only checked to be positive.
  EXPECT_NEAR(rect.z - rect.x, rect.w - rect.y, 0.5f);
  EXPECT_GT(rect.z - rect.x, 0);
  EXPECT_TRUE(r->IsEnabled());
  // 500 units to the side puts an effect 10 wide far outside a mask 50 wide. The cull then
  // switches the renderer off, not the object.
  fx->GetUIRect()->SetAnchoredPosition(Vector2(500, 0));
  Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(r->IsEnabled());
  // Disabled, it undoes the cut before it forgets it, and the shared material is back.
  fx->SetEnabled(false);
  EXPECT_EQ(r->GetSharedMaterial(), shared);
  EXPECT_TRUE(r->IsEnabled());
  (void)mask;
}

TEST_F(SortingTest, ModelsSortMeshesBeforeTheTopOfTheBand) {
  SceneObject* clear = Object(window, "UIClearZDepth");
  clear->AddComponent<UIRect>();
  auto* clearCanvas = clear->AddComponent<Canvas>();
  clear->SetActive(false);
  SceneObject* holder = Object(window, "model");
  holder->AddComponent<UIRect>();
  // Kept inactive while it is being built, so the model wakes with its meshes already beneath it.
  // A renderer added once the model is awake has to be announced through OnAddGameobject, as
  // happens further down.
  holder->SetActive(false);
  auto* model = holder->AddComponent<UI3DModel>();
  SceneObject* body = Object(holder, "body");
  MeshRenderer* a = Renderer(body, 5);
  MeshRenderer* b = Renderer(body, 5);
  MeshRenderer* c = Renderer(body, 9);
  holder->SetActive(true);
  int32_t inc = -1;
  // The two meshes authored 5 share 110 and the one authored 9 takes 111, which is one step. The
  // object named UIClearZDepth is switched on and its canvas put at the top of the window's band.
  model->SetOverrideOrder(110, 60, 159, inc);
  EXPECT_EQ(a->sortingOrder, 110);
  EXPECT_EQ(b->sortingOrder, 110);
  EXPECT_EQ(c->sortingOrder, 111);
  EXPECT_EQ(inc, 1);
  EXPECT_TRUE(clear->IsActiveSelf());
  EXPECT_EQ(clearCanvas->SortingOrder(), 159);
  EXPECT_EQ(a->GetSceneObject()->GetLayer(), GameLayers::UI3D());
  EXPECT_EQ(a->GetSharedMaterial()->RenderQueue(), 3000);
  Renderer(body, 1);
  model->OnAddGameobject(body);
  model->SetOverrideOrder(100, 60, 103, inc);  // cap 102
  // Three levels are now in use, for the authored orders 1, 5 and 9: 100, 101 and 102. The last
  // one lies exactly on the cap, one below the 103 passed in.
  EXPECT_EQ(c->sortingOrder, 102);
  EXPECT_EQ(inc, 2);
  // A destroyed renderer still counts as an entry: the clear-depth canvas is refreshed.
  clearCanvas->SetSortingOrder(0);
  DestroyImmediate(c->GetSceneObject());
  model->SetOverrideOrder(100, 60, 103, inc);
  // Still 159, although the top passed in was 103. The value fits the window's own band, 100 + 60
  // - 1, and not that argument.
  EXPECT_EQ(clearCanvas->SortingOrder(), 159);
  // Removed, a renderer goes back to the default layer with its keywords.
  model->OnRemoveGameObject(body);
  EXPECT_EQ(a->GetSceneObject()->GetLayer(), 0);
  // Removal walks the renderers found under the object. The destroyed one can no longer be found
  // there, so its entry remains with an empty handle, and code that reads this list must check the
  // handle.
  ASSERT_EQ(model->Renderers().size(), 1u);  // only the destroyed one stays recorded
  EXPECT_FALSE(model->Renderers()[0].renderer);
}

TEST_F(SortingTest, GreyReplacesTheClipOnAModelAndGivesItBack) {
  SceneObject* maskObj = Object(window, "mask");
  maskObj->AddComponent<UIRect>()->SetSizeDelta(Vector2(50, 50));
  maskObj->AddComponent<RectMask2D>();
  SceneObject* holder = Object(maskObj, "model");
  holder->AddComponent<UIRect>();
  holder->SetActive(false);
  auto* model = holder->AddComponent<UI3DModel>();
  MeshRenderer* r = Renderer(holder, 0);
  holder->SetActive(true);
  // Clipping is switched on for this model explicitly, and the rectangle arrives with the next
  // canvas update.
  model->SetIsSupportClip(true);
  Canvas::ForceUpdateCanvases();
  ASSERT_GT(model->CurClipRect().z, model->CurClipRect().x);
  // Read once, after the clip has made the clone. The checks below use the same pointer, so grey
  // and clip have to be written into that one clone in place.
  Material* m = r->GetSharedMaterial();
  EXPECT_EQ(m->GetInt("_PostEffectType"), kClip);
  model->SetIsGrey(true);
  EXPECT_EQ(m->GetInt("_PostEffectType"), kGrey);
  model->SetIsGrey(false);
  // One integer holds one effect at a time, so grey overwrites the clip. Turning grey off must
  // write the clip back at once, as no canvas update runs in between.
  EXPECT_EQ(m->GetInt("_PostEffectType"), kClip);
  EXPECT_TRUE(m->IsKeywordEnabled("ENABLE_POST_EFFECT"));
  // The same screen rectangle again changes nothing; no rectangle switches the cut off.
  model->SetIsGrey(true);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(m->GetInt("_PostEffectType"), kGrey);
  maskObj->GetComponent<RectMask2D>()->SetEnabled(false);
  EXPECT_EQ(model->CurClipRect(), Vector4(0));
}

// The authored orders are set against the expected result: the particles have 5 and the mesh 100,
// so sorting by those alone would put the particles first. They come after the last mesh instead,
// at 110 + 1, and on a layer of their own.
TEST_F(SortingTest, AModelDrawsItsParticlesAfterAllItsMeshes) {
  SceneObject* holder = Object(window, "model");
  holder->AddComponent<UIRect>();
  auto* model = holder->AddComponent<UI3DModel>();
  MeshRenderer* mesh = Renderer(holder, 100);
  SceneObject* fx = Object(holder, "fx");
  fx->AddComponent<ParticleSystem>();
  auto* particles = fx->AddComponent<ParticleSystemRenderer>();
  particles->sortingOrder = 5;
  // The model was already awake when the renderers were made, so they are handed to it here.
  model->OnAddGameobject(holder);
  int32_t inc = 0;
  model->SetOverrideOrder(110, 60, 159, inc);
  EXPECT_EQ(mesh->sortingOrder, 110);
  EXPECT_EQ(particles->sortingOrder, 111);
  EXPECT_EQ(fx->GetLayer(), GameLayers::UI3DEffect());
}

TEST_F(SortingTest, GreyUIGivesGraphicsTheScriptsMaterialButNotEffects) {
  SceneObject* panel = Object(window, "panel");
  panel->AddComponent<UIRect>();
  auto* grey = panel->AddComponent<UIGrey>();
  SceneObject* img = Object(panel, "img");
  img->AddComponent<UIRect>();
  auto* image = img->AddComponent<UIImage>();
  Ref<Material> own = MakeRef<Material>(unlit);
  image->SetMaterial(own);
  UIEffect* fx = Effect(panel, {0});
  Ref<Material> greyMat = MakeRef<Material>(unlit);
  grey->SetIsGrey(true, nullptr);
  // Without a material the request is refused outright: the flag stays off, so the next call with
  // a real material still counts as a change.
  EXPECT_FALSE(grey->GetIsGrey());
  grey->SetIsGrey(true, greyMat.get());
  EXPECT_EQ(image->GetMaterial(), greyMat.get());
  // An effect is a graphic too, but the walk over the panel's children leaves it out.
  EXPECT_NE(fx->GetMaterial(), greyMat.get());
  grey->SetIsGrey(true, own.get());  // no change the second time
  EXPECT_EQ(image->GetMaterial(), greyMat.get());
  grey->SetIsGrey(false, nullptr);
  EXPECT_NE(image->GetMaterial(), own.get());  // its default material
  EXPECT_NE(image->GetMaterial(), greyMat.get());
}

// An attach point may be filled long after the model has collected its renderers. The model keeps
// a list of points still empty and polls them, and a point leaves the list once an effect is found
// beneath it.
TEST_F(SortingTest, AModelAdoptsTheEffectThatLoadsUnderItsAttachPoint) {
  SceneObject* holder = Object(window, "model");
  holder->AddComponent<UIRect>();
  holder->SetActive(false);
  auto* model = holder->AddComponent<UI3DModel>();
  SceneObject* point = Object(holder, "point");
  point->AddComponent<GameObjectAttach>();
  holder->SetActive(true);
  EXPECT_EQ(model->PendingAttaches(), 1u);
  // A fixed step makes the polling predictable: two frames of 0.05 s make up one poll interval of
  // 0.1 s, so the four frames below cover at least one poll wherever the interval began.
  Time::SetFrameStep(0.05f);
  Frame();
  // The effect loads beneath the point; the next poll, 0.1 s of game time on, adopts it.
  SceneObject* fx = Object(point, "fx");
  auto* budget = fx->AddComponent<RazEngine::Modules::RAZEffect>();
  MeshRenderer* r = Renderer(fx, 3);
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(model->PendingAttaches(), 0u);
  EXPECT_EQ(r->GetSceneObject()->GetLayer(), GameLayers::UI3D());
  EXPECT_EQ(budget->overrideQualityLevel, 0) << "drawn whole in the UI";
  ASSERT_EQ(model->Renderers().size(), 1u);
  // Added again, a polled-out point is watched again; one moved under another model leaves
  // this one's watch.
  model->OnAddGameobject(point);
  SceneObject* other = Object(window, "other");
  other->AddComponent<UIRect>();
  other->AddComponent<UI3DModel>();
  SceneObject* moved = Object(holder, "moved");
  moved->AddComponent<GameObjectAttach>();
  model->OnAddGameobject(moved);
  EXPECT_EQ(model->PendingAttaches(), 2u);
  moved->GetTransform()->SetParent(other->GetTransform(), false);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(model->PendingAttaches(), 1u);
  // The step is global, so it is handed back for the tests that follow.
  Time::SetFrameStep(std::nullopt);
}

TEST_F(SortingTest, EffectsAndModelsLeaveTheirGroupWhenDestroyedEvenWhileDisabled) {
  UIEffect* fx = Effect(window, {0});
  SceneObject* holder = Object(window, "model");
  holder->AddComponent<UIRect>();
  auto* model = holder->AddComponent<UI3DModel>();
  UIOverrideOrder* nested = Nested(window);
  Frame();
  const auto* group = Mgr().FindGroup(canvas);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->orderSet.size(), 3u);
  fx->SetEnabled(false);
  // Disabling is not leaving: the effect gets its old place back when it is enabled again, and so
  // leaving has to be tied to destruction.
  EXPECT_EQ(group->orderSet.size(), 3u) << "a disabled effect keeps its place";
  DestroyImmediate(fx);
  DestroyImmediate(model);
  DestroyImmediate(nested);
  // Looked up again because the old pointer may not outlive its group. Whether the emptied group
  // is already gone or waits for the next pass is left open.
  group = Mgr().FindGroup(canvas);
  EXPECT_TRUE(group == nullptr || group->orderSet.empty());
}

}  // namespace
}  // namespace ui_test
