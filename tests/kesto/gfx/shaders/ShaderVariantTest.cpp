// Shader variant collections: the same variant once, whatever its keyword order, and a warm-up
// that compiles what the first frames would.
#include <gtest/gtest.h>

#include "kesto/assets/Content.h"
#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/gfx/shaders/ShaderVariantCollection.h"

namespace gfx_test {

using namespace KestoEngine;

namespace {
const char* kKeyed = R"(@shader Test/Keyed
@keywords _A _B
@pass Base
@lightmode Forward
@vertex
void main() { gl_Position = vec4(0.0); }
@fragment
out vec4 c;
void main() {
#ifdef _A
  c = vec4(1.0);
#else
  c = vec4(0.0);
#endif
}
@pass Outline
@lightmode Outline
@vertex
void main() { gl_Position = vec4(0.0); }
@fragment
out vec4 c;
void main() { c = vec4(0.5); }
)";
}  // namespace

class ShaderVariantTest : public GfxTest {};

TEST_F(ShaderVariantTest, WarmUpCompilesEachVariantOnceAndTheFrameNeedsNoMore) {
  Ref<Shader> shader = Shader::Parse(kKeyed, "keyed.shader");
  Ref<Asset> asset = Content::ReadAsset("warm.json", R"({"kind": "data",
      "type": "ShaderVariantCollection", "variants": [
        {"shader": "Test/Keyed", "passType": "Forward", "keywords": ["_B", "_A"]},
        {"shader": "Test/Keyed", "keywords": []},
        {"shader": "Test/Missing"}]})");
  auto* warm = static_cast<ShaderVariantCollection*>(asset.get());
  ASSERT_EQ(warm->variants.size(), 3u);
  EXPECT_FALSE(warm->Add({"Test/Keyed", "Forward", {"_A", "_B"}}));  // keyword order is no matter
  EXPECT_TRUE(warm->Contains({"Test/Keyed", "Forward", {"_B", "_A"}}));

  const int before = shader->CompiledVariantCount();
  warm->WarmUp();  // the missing shader is logged and skipped
  EXPECT_TRUE(warm->IsWarmedUp());
  EXPECT_EQ(shader->CompiledVariantCount(), before + 3);  // (_A _B) Base, then both passes bare
  const int64_t compiles = Shader::TotalCompiles();
  KeywordSet ab, none;
  ab.Enable("_A");
  ab.Enable("_B");
  shader->Variant(shader->FindPassByLightMode("Forward"), ab, none);
  shader->Variant(shader->FindPassByLightMode("Outline"), none, none);
  EXPECT_EQ(Shader::TotalCompiles(), compiles) << "already warm";

  EXPECT_TRUE(warm->Remove({"Test/Keyed", "", {}}));
  EXPECT_FALSE(warm->Remove({"Test/Keyed", "", {}}));
  warm->Clear();
  EXPECT_TRUE(warm->variants.empty());
}

}  // namespace gfx_test
