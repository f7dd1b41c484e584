// Shaders, materials, meshes and textures, judged by the pixels they draw.
#include <epoxy/gl.h>

#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/device/GpuDraw.h"
#include "kesto/gfx/device/GpuObjects.h"
#include "kesto/gfx/mesh/Mesh.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/textures/Texture.h"
#include "support/LogCapture.h"

namespace gfx_test {

namespace {

// Draws small shaders given as source strings and judges them by pixels read back. A typical test
// clears the screen, sets the orthographic view, draws a primitive through GpuDraw with a
// Material, and compares a few pixels from Graphics::ReadScreen; others look at parsed headers,
// material values or object counts. Depth, global keywords, the compile counter and the shader
// kept by Unlit() outlive a single draw, so tests clear, undo or measure from a baseline.
const char* kUnlit = R"(@shader Test/Unlit
@property _Color color 1 0 0 1
@property _SrcBlend int 1
@property _DstBlend int 0
@keywords _BLUE
@pass Forward
@lightmode Forward
@blend [_SrcBlend] [_DstBlend]
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform vec4 _Color;
out vec4 fragColor;
void main() {
#ifdef _BLUE
  fragColor = vec4(0.0, 0.0, 1.0, 1.0);
#else
  fragColor = _Color;
#endif
}
)";

// glClear obeys the colour and depth masks, so both are opened first; after a pass with @zwrite
// Off or @colormask 0, old depth or colour would otherwise stay. These direct GL calls change
// state outside GpuDraw, hence the InvalidateState.
void Clear(float r = 0, float g = 0, float b = 0) {
  GpuDraw::InvalidateState();
  glColorMask(1, 1, 1, 1);
  glDepthMask(GL_TRUE);
  glClearColor(r, g, b, 1);
  glClearDepthf(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The static parses the source on the first call and hands out the same shader from then on, so a
// variant may already be compiled when a test starts. Compare compile counts only with a value
// taken in the same test.
Ref<Shader> Unlit() {
  static Ref<Shader> s = Shader::Parse(kUnlit, "test/unlit.shader");
  return s;
}

}  // namespace

// The view is two units across 64 pixels, so the one-unit quad covers 32 of them, 16 to 47. The
// samples sit on both sides of each edge, so an error of one pixel shows. Red is the default of
// _Color, as the material sets nothing.
TEST_F(GfxTest, AnUnlitQuadCoversExactlyTheComputedPixels) {
  Clear();
  OrthoView();
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> red = MakeRef<Material>(Unlit());
  ASSERT_TRUE(GpuDraw::Draw(*quad, 0, At(0, 0, 5), *red, 0));
  Image img = Graphics::ReadScreen();
  const Color32 r(255, 0, 0, 255), black(0, 0, 0, 255);
  ExpectPixels(img, {{16, 16, r},
                     {47, 47, r},
                     {15, 32, black},
                     {48, 32, black},
                     {32, 15, black},
                     {32, 48, black}});
  // Moved up and right by a quarter of the view: pixels 32 to 63.
  Clear();
  // Half a unit is 16 pixels. The two black samples lie inside the first quad, so they would still
  // be red without the clear before this draw.
  GpuDraw::Draw(*quad, 0, At(0.5f, 0.5f, 5), *red, 0);
  img = Graphics::ReadScreen();
  ExpectPixels(img, {{32, 32, r}, {31, 40, black}, {40, 31, black}});
}

// The view looks along +z, so z = 2 is in front of z = 5. Each round clears depth as well as
// colour, or the second order would be tested against the depth left by the first.
TEST_F(GfxTest, DepthTestKeepsTheNearerQuadWhateverTheOrder) {
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> near = MakeRef<Material>(Unlit());
  near->SetColor("_Color", {0, 1, 0, 1});
  Ref<Material> far = MakeRef<Material>(Unlit());
  for (bool nearFirst : {true, false}) {
    Clear();
    OrthoView();
    if (nearFirst) GpuDraw::Draw(*quad, 0, At(0, 0, 2), *near, 0);
    // Shifted by 8 pixels, this quad covers 24 to 55 across: x = 32 lies in both quads, x = 50 in
    // this one alone.
    GpuDraw::Draw(*quad, 0, At(0.25f, 0, 5), *far, 0);
    if (!nearFirst) GpuDraw::Draw(*quad, 0, At(0, 0, 2), *near, 0);
    Image img = Graphics::ReadScreen();
    EXPECT_EQ(img.At(32, 32), Color32(0, 255, 0, 255)) << nearFirst;
    EXPECT_EQ(img.At(50, 32), Color32(255, 0, 0, 255)) << nearFirst;
  }
}

TEST_F(GfxTest, BlendFactorsComeFromIntegerProperties) {
  Clear(1, 1, 1);
  OrthoView();
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> glass = MakeRef<Material>(Unlit());
  glass->SetColor("_Color", {1, 0, 0, 0.5f});
  glass->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
  glass->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *glass, 0);
  Image img = Graphics::ReadScreen();
  // Over opaque white, red is 0.5 + 0.5 = 1, green and blue are 0 + 0.5, about 128, and alpha is
  // 0.5 * 0.5 + 1 * 0.5 = 0.75, about 191. The tolerance of 2 absorbs rounding.
  EXPECT_TRUE(Near(img.At(32, 32), Color32(255, 128, 128, 191), 2))
      << ::testing::PrintToString(img.At(32, 32));
  EXPECT_EQ(img.At(2, 2), Color32(255, 255, 255, 255));
}

// The draws are stacked at one depth with no clear between them, so this also relies on the
// default depth test accepting an equal depth.
TEST_F(GfxTest, KeywordsPickAVariantThatIsCompiledOnce) {
  Clear();
  OrthoView();
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> m = MakeRef<Material>(Unlit());
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), Color32(255, 0, 0, 255));
  m->EnableKeyword("_BLUE");
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), Color32(0, 0, 255, 255));

  // The global keyword picks the same variant, already compiled.
  m->DisableKeyword("_BLUE");
  // Taken once the plain and the _BLUE variants have both been drawn, so a later rise can only
  // mean that a variant was compiled again or a new one made.
  int64_t compiles = Shader::TotalCompiles();
  ShaderGlobals::Keywords().Enable("_BLUE");
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  // Global keywords are shared by all materials; left on, this one would turn later draws with
  // Unlit() blue.
  ShaderGlobals::Keywords().Disable("_BLUE");
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_EQ(Shader::TotalCompiles(), compiles);
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), Color32(255, 0, 0, 255));
  // A keyword the shader does not declare makes no new variant.
  m->EnableKeyword("_UNKNOWN");
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_EQ(Shader::TotalCompiles(), compiles);
}

// Mark writes the reference value 3 into the stencil but no colour or depth; Fill then passes only
// where the stencil equals 3. The clear sets the stencil to something other than 3, so unmarked
// pixels stay black.
TEST_F(GfxTest, StencilStateFromTheHeaderMasksALaterPass) {
  Ref<Shader> s = Shader::Parse(R"(@shader Test/Stencil
@pass Mark
@colormask 0
@zwrite Off
@stencil ref [_Ref] comp Always pass Replace
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
@pass Fill
@ztest Always
@stencil ref [_Ref] comp Equal
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }
)",
                                "test/stencil.shader");
  Clear();
  OrthoView();
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> m = MakeRef<Material>(s);
  m->SetInt("_Ref", 3);
  GpuDraw::Draw(*quad, 0, At(-0.5f, 0, 5), *m, 0);  // marks pixels 0 to 31 across
  // Four units wide, this covers the whole view, so the stencil alone limits it. Of the black
  // samples, (40, 32) is right of the marked area and (20, 5) is outside its rows, 16 to 47.
  GpuDraw::Draw(*quad, 0, At(0, 0, 5, 4), *m, 1);   // fills everything it may
  Image img = Graphics::ReadScreen();
  ExpectPixels(img, {{20, 32, Color32(0, 255, 0, 255)},
                     {40, 32, Color32(0, 0, 0, 255)},
                     {20, 5, Color32(0, 0, 0, 255)}});
}

TEST_F(GfxTest, IntegerPropertiesReachTheShaderExactly) {
  // The shader itself compares the integer, since a colour channel of 8 bits could not show a
  // difference of one in 16777217.
  Ref<Shader> s = Shader::Parse(R"(@shader Test/Bits
@pass P
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform int _Bits;
out vec4 fragColor;
void main() { fragColor = _Bits == 16777217 ? vec4(0, 1, 0, 1) : vec4(1, 0, 0, 1); }
)",
                                "test/bits.shader");
  Clear();
  OrthoView();
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> m = MakeRef<Material>(s);
  m->SetInt("_Bits", 16777217);  // 2^24 + 1: a float would round it to 2^24
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), Color32(0, 255, 0, 255));
  EXPECT_EQ(m->GetInt("_Bits"), 16777217);
}

TEST_F(GfxTest, ABrokenShaderLogsFileAndLineAndDrawsTheErrorColour) {
  // Must exist before the shader is parsed and drawn, to catch what either one logs.
  corvath_test::LogCapture log;
  Ref<Shader> s = Shader::Parse(R"(@shader Test/Broken
@pass P
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0) +  undefinedThing;
}
)",
                                "test/broken.shader");
  Clear();
  OrthoView();
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> m = MakeRef<Material>(s);
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_EQ(Graphics::ReadScreen().At(32, 32), Color32(255, 0, 255, 255));
  int logged = log.Count("test/broken.shader:8:");
  EXPECT_GE(logged, 1);
  // Drawn again, it neither compiles nor logs again.
  int64_t compiles = Shader::TotalCompiles();
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_EQ(Shader::TotalCompiles(), compiles);
  EXPECT_EQ(log.Count("test/broken.shader:8:"), logged);
}

// Needs no GfxTest fixture, as nothing is drawn. Each case holds one bad header and the text its
// message must contain; a header without a pass has no single line to blame, so its message is
// matched by words.
TEST(GfxShaderHeader, MalformedHeadersNameFileAndLine) {
  struct Case {
    const char* source;
    const char* where;
  } cases[] = {
      {"@shader A\n@pass P\n@blend Sideways\n@vertex\nx\n", "bad.shader:3:"},
      {"@shader A\n@cull Back\n", "bad.shader:2:"},
      {"@shader A\n", "no @pass"},
      {"@shader A\n@queue Lots\n@pass P\n", "bad.shader:2:"},
      {"@shader A\nvoid main() {}\n@pass P\n", "bad.shader:2:"},
      {"@shader A\n@property _X matrix 1\n@pass P\n", "bad.shader:2:"},
  };
  for (const Case& c : cases) {
    // Parse has to throw: ADD_FAILURE is reached only if it returns, and records the failure
    // without ending the loop, so the remaining cases still run.
    try {
      Shader::Parse(c.source, "bad.shader");
      ADD_FAILURE() << c.source;
    } catch (const ContentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

// Each @lod opens a group of passes, here High under 300, then Low and Other under 100. maximumLOD
// picks the group, and pass indices count within the picked group.
TEST(GfxShaderHeader, PassesStateQueueAndLod) {
  Ref<Shader> s = Shader::Parse(R"(@shader Test/Header
@queue Transparent+5
@lod 300
@pass High
@vertex
void main() {}
@fragment
void main() {}
@lod 100
@pass Low
@lightmode Forward_Mid
@cull Off
@ztest Equal
@zwrite Off
@colormask RG
@stencil ref [_Ref] comp Equal pass Replace
@vertex
void main() {}
@fragment
void main() {}
@pass Other
@vertex
void main() {}
@fragment
void main() {}
)",
                                "header.shader");
  // Transparent is 3000, plus the offset of 5.
  EXPECT_EQ(s->RenderQueue(), 3005);
  EXPECT_EQ(s->FindPass("High"), 0);
  // 200 rules out the group at 300, so High is no longer found, Low becomes pass 0 and Other pass
  // 1. Other names no light mode and is found under the default one.
  s->maximumLOD = 200;
  EXPECT_EQ(s->FindPass("High"), -1);
  EXPECT_EQ(s->FindPassByLightMode("Forward_Mid"), 0);
  EXPECT_EQ(s->FindPassByLightMode(Shader::kDefaultLightMode), 1);
  const PassState& st = s->Pass(0).state;
  EXPECT_EQ(st.cull.value, 0);
  EXPECT_EQ(st.zTest.value, static_cast<int>(CompareFunction::Equal));
  EXPECT_EQ(st.zWrite.value, 0);
  // One bit per channel in a mask of four: RG gives 8 + 4 = 12.
  EXPECT_EQ(st.colorMask, 0xc);
  // A value in brackets is kept as a property id, to be looked up in the material, instead of a
  // number.
  EXPECT_EQ(st.stencilRef.propertyId, PropertyIds::Get("_Ref"));
  EXPECT_EQ(st.stencilState.pass, StencilOp::Replace);
  // Below both groups no pass is left, yet the shader can still be found by name.
  s->maximumLOD = 50;
  EXPECT_EQ(s->PassCount(), 0);
  EXPECT_EQ(Shader::Find("Test/Header"), s.get());
}

TEST_F(GfxTest, SrgbPicturesAreDecodedAndMipMapsAverage) {
  Ref<Shader> s = Shader::Parse(R"(@shader Test/Tex
@property _MainTex texture white
@pass P
@vertex
out vec2 uv;
void main() { uv = kesto_UV0; gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
in vec2 uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, uv); }
)",
                                "test/tex.shader");
  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> m = MakeRef<Material>(s);
  // Both textures hold the same bytes and differ only in the linear flag. Linear data is sampled
  // as stored, 128; sRGB data is decoded first, (128 / 255) to about 0.216, which is 55 on screen.
  auto flat = [](bool linear) {
    Ref<Texture2D> t = MakeRef<Texture2D>(2, 2, false, linear);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) t->SetPixel(x, y, {128, 128, 128, 255});
    t->Apply();
    return t;
  };
  Clear();
  OrthoView();
  m->SetTexture("_MainTex", flat(true));
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_TRUE(Near(Graphics::ReadScreen().At(32, 32), {128, 128, 128, 255}));
  m->SetTexture("_MainTex", flat(false));
  GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  EXPECT_TRUE(Near(Graphics::ReadScreen().At(32, 32), {55, 55, 55, 255}));

  // A 16x16 checkerboard on 4x4 pixels reads its mip level of averages.
  for (bool mips : {false, true}) {
    Ref<Texture2D> checker = MakeRef<Texture2D>(16, 16, mips, true);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        checker->SetPixel(x, y, (x + y) % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255));
    checker->SetFilterMode(mips ? FilterMode::Trilinear : FilterMode::Point);
    checker->Apply();
    // The whole chain is 16, 8, 4, 2, 1: five levels.
    EXPECT_EQ(checker->MipMapCount(), mips ? 5 : 1);
    m->SetTexture("_MainTex", checker);
    Clear();
    // Each pixel spans 4 x 4 texels, which selects the 4 x 4 level, where black and white average
    // to about 128. Without mips, point filtering picks one texel, so the result is pure black or
    // white.
    GpuDraw::Draw(*quad, 0, At(0, 0, 5, 0.125f), *m, 0);  // 4x4 pixels at 30..33
    Color32 c = Graphics::ReadScreen().At(31, 31);
    if (mips)
      EXPECT_TRUE(Near(c, {128, 128, 128, 255}, 3)) << ::testing::PrintToString(c);
    else
      EXPECT_TRUE(c.r == 0 || c.r == 255);
  }
}

TEST_F(GfxTest, AResourceCycleLeavesNoGlObjectBehind) {
  OrthoView();
  {  // warm the shared state first: the error shader and default textures live on
    Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Cube);
    Ref<Material> m = MakeRef<Material>(Unlit());
    GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  }
  // Taken after the block above has released its mesh and material, so what is counted here is
  // only what is meant to stay.
  int64_t before = GpuObjects::LiveTotal();
  int meshes = Mesh::LiveCount(), targets = RenderTexture::LiveCount();
  // Each round makes its own mesh, texture, target, shader and material, and drops the last Ref to
  // them at its end. An object leaked per round would raise a count by 20.
  for (int i = 0; i < 20; ++i) {
    Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    Ref<Texture2D> t = MakeRef<Texture2D>(8, 8);
    t->Apply();
    Ref<RenderTexture> rt = MakeRef<RenderTexture>(
        RenderTextureDescriptor{.width = 16, .height = 16, .depthBufferBits = 24});
    rt->Create();
    Ref<Shader> s = Shader::Parse(std::string(kUnlit).replace(8, 9, "Test/Cycle"), "cycle.shader");
    Ref<Material> m = MakeRef<Material>(s);
    GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0);
  }
  EXPECT_EQ(GpuObjects::LiveTotal(), before);
  EXPECT_EQ(Mesh::LiveCount(), meshes);
  EXPECT_EQ(RenderTexture::LiveCount(), targets);
}

// A texture's scale and offset that nothing set read unscaled and unmoved; set, they read back.
TEST_F(GfxTest, AnUnsetTextureScaleAndOffsetIsTheIdentity) {
  // In such a vector x and y are the scale, z and w the offset. The shader declares neither name
  // read here, so the identity comes from the name _MainTex_ST itself; another unset vector reads
  // as zero.
  Ref<Material> m = MakeRef<Material>(Unlit());
  EXPECT_EQ(m->GetVector("_MainTex_ST"), glm::vec4(1, 1, 0, 0));
  EXPECT_EQ(m->GetVector("_Other"), glm::vec4(0));
  m->SetVector("_MainTex_ST", {2, 3, 0.5f, 0});
  EXPECT_EQ(m->GetVector("_MainTex_ST"), glm::vec4(2, 3, 0.5f, 0));
}

// Each face of a cube map is what a shader samples in that face's direction.
TEST_F(GfxTest, ACubeMapIsSampledByDirection) {
  Ref<Shader> s = Shader::Parse(R"(@shader Test/Cube
@property _Dir vector 1 0 0 0
@pass P
@vertex
void main() { gl_Position = kesto_ObjectToClip(kesto_Position); }
@fragment
uniform samplerCube _Cube;
uniform vec4 _Dir;
out vec4 fragColor;
void main() { fragColor = texture(_Cube, _Dir.xyz); }
)",
                                "test/cube.shader");
  Ref<Cubemap> cube = MakeRef<Cubemap>(2);
  // In the order +X, -X, +Y, -Y, +Z, -Z, matching CubemapFace and the directions below. Each face
  // has one flat colour, so its orientation does not matter, and channels of 0 or 255 are the same
  // with or without sRGB decoding.
  const Color32 colours[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                              {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) cube->SetPixel(static_cast<CubemapFace>(f), x, y, colours[f]);
  cube->Apply();
  EXPECT_EQ(cube->GetPixel(CubemapFace::NegativeZ, 1, 1), colours[5]);
  // A face of size 2 has coordinates 0 and 1, so x = 2 is the first one outside.
  EXPECT_THROW(cube->SetPixel(CubemapFace::PositiveX, 2, 0, colours[0]), IndexOutOfRangeException);
  EXPECT_THROW(Cubemap(0), ArgumentOutOfRangeException);

  Ref<Mesh> quad = Mesh::CreatePrimitive(PrimitiveType::Quad);
  Ref<Material> m = MakeRef<Material>(s);
  m->SetTexture("_Cube", cube);
  const glm::vec4 directions[6] = {{1, 0, 0, 0},  {-1, 0, 0, 0}, {0, 1, 0, 0},
                                   {0, -1, 0, 0}, {0, 0, 1, 0},  {0, 0, -1, 0}};
  OrthoView();
  for (int f = 0; f < 6; ++f) {
    Clear();
    m->SetVector("_Dir", directions[f]);
    ASSERT_TRUE(GpuDraw::Draw(*quad, 0, At(0, 0, 5), *m, 0));
    EXPECT_TRUE(Near(Graphics::ReadScreen().At(32, 32), colours[f])) << "face " << f;
  }
}

}  // namespace gfx_test
