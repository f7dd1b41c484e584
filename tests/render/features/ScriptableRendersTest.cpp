// The configurable full-screen pass and layer redraw: a pass run in place over the picture,
// one without a material that does nothing, and the pass tags a redraw draws with.
#include "kesto/assets/Content.h"
#include "kesto/base/Shutdown.h"
#include "render/PipelineContext.h"
#include "render/RenderFixture.h"
#include "render/features/ScriptableRenders.h"
#include "render/settings/RazFeaturesProfile.h"

namespace render_test {
namespace {

using RazEngine::ScriptableRenderFeature;
using RazEngine::ScriptableRenderObjects;

// It multiplies the picture it samples by green instead of writing plain green. The result is
// therefore green only where the source already had green in it, which shows that the pass read
// the frame drawn before it.
const char* kGreenOnly = R"(@shader Test/GreenOnly
@pass Forward
@cull Off
@ztest Always
@zwrite Off
@vertex
out vec2 uv;
void main() { uv = kesto_UV0; gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform sampler2D _MainTex;
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv) * vec4(0.0, 1.0, 0.0, 1.0); }
)";

TEST_F(RenderTest, AFullScreenPassRunsInPlaceAndWithoutAMaterialDoesNothing) {
  auto& profile = asset->razFeaturesSetting.Emplace();
  profile.components.push_back({true, "RazEngine::ScriptableRenderFeature", "", true});
  auto pass = MakeRef<ScriptableRenderFeature>();
  pass->renderType = ScriptableRenderFeature::RenderType::ProcessIRT;
  pass->material = MakeRef<Material>(Shader::Parse(kGreenOnly, "test/green_only.shader"));
  auto idle = MakeRef<ScriptableRenderFeature>();
  // The pass without a material comes second, so it would spoil the green picture if it drew
  // anything of its own over it.
  asset->renderFeatures = {pass, idle};
  asset->isDirty = true;
  MakeCamera();
  Shape({0, 0, 5}, {20, 20, 1}, Unlit({1, 1, 1, 1}));
  Frame();
  // The white quad is (255, 255, 255); times (0, 1, 0) it becomes (0, 255, 0).
  EXPECT_EQ(Frame().At(32, 32), Color32(0, 255, 0, 255));
  EXPECT_EQ(pass->passIndex, 0);
  EXPECT_TRUE(idle->isDirty) << "no material: not even its derived values";
  // Index 0 is the only camera's entry. A pass that reads the picture and writes it back needs a
  // target it can sample, hence the intermediate flag.
  EXPECT_TRUE(pipeline->forwardRender()->attributeFlags()[0] & RazEngine::kAttrIntermediate);
}

TEST(ScriptableRenderObjectsTest, OnePassNameGivesOneTagAndTwoGiveTwo) {
  ScriptableRenderObjects same;
  // The tag list is derived from the pass names by this call, so it has to come after the names
  // are set. With the defaults both names agree and share one tag; changing the transparent one
  // alone gives the second object two.
  same.TryUpdateData();
  EXPECT_EQ(same.shaderTagIdList.size(), 1u);
  ScriptableRenderObjects two;
  two.overrideTransparentPassName = "BaseOnly";
  two.TryUpdateData();
  EXPECT_EQ(two.shaderTagIdList.size(), 2u);
  two.isRenderToRT = true;
  auto asset = RazEngine::QelRenderPipelineAsset::CreateWithDefaults();
  RazEngine::PipelineContext context(asset.get());
  // The comparison is for equality, not a bit test: rendering to a texture asks for the
  // intermediate target and raises no other flag. The context is built straight from a default
  // asset, as no frame is needed to ask.
  EXPECT_EQ(two.GetAttributeFlag(context), RazEngine::kAttrIntermediate);
}

}  // namespace
}  // namespace render_test

namespace render_test {

TEST(ScriptableRenderFeatureTest, TheRegistrationFieldsAreAuthored) {
  KestoEngine::Ref<KestoEngine::DataAsset> read = KestoEngine::Content::ReadData("pass.json", R"({
    "kind": "data", "type": "ScriptableRenderFeature", "passEvent": "AfterRenderingTransparents",
    "isExecuteInEditMode": true, "attributeFlag": 4})");
  // The cast is unchecked and relies on the "type" entry above having produced this class. The
  // event is authored by its enumerator's name, the attribute flag as a plain number.
  auto* f = static_cast<RazEngine::ScriptableRenderFeature*>(read.get());
  EXPECT_EQ(f->passEvent, RazEngine::PassEvent::AfterRenderingTransparents);
  EXPECT_TRUE(f->isExecuteInEditMode);
  EXPECT_EQ(f->attributeFlag, 4);
  // A plain TEST has no fixture to tidy up after it, so it runs the shutdown itself.
  KestoEngine::Shutdown::Run();
}

}  // namespace render_test
