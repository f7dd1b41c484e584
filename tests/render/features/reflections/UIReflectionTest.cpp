// The UI reflection slot: three tokens a scene, given back on disable and reused, and surfaces
// that fail their checks take none.
#include "kesto/scene/frame/FrameLoop.h"
#include "render/RenderFixture.h"
#include "render/features/reflections/UIReflection.h"
#include "support/LogCapture.h"

namespace render_test {
namespace {

using RazEngine::UIReflection;

// What matters here is the declared _UIRefelctionTexture property, which a surface's shader must
// have to be given a token. The spelling has to match the component's; the fragment stage never
// samples it.
const char* kWater = R"(@shader Test/UIWater
@property _UIRefelctionTexture texture white
@pass P
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

TEST_F(RenderTest, UIReflectionsTakeAtMostThreeTokensAndReuseThem) {
  Ref<Shader> water = Shader::Parse(kWater, "test/ui_water.shader");
  corvath_test::LogCapture log;
  std::vector<UIReflection*> surfaces;
  // One surface more than there are tokens: the first three get 0, 1 and 2 in the order they were
  // created, and the fourth keeps -1 and logs the single warning.
  for (int i = 0; i < 4; ++i) {
    MeshRenderer* r = Shape({0, 0, 5}, {1, 1, 1}, MakeRef<Material>(water));
    surfaces.push_back(r->GetSceneObject()->AddComponent<UIReflection>());
  }
  UIReflection* plain = Shape({0, 0, 5}, {1, 1, 1}, Unlit({1, 1, 1, 1}))
                            ->GetSceneObject()
                            ->AddComponent<UIReflection>();
  auto bare = SceneObject::Create("bare");
  bare->AddComponent<UIReflection>();
  FrameLoop::Tick();
  EXPECT_EQ(surfaces[0]->_token, 0);
  EXPECT_EQ(surfaces[1]->_token, 1);
  EXPECT_EQ(surfaces[2]->_token, 2);
  EXPECT_EQ(surfaces[3]->_token, -1);
  // The texture name is the property name with the token appended, so each holder has its own
  // texture.
  EXPECT_EQ(surfaces[2]->renderTextureName, "_UIRefelctionTexture_2");
  EXPECT_EQ(log.Count("请不要在一个场景里使用超过2个反射水"), 1);
  EXPECT_EQ(plain->_token, -1);
  EXPECT_EQ(log.Count("请在水的shader提供"), 1);
  EXPECT_EQ(log.Count("附着物体不包含Renderer"), 1);
  surfaces[1]->SetEnabled(false);
  EXPECT_EQ(surfaces[1]->_token, -1);
  // This surface held no token, so switching it off gives none back. Switching it on makes it ask
  // again, and it receives the 1 that surfaces[1] has just returned.
  surfaces[3]->SetEnabled(false);
  surfaces[3]->SetEnabled(true);
  EXPECT_EQ(surfaces[3]->_token, 1) << "the pooled token, not a new one";
  EXPECT_FALSE(surfaces[0]->_isEnable) << "no UI camera yet";
  MakeCamera("UICamera");
  Frame();
  FrameLoop::Tick();
  // Holding a token is not enough to be enabled; that also takes a UI camera, and it is checked
  // after a rendered frame and a further tick.
  EXPECT_TRUE(surfaces[0]->_isEnable);
}

}  // namespace
}  // namespace render_test
