// What a developer sees through the scene driver: the follow camera keeps the spawned actor in the
// middle of the picture while it walks, and a pinch brings it closer.
#include "host/devtools/SceneDriver.h"
#include "kesto/animation/Animator.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/base/Time.h"
#include "kesto/input/Input.h"
#include "kesto/physics/Collider.h"
#include "kesto/scene/frame/FrameLoop.h"
#include "render/RenderFixture.h"
#include "world/GameLayers.h"
#include "world/cameras/CameraFollow.h"
#include "world/looks/ActorRender.h"

namespace render_test {
namespace {

using Corvath::CameraFollow;
using Corvath::GameLayers;
using Corvath::SceneDriver;

class SceneDriverView : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Content::LoadLayerNames(ContentDir() + "/settings/layers.json");
    Time::SetFrameStep(1.0f / 30);
    // A red block for the actor, an empty helper; the loader hands them out.
    actor = SceneObject::CreateDetached("TestActor");
    actor->AddComponent<MeshFilter>()->mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
    actor->AddComponent<MeshRenderer>()->SetSharedMaterial(Unlit({1, 0, 0, 1}));
    actor->AddComponent<Animator>();
    actor->AddComponent<Corvath::ActorRender>();
    assist = SceneObject::CreateDetached("Assist");
    // The editor's controller for the role, with the walk status the driver sets.
    AssetBundle::RegisterBuiltin(SceneDriver::GetAnimatorOCPath("1101001.json", "2"), [] {
      return Content::ReadData("controller.json", R"({"kind": "data", "type": "AnimatorController",
          "parameters": [{"name": "status", "type": "Int"}]})");
    });
    SceneDriver::SetLoader([this](const std::string&, const std::string& asset) {
      return asset == SceneDriver::kTestActor.assetName ? actor.get() : assist.get();
    });
  }
  void TearDown() override {
    SceneDriver::SetLoader(nullptr);
    Time::SetFrameStep(std::nullopt);
    RenderTest::TearDown();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) FrameLoop::Tick();
  }
  static void Touch(InputEvent::Kind kind, int finger, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = {x, y};
    Input::Push(e);
  }
  static int Red(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (Near(img.At(x, y), {255, 0, 0, 255})) ++n;
    return n;
  }
  Ref<SceneObject> actor, assist;
};

TEST_F(SceneDriverView, TheCameraKeepsTheWalkingActorInTheMiddleAndAPinchBringsItCloser) {
  // Green walkable ground, 100 units square, its top at 0.
  MeshRenderer* ground = Shape({0, -0.5f, 0}, {100, 1, 100}, Unlit({0, 0.6f, 0, 1}));
  ground->GetSceneObject()->SetLayer(GameLayers::Walkable());
  auto* box = ground->GetSceneObject()->AddComponent<BoxCollider>();
  box->Rebuild();
  Camera* camera = MakeCamera("MainCamera", {0, 0, 0}, 60);
  camera->farClipPlane = 500;
  SceneObject* rig = SceneObject::Create("rig").get();
  camera->GetTransform()->SetParent(rig->GetTransform(), false);
  CameraFollow* follow = CameraFollow::Bind(rig);
  follow->TargetOffset = {0, 0.5f, 0};

  SceneObject* o = SceneObject::Create("SceneDriver").get();
  o->GetTransform()->SetPosition({-10, 3, 0});
  SceneDriver* driver = o->AddComponent<SceneDriver>();
  ASSERT_NE(driver->Player(), nullptr);
  Frames(30);
  Image img = Frame();
  EXPECT_TRUE(Near(img.At(kSize / 2, kSize / 2), {255, 0, 0, 255})) << "the actor in the middle";
  EXPECT_TRUE(Near(img.At(kSize / 2, 2), {0, 153, 0, 255})) << "ground behind it";

  // Half a second of W, then the walk's end: the camera has come along.
  InputEvent key;
  key.kind = InputEvent::Kind::Key;
  key.key = KeyCode::W;
  key.down = true;
  Input::Push(key);
  Frames(15);
  key.down = false;
  Input::Push(key);
  Frames(90);
  EXPECT_GT(glm::length(driver->Player()->GetTransform()->Position() - Vector3(-10, 0, 0)), 8);
  img = Frame();
  EXPECT_TRUE(Near(img.At(kSize / 2, kSize / 2), {255, 0, 0, 255}));
  const int far = Red(img);

  // Two fingers move apart: the camera closes in and the block fills more of the picture.
  Touch(InputEvent::Kind::TouchDown, 0, 10, 32);
  Touch(InputEvent::Kind::TouchDown, 1, 20, 32);
  Frames(1);
  Touch(InputEvent::Kind::TouchMove, 1, 220, 32);
  Frames(1);
  Touch(InputEvent::Kind::TouchUp, 0, 10, 32);
  Touch(InputEvent::Kind::TouchUp, 1, 220, 32);
  Frames(60);
  EXPECT_NEAR(follow->Distance(), 6, 1e-4f);
  EXPECT_GT(Red(Frame()), 2 * far);
}

}  // namespace
}  // namespace render_test
