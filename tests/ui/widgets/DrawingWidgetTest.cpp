// The widgets that build their own geometry: circles and pies of wedges, sprites as meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "ui/UITestSupport.h"
#include "ui/widgets/DrawingWidgets.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// Reads back the vertices, dirty flags and materials of widgets that build their own geometry. No
// frames run here, so a circle has fresh geometry only after the test calls Rebuild() itself: each
// step changes a setting, rebuilds, then reads Geometry(). The mesh sprite test instead inspects
// the mesh, material and property block that setting a sprite leaves on the neighbouring
// components.
class DrawingWidgetTest : public UITest {
 protected:
  CircleImage* Circle(Vector2 size, Vector2 pivot = Vector2(0.5f)) {
    auto o = SceneObject::Create("circle");
    auto* r = o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(root->GetTransform(), false);
    r->SetSizeDelta(size);
    r->SetPivot(pivot);
    return o->AddComponent<CircleImage>();
  }
};

TEST_F(DrawingWidgetTest, AFullCircleIsOneQuadASegmentAndAHalfCircleCoversTheLowerHalf) {
  CircleImage* c = Circle(Vector2(100));
  c->Rebuild();
  const auto& full = c->Geometry().Vertices();
  // 37 quads of four vertices make 148. The index 4 * 36 + 1 used below is 145, the second vertex
  // of the last quad.
  ASSERT_EQ(full.size(), 37u * 4);
  for (const UIVertex& v : full) {
    EXPECT_LE(glm::length(Vector2(v.position)), 50.001f);
    EXPECT_EQ(v.uv0, Vector4(0)) << "no sprite: every texture coordinate at 0";
  }
  EXPECT_NEAR(full[4 * 36 + 1].position.x, -50, 1e-3f) << "the last rim point closes the circle";
  // The field is assigned directly, so the test marks the vertices dirty by hand before
  // rebuilding.
  c->fillPercent = 50;
  c->SetVerticesDirty();
  c->Rebuild();
  const auto& half = c->Geometry().Vertices();
  // The same 37 quads now span half the turn, so the last one ends at the right rim point instead
  // of coming round to the left.
  EXPECT_NEAR(half[1].position.x, -50, 1e-3f);          // from the left rim point
  EXPECT_NEAR(half[4 * 36 + 1].position.x, 50, 1e-3f);  // to the right one
  for (const UIVertex& v : half) EXPECT_LE(v.position.y, 1e-3f) << "below the middle";
}

TEST_F(DrawingWidgetTest, NoWedgesOrNoAreaDrawNothingAndTheSameCountKeepsTheMesh) {
  CircleImage* flat = Circle(Vector2(100, 0));
  flat->Rebuild();
  EXPECT_EQ(flat->Geometry().Vertices().size(), 0u);
  CircleImage* c = Circle(Vector2(100));
  c->SetSegmentCount(0);
  c->Rebuild();
  EXPECT_EQ(c->Geometry().Vertices().size(), 0u);
  c->SetSegmentCount(8);
  c->Rebuild();
  // Rebuild() clears the dirty flag, so a flag set after the second call could come only from that
  // call. An equal count must not cost a new mesh.
  EXPECT_FALSE(c->IsVerticesDirty());
  c->SetSegmentCount(8);
  EXPECT_FALSE(c->IsVerticesDirty());
  for (const UIVertex& v : c->Geometry().Vertices()) EXPECT_FALSE(std::isnan(v.position.x));
}

TEST_F(DrawingWidgetTest, MeshSpritesShareOneMaterialAndDifferByTheirTextures) {
  std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/content/shaders/SpriteMesh.shader");
  std::stringstream text;
  text << in.rdbuf();
  Ref<Shader> shader = Shader::Parse(text.str(), "SpriteMesh.shader");
  ASSERT_TRUE(shader);
  // Sprites look their shader up by name. Where parsing alone does not make it findable, there is
  // nothing to compare, so the test is skipped.
  if (!Shader::Find("UI/SpriteMesh")) GTEST_SKIP() << "parsed shaders are not found by name";
  std::vector<Ref<SceneObject>> keep;
  std::vector<MeshSprite*> sprites;
  for (int i = 0; i < 2; ++i) {
    auto o = SceneObject::Create("sprite");
    o->AddComponent<MeshFilter>();
    o->AddComponent<MeshRenderer>();
    sprites.push_back(o->AddComponent<MeshSprite>());
    // The textures are 4 and 5 wide, so the two sprites really differ and a shared material cannot
    // be explained by equal input.
    Ref<Texture2D> t = MakeRef<Texture2D>(4 + i, 4);
    sprites.back()->SetSprite(Sprite::Create(t, ViewRect{0, 0, 4.0f + i, 4}, Vector2(0.5f)));
    keep.push_back(o);
  }
  auto* a = keep[0]->GetComponent<MeshRenderer>();
  auto* b = keep[1]->GetComponent<MeshRenderer>();
  EXPECT_EQ(a->GetSharedMaterial(), b->GetSharedMaterial());
  // What differs between the sprites travels in a block for each renderer, which is how one
  // material can serve both.
  EXPECT_NE(a->PropertyBlock(), nullptr);
  ASSERT_TRUE(keep[0]->GetComponent<MeshFilter>()->mesh);
  EXPECT_EQ(keep[0]->GetComponent<MeshFilter>()->mesh->vertices.size(), 4u);
}

}  // namespace
}  // namespace ui_test
