// Graphics content through the asset loaders: pictures, shaders, materials and models by file
// ending, and what bad files give.
#include <gtest/gtest.h>

#include <fstream>

#include "kesto/assets/Asset.h"
#include "kesto/assets/AssetBundle.h"
#include "kesto/assets/Content.h"
#include "kesto/base/Exceptions.h"
#include "kesto/gfx/lighting/Light.h"
#include "kesto/gfx/mesh/GltfModel.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/textures/Image.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "support/Files.h"

namespace gfx_test {

using namespace KestoEngine;

namespace {
// The bytes are a view of the caller's text, not a copy, so the text must outlive the call. The
// path is what tells the loaders which type to make.
Ref<Asset> Load(std::string_view path, std::string_view text) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return AssetLoaders::Load(AssetSource{path, bytes, nullptr, nullptr});
}

// The material tests lean on two things here: the name Test/Loaded, by which JSON refers to the
// shader, and the blue default of _Color.
const char* kShader = R"(@shader Test/Loaded
@property _Color color 0 0 1 1
@pass P
@vertex
void main() { gl_Position = vec4(0.0); }
@fragment
out vec4 c;
void main() { c = vec4(1.0); }
)";
}  // namespace

TEST(GfxContent, LoadersPickTheAssetTypeByFileEnding) {
  Image img(3, 2);
  // The marked pixel is in the last column and row of a 3 by 2 picture, so a flipped or transposed
  // decode would put it somewhere else.
  img.Set(2, 1, {1, 2, 3, 255});
  std::vector<uint8_t> png = img.EncodePng();
  // The length is passed along with the pointer because PNG data holds zero bytes, at which a
  // plain C string would end.
  Ref<Asset> t = Load("ui/icon.png", {reinterpret_cast<const char*>(png.data()), png.size()});
  ASSERT_TRUE(t->Is<Texture2D>());
  EXPECT_EQ(t->GetName(), "icon");
  EXPECT_EQ(static_cast<Texture2D*>(t.get())->GetPixel(2, 1), Color32(1, 2, 3, 255));

  Ref<Asset> s = Load("shaders/loaded.shader", kShader);
  ASSERT_TRUE(s->Is<Shader>());
  // Loading registers the shader under the name in its text, not its path. The material below is
  // resolved through that name, so s has to be loaded first.
  EXPECT_EQ(Shader::Find("Test/Loaded"), s.get());

  Ref<Asset> m = Load("materials/blue.mat", R"({"shader": "Test/Loaded", "renderQueue": 2450,
      "keywords": ["_A"], "properties": {"_Mode": {"int": 16777217}, "_Cut": 0.25,
      "_Tint": [1, 0.5, 0]}})");
  ASSERT_TRUE(m->Is<Material>());
  auto* mat = static_cast<Material*>(m.get());
  EXPECT_EQ(mat->RenderQueue(), 2450);
  EXPECT_TRUE(mat->IsKeywordEnabled("_A"));
  // 16777217 is 2^24 + 1, the smallest positive integer a 32-bit float can't hold. It would come
  // back as 16777216 if the value went through a float on the way.
  EXPECT_EQ(mat->GetInt("_Mode"), 16777217);
  EXPECT_FLOAT_EQ(mat->GetFloat("_Cut"), 0.25f);
  // The file gives three numbers for the tint, and the missing alpha becomes 1.
  EXPECT_EQ(mat->GetColor("_Tint"), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(mat->GetColor("_Color"), Color(0, 0, 1, 1));  // the shader's default

  // The model isn't part of the test's own data: this needs the assimp sample models installed on
  // the machine.
  std::string glb = corvath_test::ReadFile(
      "/usr/share/assimp/models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb");
  Ref<Asset> model = Load("models/box.glb", glb);
  ASSERT_TRUE(model->Is<GltfModel>());
  EXPECT_EQ(static_cast<GltfModel*>(model.get())->meshes.size(), 1u);
}

// Each case pairs a damaged file with a piece of the message it must give. For JSON that piece
// includes the path to the bad field, such as /properties/_I/int, and for shaders the line, here
// 3, where the unknown ztest value stands.
TEST(GfxContent, BadFilesAreContentErrorsThatNameThem) {
  struct Case {
    const char* path;
    std::string text;
    const char* says;
  } cases[] = {
      {"ui/broken.png", "\x89PNG\r\n\x1a\n-not-really", "ui/broken.png"},
      {"ui/fake.jpg", "GIF89a", "ui/fake.jpg"},
      {"m/none.mat", R"({"shader": "No/Such"})", "m/none.mat: /shader"},
      {"m/field.mat", R"({"shader": "Test/Loaded", "colour": 1})", "m/field.mat: /colour"},
      {"m/int.mat", R"({"shader": "Test/Loaded", "properties": {"_I": {"int": 0.5}}})",
       "/properties/_I/int"},
      {"m/tex.mat", R"({"shader": "Test/Loaded", "properties": {"_T": "no-colon"}})",
       "/properties/_T"},
      {"s/bad.shader", "@shader X\n@pass P\n@ztest Sometimes\n", "s/bad.shader:3:"},
      {"models/bad.gltf", R"({"asset": {"version": "2.0"}, "meshes": [{"name": 42}]})",
       "models/bad.gltf: /meshes/0/name"},
      {"models/cut.glb", "glTF\x02\0\0\0", "models/cut.glb"},
  };
  Ref<Asset> shader = Load("shaders/loaded.shader", kShader);  // kept: materials find it by name
  for (const Case& c : cases) {
    // A load that succeeds is recorded as a failure without ending the loop, so the other cases
    // still run. An exception of another type isn't caught here and fails the test.
    try {
      Load(c.path, c.text);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const ContentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The clone is changed in both ways a material holds state, a property and a keyword. If either
// were shared with the original, the checks on a would see green or a disabled keyword.
TEST(GfxContent, AClonedMaterialSparesItsOriginal) {
  Ref<Shader> s = Shader::Parse(kShader, "clone.shader");
  Ref<Material> a = MakeRef<Material>(s);
  a->SetColor("_Color", {1, 0, 0, 1});
  a->EnableKeyword("_K");
  Ref<Material> b = Material::Clone(*a);
  b->SetColor("_Color", {0, 1, 0, 1});
  b->DisableKeyword("_K");
  EXPECT_EQ(a->GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_TRUE(a->IsKeywordEnabled("_K"));
  EXPECT_EQ(b->GetColor("_Color"), Color(0, 1, 0, 1));
  // A material can't exist without a shader: a null one is refused in the constructor.
  EXPECT_THROW(Material(nullptr), ArgumentNullException);
}

}  // namespace gfx_test

namespace gfx_test {

TEST(GfxContent, ScenesAuthorCamerasLightsAndRenderersByTheirFields) {
  auto roots = Content::ReadScene("view.json", R"({"kind": "scene", "objects": [
    {"name": "Eye", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 40, "orthographic": true, "clearFlags": "SolidColor",
       "backgroundColor": "#FF0000", "rect": {"x": 0.5, "width": 0.5}, "cullingMask": 5}]},
    {"name": "Sun", "components": [
      {"type": "Light", "lightType": "Directional", "intensity": 2, "shadows": "Soft"}]},
    {"name": "Line", "components": [
      {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]], "startWidth": 0.5,
       "sortingOrder": 3, "shadowCastingMode": "TwoSided"}]}
  ]})");
  // The roots come in the order of the JSON array, and the size is asserted first because the
  // lines below index into them.
  ASSERT_EQ(roots.size(), 3u);
  auto* cam = roots[0]->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(cam->backgroundColor, Color(1, 0, 0, 1));
  // The scene gives only x and width; y and height keep their defaults of 0 and 1, which makes the
  // right half of the screen.
  EXPECT_EQ(cam->rect, (ViewRect{0.5f, 0, 0.5f, 1}));
  // A mask of 5 is binary 101, the bits of layers 0 and 2.
  EXPECT_EQ(cam->cullingMask, 5u);
  auto* sun = roots[1]->GetComponent<Light>();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type, LightType::Directional);
  EXPECT_EQ(sun->shadows, LightShadows::Soft);
  auto* line = roots[2]->GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positions.size(), 2u);
  EXPECT_EQ(line->sortingOrder, 3);
  EXPECT_EQ(line->shadowCastingMode, ShadowCastingMode::TwoSided);
  // An unknown enum name fails the whole scene with a content error instead of falling back to a
  // default.
  EXPECT_THROW(Content::ReadScene("bad.json", R"({"kind": "scene", "objects": [
    {"name": "Eye", "components": [{"type": "Camera", "clearFlags": "Sometimes"}]}]})"),
               ContentException);
}

TEST(GfxContent, BuiltinPrimitivesNeedNoBundleAndStayOneObject) {
  Ref<Asset> cube = AssetBundle::FindAsset("builtin", "cube");
  ASSERT_TRUE(cube && cube->Is<Mesh>());
  // Six faces of four vertices each make 24: the faces don't share their corners, which lets each
  // have its own normals.
  EXPECT_EQ(static_cast<Mesh*>(cube.get())->vertices.size(), 24u);
  // Bundle and asset names ignore case, and a repeated request gives the same object, not an equal
  // copy.
  EXPECT_EQ(AssetBundle::FindAsset("BuiltIn", "Cube", &TypeOf<Mesh>()), cube);
  // Asking for an existing name as the wrong type gives null, just as an unknown name does;
  // neither throws.
  EXPECT_EQ(AssetBundle::FindAsset("builtin", "sphere", &TypeOf<Texture2D>()), nullptr);
  EXPECT_EQ(AssetBundle::FindAsset("builtin", "teapot"), nullptr);

  // Content refers to them like any other asset.
  Ref<Asset> t = Load("shape.json", R"({"kind": "template", "root": {"name": "Rock",
      "components": [{"type": "MeshFilter", "mesh": "builtin:Sphere"}]}})");
  ASSERT_TRUE(t);
  Ref<SceneObject> rock = static_cast<Template*>(t.get())->Instantiate();
  // Comparing pointers shows that the template refers to the shared sphere and has no mesh of its
  // own.
  EXPECT_EQ(rock->GetComponent<MeshFilter>()->mesh.get(),
            AssetBundle::FindAsset("builtin", "sphere").get());
  // This test has no fixture to shut the engine down, so it removes the object it made itself.
  DestroyImmediate(rock.get());
}

}  // namespace gfx_test
