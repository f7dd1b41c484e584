// UI layering seen as pixels from Lua, through the real pipeline: a window whose 3D model,
// effect and nested canvas draw in hierarchy order over its plain images, a rectangle mask that
// cuts an effect, a fade carried into an effect's material; and a chat line of emoji text with
// a clickable name. The scenes are built here; the scripts drive them through the script API.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PipelineFixture.h"
#include "ScriptTestRunner.h"
#include "core/scheduler/Scheduler.h"
#include "engine/RAZEngine.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Time.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/CanvasScaler.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/UIRectUtility.h"
#include "kesto/canvas/graphics/MeshEffects.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/masks/Mask.h"
#include "kesto/canvas/masks/RectMask2D.h"
#include "kesto/events/EventSystem.h"
#include "kesto/events/GraphicRaycaster.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/pipeline/RenderPipelineAsset.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/input/Input.h"
#include "kesto/particles/ParticleSystem.h"
#include "kesto/particles/ParticleSystemRenderer.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/Executers.h"
#include "render/PipelineContent.h"
#include "render/QelRenderPipeline.h"
#include "render/features/Features.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "render/settings/QualityConfig.h"
#include "support/Files.h"
#include "tolk/values/Values.h"
#include "ui/layering/effects/UIGradient.h"
#include "ui/layering/emoji/EmojiText.h"
#include "ui/layering/emoji/EmojiTextShadow.h"
#include "ui/layering/sorting/OverrideOrderGroupMgr.h"
#include "ui/layering/sorting/UI3DModel.h"
#include "ui/layering/sorting/UIEffect.h"
#include "ui/layering/sorting/UIOverrideOrder.h"

namespace script_test {
namespace {

using namespace KestoEngine;

constexpr int kSize = 200;

void SetGlobal(lua_State* L, const char* name, Object* o) {
  tolk::PushObject(L, o);
  lua_setglobal(L, name);
}

// The real pipeline over an offscreen screen, the project's layers and post-effect keywords.
class Stage {
 public:
  Stage() {
    StartTestPipeline(kSize);
    RazEngine::PipelineContent::DefaultQualityConfig()->Enable();
    const std::string content = std::string(CORVATH_SOURCE_DIR) + "/content/";
    Content::LoadLayerNames(content + "settings/layers.json");
    keywords =
        Content::ReadData("OptimizeShaderKeywordAsset.json",
                          corvath_test::ReadFile(content + "misc/OptimizeShaderKeywordAsset.json"));
    static_cast<OptimizeShaderKeywordAsset*>(keywords.get())->Enable();
    auto cam = SceneObject::Create("UICamera");
    camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    Corvath::Scheduler::CheckInstance();
    Corvath::OverrideOrderGroupMgr::Instance()->OnGameStartup();
  }
  ~Stage() {
    Corvath::OverrideOrderGroupMgr::Instance()->OnGameStop();
    RazEngine::RAZEngine::DisposeEngine();
  }

  // A camera-mode window of the screen's size: canvas units are pixels, (0, 0) the centre.
  SceneObject* Window(const char* name, int order) {
    auto o = SceneObject::Create(name);
    o->AddComponent<UIRect>();
    auto* c = o->AddComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = camera;
    c->planeDistance = 10;
    c->SetSortingOrder(order);
    o->AddComponent<CanvasScaler>();
    o->AddComponent<GraphicRaycaster>();
    return o.get();
  }
  static SceneObject* Rect(SceneObject* parent, const char* name, Vector2 at, Vector2 size) {
    auto o = SceneObject::Create(name);
    auto* r = o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    r->SetAnchoredPosition(at);
    r->SetSizeDelta(size);
    return o.get();
  }
  static UIImage* Image(SceneObject* parent, const char* name, Vector2 at, Vector2 size, Color c) {
    auto* img = Rect(parent, name, at, size)->AddComponent<UIImage>();
    img->SetColor(c);
    return img;
  }
  // A square of `size` canvas units at `at`, drawn by the pipeline, not by the canvas.
  static MeshRenderer* Quad(SceneObject* parent, Vector2 at, float size, Color c,
                            bool blend = false, const char* shader = "Corvath/Unlit") {
    auto o = SceneObject::Create("quad");
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    o->GetTransform()->SetLocalPosition(Vector3(at, 0));
    o->GetTransform()->SetLocalScale(Vector3(size, size, 1));
    o->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(PrimitiveType::Quad);
    auto* r = o->AddComponent<MeshRenderer>();
    Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find(shader)));
    m->SetColor("_Color", c);
    m->SetInt("_ZWrite", 0);
    m->SetInt("_Cull", 0);
    // Drawn among the UI, as the materials of effects are.
    m->SetRenderQueue(3000);
    if (blend) {
      m->SetInt("_SrcBlend", 5);
      m->SetInt("_DstBlend", 10);
    }
    r->SetSharedMaterial(m);
    return r;
  }

  Ref<Object> keywords;
  Camera* camera = nullptr;
};

void InstallGlobals(lua_State* L) {
  InstallReadPixel(L);

  // tap(x, y): a finger down and up at a screen point, taken over the next frames.
  lua_pushcfunction(L, [](lua_State* L) -> int {
    const Vector2 at(static_cast<float>(luaL_checknumber(L, 1)),
                     static_cast<float>(luaL_checknumber(L, 2)));
    for (auto kind : {InputEvent::Kind::TouchDown, InputEvent::Kind::TouchUp}) {
      InputEvent e;
      e.kind = kind;
      e.finger = 0;
      e.position = at;
      Input::Push(e);
    }
    return 0;
  });
  lua_setglobal(L, "tap");
}

TEST(LayeringScripts, ModelsEffectsAndNestedCanvasesFollowTheWindowsHierarchy) {
  ScriptRuntime runtime;
  Stage stage;
  SceneObject* window = stage.Window("window", 0);
  Stage::Image(window, "bg", Vector2(0), Vector2(kSize), Color(0, 0, 1, 1));
  // Overlapping in a row at the bottom: the model, then the effect, then a nested canvas.
  SceneObject* model = Stage::Rect(window, "model", Vector2(-20, -50), Vector2(80));
  model->SetActive(false);
  model->AddComponent<Corvath::UI3DModel>();
  Stage::Quad(model, Vector2(0), 80, Color(1, 0, 0, 1));
  model->SetActive(true);
  SceneObject* effect = Stage::Rect(window, "effect", Vector2(0, -50), Vector2(80));
  Stage::Quad(effect, Vector2(0), 80, Color(0, 1, 0, 1));
  effect->AddComponent<Corvath::UIEffect>();
  SceneObject* nested = Stage::Rect(window, "nested", Vector2(20, -50), Vector2(80));
  nested->AddComponent<Corvath::UIOverrideOrder>();
  Stage::Image(nested, "white", Vector2(0), Vector2(80), Color(1, 1, 1, 1));
  // Above: a rectangle mask around an effect wider than it, and an image after it.
  SceneObject* mask = Stage::Rect(window, "mask", Vector2(0, 60), Vector2(60, 40));
  mask->AddComponent<RectMask2D>();
  SceneObject* masked = Stage::Rect(mask, "masked", Vector2(0), Vector2(100, 40));
  // Drawn with the particle shader, whose clip path the mask's cut goes through.
  Stage::Quad(masked, Vector2(0), 100, Color(1, 1, 0, 1), true, "Corvath/Particle");
  masked->AddComponent<Corvath::UIEffect>();
  Stage::Image(window, "after", Vector2(-80, 60), Vector2(20), Color(1, 0, 1, 1));
  // To the right: a faded effect under two canvas groups.
  SceneObject* panel = Stage::Rect(window, "panel", Vector2(70, 10), Vector2(40));
  auto* outerGroup = panel->AddComponent<CanvasGroup>();
  SceneObject* inner = Stage::Rect(panel, "inner", Vector2(0), Vector2(40));
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  SceneObject* faded = Stage::Rect(inner, "faded", Vector2(0), Vector2(40));
  MeshRenderer* fadedQuad =
      Stage::Quad(faded, Vector2(0), 40, Color(1, 1, 1, 1), true, "Corvath/Particle");
  faded->AddComponent<Corvath::UIEffect>();

  // At the left: two white squares with a shadow and a gradient, in the two orders.
  for (int k = 0; k < 2; ++k) {
    UIImage* img = Stage::Image(window, k ? "gradientFirst" : "shadowFirst",
                                Vector2(-85, 25 - 40 * k), Vector2(20), Color(1, 1, 1, 1));
    SceneObject* o = img->GetSceneObject();
    auto add = [&](bool shadow) {
      if (shadow) {
        auto* s = o->AddComponent<Shadow>();
        s->SetEffectDistance(Vector2(6, -6));
        s->SetEffectColor(Color(0, 0, 0, 1));
      } else {
        auto* g = o->AddComponent<Corvath::UIGradient>();
        g->SetGradientMode(Corvath::GradientModeEnum::GlobalFullRect);
        g->SetColor1(Color(1, 0, 0, 1));
        g->SetColor2(Color(1, 0, 0, 1));
      }
    };
    add(k == 0);
    add(k != 0);
  }
  lua_State* L = runtime.State().L();
  InstallGlobals(L);
  SetGlobal(L, "window", window->GetComponent<Canvas>());
  SetGlobal(L, "masked", masked->GetComponent<UIRect>());
  SetGlobal(L, "model", model->GetComponent<Corvath::UI3DModel>());
  SetGlobal(L, "outerGroup", outerGroup);
  SetGlobal(L, "innerGroup", innerGroup);
  SetGlobal(L, "faded", fadedQuad);
  runtime.ExpectPasses("ui/layering.lua");
}

TEST(LayeringScripts, EffectParticlesRunOnWhileTimeStandsStillWhenAsked) {
  ScriptRuntime runtime;  // the scene, and the shutdown that ends the test clean
  Stage stage;
  SceneObject* window = stage.Window("window", 0);
  auto run = [&](bool ignore) {
    SceneObject* o = Stage::Rect(window, "fx", Vector2(0), Vector2(40));
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->rateOverTime = 50;
    o->AddComponent<ParticleSystemRenderer>();
    o->AddComponent<Corvath::UIEffect>()->IsIgnoreTimeScale = ignore;
    o->SetActive(true);
    for (int i = 0; i < 5; ++i) FrameLoop::Tick();
    return ps->ParticleCount();
  };
  Time::SetFrameStep(0.1f);
  Time::SetTimeScale(0);
  // The engine facade's object ticks the frame clock the effect reads.
  RazEngine::RAZEngine::CheckRuntimeInstance();
  EXPECT_EQ(run(false), 0);
  EXPECT_GT(run(true), 0);
  // Shown after a long while, an effect advances by the frames since it was shown, not by the
  // uptime; a system destroyed since it was collected is passed over.
  for (int i = 0; i < 40; ++i) FrameLoop::Tick();
  SceneObject* late = Stage::Rect(window, "late", Vector2(0), Vector2(40));
  late->SetActive(false);
  auto system = [&](const char* name) {
    SceneObject* o = Stage::Rect(late, name, Vector2(0), Vector2(40));
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 100;
    o->AddComponent<ParticleSystemRenderer>();
    return ps;
  };
  ParticleSystem* kept = system("kept");
  SceneObject* goner = system("goner")->GetSceneObject();
  late->AddComponent<Corvath::UIEffect>()->IsIgnoreTimeScale = true;
  late->SetActive(true);
  FrameLoop::Tick();
  DestroyImmediate(goner);
  for (int i = 0; i < 4; ++i) FrameLoop::Tick();
  EXPECT_GT(kept->SystemTime(), 0.25f);
  EXPECT_LT(kept->SystemTime(), 0.75f) << "five frames of 0.1 s, not the uptime";
  Time::SetTimeScale(1);
  Time::SetFrameStep(std::nullopt);
}

TEST(LayeringScripts, AnEffectUnderARoundStencilMaskShowsOnlyInsideIt) {
  ScriptRuntime runtime;
  Stage stage;
  SceneObject* window = stage.Window("window", 0);
  Stage::Image(window, "bg", Vector2(0), Vector2(kSize), Color(0, 0, 1, 1));
  // A hidden round mask of radius 40 at the centre, holding an effect wider than the mask.
  auto disc = MakeRef<Texture2D>(64, 64, false);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
      disc->SetPixel(x, y, Color32(255, 255, 255, dx * dx + dy * dy < 32 * 32 ? 255 : 0));
    }
  disc->Apply();
  SceneObject* round = Stage::Rect(window, "round", Vector2(0), Vector2(80));
  round->AddComponent<RawImage>()->SetTexture(disc);
  round->AddComponent<Mask>()->SetShowMaskGraphic(false);
  SceneObject* fx = Stage::Rect(round, "fx", Vector2(0), Vector2(80));
  Stage::Quad(fx, Vector2(0), 160, Color(1, 1, 0, 1), true, "Corvath/Particle");
  auto* effect = fx->AddComponent<Corvath::UIEffect>();
  // Drawn after the effect: a nested canvas with a plain image, and a second, square mask whose
  // child runs across the round mask's place; only a cleared stencil keeps that child cut.
  SceneObject* later = Stage::Rect(window, "later", Vector2(0), Vector2(kSize));
  later->AddComponent<Corvath::UIOverrideOrder>();
  Stage::Image(later, "plain", Vector2(-70, -70), Vector2(20), Color(1, 1, 1, 1));
  SceneObject* square = Stage::Rect(later, "square", Vector2(60, 0), Vector2(20));
  square->AddComponent<UIImage>();
  square->AddComponent<Mask>()->SetShowMaskGraphic(false);
  Stage::Image(square, "bar", Vector2(-60, 0), Vector2(140, 10), Color(1, 0, 1, 1));
  lua_State* L = runtime.State().L();
  InstallGlobals(L);
  SetGlobal(L, "effect", effect);
  SetGlobal(L, "round", round->GetComponent<Mask>());
  runtime.ExpectPasses("ui/stencil_effect.lua");
  // The "ClearMask" went with the last effect that needed it, and the mask has its pop back.
  EXPECT_TRUE(round->GetComponent<Mask>()->PopDraw());
  Corvath::UIEffect* second = nullptr;
  {
    SceneObject* o = Stage::Rect(round, "fx2", Vector2(0), Vector2(80));
    second = o->AddComponent<Corvath::UIEffect>();
    second->SetIsSupportMask(true);
    effect->SetIsSupportMask(true);
  }
  auto clearMasks = [&] {
    std::vector<Component*> found;
    round->GetComponentsInChildren(TypeOf<Corvath::ClearMaskGraphic>(), true, found);
    return found.size();
  };
  EXPECT_EQ(clearMasks(), 1u) << "two effects share one";
  DestroyImmediate(effect);
  EXPECT_EQ(clearMasks(), 1u) << "still needed by the second";
  DestroyImmediate(second->GetSceneObject());
  FrameLoop::Tick();
  EXPECT_EQ(clearMasks(), 0u) << "gone with the last";
}

TEST(LayeringScripts, AChatLineOfEmojiTextWithAClickableName) {
  ScriptRuntime runtime;
  Stage stage;
  SceneObject* window = stage.Window("chat", 0);
  Stage::Image(window, "bg", Vector2(0), Vector2(kSize), Color(0.5f, 0.5f, 0.5f, 1));
  SceneObject* line = Stage::Rect(window, "line", Vector2(0), Vector2(180, 120));
  auto* text = line->AddComponent<EmojiTextSpace::EmojiText>();
  auto* shadow = line->AddComponent<EmojiTextSpace::EmojiTextShadow>();
  shadow->SetEffectDistance(Vector2(4, -4));
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(Shader::Find("UI/EmojiText")));
  const std::string atlas = CORVATH_SOURCE_DIR "/sample/assets/common/ui/emoji.png";
  const std::string bytes = corvath_test::ReadFile(atlas);
  m->SetTexture(
      "_EmojiTex",
      Texture2D::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                        "emoji.png"));
  text->SetMaterial(m);
  text->SetFontSize(20);

  lua_State* L = runtime.State().L();
  InstallGlobals(L);
  SetGlobal(L, "text", text);
  // emoji_screen(text) -> x, y: the screen centre of the text's first emoji quad.
  lua_pushcfunction(L, [](lua_State* L) -> int {
    auto* t = static_cast<EmojiTextSpace::EmojiText*>(
        tolk::CheckObject(L, 1, TypeOf<EmojiTextSpace::EmojiText>()));
    std::vector<UIVertex> v;
    t->Geometry().GetUIVertexStream(v);
    for (size_t i = 0; i + 5 < v.size(); i += 6)
      if (v[i].uv1.x > 0 || v[i].uv1.y > 0) {
        Vector3 c = (v[i].position + v[i + 2].position) * 0.5f;
        Vector2 s = UIRectUtility::WorldToScreenPoint(t->GetCanvas()->EventCamera(),
                                                      t->GetTransform()->TransformPoint(c));
        lua_pushnumber(L, s.x);
        lua_pushnumber(L, s.y);
        lua_pushnumber(L, std::abs(v[i + 2].position.x - v[i].position.x));
        lua_pushnumber(L, std::abs(v[i + 2].position.y - v[i].position.y));
        return 4;
      }
    return 0;
  });
  lua_setglobal(L, "emoji_screen");
  // button_screen(text, index, area) -> x, y: the screen centre of one area of a button.
  lua_pushcfunction(L, [](lua_State* L) -> int {
    auto* t = static_cast<EmojiTextSpace::EmojiText*>(
        tolk::CheckObject(L, 1, TypeOf<EmojiTextSpace::EmojiText>()));
    const int index = static_cast<int>(luaL_checkinteger(L, 2));
    const size_t area = static_cast<size_t>(luaL_checkinteger(L, 3)) - 1;
    for (const auto& [b, areas] : t->Buttons().ButtonRects())
      if (b == index && area < areas.size()) {
        const Rect& r = areas[area].rect;
        Vector3 c(r.x + r.width / 2, r.y - r.height / 2, 0);
        Vector2 s = UIRectUtility::WorldToScreenPoint(t->GetCanvas()->EventCamera(),
                                                      t->GetTransform()->TransformPoint(c));
        lua_pushnumber(L, s.x);
        lua_pushnumber(L, s.y);
        lua_pushinteger(L, static_cast<lua_Integer>(areas.size()));
        return 3;
      }
    return 0;
  });
  lua_setglobal(L, "button_screen");
  runtime.ExpectPasses("ui/emoji_chat.lua");
}

}  // namespace
}  // namespace script_test
