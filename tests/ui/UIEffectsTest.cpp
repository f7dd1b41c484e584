// UI effects: the shared effect materials and their feeders, and the vertex effects, judged by
// the materials graphics draw with and by the vertices they hand to the canvas.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kesto/base/Shutdown.h"
#include "kesto/canvas/Canvas.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/canvas/graphics/UIImage.h"
#include "kesto/canvas/text/UIText.h"
#include "kesto/gfx/device/GraphicsDevice.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "ui/layering/effects/UIDepthEffects.h"
#include "ui/layering/effects/UIGradient.h"
#include "ui/layering/effects/UIMaterialEffect.h"
#include "ui/layering/effects/UIShapeEffects.h"
#include "ui/layering/effects/UITextSpacing.h"
#include "ui/layering/effects/UIVertexListPool.h"

namespace ui_test {
namespace {

using namespace KestoEngine;
using namespace Corvath;

// The path is taken from the source root, so the working directory does not matter. A file that
// cannot be opened yields an empty string.
std::string ReadSource(const char* path) {
  std::ifstream in(std::string(CORVATH_SOURCE_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class UIEffectsTest : public testing::Test {
 protected:
  // The tests do not hand this shader to the effects, yet the effect materials end up using it. It
  // must therefore be parsed before the first effect builds a material, and the fixture holds it
  // for the whole test.
  void SetUp() override {
    if (!Graphics::IsOpen()) Graphics::Open({.headless = true, .width = 200, .height = 200});
    SceneManager::Register("empty", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("empty");
    shader = Shader::Parse(ReadSource("content/shaders/UIEffect.shader"), "UIEffect.shader");
    auto ui = SceneObject::Create("ui");
    ui->AddComponent<UIRect>();
    canvas = ui->AddComponent<Canvas>();
  }
  void TearDown() override { Shutdown::Run(); }

  // The graphic is added last, when its object already has a rectangle, a parent under the canvas
  // and a size. The pointer is borrowed from the scene object.
  template <class G = UIImage>
  G* Make(Vector2 size = Vector2(100, 50)) {
    auto o = SceneObject::Create("g");
    auto* r = o->AddComponent<UIRect>();
    o->GetTransform()->SetParent(canvas->GetTransform(), false);
    r->SetSizeDelta(size);
    return o->AddComponent<G>();
  }
  // Six vertices make one quad of a triangle stream, so corners repeat: 0 and 5 are one corner,
  // and so are 2 and 3. Fields other than the position keep their defaults. Several effects choose
  // by index within the six and not by position, so the order matters.
  static std::vector<UIVertex> Quad(float x0, float y0, float x1, float y1) {
    // Image corners: bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
    const Vector3 p[6] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0},
                          {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
    std::vector<UIVertex> v(6);
    for (int i = 0; i < 6; ++i) v[i].position = p[i];
    return v;
  }
  // Returns the material after all modifiers have run, not the one assigned to the graphic.
  // Effects change their material during the canvas update, so without the forced update a test
  // would read the previous one.
  static Material* Drawn(KestoEngine::Graphic* g) {
    Canvas::ForceUpdateCanvases();
    return g->MaterialForRendering();
  }

  Ref<Shader> shader;
  Canvas* canvas = nullptr;
};

// Equal settings give equal keys, and equal keys give one material with a count of holders. The
// count is followed through the ways to let go: a setting back at zero, a removed feeder and a
// destroyed image.
TEST_F(UIEffectsTest, EqualKeysShareOneMaterialThatGoesWithItsLastHolder) {
  std::vector<UIImage*> images;
  for (int i = 0; i < 100; ++i) {
    images.push_back(Make());
    images.back()->GetSceneObject()->AddComponent<UIGrayscale>()->SetGrayScale(255);
  }
  Material* shared = Drawn(images[0]);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->GetShader(), shader.get());
  EXPECT_TRUE(shared->IsKeywordEnabled("UIEFFECT_GRAYSCALE"));
  // One canvas update has served all the images, so the others can be read directly.
  for (UIImage* img : images) EXPECT_EQ(img->MaterialForRendering(), shared);
  EXPECT_EQ(UIEffectMaterials::RefCount(shared), 100);
  // Back to no grey: that image gives its reference back and draws with its plain material.
  images[0]->GetComponent<UIGrayscale>()->SetGrayScale(0);
  EXPECT_NE(Drawn(images[0]), shared);
  EXPECT_EQ(UIEffectMaterials::RefCount(shared), 99);
  // A removed feeder clears its part; a destroyed image frees what its effect held.
  DestroyImmediate(images[1]->GetComponent<UIGrayscale>());
  Drawn(images[1]);
  EXPECT_EQ(UIEffectMaterials::RefCount(shared), 98);
  // Starts at 2 because the first two images have already given their references back. The 98 left
  // bring the count to zero, and the material leaves the table.
  for (size_t i = 2; i < images.size(); ++i) DestroyImmediate(images[i]->GetSceneObject());
  EXPECT_EQ(UIEffectMaterials::Count(), 0u);
  EXPECT_TRUE(shared->IsDestroyed() || UIEffectMaterials::RefCount(shared) == 0);
}

TEST_F(UIEffectsTest, FeedersWriteTheirPartOfTheKey) {
  struct Case {
    // The key keeps the blur as a whole number from 0 to 255: 2.7 is cut to 2 and 0.9 to 0, while
    // 256 wraps to 0 and -1 to 255. A result of 0 means no blur at all.
    float blur;
    // Wraps in the same way, so 256 counts as no grey. 255 is full grey with a keyword of its own,
    // and 128 in between uses the lerp keyword.
    int grey;
    const char* keyword;  // nullptr: no effect material
    float blurDistance;
  } cases[] = {
      {2.7f, 0, "UIEFFECT_BLUR", 2},
      {0.9f, 0, nullptr, 0},
      {256, 0, nullptr, 0},
      {-1, 0, "UIEFFECT_BLUR", 255},
      {0, 128, "UIEFFECT_GRAYSCALE_LERP", 0},
      {0, 256, nullptr, 0},
  };
  for (const Case& c : cases) {
    UIImage* img = Make();
    img->GetSceneObject()->AddComponent<UIBlur>()->SetBlur(c.blur);
    img->GetSceneObject()->AddComponent<UIGrayscale>()->SetGrayScale(c.grey);
    Material* m = Drawn(img);
    if (!c.keyword) {
      // The image is still drawn, just with a material on another shader.
      EXPECT_NE(m->GetShader(), shader.get()) << c.blur << " " << c.grey;
      continue;
    }
    EXPECT_TRUE(m->IsKeywordEnabled(c.keyword)) << c.blur << " " << c.grey;
    if (c.blurDistance) {
      EXPECT_FLOAT_EQ(m->GetFloat("_BlurDistance"), c.blurDistance);
    }
    if (c.grey == 128) {
      // The lerp runs against the setting: 1 - 128 / 255 is about 0.498, and a full 255 would give
      // 0.
      EXPECT_FLOAT_EQ(m->GetFloat("_GrayLerp"), 1 - 128.0f / 255);
    }
  }
  // Blur and grey on one object make one material with both.
  UIImage* both = Make();
  both->GetSceneObject()->AddComponent<UIBlur>()->SetBlur(3);
  both->GetSceneObject()->AddComponent<UIGrayscale>()->SetGrayScale(255);
  Material* m = Drawn(both);
  // The two components write different parts of one key, so neither overwrites the other.
  EXPECT_TRUE(m->IsKeywordEnabled("UIEFFECT_BLUR") && m->IsKeywordEnabled("UIEFFECT_GRAYSCALE"));
  // The bevel's depth is given in five-hundredths; a change within the tolerance is none.
  auto* bevel = Make()->GetSceneObject()->AddComponent<UIInnerBevel>();
  Material* b = Drawn(bevel->GetComponent<UIImage>());
  // 0.002 is 1 / 500, so the depth a new bevel starts with is 1 on both axes.
  EXPECT_EQ(b->GetVector("_HighlightOffset"), glm::vec4(0.002f, 0.002f, 0, 0));
  bevel->SetShadowColor(Color(0, 0, 0, 1 - 1e-6f));
  // An alpha lower by a millionth is treated as equal. If it counted as a change, the key would
  // differ and the graphic would get another material.
  EXPECT_EQ(Drawn(bevel->GetComponent<UIImage>()), b);
  // An overlay that scrolls has its own keyword.
  auto* overlay = Make()->GetSceneObject()->AddComponent<UIOverlayTexture>();
  overlay->SetOverlayTexture(Ref<Texture>(Texture2D::Default("white")));
  EXPECT_TRUE(Drawn(overlay->GetComponent<UIImage>())->IsKeywordEnabled("UIEFFECT_OVERLAY"));
  overlay->SetSpeed(0.5f);
  Material* o = Drawn(overlay->GetComponent<UIImage>());
  // The speed is part of the key, so the material has to be fetched again after the change. Any
  // material read earlier belongs to the overlay that stands still.
  EXPECT_TRUE(o->IsKeywordEnabled("UIEFFECT_OVERLAY_ANIMATION"));
  EXPECT_FLOAT_EQ(o->GetFloat("_OverlaySpeed"), 0.5f);
}

// The modifier works on a copy: the keyword shows on the material that is drawn and is absent from
// the one assigned. Marking the material dirty must bring back the same copy, or each rebuild
// would make a new one.
TEST_F(UIEffectsTest, TheClipModifierKeepsOneCopyAndNeverEditsTheIncomingMaterial) {
  UIImage* img = Make();
  auto* clip = img->GetSceneObject()->AddComponent<UIClipModifier>();
  Material* first = Drawn(img);
  EXPECT_TRUE(first->IsKeywordEnabled("ENABLE_UI_CLIP"));
  EXPECT_FALSE(img->GetMaterial()->IsKeywordEnabled("ENABLE_UI_CLIP"));
  img->SetMaterialDirty();
  EXPECT_EQ(Drawn(img), first);
  clip->SetEnabled(false);  // enabled or not
  img->SetMaterialDirty();
  EXPECT_EQ(Drawn(img), first);
}

TEST_F(UIEffectsTest, InnerBevelAndOverlayWriteTheVertexDataTheShaderReads) {
  auto* bevel = Make()->GetSceneObject()->AddComponent<UIInnerBevel>();
  std::vector<UIVertex> v = Quad(0, 0, 10, 10);
  const Vector4 uv[6] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0},
                         {1, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
  for (int i = 0; i < 6; ++i) v[i].uv0 = uv[i];
  v[3].uv1 = Vector4(0.5f, 0, 0, 0);
  v.push_back(v[0]);  // an incomplete last quad stays as it is
  const Vector4 before = v[6].tangent;
  bevel->Modify(v);
  // The tangent carries two directions in texture space. The first two numbers lead from corner 0
  // to corner 1, (0, 1) - (0, 0) = (0, 1), and the last two, (-1, 0), run against u.
  EXPECT_EQ(v[0].tangent, Vector4(0, 1, -1, 0));
  // A uv1 still at zero is filled with (1, 1). One that already holds something, like the 0.5 set
  // on vertex 3, is kept, so data from another effect survives.
  EXPECT_EQ(v[0].uv1, Vector4(1, 1, 0, 0));
  EXPECT_EQ(v[3].uv1, Vector4(0.5f, 0, 0, 0));
  EXPECT_EQ(v[6].tangent, before);
  // A quad whose first two corners share uv0 gets no first axis.
  std::vector<UIVertex> flat = Quad(0, 0, 1, 1);
  bevel->Modify(flat);
  // The two corners give a difference of zero, which has no direction. The axis stays zero instead
  // of turning into NaN.
  EXPECT_EQ(flat[0].tangent.x, 0);
  EXPECT_EQ(flat[0].tangent.y, 0);

  auto* overlay = Make()->GetSceneObject()->AddComponent<UIOverlayTexture>();
  std::vector<UIVertex> twelve = Quad(0, 0, 1, 1);
  twelve.insert(twelve.end(), twelve.begin(), twelve.end());
  overlay->Modify(twelve);
  // In this mode the coordinates go by index within the quad and not by position: index 1 gets (1,
  // 1) although Quad puts it at the top left. Vertex 10 is index 4 of the second quad.
  EXPECT_EQ(twelve[1].uv1, Vector4(1, 1, 0, 0));
  EXPECT_EQ(twelve[10].uv1, Vector4(0, 0, 0, 0));
  overlay->SetTextureMode(UIOverlayTexture::TextureModeEnum::GlobalTextArea);
  // Here the position counts, measured within the box around the whole mesh: x from 10 to 30 and y
  // from 20 to 60. Vertex 2 at (30, 60) therefore lands on (1, 1).
  std::vector<UIVertex> box = Quad(10, 20, 30, 60);
  overlay->Modify(box);
  EXPECT_EQ(box[2].uv1, Vector4(1, 1, 0, 0));
  EXPECT_EQ(box[0].uv1, Vector4(0, 0, 0, 0));
  std::vector<UIVertex> line = Quad(10, 20, 10, 60);  // no width: no coordinates to give
  // Null tells the caller that there is no result. Dividing by the width of zero is avoided this
  // way.
  EXPECT_EQ(overlay->Modify(line), nullptr);
}

TEST_F(UIEffectsTest, GradientColours) {
  UIImage* img = Make(Vector2(100, 100));
  auto* grad = img->GetSceneObject()->AddComponent<UIGradient>();
  // Takes the vertices by value, so the gradient colours a copy and the lambda hands back just the
  // colours.
  auto colours = [&](std::vector<UIVertex> v) {
    grad->Modify(v);
    std::vector<Color32> out;
    for (const UIVertex& x : v) out.push_back(x.color);
    return out;
  };
  // Over the rectangle: white at its top, black at its bottom, the ends held outside it.
  grad->SetGradientMode(GradientModeEnum::GlobalFullRect);
  // The rectangle spans -50 to 50 in y. The top vertices at 80 would come to (80 + 50) / 100 = 1.3
  // along the ramp and are held at 1.
  auto c = colours(Quad(-50, -50, 50, 80));
  EXPECT_EQ(c[0], Color32(0, 0, 0, 255));
  EXPECT_EQ(c[1], Color32(255, 255, 255, 255));
  // The mesh's own box; a box without height starts the ramp instead of dividing by zero.
  grad->SetGradientMode(GradientModeEnum::GlobalTextArea);
  EXPECT_EQ(colours(Quad(0, 0, 10, 0))[1], Color32(255, 255, 255, 255));
  // Per quad, on an image: the top corners (1, 2, 3) take the first colour.
  grad->SetGradientMode(GradientModeEnum::Local);
  c = colours(Quad(0, 0, 1, 1));
  EXPECT_EQ(c[2], Color32(255, 255, 255, 255));
  EXPECT_EQ(c[4], Color32(0, 0, 0, 255));
  // Override takes the gradient's colour but keeps the vertex alpha. Multiply applies the vertex
  // alpha to itself, 128 × 128 / 255 = 64.25, so 64. Halves round to the even number: 253 × 0.5 =
  // 126.5 gives 126 and 255 × 0.5 = 127.5 gives 128. Additive stops at 255, as 128 + 128 does.
  struct Mix {
    UIGradient::ColorModeEnum mode;
    Color gradient;
    Color32 vertex, expected;
  } mixes[] = {
      {UIGradient::ColorModeEnum::Override,
       Color(1, 1, 1, 1),
       {9, 9, 9, 128},
       {255, 255, 255, 128}},
      {UIGradient::ColorModeEnum::Multiply, Color(1, 1, 1, 1), {9, 9, 9, 128}, {9, 9, 9, 64}},
      {UIGradient::ColorModeEnum::Multiply,
       Color(0.5f, 0.5f, 1, 1),
       {253, 255, 0, 255},
       {126, 128, 0, 255}},
      {UIGradient::ColorModeEnum::Additive,
       Color(0.5f, 0, 0, 0),
       {128, 0, 0, 255},
       {255, 0, 0, 255}},
  };
  for (const Mix& m : mixes) {
    grad->SetColorMode(m.mode);
    grad->SetColor1(m.gradient);
    std::vector<UIVertex> v = Quad(0, 0, 1, 1);
    for (UIVertex& x : v) x.color = m.vertex;
    grad->Modify(v);
    // Vertex 1 is a top corner in the image order, so it gets the first colour unblended and the
    // mix can be checked alone.
    EXPECT_EQ(v[1].color, m.expected) << static_cast<int>(m.mode);
  }
  // A text's quads run top-left first: its top corners are 0, 1 and 5.
  auto* text = Make<UIText>();
  auto* tg = text->GetSceneObject()->AddComponent<UIGradient>();
  // The positions are still in the image's order. That vertex 5, at the bottom left, comes out
  // white and vertex 2, at the top right, black shows that the index decides.
  std::vector<UIVertex> t = Quad(0, 0, 1, 1);
  tg->Modify(t);
  EXPECT_EQ(t[5].color, Color32(255, 255, 255, 255));
  EXPECT_EQ(t[2].color, Color32(0, 0, 0, 255));
}

TEST_F(UIEffectsTest, DepthAndOuterBevelCopiesDrawBehindTheGraphic) {
  auto* depth = Make()->GetSceneObject()->AddComponent<UIDepthEffect>();
  depth->SetOnlyInitialCharactersGenerateDepth(false);
  std::vector<UIVertex> v = Quad(0, 0, 1, 1);
  depth->Modify(v);
  // Four copies and the original, 5 × 6 = 30. The copies stand first in the stream and are drawn
  // first, so the original covers them.
  ASSERT_EQ(v.size(), 30u);
  for (int k = 0; k < 4; ++k) {
    // The copies go a quarter of the way further each time, towards (-1, 1): corner (1, 1) lands
    // on (0.75, 1.25) in the first copy and on (0, 2) in the fourth.
    const float f = 0.25f * static_cast<float>(k + 1);
    EXPECT_FLOAT_EQ(v[6 * k + 2].position.x, 1 - f) << k;
    EXPECT_FLOAT_EQ(v[6 * k + 2].position.y, 1 + f) << k;
    EXPECT_EQ(v[6 * k].color, Color32(0, 0, 0, 255));
  }
  EXPECT_EQ(v[26].position, Vector3(1, 1, 0));
  // With the flag on and no text to count glyphs on, the whole stream is copied.
  depth->SetOnlyInitialCharactersGenerateDepth(true);
  std::vector<UIVertex> w = Quad(0, 0, 1, 1);
  w[0].color.a = 128;
  w[0].uv1 = Vector4(1, 1, 0, 0);
  std::vector<UIVertex>* out = depth->Modify(w);
  ASSERT_EQ(out->size(), 30u);
  // The copy's alpha follows the vertex it was made from, so a half-faded graphic gets a
  // half-faded depth.
  EXPECT_EQ((*out)[0].color.a, 128);
  EXPECT_EQ((*out)[0].uv1, Vector4(1, 1, 0, 0));  // no material effect: uv1 is copied
  // Perspective pulls towards the centre; a flat area pulls nothing and makes no NaN.
  depth->SetOnlyInitialCharactersGenerateDepth(false);
  depth->SetDepthPerspectiveStrength(Vector2(1, 1));
  std::vector<UIVertex> flat = Quad(0, 0, 0, 0);
  depth->Modify(flat);
  for (const UIVertex& x : flat) EXPECT_FALSE(std::isnan(x.position.x) || std::isnan(x.position.y));

  UIImage* img = Make();
  auto* bevel = img->GetSceneObject()->AddComponent<UIOuterBevel>();
  // With this component present the material reads effect data from uv1, so the copies get zero
  // there. The depth effect above has no such component beside it and copies uv1 unchanged.
  img->GetSceneObject()->AddComponent<UIMaterialEffect>();
  std::vector<UIVertex> b = Quad(0, 0, 1, 1);
  for (UIVertex& x : b) x.uv1 = Vector4(1, 1, 0, 0);
  bevel->Modify(b);
  ASSERT_EQ(b.size(), 36u);
  // The check uses vertex 0, which lies at the origin, so its new position is the offset itself.
  // The first three copies are the dark side and the last two the light one; the original follows
  // as the last quad.
  const Vector2 offsets[5] = {{0.75f, -0.75f}, {1, 0.5f}, {-0.5f, -1}, {-1, 0.5f}, {-0.5f, 1}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(b[6 * k].position.x, offsets[k].x) << k;
    EXPECT_FLOAT_EQ(b[6 * k].position.y, offsets[k].y) << k;
    EXPECT_EQ(b[6 * k].color, k < 3 ? Color32(0, 0, 0, 255) : Color32(255, 255, 255, 255));
    EXPECT_EQ(b[6 * k].uv1, Vector4(0));  // copies carry no effect coordinates
  }
  EXPECT_EQ(b[30].uv1, Vector4(1, 1, 0, 0));
}

TEST_F(UIEffectsTest, ShapeEffectsMoveVertices) {
  UIImage* img = Make(Vector2(100, 100));
  auto* skew = img->GetSceneObject()->AddComponent<UISkew>();
  skew->SetUpperRightOffset(Vector2(10, 0));
  std::vector<UIVertex> q = Quad(-50, -50, 50, 50);
  q.push_back(q[0]);
  q.back().position = Vector3(0, 0, 0);
  skew->Modify(q);
  EXPECT_FLOAT_EQ(q[2].position.x, 60);
  EXPECT_FLOAT_EQ(q[0].position.x, -50);
  // The corner offset is weighted by how close a vertex is to that corner on both axes: the full
  // 10 at the upper right, none at the lower left, and 0.5 × 0.5 × 10 = 2.5 in the centre.
  EXPECT_FLOAT_EQ(q[6].position.x, 2.5f);

  auto* curve = Make<UIText>()->GetSceneObject()->AddComponent<UICurvedText>();
  std::vector<UIVertex> c = Quad(0, 0, 10, 1);
  c.push_back(c[0]);
  c.back().position = Vector3(5, 0, 0);
  curve->Modify(c);
  EXPECT_NEAR(c[0].position.y, 0, 1e-5f);
  EXPECT_NEAR(c[4].position.y, 0, 1e-5f);
  // The bend is read at the place along the mesh's width. Both ends stay at height 0 and the
  // middle, x = 5 of 10, rises by 0.5.
  EXPECT_NEAR(c[6].position.y, 0.5f, 1e-5f);
  std::vector<UIVertex> line = Quad(3, 0, 3, 1);  // no width: nothing to bend along
  EXPECT_EQ(curve->Modify(line), nullptr);

  auto* mirror = img->GetSceneObject()->AddComponent<UIImageMirror>();
  std::vector<UIVertex> m = Quad(-50, -50, 50, 50);
  mirror->Modify(m);
  EXPECT_EQ(m.size(), 12u);  // the copy; the size comes with the mesh pass
  img->SetType(UIImage::ImageType::Sliced);
  // The mirror shows the sprite twice side by side, so a sliced image has to ask the layout for
  // double its own width.
  EXPECT_FLOAT_EQ(mirror->PreferredWidth(), 2 * img->PreferredWidth());
}

TEST_F(UIEffectsTest, MeshPassesOfTheShapeEffectsOnAGraphic) {
  UIImage* img = Make(Vector2(100, 100));
  auto* mirror = img->GetSceneObject()->AddComponent<UIImageMirror>();
  Canvas::ForceUpdateCanvases();
  const auto& v = img->Geometry().Vertices();
  ASSERT_EQ(v.size(), 12u);             // two quads as a triangle stream
  EXPECT_FLOAT_EQ(v[2].position.x, 0);  // the left copy ends in the middle
  // Switched off so that the flip below works on the image's plain quad, where vertex 0 is the
  // bottom-left corner.
  mirror->SetEnabled(false);
  auto* flip = img->GetSceneObject()->AddComponent<UIFlippable>();
  flip->SetEnabled(false);  // flips work while disabled
  flip->SetHorizontal(true);
  img->GetUIRect()->SetPivot(Vector2(0, 0.5f));  // the rectangle's centre at x = 50
  Canvas::ForceUpdateCanvases();
  // The flip turns about the centre of the rectangle and not about the pivot: the corner at x = 0
  // goes to 2 × 50 - 0 = 100. Turned about the pivot it would have stayed at 0.
  EXPECT_FLOAT_EQ(img->Geometry().Vertices()[0].position.x, 100);
  auto* cyl = img->GetSceneObject()->AddComponent<UICylinderText>();
  cyl->radius = 0;  // no cylinder to wrap round
  // The radius is a plain field, so the mesh is marked for a rebuild by hand.
  img->SetVerticesDirty();
  Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(std::isnan(img->Geometry().Vertices()[0].position.x));
}

TEST_F(UIEffectsTest, LetterSpacingAndExpandMoveGlyphsAlongTheirLines) {
  UIText* text = Make<UIText>(Vector2(400, 100));
  // Gives tag characters quads too, so that a quad's index equals the character's index in the
  // text.
  text->quadPerCharacter = true;
  text->SetFontSize(20);
  text->SetText("abc");
  Canvas::ForceUpdateCanvases();
  // Rebuilds the mesh and returns the x of the first vertex of each quad, which is enough to see a
  // glyph move. Marking it dirty first also picks up plain fields such as fitWidth and skips.
  auto xs = [&] {
    text->SetVerticesDirty();
    Canvas::ForceUpdateCanvases();
    std::vector<float> out;
    std::vector<UIVertex> v;
    text->Geometry().GetUIVertexStream(v);
    for (size_t i = 0; i < v.size(); i += 6) out.push_back(v[i].position.x);
    return out;
  };
  const std::vector<float> plain = xs();
  auto* spacing = text->GetSceneObject()->AddComponent<UILetterSpacing>();
  spacing->SetSpacing(0.1f);
  auto moved = [&](std::initializer_list<float> d) {
    const std::vector<float> now = xs();
    ASSERT_EQ(now.size(), d.size());
    size_t i = 0;
    for (float x : d) {
      EXPECT_NEAR(now[i] - plain[i], x, 1e-4f) << text->GetText() << " quad " << i;
      ++i;
    }
  };
  // Spacing is a share of the font size: 0.1 × 20 = 2 units for each letter before this one.
  moved({0, 2, 4});
  text->SetAlignment(TextAnchor::UpperCenter);
  {
    // Centring moves the glyphs by itself, so the left-aligned baseline is of no use here and a
    // new one is taken with the spacing off.
    spacing->SetEnabled(false);
    const std::vector<float> centred = xs();
    spacing->SetEnabled(true);
    const std::vector<float> now = xs();
    // The spacing adds 4 units to the line in total. Half of that is taken back at the start, so
    // the line stays centred.
    EXPECT_NEAR(now[0] - centred[0], -2, 1e-4f);
    EXPECT_NEAR(now[1] - centred[1], 0, 1e-4f);
    EXPECT_NEAR(now[2] - centred[2], 2, 1e-4f);
  }
  // Tags are passed over: the quads of "<b>" keep their place but the last, which takes the
  // letter before's offset.
  text->SetAlignment(TextAnchor::UpperLeft);
  text->SetText("<b>xy</b>");
  spacing->SetEnabled(false);
  const std::vector<float> bold = xs();
  spacing->SetEnabled(true);
  const std::vector<float> spaced = xs();
  // Three characters for the opening tag, two letters and four for the closing tag.
  ASSERT_EQ(spaced.size(), 9u);
  EXPECT_NEAR(spaced[2] - bold[2], -2, 1e-4f);
  EXPECT_NEAR(spaced[3] - bold[3], 0, 1e-4f);
  EXPECT_NEAR(spaced[4] - bold[4], 2, 1e-4f);
  spacing->SetEnabled(false);

  text->SetText("abcd");
  const std::vector<float> four = xs();
  auto* expand = text->GetSceneObject()->AddComponent<UITextExpand>();
  expand->fitWidth = text->PreferredWidth() + 30;
  const std::vector<float> wide = xs();
  // The spare 30 units are shared among the three gaps between four letters, 10 each, so letter i
  // moves by 10 × i.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(wide[i] - four[i], 10.0f * i, 1e-3f) << i;
  expand->skips = {-1};
  const std::vector<float> skipped = xs();
  // One skip leaves two gaps to share the 30, so each is 15 wide. The last letter still ends at
  // 30.
  EXPECT_NEAR(skipped[1] - four[1], 15, 1e-3f);
  EXPECT_NEAR(skipped[3] - four[3], 30, 1e-3f);
  expand->fitWidth = 1;  // narrower than the text: nothing changes
  // Compared exactly and not within a tolerance: text that is already too wide must not be
  // touched.
  EXPECT_EQ(xs(), four);
}

// Two lists are taken before one is returned, so the slot is empty at that point whatever was
// waiting in it earlier. The size of 3 marks the first list so that it can be recognised when it
// comes back.
TEST(UIVertexListPool, OneListWaitsInTheSlot) {
  auto a = UIVertexListPool::Get();
  a->resize(3);
  auto b = UIVertexListPool::Get();
  auto* held = a.get();
  UIVertexListPool::Release(std::move(a));
  UIVertexListPool::Release(std::move(b));  // the slot is full: dropped
  EXPECT_EQ(UIVertexListPool::Held(), held);
  auto again = UIVertexListPool::Get();
  // A list keeps its old vertices, so whoever takes one must clear it before filling it.
  EXPECT_EQ(again->size(), 3u);  // not cleared
  UIVertexListPool::Release(std::move(again));
}

}  // namespace
}  // namespace ui_test
