// Actors' looks stepped by whole frames of a fixed clock, on bare materials: tier switches, post
// effects and render effects, skin swap caches and the flattening queue, mounts, skeleton binding
// and the spring-bone steps.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kesto/animation/Animator.h"
#include "kesto/animation/AnimatorController.h"
#include "kesto/animation/SkinnedMeshRenderer.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "kesto/base/Time.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/MaterialMgr.h"
#include "render/settings/OptimizeShaderKeywordAsset.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"
#include "world/looks/ActorAttachment.h"
#include "world/looks/ActorRender.h"
#include "world/looks/ActorRenderEffects.h"
#include "world/looks/AttachSkin.h"
#include "world/looks/ChangeSkin.h"
#include "world/looks/Ravelbone.h"

namespace {

using namespace KestoEngine;
using namespace Corvath;

// Sets up an empty scene, a clock of 0.05 s a frame and a keyword table, and lets the tests build
// small actors in it. Part makes an actor of plain mesh pieces, and Item and Clone reach its list
// entries and the materials its looks are written to. A test changes a look, runs Frames and reads
// the result back from the clone, the renderer or the bones. SwapScene and Rig further down do the
// same service for skin swaps and spring bones.
class Looks : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("looks", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("looks");
    Time::SetFrameStep(0.05f);
    keywords_ = MakeRef<OptimizeShaderKeywordAsset>();
    keywords_->keywords = {{1, "NormalGray"}, {2, "MultiColor"}, {4, "Dissolve"}, {8, "HDTexture"}};
    keywords_->Enable();
  }
  // The fixture lets go of its keyword asset first, so its own reference does not outlive the
  // shutdown.
  void TearDown() override {
    keywords_.reset();
    Shutdown::Run();
  }
  // One frame is 0.05 s unless a test sets another step, so 20 frames are 1 s.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameLoop::Tick();
  }
  // The effect type is written out as 0, so a test that reads 0 later knows no look was put on,
  // without leaning on what an unset property gives.
  static Ref<Material> Bare() {
    Ref<Material> m = MakeRef<Material>();
    m->SetInt("_PostEffectType", 0);
    return m;
  }
  // A part with `n` mesh renderers, each with its own high material and, when `low`, a low one.
  static ActorRender* Part(int n, bool low = true) {
    auto o = SceneObject::Create("part");
    std::vector<ActorRender::RenderItem> items;
    for (int i = 0; i < n; ++i) {
      auto child = SceneObject::Create("piece");
      child->GetTransform()->SetParent(o->GetTransform(), false);
      auto* r = child->AddComponent<MeshRenderer>();
      ActorRender::RenderItem item;
      item.renderer = r;
      item.highMaterial = Bare();
      if (low) item.lowMaterial = Bare();
      r->SetSharedMaterial(item.highMaterial);
      items.push_back(item);
    }
    auto* a = o->AddComponent<ActorRender>();
    a->SetRenderList(items);
    return a;
  }
  // Gives the entry itself and not a copy: setting notCastShadow through it changes what the part
  // works with. The index must be within the list.
  static ActorRender::RenderItem& Item(ActorRender* a, size_t i) {
    return As<ActorRenderItem>(a->renderList.List().Items().at(i).object.get())->item;
  }
  // Ask again after a tier switch instead of keeping the pointer, since the switch drops the
  // clone.
  static Material* Clone(ActorRender* a, int i = 0) { return ActorRender::CloneOf(Item(a, i)); }
  Ref<OptimizeShaderKeywordAsset> keywords_;
};

// ---- tiers and post effects ------------------------------------------------------------

TEST_F(Looks, TiersPickTheirMaterialAndShowTheRendererAsTheContentExpects) {
  ActorRender* a = Part(1, /*low=*/false);
  Renderer* r = Item(a, 0).renderer.get();
  Material* high = Item(a, 0).highMaterial.get();
  // Another material is put on first; otherwise the high one from Part would still be there and
  // the check would pass without any switch.
  r->SetSharedMaterial(Bare());
  a->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
  EXPECT_EQ(r->GetSharedMaterial(), high);
  EXPECT_FALSE(r->IsEnabled()) << "tier 2 shows a renderer only when it has a low material";
  a->SetMaterialQuality(MATERIAL_QUALITY_PBR);
  EXPECT_EQ(r->GetSharedMaterial(), high) << "tier 0 falls back to the high material";
  EXPECT_TRUE(r->IsEnabled());
  // A tier outside the range is ignored and the part stays on the one it had.
  for (int bad : {4, -1}) {
    a->SetMaterialQuality(bad);
    EXPECT_EQ(a->materialQuality, MATERIAL_QUALITY_PBR);
  }
  // The same tier again does not drop the clone.
  Material* clone = Clone(a);
  a->SetMaterialQuality(MATERIAL_QUALITY_PBR);
  EXPECT_EQ(Clone(a), clone);
}

// The looks are remembered by the part and not by the material: a switch drops the clones, and the
// new ones get the current look written again. In _PostEffectType grey is 1 and multi-colour 2.
TEST_F(Looks, GreyAndTintLiveOnClonesAndComeBackAfterATierSwitchButNotUnderAnOverride) {
  ActorRender* a = Part(2);
  Material* shared = Item(a, 0).highMaterial.get();
  a->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
  a->SetIsGray(true);
  EXPECT_EQ(Clone(a)->GetInt("_PostEffectType"), 1);
  // The shared material must stay clean of the keyword, or every other renderer using it would
  // turn grey too.
  EXPECT_FALSE(shared->IsKeywordEnabled("ENABLE_POST_EFFECT"));
  a->SetMaterialQuality(MATERIAL_QUALITY_LOW);  // the clone goes with the switch
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Clone(a, i)->GetInt("_PostEffectType"), 1) << "item " << i;
    EXPECT_TRUE(Clone(a, i)->IsKeywordEnabled("ENABLE_POST_EFFECT"));
  }
  // Grey is still on here, so the switch back finds both looks set and has to choose one.
  a->SetIsMultiColor(true, {0.5f, 1, 1, 1});
  a->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
  EXPECT_EQ(Clone(a)->GetInt("_PostEffectType"), 2) << "multi-colour wins over grey";
  EXPECT_FLOAT_EQ(Clone(a)->GetVector("_PostEffectParam").x, 0.5f);
  Ref<Material> over = Bare();
  a->SetRenderOverrideMaterial(over.get());
  EXPECT_EQ(Item(a, 0).renderer->GetSharedMaterial(), over.get());
  EXPECT_EQ(over->GetInt("_PostEffectType"), 0);
  // Both the override and what CloneOf gives for it are checked, so a look written to either would
  // show.
  EXPECT_EQ(Clone(a)->GetInt("_PostEffectType"), 0) << "no look is put on an override";
}

// The values are compared with a tolerance: a difference of 3e-6 counts as the same and leaves the
// mark of 7, while 1e-3 counts as a change and writes the type 1 again.
TEST_F(Looks, APostEffectWithTheSameValuesTouchesTheMaterialsOnce) {
  ActorRender* a = Part(1);
  a->SetPostEffect(true, 1, {0, 0, 0, 0});
  Clone(a)->SetInt("_PostEffectType", 7);  // a mark the second call would overwrite
  a->SetPostEffect(true, 1, {0, 0, 0, 3e-6f});
  EXPECT_EQ(Clone(a)->GetInt("_PostEffectType"), 7);
  a->SetPostEffect(true, 1, {0, 0, 0, 1e-3f});
  EXPECT_EQ(Clone(a)->GetInt("_PostEffectType"), 1);
}

TEST_F(Looks, ShadowLayersTexturesAndBoneNames) {
  ActorRender* a = Part(2);
  // The flagged item is left out when shadows are switched on, so its object stays on layer 0.
  Item(a, 1).notCastShadow = true;
  a->SetIsCastShadow(true);
  EXPECT_EQ(Item(a, 1).renderer->GetSceneObject()->GetLayer(), 0);
  // A reset with no texture set before it changes nothing and leaves the flag off.
  a->ResetMainTexture();
  EXPECT_FALSE(a->isChangeMainTex);
  Ref<Texture2D> tex = MakeRef<Texture2D>(1, 1, false, true);
  a->SetMainTexture(tex.get());
  EXPECT_EQ(Clone(a)->GetTexture("_MainTex"), tex.get());
  a->ResetMainTexture();
  EXPECT_NE(Clone(a)->GetTexture("_MainTex"), tex.get());
  EXPECT_TRUE(a->mainDir.empty());
  // The empty answer must not be kept as the final one, because a skinned mesh may be added later,
  // as happens just below.
  EXPECT_TRUE(a->TryGetBonesNameList().empty()) << "no skinned mesh: no names, asked again later";
  auto skinned = SceneObject::Create("skin");
  skinned->GetTransform()->SetParent(a->GetTransform(), false);
  auto* s = skinned->AddComponent<SkinnedMeshRenderer>();
  // An empty bone slot gives an empty name instead of being skipped, so the index of a name stays
  // the index of its bone.
  s->bones = {SceneObject::Create("B")->GetTransform(), nullptr};
  EXPECT_EQ(a->TryGetBonesNameList(), (std::vector<std::string>{"B", ""}));
}

// ---- render effects ----------------------------------------------------------------------------

TEST_F(Looks, AFadeEndsWhenItsTimeIsUsedUpAndItsCallbackMayStartTheNext) {
  ActorRender* a = Part(1);
  std::vector<std::string> heard;
  // 0.1 s in steps of 0.05 lands exactly on 0.
  a->PlayFadeEffect(false, 0.1f, Action([&] {
                      heard.push_back("out");
                      a->PlayFadeEffect(true, 0.1f, Action([&] { heard.push_back("in"); }));
                    }));
  // The first frame uses 0.05 s of the 0.1 s yet still shows alpha 1: the alpha written is the one
  // from before the step. The second frame uses up the rest and calls back.
  Frames(1);
  EXPECT_FLOAT_EQ(Clone(a)->GetColor("_Color").a, 1);
  EXPECT_TRUE(Clone(a)->IsKeywordEnabled("ENABLE_ALPHA_BLEND"));
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"out"}));
  // The callback runs inside the end of the fade-out and starts the fade-in on the same effect. If
  // the ending cleared its fields after the callback, it would wipe out the new fade.
  auto* fade =
      static_cast<ActorRenderFadeEffect*>(a->GetRenderEffect(ActoRenderEffectType::FadeEffect));
  EXPECT_GT(fade->fadein, 0) << "the fade-in started from the callback is still there";
  // Two frames cover the 0.1 s of the fade-in, and one more leaves room for the clean-up.
  Frames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"out", "in"}));
  EXPECT_FALSE(MaterialMgr::Instance()->HasRecord(Item(a, 0).renderer.get()))
      << "the shared materials are back";
}

TEST_F(Looks, CancelledFadesCallBackAtOnceAndStoppedOrEmptyFadesNever) {
  ActorRender* a = Part(1);
  int out = 0, in = 0, idle = 0;
  a->PlayFadeEffect(false, 1, Action([&] { ++out; }));
  Frames(2);
  // The opposite fade ends the running one within this call: the fade-out's callback comes at
  // once, with no frame in between, and the alpha already stands at 0 for the fade-in.
  a->PlayFadeEffect(true, 1, Action([&] { ++in; }));
  EXPECT_EQ(out, 1) << "the fade-out is cancelled with its callback";
  EXPECT_FLOAT_EQ(Clone(a)->GetColor("_Color").a, 0);
  a->StopAllRenderEffects();
  // Thirty frames are 1.5 s, longer than the 1 s the stopped fade would have taken, so a callback
  // still pending would have been heard.
  Frames(30);
  EXPECT_EQ(in, 0) << "a stop drops the callback";
  // Code that waits for the callback must not pass a duration of 0, as it would wait forever.
  a->PlayFadeEffect(false, 0, Action([&] { ++idle; }));
  Frames(10);
  EXPECT_EQ(idle, 0) << "a fade of 0 never advances";
}

TEST_F(Looks, TheDissolveStepsByFrameAndTheBlinkRisesHoldsAndFalls) {
  ActorRender* a = Part(1);
  Ref<Texture2D> tex = MakeRef<Texture2D>(1, 1, false, true);
  a->PlayDissolveEffect(tex.get());
  // The dissolve goes by frames and not by seconds: 20 frames at 0.01 each give 0.2, whatever the
  // step of the clock.
  Frames(20);
  EXPECT_NEAR(Clone(a)->GetVector("_PostEffectParam").x, 0.2f, 1e-4f);
  a->PlayDissolveEffect(tex.get());
  EXPECT_EQ(Clone(a)->GetVector("_PostEffectParam").x, 0) << "played again, it starts afresh";
  // Playing without a texture also ends the dissolve that was running, which is why the keyword
  // goes off here.
  a->PlayDissolveEffect(nullptr);
  EXPECT_FALSE(Clone(a)->IsKeywordEnabled("ENABLE_POST_EFFECT")) << "no texture: no dissolve";
  a->PlayBlinkEffect();
  EXPECT_TRUE(Clone(a)->IsKeywordEnabled("ENABLE_RIM"));
  // The rim stands at 10 after 0.1 s, and after 0.4 s in all the blink has ended and taken its
  // keyword away.
  Frames(2);
  EXPECT_FLOAT_EQ(Clone(a)->GetFloat("_RimIntensity"), 10);
  Frames(6);
  EXPECT_FALSE(Clone(a)->IsKeywordEnabled("ENABLE_RIM"));
}

// ---- skin swaps --------------------------------------------------------------------------------

TEST_F(Looks, BoneArraysArePooledUpToAHundredSlots) {
  // The pool is static and outlives a single character, so it is emptied for the counts below to
  // start from zero.
  ChangeSkin::ClearBoneArray();
  struct Case {
    size_t want, slots, pooledAfter;
  } cases[] = {{30, 100, 1}, {120, 120, 1}, {100, 100, 1}};
  // A wish for 30 gets an array of 100, which goes back to the pool. A wish for 120 gets exactly
  // 120, too many to be kept, so the pool stays at 1. The wish for 100 takes the pooled array and
  // returns it.
  for (const Case& c : cases) {
    ChangeSkin::BoneArray a = ChangeSkin::TakeBoneArray(c.want);
    EXPECT_EQ(a.size(), c.slots) << c.want;
    // The array is handed over for good; the caller must not touch its slots after the release,
    // since the next taker may get them.
    ChangeSkin::ReleaseBoneArray(std::move(a));
    EXPECT_EQ(ChangeSkin::PooledBoneArrays(), c.pooledAfter) << c.want;
  }
}

TEST_F(Looks, ColourTextsPadWithFAndRefuseWhatIsNotHexadecimal) {
  struct Case {
    const char* text;
    Color want;
  } cases[] = {{"#FFFFFFFF", {1, 1, 1, 1}},
               {"", {0, 0, 0, 1}},
               {"FF0000", {1, 0, 0, 1}},
               {"#00FF0080", {0, 1, 0, 128 / 255.0f}},
               {"#0000FF00AA", {0, 0, 1, 0}}};
  // The leading # may be missing. Six digits are padded to eight, so FF0000 reads as FF0000FF with
  // full alpha, and 80 as alpha is 128 / 255. Digits after the eighth are ignored: 0000FF00AA has
  // the alpha 00.
  for (const Case& c : cases) {
    Color got = ChangeSkin::ParseColor(c.text);
    EXPECT_FLOAT_EQ(got.r, c.want.r) << c.text;
    EXPECT_FLOAT_EQ(got.g, c.want.g) << c.text;
    EXPECT_FLOAT_EQ(got.b, c.want.b) << c.text;
    EXPECT_FLOAT_EQ(got.a, c.want.a) << c.text;
  }
  EXPECT_THROW(ChangeSkin::ParseColor("#12345G"), FormatException);
}

// A character "Hero" with bones Root/A/B and a body renderer; a part with the bones in the
// order B, A.
struct SwapScene {
  ChangeSkin* skin;
  SkinnedMeshRenderer* body;
  ActorRender* part;
  Ref<Mesh> partMesh = MakeRef<Mesh>();
  SwapScene() {
    auto hero = SceneObject::Create("Hero(Clone)");
    auto root = SceneObject::Create("Root");
    root->GetTransform()->SetParent(hero->GetTransform(), false);
    auto a = SceneObject::Create("A"), b = SceneObject::Create("B");
    a->GetTransform()->SetParent(root->GetTransform(), false);
    b->GetTransform()->SetParent(a->GetTransform(), false);
    auto bodyObj = SceneObject::Create("HeroBody");
    bodyObj->GetTransform()->SetParent(hero->GetTransform(), false);
    body = bodyObj->AddComponent<SkinnedMeshRenderer>();
    hero->AddComponent<ActorRender>();
    skin = hero->AddComponent<ChangeSkin>();
    auto p = SceneObject::Create("NewBody");
    auto* ps = p->AddComponent<SkinnedMeshRenderer>();
    partMesh->SetName("body2");
    ps->sharedMesh = partMesh;
    // These bones only share their names with the hero's and hang under no parent, so a test can
    // tell by the parent whether a swap found the hero's own bone. The reversed order shows
    // whether the part's order is kept.
    ps->bones = {SceneObject::Create("B")->GetTransform(),
                 SceneObject::Create("A")->GetTransform()};
    part = p->AddComponent<ActorRender>();
    // The entry has a material but no renderer: the part is a source to take from, while the
    // hero's own renderer does the drawing.
    ActorRender::RenderItem item;
    item.highMaterial = MakeRef<Material>();
    part->SetRenderList({item});
  }
};

// Until a tier is chosen there is no telling which material to take, so the first swap is dropped
// and not remembered; it has to be asked for again after the tier is set.
TEST_F(Looks, ASwapBindsThePartByBoneNameOnceATierIsChosen) {
  SwapScene s;
  s.skin->ChangeBody(s.part);
  EXPECT_EQ(s.body->sharedMesh, nullptr) << "tier -1 swaps nothing";
  auto* own = s.skin->GetSceneObject()->GetComponent<ActorRender>();
  own->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
  s.skin->ChangeBody(s.part);
  EXPECT_EQ(s.body->sharedMesh, s.partMesh);
  ASSERT_EQ(s.body->bones.size(), 2u);
  // Slot 0 is B because the part lists it first, and its parent A proves that it is the bone from
  // the hero's tree.
  EXPECT_EQ(s.body->bones[0]->GetSceneObject()->GetName(), "B");
  EXPECT_EQ(s.body->bones[0]->GetParent()->GetSceneObject()->GetName(), "A");
  EXPECT_EQ(s.body->GetSharedMaterial()->RenderQueue(), 2100);
  // The array the swap worked with has gone back to the pool.
  EXPECT_EQ(ChangeSkin::PooledBoneArrays(), 1u);
  EXPECT_THROW(s.skin->ChangePartColor(0, "#XY"), FormatException);
}

// The two heroes are named Hero(Clone) and Hero, which count as the same template. The second
// takes over the very dictionary of the first, so the pointers are equal and not just the
// contents.
TEST_F(Looks, CharactersOfOneTemplateShareTheBonePathsOfTheFirst) {
  SwapScene first, second;
  second.skin->GetSceneObject()->SetName("Hero");  // "(Clone)" does not count
  for (SwapScene* s : {&first, &second}) {
    s->skin->GetSceneObject()->GetComponent<ActorRender>()->SetMaterialQuality(2);
    s->skin->ChangeBody(s->part);
  }
  ASSERT_TRUE(first.skin->boneDic);
  EXPECT_EQ(first.skin->boneDic, second.skin->boneDic);
  // Paths start below the character and leave its name out, which lets them fit another character
  // of the same build.
  EXPECT_EQ(first.skin->boneDic->at("B"), "Root/A/B");
}

TEST_F(Looks, SwapsOnAFlattenedCharacterQueueItAndOnlyTheFirstFlattensIt) {
  SwapScene s;
  auto* animator = s.skin->GetSceneObject()->AddComponent<Animator>();
  (void)animator;
  s.skin->GetSceneObject()->GetComponent<ActorRender>()->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
  s.skin->needOptimized = true;
  s.skin->exposedTransforms = {"A"};
  Frames(1);  // the routines' clock starts with the first frame
  // Requests are not merged as they come in: three swaps make three entries. The first one
  // flattens the character, and the later ones are found to be settled when their turn comes.
  for (int i = 0; i < 3; ++i) s.skin->ChangeBody(s.part);
  EXPECT_EQ(AnimatorOptimizeMgr::Instance()->Waiting(), 3u);
  Frames(4);  // 0.2 s: two steps of the queue
  EXPECT_TRUE(s.skin->isOptimized);
  EXPECT_EQ(AnimatorOptimizeMgr::Instance()->Waiting(), 0u) << "the other two were dropped";
}

TEST_F(Looks, TheFlatteningQueueRunsOnTheMainSchedulerAndEndsWithItsManager) {
  SwapScene s;
  s.skin->GetSceneObject()->AddComponent<Animator>();
  s.skin->GetSceneObject()->GetComponent<ActorRender>()->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
  s.skin->needOptimized = true;
  s.skin->exposedTransforms = {"A"};
  Frames(1);
  s.skin->ChangeBody(s.part);
  AnimatorOptimizeMgr* mgr = AnimatorOptimizeMgr::Instance();
  // Switching the manager's own object off does not stop the routine: it is not run there.
  mgr->GetSceneObject()->SetActive(false);
  // The routine goes on although the manager's object is off, because it runs on the main
  // scheduler.
  Frames(3);
  EXPECT_TRUE(s.skin->isOptimized);
  // A manager destroyed while its routine waits ends the routine; a new one starts afresh.
  s.skin->ChangeBody(s.part);
  // Swapping on a flattened character puts it in the queue again, since the swap undoes the
  // flattening.
  ASSERT_EQ(AnimatorOptimizeMgr::Instance()->Waiting(), 1u);
  // The manager is fetched anew from here on; the pointer taken earlier must not be used once its
  // object is destroyed.
  DestroyImmediate(AnimatorOptimizeMgr::Instance()->GetSceneObject());
  Frames(3);
  EXPECT_FALSE(s.skin->isOptimized) << "nobody flattens it";
  // This swap gets a new manager with a queue and a routine of its own. A leftover sign that a
  // routine is already running would keep the queue from ever moving.
  s.skin->ChangeBody(s.part);
  Frames(3);
  EXPECT_TRUE(s.skin->isOptimized);
}

// A texture is a change to a material, so it goes on a clone made for this renderer; a whole
// material is set on the renderer as it is, without a clone. A call for a body part the character
// lacks does nothing.
TEST_F(Looks, APartsTextureGoesOnItsClonesAndItsMaterialOnTheRenderer) {
  SwapScene s;
  Ref<Material> shared = MakeRef<Material>();
  s.body->SetSharedMaterial(shared);
  Ref<Texture2D> tex = MakeRef<Texture2D>(2, 2);
  s.skin->ChangeHairColorByTex(tex.get());  // no hair renderer: nothing
  s.skin->ChangeBodyColorByTex(tex.get());
  Material* clone = MaterialMgr::Instance()->GetClonedMaterial(s.body);
  ASSERT_NE(clone, shared.get());
  EXPECT_EQ(clone->GetTexture("_MainTex"), tex.get());
  EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr) << "the shared material is untouched";
  Ref<Material> other = MakeRef<Material>();
  s.skin->ChangeBodyMat(other.get());
  EXPECT_EQ(s.body->GetSharedMaterial(), other.get());
  s.skin->ChangeFaceMat(shared.get());  // no face renderer: nothing
  EXPECT_EQ(s.body->GetSharedMaterial(), other.get());
}

// ---- mounts and attached objects --------------------------------------------------------------

TEST_F(Looks, MountSeatsAndADismountOnAControllerWithoutRidingLayers) {
  auto rider = SceneObject::Create("rider");
  // The controller knows the mount parameters but has just two layers, so a dismount has to cope
  // with the riding layers not being there.
  const std::string controller =
      R"({"kind": "data", "type": "AnimatorController",
          "parameters": [{"name": "mount", "type": "Bool"}, {"name": "MountDown", "type": "Trigger"}],
          "layers": [{"name": "Base", "states": []}, {"name": "Upper", "states": []}]})";
  Ref<DataAsset> data = Content::ReadData("rider.json", controller);
  auto* animator = rider->AddComponent<Animator>();
  animator->SetController(
      Ref<RuntimeAnimatorController>(static_cast<AnimatorController*>(data.get())));
  auto* a = rider->AddComponent<ActorAttachment>();
  // The points have the indices 0 to 5; -1 and 6 are just outside and fall back to the rider's own
  // transform.
  for (int i = 0; i < 6; ++i) {
    auto p = SceneObject::Create("point" + std::to_string(i));
    p->GetTransform()->SetParent(rider->GetTransform(), false);
    p->GetTransform()->SetLocalPosition({0, 0.1f * i, 0});
    a->attachPoints.emplace_back(p->GetTransform());
  }
  EXPECT_EQ(a->GetAttachPoint(-1), rider->GetTransform());
  EXPECT_EQ(a->GetAttachPoint(6), rider->GetTransform());
  auto steed = SceneObject::Create("steed");
  auto seat = SceneObject::Create("mount_point");
  seat->GetTransform()->SetParent(steed->GetTransform(), false);
  seat->GetTransform()->SetLocalPosition({0, 1, 0});
  steed->GetTransform()->SetPosition({5, 0, 0});
  Frames(1);
  a->AddMount(steed.get());
  EXPECT_EQ(a->mountAttach.get(), rider->GetTransform()) << "no point 8: the model itself";
  // The fight mount asks for point 5, which exists, so here the point itself is used and not the
  // fallback.
  a->AddFightMount(steed.get());
  EXPECT_EQ(a->mountAttach.get(), a->attachPoints[5].get());
  Frames(1);
  // The steed stands at x = 5 and the seat is 1 above it, which gives (5, 1, 0). The 0.5 height of
  // point 5 is not taken off: the rider's own origin sits on the seat.
  EXPECT_EQ(rider->GetTransform()->Position(), Vector3(5, 1, 0));
  EXPECT_TRUE(animator->GetBool("mount"));
  corvath_test::LogCapture log;
  a->RemoveMount();  // two layers only: no riding layers to clear
  EXPECT_FALSE(animator->GetBool("mount"));
  EXPECT_EQ(rider->GetTransform()->LocalPosition(), Vector3(0));
  // The first letter is left out so that both Exception and exception are counted.
  EXPECT_EQ(log.Count("xception"), 0);
}

TEST_F(Looks, AnAttachedObjectKeepsItsOffsetAndIgnoresAnUnknownProfession) {
  auto holder = SceneObject::Create("holder");
  holder->GetTransform()->SetPosition({1, 2, 3});
  auto o = SceneObject::Create("wing");
  o->GetTransform()->SetLocalPosition({0, 0.5f, 0});
  auto* a = o->AddComponent<AttachObject>();
  // The one entry is for profession 2. An unknown one, such as 7, must leave the offset of 0.5 as
  // it was.
  a->physiqueConfig.push_back({2, {0, 1, 0}, {0, 90, 0}, {1, 1, 1}});
  a->SetTransform(7);
  EXPECT_EQ(o->GetTransform()->LocalPosition(), Vector3(0, 0.5f, 0));
  a->SetTransform(2);
  a->SetAttached(holder->GetTransform());
  // The object follows its holder in the frame, not in the call. The holder at (1, 2, 3) plus the
  // configured offset (0, 1, 0) gives (1, 3, 3); the earlier 0.5 is replaced, not added.
  Frames(1);
  EXPECT_EQ(o->GetTransform()->Position(), Vector3(1, 3, 3));
}

// ---- skeleton binding --------------------------------------------------------------------------

TEST_F(Looks, BindingUsesTheFirstBoneOfANameAndLeavesMissingOnesEmpty) {
  auto character = SceneObject::Create("character");
  auto first = SceneObject::Create("Hand"), second = SceneObject::Create("Hand");
  auto under = SceneObject::Create("Finger");
  first->GetTransform()->SetParent(character->GetTransform(), false);
  second->GetTransform()->SetParent(character->GetTransform(), false);
  under->GetTransform()->SetParent(second->GetTransform(), false);
  // The bones are gathered when the component is added, so the whole tree has to stand before this
  // line.
  auto* binder = character->AddComponent<AttachSkin>();
  EXPECT_EQ(binder->boneDict.count("Finger"), 0u) << "a repeated name's subtree is left out";
  auto worn = SceneObject::Create("glove");
  auto* mesh = worn->AddComponent<SkinnedMeshRenderer>();
  // One slot for each outcome: a name the character has, an empty slot, and a name it lacks. The
  // last two end up empty and are logged, and the slots keep their places.
  mesh->bones = {SceneObject::Create("Hand")->GetTransform(), nullptr,
                 SceneObject::Create("Toe")->GetTransform()};
  auto* keeper = worn->AddComponent<AttachSkinObject>();
  corvath_test::LogCapture log;
  binder->AttachMesh(worn.get());
  EXPECT_EQ(mesh->bones[0].get(), first->GetTransform());
  EXPECT_FALSE(mesh->bones[1]);
  EXPECT_FALSE(mesh->bones[2]);
  EXPECT_EQ(log.Count("The skinned mesh missing a bone at index: 1"), 1);
  EXPECT_EQ(log.Count("Can not find the bone: Toe"), 1);
  // ResetBone gives the glove its own bones back: the name is Hand again, but it is not the
  // character's Hand.
  keeper->ResetBone();
  EXPECT_EQ(mesh->bones[0]->GetSceneObject()->GetName(), "Hand");
  EXPECT_NE(mesh->bones[0].get(), first->GetTransform());
}

TEST_F(Looks, ACutSceneBinderMakesItsOwnObjectEachTimeItIsEnabled) {
  auto weapon = SceneObject::CreateDetached("sword");
  weapon->AddComponent<SkinnedMeshRenderer>()->bones = {nullptr};
  auto prefab = MakeRef<Template>(weapon);
  auto character = SceneObject::Create("character");
  // The character is switched off before the component is added, so the flag and the prefab are
  // set by the time it is first enabled.
  character->SetActive(false);
  auto* binder = character->AddComponent<AttachSkin>();
  binder->isCG = true;
  binder->attachPrefab = prefab;
  character->SetActive(true);
  SceneObject* first = binder->weapon.TryGet();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(binder->attachObj.get(), first);
  character->SetActive(false);
  // Switching off lets the object go, so switching on again has to make another one instead of
  // finding the old.
  EXPECT_FALSE(binder->weapon);
  character->SetActive(true);
  EXPECT_NE(binder->weapon.TryGet(), nullptr);
  EXPECT_NE(binder->weapon.TryGet(), first);
}

// ---- spring bones ------------------------------------------------------------------------

// A rig with "Bip001" and the thigh path, and the given chains of `length` bones below "Bip001".
SceneObject* Rig(const std::vector<std::string>& roots, int length) {
  auto rig = SceneObject::Create("rig");
  auto node = [](const std::string& name, Transform* parent, Vector3 at) {
    auto o = SceneObject::Create(name);
    o->GetTransform()->SetParent(parent, false);
    o->GetTransform()->SetLocalPosition(at);
    return o->GetTransform();
  };
  Transform* bip = node("Bip001", rig->GetTransform(), {0, 0, 0});
  // The calls nest from the inside out into Pelvis, Spine and L Thigh. There is no right thigh, so
  // a set-up finds one thigh to put a collider on.
  node("Bip001 L Thigh", node("Bip001 Spine", node("Bip001 Pelvis", bip, {}), {}), {0, 1, 0});
  float x = 0;
  for (const std::string& name : roots) {
    // The roots stand 1 apart in x so that the chains do not meet: the first at x = 1, the second
    // at x = 2.
    Transform* t = node(name, bip, {x += 1, 2, 0});
    // Each new bone becomes the parent of the next, 0.2 further down. A length of 3 gives Bone107,
    // Bone107_0, Bone107_1 and Bone107_2, four transforms with the root.
    for (int i = 0; i < length; ++i) t = node(name + "_" + std::to_string(i), t, {0, -0.2f, 0});
  }
  return rig.get();
}

TEST_F(Looks, RootsComeFromTheRoleListAndNamesMetTwiceShareOneList) {
  struct Case {
    RoleType role;
    bool creation;
    std::vector<std::string> bones;
    size_t roots, chains;
  } cases[] = {
      {RoleType::Man, false, {"Bone107", "Bone107"}, 2, 1},
      {RoleType::Man, true, {"Bone075", "Bone074"}, 1, 1},
      {RoleType::Woman, false, {"Bone109", "Bone107"}, 1, 1},
  };
  // Two bones of one name count as two roots but make a single chain entry, since chains are kept
  // by name. In the other cases one of the two names is not in the list for that role, so it adds
  // neither a root nor a chain.
  for (const Case& c : cases) {
    auto* b = Rig(c.bones, 2)->AddComponent<Ravelbone>();
    // The flag has a say in which list of roots is used, so it must be set before InitRavelbone.
    b->isChuangJue = c.creation;
    b->InitRavelbone(c.role);
    EXPECT_EQ(b->BoneRoots().size(), c.roots) << c.bones[0];
    EXPECT_EQ(b->m_ParticleDir.size(), c.chains) << c.bones[0];
  }
  auto* b = Rig({"Bone107"}, 2)->AddComponent<Ravelbone>();
  b->InitRavelbone(RoleType::Man);
  EXPECT_EQ(b->Colliders.size(), 1u) << "one thigh path is there";
  EXPECT_FLOAT_EQ(b->LThighRavelboneCollider->m_Radius, 0.18f);
  b->InitRavelbone(RoleType::Woman);
  EXPECT_EQ(b->Colliders.size(), 2u) << "a second set-up appends the thigh again";
  EXPECT_FLOAT_EQ(b->LThighRavelboneCollider->m_Radius, 0.15f);
  // A second set-up builds the chains afresh, so the man's chain is gone, while the collider list
  // grows.
  EXPECT_EQ(b->m_ParticleDir.size(), 0u) << "no woman's root in this rig";
}

TEST_F(Looks, StepsAreCappedAtThreeAFrameAndAWeightOfNoneLeavesTheBones) {
  auto* b = Rig({"Bone107"}, 3)->AddComponent<Ravelbone>();
  b->InitRavelbone(RoleType::Man);
  ASSERT_EQ(b->FindChain("Bone107")->count, 4u) << "no virtual end without length";
  Time::SetFrameStep(0.1f);
  Frames(1);
  // A frame of 0.1 s is worth more than three steps. The rest is thrown away and not carried over,
  // so a long frame does not leave a debt that slows the next ones.
  EXPECT_EQ(b->m_Time, 0) << "three steps, then the rest is dropped";
  b->SetWeight(0);
  Transform* tip = b->GetTransform()->Find("Bip001/Bone107/Bone107_0/Bone107_1");
  // The bone is moved by hand to a place the simulation would not choose; with a weight of 0
  // nothing writes over it.
  tip->SetLocalPosition({0, -0.5f, 0.3f});
  Frames(2);
  EXPECT_EQ(tip->LocalPosition(), Vector3(0, -0.5f, 0.3f));
}

TEST_F(Looks, AWarmFrameOfFiftyOrFiveHundredActorsOfTenChainsAllocatesNothing) {
  const std::vector<std::string> roots = {"Bone107", "Bone091", "Bone095", "Bone099", "Bone071",
                                          "Bone078", "Bone082", "Bone086", "Bone075", "Bone110"};
  for (int count : {50, 500}) {
    std::vector<Transform*> actors;
    for (int i = 0; i < count; ++i) {
      SceneObject* rig = Rig(roots, 4);
      rig->AddComponent<Ravelbone>()->InitRavelbone(RoleType::Man);
      actors.push_back(rig->GetTransform());
    }
    // The first frames may still grow buffers, so the counter starts after them.
    Frames(2);
    corvath_test::AllocationCounter allocations;
    for (int f = 0; f < 3; ++f) {
      // The actors move in each measured frame, so the chains have real work to do and are not
      // measured at rest.
      for (Transform* t : actors) t->Translate({0.05f, 0, 0});
      Frames(1);
    }
    EXPECT_EQ(allocations.Count(), 0) << count;
    // The 50 actors are gone before the round of 500 begins, so they do not take part in its
    // frames.
    for (Transform* t : actors) DestroyImmediate(t->GetSceneObject());
  }
}

TEST_F(Looks, AThousandSwapsLeaveMemoryFlat) {
  SwapScene s;
  s.skin->GetSceneObject()->GetComponent<ActorRender>()->SetMaterialQuality(MATERIAL_QUALITY_HIGH);
  // One swap and one dye go ahead of the measuring, so that what is made once and kept is already
  // in the counts the loop is compared with.
  s.skin->ChangeBody(s.part);
  s.skin->ChangePartColor(0);
  const size_t records = MaterialMgr::Instance()->RecordCount();
  const size_t pooled = ChangeSkin::PooledBoneArrays();
  const int meshes = Mesh::LiveCount();
  corvath_test::AllocationCounter allocations;
  for (int i = 0; i < 1000; ++i) {
    s.skin->ChangeBody(s.part);
    s.skin->ChangePartColor(0, "#FF8000");
  }
  // The renderer's one-slot material list and the clone the dye makes come and go each time.
  EXPECT_LE(allocations.Count(), 1000 * 8);
  EXPECT_EQ(MaterialMgr::Instance()->RecordCount(), records);
  EXPECT_EQ(ChangeSkin::PooledBoneArrays(), pooled);
  EXPECT_EQ(Mesh::LiveCount(), meshes);
}

TEST_F(Looks, AChainWhoseBoneIsGoneOrMovedIsLeftAlone) {
  auto* b = Rig({"Bone107", "Bone091"}, 3)->AddComponent<Ravelbone>();
  b->InitRavelbone(RoleType::Man);
  // A single bone is enough to put its whole chain out of use. One chain loses a bone here before
  // any frame has run, and the other has a bone moved out from under its parent below.
  DestroyImmediate(b->GetTransform()->Find("Bip001/Bone107/Bone107_0/Bone107_1")->GetSceneObject());
  Transform* moved = b->GetTransform()->Find("Bip001/Bone091/Bone091_0/Bone091_1");
  moved->SetParent(b->GetTransform(), true);
  corvath_test::LogCapture log;
  Frames(3);
  EXPECT_EQ(log.Count("xception"), 0);
  EXPECT_FALSE(b->FindChain("Bone107")->usable);
  EXPECT_FALSE(b->FindChain("Bone091")->usable);
}

// Destroys its target now in its update, after the spring bones have put theirs back to rest and
// before their late update.
class DestroysInItsUpdate : public ScriptComponent {
  KESTO_TYPE(DestroysInItsUpdate, ScriptComponent)
 public:
  // One above the spring bones' priority puts this update right after theirs, in the gap where a
  // destroyed bone would be met by their late update.
  static constexpr int kPriority = Ravelbone::kPriority + 1;
  // A handle gives null once the object is gone, so the updates in later frames find nothing to
  // destroy.
  Handle<SceneObject> target;
  void OnUpdate() override {
    if (SceneObject* o = target.TryGet()) DestroyImmediate(o);
  }
};
KESTO_DEFINE_TYPE(DestroysInItsUpdate)

// Chains that have run for a while notice a bone that goes later, however it goes.
TEST_F(Looks, AChainWhoseBoneGoesAfterItRanIsLeftAlone) {
  const struct {
    const char* how;
    std::function<void(SceneObject* bone)> destroy;
  } cases[] = {
      {"at the frame's end", [](SceneObject* bone) { Destroy(bone); }},
      {"between the update and the late update",
       [](SceneObject* bone) {
         SceneObject::Create("killer")->AddComponent<DestroysInItsUpdate>()->target = bone;
       }},
  };
  for (const auto& c : cases) {
    auto* b = Rig({"Bone107", "Bone091"}, 3)->AddComponent<Ravelbone>();
    b->InitRavelbone(RoleType::Man);
    // The chains run first, so that whatever they hold on to from frame to frame is already in
    // place when the bone goes.
    Frames(3);
    c.destroy(b->GetTransform()->Find("Bip001/Bone107/Bone107_0/Bone107_1")->GetSceneObject());
    corvath_test::LogCapture log;
    Frames(3);
    EXPECT_EQ(log.Count("xception"), 0) << c.how;
    EXPECT_FALSE(b->FindChain("Bone107")->usable) << c.how;
    // The neighbour chain of the same component must go on working; losing a bone stops one chain,
    // not the actor.
    EXPECT_TRUE(b->FindChain("Bone091")->usable) << c.how;
    DestroyImmediate(b->GetSceneObject());
  }
}

TEST_F(Looks, WithoutALiveFirstRootInTheListTheChainsAreLeftAlone) {
  auto* b = Rig({"Bone107"}, 3)->AddComponent<Ravelbone>();
  // The last three numbers are the force. It pulls along x, so a tip that is written back would
  // show it by leaving its resting place.
  b->InitRavelbone(RoleType::Man, 60, 0.1f, 0, 0, 0, 0, 0, 0, 0, 0.02f, 0, 0);  // force along x
  Transform* root = b->BoneRoots().front();
  Transform* tip = b->GetTransform()->Find("Bip001/Bone107/Bone107_0/Bone107_1");
  const Vector3 rest = tip->Position();
  // This is the component's own list, not a copy: the edits below reach the running chains without
  // another InitRavelbone.
  auto& roots = b->m_BoneRoots->Items();
  // An empty entry and a text in place of the bone are both no live root, and the frames must then
  // leave the bones where they rest.
  for (tolk::Variant edit : {tolk::Variant(), tolk::Variant("Bone107")}) {
    roots[0] = edit;
    Frames(4);
    EXPECT_EQ(tip->Position(), rest) << "no write-back";
  }
  roots.clear();
  Frames(2);
  EXPECT_EQ(tip->Position(), rest);
  // Putting the real root back is enough to get the chain going again, as its particles were kept
  // all the while.
  roots.emplace_back(root);
  Frames(4);
  EXPECT_GT(tip->Position().x, rest.x + 0.01f) << "swings with the force again";
}

// The poses a moving, turning rig's chains take over frames, as the simulation gave them when
// it worked through the bone objects: one walk per setting that has a path of its own (steps
// a frame, a skipped step, a mirrored rig, a frozen axis, a branch, an end point, a collider,
// a weight that blends, a reset by weight and by a disable, settings that vary along the chains).
TEST_F(Looks, ChainsKeepTheirPosesOverFramesInEverySetting) {
  struct Case {
    const char* name;
    // With frames of 0.05 s, a rate of 60 is worth 60 * 0.05 = 3 steps a frame. At 15 it is 0.75,
    // so some frames take no step, and 0 stands for one step a frame.
    float rate, weight;
    Vector3 scale;
    Ravelbone::FreezeAxis freeze;
    bool curves;                // damping, stiffness and radius scaled along the chains
    std::vector<Vector3> want;  // each chain's tip, then the branch's tip, at frames 3 and 12
  } cases[] = {
      {"plain",
       60,
       1,
       {1, 1, 1},
       Ravelbone::FreezeAxis::None,
       false,
       {{1.259663f, 1.538157f, 0.2825781f},
        {2.210618f, 1.77443f, -0.02383453f},
        {3.212763f, 1.713693f, -0.513375f},
        {2.235559f, 1.843181f, -0.4558071f},
        {1.037988f, 1.514844f, -0.6607838f},
        {1.198287f, 1.536182f, -1.772573f},
        {1.08387f, 1.611327f, -2.911815f},
        {0.9430173f, 1.78981f, -2.054775f}}},
      {"one step a frame, mirrored, frozen",
       0,
       1,
       {-1, 1, 1},
       Ravelbone::FreezeAxis::X,
       false,
       {{-0.8798521f, 1.295851f, 0.1345248f},
        {-1.923021f, 1.551538f, 0.2074045f},
        {-2.913548f, 1.741354f, 0.4174224f},
        {-1.838637f, 1.866395f, 0.4272336f},
        {-0.06064729f, 1.434344f, 0.7701126f},
        {-0.3202144f, 1.586206f, 1.748339f},
        {-0.4811596f, 1.689785f, 2.736932f},
        {0.04018369f, 1.779122f, 1.786219f}}},
      {"skipped steps, half weight, resets",
       15,
       0.5f,
       {1, 1, 1},
       Ravelbone::FreezeAxis::None,
       false,
       {{1.130162f, 1.329578f, 0.07838453f},
        {2.107381f, 1.384178f, -0.1738539f},
        {3.072461f, 1.382473f, -0.5419141f},
        {2.159075f, 1.745054f, -0.4314531f},
        {1.028136f, 1.344438f, -0.9204792f},
        {1.207568f, 1.386478f, -1.889172f},
        {1.355352f, 1.383993f, -2.973119f},
        {1.047117f, 1.745512f, -2.136725f}}},
      {"curves",
       60,
       1,
       {1, 1, 1},
       Ravelbone::FreezeAxis::None,
       true,
       {{1.229405f, 1.496441f, 0.2344974f},
        {2.178477f, 1.795012f, -0.02763021f},
        {3.190302f, 1.825242f, -0.5048602f},
        {2.22734f, 1.855892f, -0.4533512f},
        {1.05968f, 1.530717f, -0.6699979f},
        {1.221205f, 1.599742f, -1.763519f},
        {1.125497f, 1.697744f, -2.949328f},
        {0.9350523f, 1.801129f, -2.036113f}}},
  };
  for (const Case& k : cases) {
    SceneObject* rig = Rig({"Bone107", "Bone091", "Bone095"}, 4);
    rig->GetTransform()->SetLocalScale(k.scale);
    // The twig hangs beside Bone091_1 under the same bone, so this chain splits in two; its tip is
    // the fourth position taken.
    Transform* fork = rig->GetTransform()->Find("Bip001/Bone091/Bone091_0");
    auto twig = SceneObject::Create("twig");
    twig->GetTransform()->SetParent(fork, false);
    twig->GetTransform()->SetLocalPosition({0.1f, -0.15f, 0.05f});
    auto* b = rig->AddComponent<Ravelbone>();
    // The end length, the axis and the curves are set before InitRavelbone because it builds the
    // particles from them: a virtual end exists only when there is a length.
    b->m_EndLength = 0.5f;
    b->m_FreezeAxis = k.freeze;
    if (k.curves) {
      // The factor runs from 0.5 at the root to 2 at the end of the chain, which makes 1.25
      // halfway.
      b->SetDampingDistrib(Curve::Linear(0, 0.5f, 1, 2));
      b->SetStiffnessDistrib(Curve::Linear(0, 1, 1, 0.2f));
      b->SetRadiusDistrib(Curve::Linear(0, 0.5f, 1, 3));
    }
    b->InitRavelbone(RoleType::Man, k.rate, 0.2f, 0.1f, 0.3f, 0.5f, 0.05f, 0, -2, 0, 0.01f, 0,
                     0.02f);
    b->SetWeight(k.weight);
    auto ball = SceneObject::Create("ball");
    ball->GetTransform()->SetParent(rig->GetTransform(), false);
    ball->GetTransform()->SetLocalPosition({2.1f, 1.5f, 0.1f});
    auto* c = ball->AddComponent<RavelboneCollider>();
    c->m_Radius = 0.2f;
    // The ball joins the list after the set-up, next to the thigh's collider. As a child of the
    // rig it moves and turns along with the chains.
    b->Colliders.emplace_back(c);
    // The order here has to match the order of the positions in each case: the three chains, then
    // the twig.
    const std::vector<Transform*> tips = {
        rig->GetTransform()->Find("Bip001/Bone107/Bone107_0/Bone107_1/Bone107_2/Bone107_3"),
        rig->GetTransform()->Find("Bip001/Bone091/Bone091_0/Bone091_1/Bone091_2/Bone091_3"),
        rig->GetTransform()->Find("Bip001/Bone095/Bone095_0/Bone095_1/Bone095_2/Bone095_3"),
        twig->GetTransform()};
    std::vector<Vector3> got;
    for (int f = 1; f <= 12; ++f) {
      // The rig moves before the frame runs, so the chains trail behind it, and after twelve
      // frames it has turned by 84 degrees.
      rig->GetTransform()->Translate({0.05f, 0, 0.02f});
      rig->GetTransform()->Rotate({0, 7, 0});
      // Just the case with rate 15 goes through the resets: weight 0 for frame 5 and disabled for
      // frame 8. Both fall between the two samples, so the poses at frame 12 show how the chains
      // come back.
      if (f == 5 && k.rate == 15) b->SetWeight(0);
      if (f == 6 && k.rate == 15) b->SetWeight(k.weight);
      if (f == 8 && k.rate == 15) b->SetEnabled(false);
      if (f == 9 && k.rate == 15) b->SetEnabled(true);
      Frames(1);
      if (f == 3 || f == 12)
        for (Transform* t : tips) got.push_back(t->Position());
    }
    // The positions are printed in the form of the table. For a new case, leave its list empty:
    // the count check then fails and shows the eight values.
    std::string printed;
    for (const Vector3& v : got)
      printed += fmt::format("{{{:.7g}f, {:.7g}f, {:.7g}f}}, ", v.x, v.y, v.z);
    EXPECT_EQ(got.size(), k.want.size()) << k.name << ": " << printed;
    // A wrong count does not end the test, so the loop stops at the shorter list to stay in range.
    for (size_t i = 0; i < std::min(got.size(), k.want.size()); ++i)
      EXPECT_NEAR(glm::distance(got[i], k.want[i]), 0, 2e-6f) << k.name << ", tip " << i;
    DestroyImmediate(rig);
  }
}

TEST_F(Looks, ShortCapsulesActAsSpheresAndInsideBoundsKeepParticlesIn) {
  auto o = SceneObject::Create("collider");
  auto* c = o->AddComponent<RavelboneCollider>();
  struct Case {
    float height;
    RavelboneCollider::Bound bound;
    Vector3 p, want;
  } cases[] = {
      {1.6f, RavelboneCollider::Bound::Outside, {0.2f, 0.1f, 0}, {0.2f, 0.6f, 0}},
      {0.9f, RavelboneCollider::Bound::Outside, {0.3f, 0, 0}, {0.6f, 0, 0}},  // a sphere
      {0, RavelboneCollider::Bound::Inside, {2, 0, 0}, {0.6f, 0, 0}},
  };
  // The results fit a radius of 0.5 and the particle's 0.1, so the surface is 0.6 away. A height
  // of 1.6 leaves a core of 0.8 - 0.5 = 0.3 to each side along x; the point at x = 0.2 is beside
  // it and is pushed up in y alone. A height of 0.9 is less than twice the radius, so no core is
  // left. Inside, the point at 2 is drawn in to 0.6.
  for (const Case& k : cases) {
    c->m_Height = k.height;
    c->m_Bound = k.bound;
    // Collide moves the point it is given, so it works on a copy and the table keeps its start
    // value.
    Vector3 p = k.p;
    c->Collide(p, 0.1f);
    EXPECT_NEAR(glm::distance(p, k.want), 0, 1e-5f) << k.height;
  }
}

}  // namespace
