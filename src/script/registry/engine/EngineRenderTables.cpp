// KestoEngine: the rendering tables (lights, materials, cameras, textures, renderers and the
// scene's fog settings).
#include <algorithm>

#include "kesto/base/ArgumentRange.h"
#include "kesto/base/geometry/Rect.h"
#include "kesto/gfx/lighting/Light.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/tween/TweenKey.h"
#include "kesto/tween/TweenerCore.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"
#include "tolk/values/Records.h"

namespace Corvath {

// The scripts' views of two engine enumerations, with the values they export: the camera's
// clear modes without the sky, and of the light kinds only the point light. The numbers are the
// engine's, so IntToEnum reaches the others.
enum class CameraClearMode : int32_t { Skybox = 1, Color = 2, Depth = 3, Nothing = 4 };
enum class LightKind : int32_t { Spot = 0, Directional = 1, Point = 2 };

}  // namespace Corvath

// Color and SolidColor are two names for the same value, 2. Skybox gets no name here, yet the
// clearFlags setter still accepts its number, 1.
KESTO_ENUM_NAMES(Corvath::CameraClearMode, {"Color", 2}, {"SolidColor", 2}, {"Depth", 3},
                 {"Nothing", 4})
KESTO_ENUM_NAMES(Corvath::LightKind, {"Point", 2})

namespace Corvath {

using namespace KestoEngine;

namespace {
// The property functions take a name or a property id.
struct MaterialShapes {
  // The name and id versions have different names instead of being overloads, so each address can
  // be handed to the binder as a template argument without a cast.
  static bool Has(Material& m, std::string_view n) { return m.HasProperty(n); }
  // The id is turned back into its name first, so both versions ask the material the same
  // question.
  static bool HasId(Material& m, int32_t id) { return m.HasProperty(PropertyIds::Name(id)); }
  static void Float(Material& m, std::string_view n, float v) { m.SetFloat(n, v); }
  static void FloatId(Material& m, int32_t id, float v) { m.SetFloat(id, v); }
  static void SetColor(Material& m, std::string_view n, Color c) { m.SetColor(n, c); }
  // By id a colour is written as a plain vector in the order r, g, b, a: red at half opacity goes
  // in as {1, 0, 0, 0.5}.
  static void SetColorId(Material& m, int32_t id, Color c) {
    m.SetVector(id, {c.r, c.g, c.b, c.a});
  }
  static void Vector(Material& m, std::string_view n, Vector4 v) { m.SetVector(n, v); }
  static void VectorId(Material& m, int32_t id, Vector4 v) { m.SetVector(id, v); }
  static Color GetColor(Material& m, std::string_view n) { return m.GetColor(n); }
  static Color GetColorId(Material& m, int32_t id) { return m.GetColor(PropertyIds::Name(id)); }
  // Builds a separate list of strings. SetKeywords depends on that, because it disables keywords
  // while walking the result.
  static std::vector<std::string> Keywords(Material& m) {
    std::vector<std::string> out;
    for (const std::string& k : m.Keywords().All()) out.push_back(k);
    return out;
  }
  // Replaces the whole set instead of adding to it. With A and B on and {B, C} given, A and B are
  // disabled, then B and C enabled. An empty list only disables.
  static void SetKeywords(Material& m, std::vector<std::string> keywords) {
    // Disabling has to come before enabling, or a keyword found in both the old and the new set
    // would end up off.
    for (const std::string& k : Keywords(m)) m.DisableKeyword(k);
    for (const std::string& k : keywords) m.EnableKeyword(k);
  }
};
// Sizes a device can hold; a script's 1e9 x 1e9 is an argument error, not an allocation.
constexpr int32_t kMaxTextureSide = 16384;
// The most points a script can give a line: 1,048,576. It bounds the resize in positionCount and
// keeps the count well within an int32_t.
constexpr int32_t kMaxLinePositions = 1 << 20;

// Both limits are inclusive: 1 and 16384 pass, 0 and 16385 throw. At the largest size the pixel
// count is 268,435,456, which still fits in an int32_t.
void CheckTextureSides(int32_t w, int32_t h) {
  if (w < 1 || h < 1 || w > kMaxTextureSide || h > kMaxTextureSide)
    throw ArgumentOutOfRangeException("a texture's sides must be 1 to 16384 pixels");
}

Ref<Texture2D> NewTexture(int32_t w, int32_t h, bool mipChain, bool linear) {
  // The check comes before the texture is made, so a refused size allocates nothing. The other two
  // makers below keep the same order.
  CheckTextureSides(w, h);
  return MakeRef<Texture2D>(w, h, mipChain, linear);
}

// The longer shapes: a pixel layout (the engine's number for it) with a mip-chain flag or a
// mip count, or a layout by channels and encoding with creation flags.
Ref<Texture2D> NewTexture(int32_t w, int32_t h, int32_t format, int32_t mipCount, bool linear) {
  CheckTextureSides(w, h);
  return MakeRef<Texture2D>(w, h, static_cast<TextureFormat>(format), mipCount, linear);
}
// Kept under its own name because, as an overload of NewTexture, it would differ only in its last
// parameter, int32_t against bool, and those convert silently into each other. Here the format
// number is read as a GraphicsFormat, not a TextureFormat.
Ref<Texture2D> NewGraphicsTexture(int32_t w, int32_t h, int32_t format, int32_t mipCount,
                                  int32_t flags) {
  CheckTextureSides(w, h);
  return MakeRef<Texture2D>(w, h, static_cast<GraphicsFormat>(format), mipCount, flags);
}

// A colour target of a script's size; the same limits as a texture's.
RenderTextureDescriptor TargetDescriptor(int32_t w, int32_t h, int32_t depth) {
  // The same bounds as CheckTextureSides, written out again so that the error speaks of a render
  // texture.
  if (w < 1 || h < 1 || w > kMaxTextureSide || h > kMaxTextureSide)
    throw ArgumentOutOfRangeException("a render texture's sides must be 1 to 16384 pixels");
  // Whatever is not set below keeps the descriptor's own default; the callers that need more, such
  // as a colour format or sRGB, set it on the returned value.
  RenderTextureDescriptor d;
  d.width = w;
  d.height = h;
  d.depthBufferBits = depth;
  return d;
}

// The camera's field-of-view tween, keyed to the camera so its kills reach it.
Ref<TweenerCore<float>> FieldOfViewTween(Camera& camera, float endValue, float duration) {
  // The tween outlives this call and may outlive the camera, so the two closures hold a handle and
  // not the reference. Once the camera is gone the getter reads 0 and the setter does nothing.
  Handle<Camera> self(&camera);
  auto tween =
      TweenerCore<float>::To(TweenGetter<float>([self] { return self ? self->fieldOfView : 0.0f; }),
                             TweenSetter<float>([self](float v) {
                               if (Camera* c = self.TryGet()) c->fieldOfView = v;
                             }),
                             endValue, duration);
  tween->target = TweenKey::Of(&camera);
  return tween;
}

ViewRect ToViewRect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// A sprite whose border (left, bottom, right, top pixels) is kept whole when sliced; the
// border must fit inside the rectangle.
Ref<Sprite> BorderedSprite(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                           Vector4 border) {
  // Left and right (x and z) share the width; bottom and top (y and w) share the height. In a
  // rectangle 10 wide, 4 and 6 pass because they just fill it, while 4 and 7 throw.
  if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 ||
      border.x + border.z > rect.width || border.y + border.w > rect.height)
    throw ArgumentException("a sprite's border must be 0 or more and fit inside its rectangle");
  // Made only after the border has passed, so a bad border leaves no sprite behind. Create takes
  // no border, which is why it is stored afterwards.
  Ref<Sprite> sprite = Sprite::Create(texture, ToViewRect(rect), pivot, pixelsPerUnit);
  sprite->border = border;
  return sprite;
}

// Turns the raw pointers a script's list arrives as into the counted references the renderer's
// setters take, with the same length and order.
std::vector<Ref<Material>> Refs(const std::vector<Material*>& m) { return {m.begin(), m.end()}; }

// The renderer table's New(): a renderer on no scene object (see Component::Exists), which has
// nothing to draw.
struct AloneRenderer final : Renderer {
  Mesh* MeshFor(const Camera*) override { return nullptr; }
};

// A colour format by the engine's number for it.
RenderTextureFormat ColorFormat(int32_t format) {
  using F = RenderTextureFormat;
  // The cases are the full list of formats a script may use. There is no default branch, so any
  // other number drops out of the switch to the throw below; a further format has to be added here
  // before scripts can reach it.
  switch (static_cast<F>(format)) {
    case F::ARGB32:
    case F::Depth:
    case F::ARGBHalf:
    case F::Shadowmap:
    case F::RGB565:
    case F::Default:
    case F::DefaultHDR:
    case F::RFloat:
    case F::RHalf:
    case F::R8:
    case F::RGB111110Float:
      return static_cast<F>(format);
  }
  throw ArgumentOutOfRangeException("no render texture format numbered " + std::to_string(format));
}

// A target of a script's size and colour format.
RenderTextureDescriptor TargetDescriptor(int32_t w, int32_t h, int32_t depth, int32_t format) {
  // Sides are checked before the format, so when both are wrong the error is about the sides.
  RenderTextureDescriptor d = TargetDescriptor(w, h, depth);
  d.colorFormat = ColorFormat(format);
  return d;
}

// How the colour of a target is encoded: 0 the engine's default and 1 linear store it as it
// is, 2 stores it sRGB-encoded.
RenderTextureDescriptor WithReadWrite(RenderTextureDescriptor d, int32_t readWrite) {
  if (readWrite < 0 || readWrite > 2)
    throw ArgumentOutOfRangeException("readWrite is 0 (default), 1 (linear) or 2 (sRGB)");
  // Only 2 turns encoding on: 0 and 1 both give false. The descriptor came in by value, so the
  // caller's copy is unchanged unless it takes the result.
  d.sRGB = readWrite == 2;
  return d;
}

// Samples a pixel; targets here draw single-sampled, so any valid count gives the same target.
void CheckAntiAliasing(int32_t samples) {
  // The count is checked and then dropped; nothing of it goes into a descriptor. 3 throws even
  // though it lies between two valid counts.
  if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    throw ArgumentOutOfRangeException("antiAliasing is 1, 2, 4 or 8 samples");
}

// The further options of a temporary target. Memoryless bits (colour 1, depth 2, samples 4)
// allow a tiled GPU to drop the target's contents; targets here always keep them. Of the stereo
// usages (0 to 3) every one draws the one view there is.
RenderTextureDescriptor TemporaryDescriptor(int32_t w, int32_t h, int32_t depth, int32_t format,
                                            int32_t readWrite, int32_t antiAliasing,
                                            int32_t memoryless, int32_t vrUsage) {
  // The extra options are checked first, then the sides and the format inside TargetDescriptor,
  // and readWrite last. With several bad arguments, the first in that order is the one reported.
  CheckAntiAliasing(antiAliasing);
  // Three bits make 0 to 7 the full range of combinations: 5, for instance, is colour (1) with
  // samples (4). The value is checked only and never reaches the descriptor.
  if (memoryless < 0 || memoryless > 7)
    throw ArgumentOutOfRangeException("memorylessMode is a set of the bits 1, 2 and 4");
  if (vrUsage < 0 || vrUsage > 3) throw ArgumentOutOfRangeException("vrUsage is 0 to 3");
  return WithReadWrite(TargetDescriptor(w, h, depth, format), readWrite);
}

// Each shape of GetTemporary ends here. The target belongs to the pool's cycle: a script hands it
// back with ReleaseTemporary, which calls ReleasePooled.
Ref<RenderTexture> Temporary(const RenderTextureDescriptor& d) {
  return RenderTargets::GetPooled(d);
}

// A keyword of one shader's keyword space: the engine's keyword value.
struct ShaderKeyword {
  // A plain pointer that keeps nothing alive. The conversion from a Lua record refuses a null
  // shader, and KeywordOf relies on that when it names the shader in its error.
  Shader* shader = nullptr;
  std::string name;
};

// The keyword functions' second shape: the keyword must belong to the material's shader.
const std::string& KeywordOf(Material& m, const ShaderKeyword& k) {
  // Shaders are compared by identity, not by name. A material without a shader matches no keyword,
  // so it takes the throw too and is reported as "(none)".
  if (k.shader != m.GetShader())
    throw ArgumentException("keyword " + k.name + " belongs to shader " + k.shader->GetName() +
                            ", not to the material's shader " +
                            (m.GetShader() ? m.GetShader()->GetName() : std::string("(none)")));
  // The reference points into k and lasts only as long as k does. The callers pass their own
  // parameter and use the result within the same statement.
  return k.name;
}
}  // namespace
}  // namespace Corvath

// A keyword value reaches the host as a record {shader = a shader or its name, name = a keyword
// the shader declares}.
template <>
struct tolk::bind::Arg<Corvath::ShaderKeyword> {
  // Checks that the keyword exists in the shader it names. Whether that shader is the material's
  // is a separate question, left to KeywordOf, since no material is known here.
  static Corvath::ShaderKeyword Check(lua_State* L, int i) {
    using namespace KestoEngine;
    RecordReader r(L, i, "LocalKeyword", {"shader", "name"});
    Corvath::ShaderKeyword k;
    // A peek at the field's type: it is pushed, inspected and popped again, so the stack is level
    // before the reader fetches the field properly.
    r.Push("shader");
    // lua_type is used because lua_isstring also says yes to numbers, which would send a number
    // down the lookup by name.
    const bool named = lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 1);
    // Both ways of giving the shader may end in null, a name that is not found or a missing
    // object, and share the one error that follows.
    k.shader = named ? Shader::Find(*r.String("shader"))
                     : static_cast<Shader*>(r.Object("shader", TypeOf<Shader>()));
    // The lines after this use k.shader without another test, so they depend on Fail not
    // returning.
    if (!k.shader) r.Fail("shader", "no such shader");
    k.name = r.String("name").value_or("");
    const auto& declared = k.shader->Keywords();
    // The match is exact, including case, against the keywords this shader declares.
    if (std::find(declared.begin(), declared.end(), k.name) == declared.end())
      r.Fail("name", "shader " + k.shader->GetName() + " has no keyword '" + k.name + "'");
    return k;
  }
  // Looks only at whether the value is a record, not at its fields; those are judged in Check. Two
  // record types therefore look alike here, so a function should not offer both in the same
  // position of equally long shapes.
  static bool Is(lua_State* L, int i) { return IsRecord(L, i); }
  static const char* Name() { return "table"; }  // a LocalKeyword record
};

// A render texture descriptor reaches the host as a record: {width = 256, height = 128,
// colorFormat = 0, depthBufferBits = 24, sRGB = false, useMipMap = false, mipCount = 0,
// enableRandomWrite = false, msaaSamples = 1, memoryless = 0, useDynamicScale = false}. Width
// and height are needed; the rest default as shown.
template <>
struct tolk::bind::Arg<KestoEngine::RenderTextureDescriptor> {
  static KestoEngine::RenderTextureDescriptor Check(lua_State* L, int i) {
    using namespace KestoEngine;
    RecordReader r(
        L, i, "RenderTextureDescriptor",
        {"width", "height", "colorFormat", "depthBufferBits", "sRGB", "useMipMap", "mipCount",
         "enableRandomWrite", "msaaSamples", "memoryless", "useDynamicScale"});
    // Kept as optionals so that a missing side can be told from a side given as 0, which is
    // refused later by the size check.
    std::optional<int32_t> w = r.Int("width"), h = r.Int("height");
    // Names the first side that is missing: width when both are absent, height only when width is
    // there. The dereferences below depend on Fail not returning.
    if (!w || !h) r.Fail(w ? "height" : "width", "needed");
    // Going through TargetDescriptor gives records the same size limits as the shapes that take
    // plain numbers. A depthBufferBits left out becomes 0.
    RenderTextureDescriptor d =
        Corvath::TargetDescriptor(*w, *h, r.Int("depthBufferBits").value_or(0));
    // Without a colorFormat the descriptor keeps its own default; a given number has to be one
    // ColorFormat lists.
    if (auto f = r.Int("colorFormat")) d.colorFormat = Corvath::ColorFormat(*f);
    d.sRGB = r.Boolean("sRGB").value_or(false);
    d.useMipMap = r.Boolean("useMipMap").value_or(false);
    d.mipCount = r.Int("mipCount").value_or(0);
    d.enableRandomWrite = r.Boolean("enableRandomWrite").value_or(false);
    // A missing count is taken as 1, which passes. As in the numbered shapes, the count is checked
    // but not stored.
    Corvath::CheckAntiAliasing(r.Int("msaaSamples").value_or(1));
    // Tested only when present, and not stored either, since targets keep their contents whatever
    // the bits say.
    if (auto m = r.Int("memoryless"); m && (*m < 0 || *m > 7))
      r.Fail("memoryless", "bits 1, 2 and 4");
    // Read and then dropped: no member of the descriptor is set from it.
    r.Boolean("useDynamicScale");
    return d;
  }
  static bool Is(lua_State* L, int i) { return IsRecord(L, i); }
  static const char* Name() { return "table"; }  // a RenderTextureDescriptor record
};

namespace Corvath {

// This table adds colour and intensity to what Behaviour offers. The kind of light is not a
// property here, although its enumeration is registered further down.
void KestoEngine_LightWrap::Register(tolk::Binder& b) {
  b.Class<Light, Behaviour>("Light", "KestoEngine.Light")
      .Constructor<&tolk::bind::New<Light>>()
      .Equality()
      .Variable<&Light::color>("color")
      .Variable<&Light::intensity>("intensity");
}

// Property functions take a name or an id through the pairs in MaterialShapes. A keyword given as
// a record passes two checks before it is switched: its shader must declare it, and that shader
// must be this material's.
void KestoEngine_MaterialWrap::Register(tolk::Binder& b) {
  using S = MaterialShapes;
  b.Class<Material, EngineObject>("Material", "KestoEngine.Material")
      .Constructor<[](EngineObject* source) {
        // A shader, or a material to copy.
        if (auto* m = As<Material>(source)) return Material::Clone(*m);
        // New takes the common base type, so the two accepted kinds are told apart here by trying
        // each in turn; whatever is neither falls through to the throw.
        if (auto* s = As<Shader>(source)) return MakeRef<Material>(Ref<Shader>(s));
        throw ArgumentException("Material.New takes a shader or a material");
      }>({"source"})
      .Function<&S::Has, &S::HasId>("HasProperty", {"name"})
      .Function<[](Material& m, std::string_view k) { m.EnableKeyword(k); },
                [](Material& m, ShaderKeyword k) { m.EnableKeyword(KeywordOf(m, k)); }>(
          "EnableKeyword", {"keyword"})
      .Function<[](Material& m, std::string_view k) { m.DisableKeyword(k); },
                [](Material& m, ShaderKeyword k) { m.DisableKeyword(KeywordOf(m, k)); }>(
          "DisableKeyword", {"keyword"})
      .Function<&S::Float, &S::FloatId>("SetFloat", {"name", "value"})
      .Function<&S::SetColor, &S::SetColorId>("SetColor", {"name", "value"})
      .Function<&S::Vector, &S::VectorId>("SetVector", {"name", "value"})
      .Function<&S::GetColor, &S::GetColorId>("GetColor", {"name"})
      .Equality()
      .Variable<[](Material& m) {
        // The vector holds the scale in x and y and the offset in z and w; only the first half is
        // given to scripts.
        glm::vec4 st = m.MainTextureScaleOffset();
        return Vector2(st.x, st.y);
      },
                [](Material& m, Vector2 s) {
                  // Scale and offset share one property, so the current offset is read first and
                  // written back with the new scale. With {1, 1, 0.5, 0} stored, a scale of (2, 3)
                  // gives {2, 3, 0.5, 0}.
                  glm::vec4 st = m.MainTextureScaleOffset();
                  m.SetVector("_MainTex_ST", {s.x, s.y, st.z, st.w});
                }>("mainTextureScale")
      .Variable<&Material::RenderQueue, &Material::SetRenderQueue>("renderQueue")
      .Variable<&S::Keywords, &S::SetKeywords>("shaderKeywords");
}

// The cullingMask casts keep all 32 bits as they are in both directions: a script's -2 is stored
// as 0xFFFFFFFE, every layer but layer 0. Reading targetTexture gives the plain pointer held by
// the camera's reference, which is null when none is set.
void KestoEngine_CameraWrap::Register(tolk::Binder& b) {
  b.Class<Camera, Behaviour>("Camera", "KestoEngine.Camera")
      .Constructor<&tolk::bind::New<Camera>>()
      .Function<[](Camera& c, Vector3 screen) { return c.ScreenPointToRay(screen); },
                // Cameras here draw one view: each eye (mono 0, left 1, right 2) sees it.
                [](Camera& c, Vector3 screen, int32_t eye) {
                  // The eye is checked and then dropped; the ray is the same as in the shape
                  // without it.
                  if ((eye < 0) || (eye > 2))
                    throw ArgumentOutOfRangeException("eye is 0 (mono), 1 (left) or 2 (right)");
                  return c.ScreenPointToRay(screen);
                }>("ScreenPointToRay", {"pos", "eye"})
      .Function<&FieldOfViewTween>("DOFieldOfView", {"endValue", "duration"})
      .Equality()
      .Variable<&Camera::nearClipPlane>("nearClipPlane")
      // One bit a layer; scripts see the bits as a signed integer, so all layers read -1.
      .Variable<[](Camera& c) { return static_cast<int32_t>(c.cullingMask); },
                [](Camera& c, int32_t mask) { c.cullingMask = static_cast<uint32_t>(mask); }>(
          "cullingMask")
      .Variable<[](Camera& c) { return static_cast<CameraClearMode>(c.clearFlags); },
                [](Camera& c, CameraClearMode v) {
                  const auto n = static_cast<int32_t>(v);
                  // A script can make an enumeration value from any number, so the range is tested
                  // here and not left to the type. 5 throws, and the camera keeps its old flags.
                  if ((n < 1) || (n > 4)) throw ArgumentOutOfRangeException("clearFlags");
                  // The two enumerations share their numbers, which is what lets the value cross
                  // from one to the other as an integer.
                  c.clearFlags = static_cast<CameraClearFlags>(n);
                }>("clearFlags")
      .Variable<[](Camera& c) { return c.targetTexture.get(); },
                [](Camera& c, RenderTexture* t) { c.targetTexture = t; }>("targetTexture")
      .Variable<&Camera::Main>("main");
}

// There is no constructor on this table; textures are made through the tables registered beneath
// it, Texture2D and RenderTexture.
void KestoEngine_TextureWrap::Register(tolk::Binder& b) {
  b.Class<Texture, EngineObject>("Texture", "KestoEngine.Texture")
      .Equality()
      .Variable<&Texture::Width,
                [](Texture& t, int32_t w) {
                  // Resize wants both sides, so the new width is paired with the current height.
                  // The check runs first, so a refused width leaves the texture as it was. Setting
                  // both sides resizes twice: 64 x 64 to 128 x 256 passes through 128 x 64.
                  CheckTextureSides(w, t.Height());
                  t.Resize(w, t.Height());
                }>("width")
      .Variable<&Texture::Height, [](Texture& t, int32_t h) {
        CheckTextureSides(t.Width(), h);
        t.Resize(t.Width(), h);
      }>("height");
}

void KestoEngine_Texture2DWrap::Register(tolk::Binder& b) {
  // With four or five arguments the type of the last one picks the shape. A boolean there reads
  // the format number as a TextureFormat, an integer reads it as a GraphicsFormat, so the same
  // number can mean different layouts. The two-number shape has mipmaps on and linear off.
  b.Class<Texture2D, Texture>("Texture2D", "KestoEngine.Texture2D")
      .Constructor<[](int32_t w, int32_t h) { return NewTexture(w, h, true, false); },
                   [](int32_t w, int32_t h, int32_t format, bool mipChain) {
                     // The flag becomes a mip count: true gives -1, which leaves the number of
                     // levels to the texture, and false gives 1, the full-size level alone.
                     return NewTexture(w, h, format, mipChain ? -1 : 1, false);
                   },
                   [](int32_t w, int32_t h, int32_t format, int32_t flags) {
                     // This shape has no mip argument, so it passes the same -1 as a mip-chain
                     // flag of true.
                     return NewGraphicsTexture(w, h, format, -1, flags);
                   },
                   [](int32_t w, int32_t h, int32_t format, bool mipChain, bool linear) {
                     return NewTexture(w, h, format, mipChain ? -1 : 1, linear);
                   },
                   [](int32_t w, int32_t h, int32_t format, int32_t mipCount, bool linear) {
                     return NewTexture(w, h, format, mipCount, linear);
                   },
                   [](int32_t w, int32_t h, int32_t format, int32_t mipCount, int32_t flags) {
                     return NewGraphicsTexture(w, h, format, mipCount, flags);
                   }>({"width", "height", "format", "mipsOrFlags", "linearOrFlags"})
      .Equality();
}

// The plural properties write through SetSharedMaterials and the singular ones through
// SetSharedMaterial. They differ in reading: materials and material go through GetMaterials, while
// sharedMaterials reads the stored list directly. isVisible has a getter only.
void KestoEngine_RendererWrap::Register(tolk::Binder& b) {
  using R = Renderer;
  b.Class<R, Component>("Renderer", "KestoEngine.Renderer")
      .Constructor<[]() -> Ref<R> { return MakeRef<AloneRenderer>(); }>()
      .Equality()
      .Variable<&R::WorldBounds, &R::SetWorldBounds>("bounds")
      .Variable<[](R& r) { return r.IsEnabled(); }, [](R& r, bool on) { r.SetEnabled(on); }>(
          "enabled")
      .Variable<&R::IsVisible>("isVisible")
      .Variable<&R::sortingOrder>("sortingOrder")
      .Variable<[](R& r) { return r.GetMaterials(); },
                [](R& r, std::vector<Material*> m) { r.SetSharedMaterials(Refs(m)); }>("materials")
      .Variable<[](R& r) -> Material* {
        const auto& m = r.GetMaterials();
        // A renderer with no materials gives null here instead of indexing an empty list.
        return m.empty() ? nullptr : m[0].get();
      },
                [](R& r, Material* m) { r.SetSharedMaterial(m); }>("material")
      .Variable<&R::GetSharedMaterial, [](R& r, Material* m) { r.SetSharedMaterial(m); }>(
          "sharedMaterial")
      .Variable<[](R& r) { return r.sharedMaterials; },
                [](R& r, std::vector<Material*> m) { r.SetSharedMaterials(Refs(m)); }>(
          "sharedMaterials");
}

void KestoEngine_SpriteWrap::Register(tolk::Binder& b) {
  b.Class<Sprite, EngineObject>("Sprite", "KestoEngine.Sprite")
      .Function<[](Texture2D* texture, Rect rect, Vector2 pivot) {
        // The scale is left out of the call, so Create's own default for pixels per unit applies.
        return Sprite::Create(texture, ToViewRect(rect), pivot);
      },
                [](Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
                  return Sprite::Create(texture, ToViewRect(rect), pivot, pixelsPerUnit);
                },
                // Sprites here are whole rectangles: the extrusion and mesh type of a tight
                // outline, and a physics outline, have nothing to shape.
                [](Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t) {
                  // The unnamed parameter is the extrusion. It has to be in the signature for a
                  // five-argument call to match, and its value is not used.
                  return Sprite::Create(texture, ToViewRect(rect), pivot, pixelsPerUnit);
                },
                [](Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t,
                   int32_t) {
                  return Sprite::Create(texture, ToViewRect(rect), pivot, pixelsPerUnit);
                },
                [](Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t,
                   int32_t, Vector4 border) {
                  // From seven arguments on the border counts, so the sprite goes through
                  // BorderedSprite and its checks.
                  return BorderedSprite(texture, rect, pivot, pixelsPerUnit, border);
                },
                [](Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t,
                   int32_t, Vector4 border, bool) {
                  return BorderedSprite(texture, rect, pivot, pixelsPerUnit, border);
                }>("Create", {"texture", "rect", "pivot", "pixelsPerUnit", "extrude", "meshType",
                              "border", "generateFallbackPhysicsShape"})
      .Equality();
}

// A sprite is read as the plain pointer inside the renderer's reference, and null when none is
// set. Size goes through GetSize and SetSize, so a write runs the renderer's own code.
void KestoEngine_SpriteRendererWrap::Register(tolk::Binder& b) {
  b.Class<SpriteRenderer, Renderer>("SpriteRenderer", "KestoEngine.SpriteRenderer")
      .Constructor<&tolk::bind::New<SpriteRenderer>>()
      .Equality()
      .Variable<[](SpriteRenderer& r) { return r.sprite.get(); },
                [](SpriteRenderer& r, Sprite* s) { r.sprite = s; }>("sprite")
      .Variable<&SpriteRenderer::GetSize, &SpriteRenderer::SetSize>("size")
      .Variable<&SpriteRenderer::color>("color");
}

// Adds only construction and equality; bounds, materials and the rest come from the Renderer table
// it is registered under.
void KestoEngine_MeshRendererWrap::Register(tolk::Binder& b) {
  b.Class<MeshRenderer, Renderer>("MeshRenderer", "KestoEngine.MeshRenderer")
      .Constructor<&tolk::bind::New<MeshRenderer>>()
      .Equality();
}

// New makes a target outside the pool, while GetTemporary takes one from it. Both build their
// descriptors with the same helpers and so keep the same limits. ReleaseTemporary does nothing
// when given nil.
void KestoEngine_RenderTextureWrap::Register(tolk::Binder& b) {
  using D = RenderTextureDescriptor;
  b.Class<RenderTexture, Texture>("RenderTexture", "KestoEngine.RenderTexture")
      .Constructor<[](RenderTexture* other) {
        // Has to come before the descriptor is read through the pointer on the next line.
        if (!other) throw ArgumentNullException("RenderTexture.New: the texture to copy is nil");
        // Only the descriptor is passed on: the new target has the same size and formats, but not
        // the other one's pixels.
        return MakeRef<RenderTexture>(other->Descriptor());
      },
                   [](D desc) { return MakeRef<RenderTexture>(desc); },
                   [](int32_t w, int32_t h, int32_t depth) {
                     return MakeRef<RenderTexture>(TargetDescriptor(w, h, depth));
                   },
                   [](int32_t w, int32_t h, int32_t depth, int32_t format) {
                     return MakeRef<RenderTexture>(TargetDescriptor(w, h, depth, format));
                   },
                   [](int32_t w, int32_t h, int32_t depth, int32_t format, int32_t readWrite) {
                     // The shorter shapes skip WithReadWrite and so leave sRGB at the descriptor's
                     // default.
                     return MakeRef<RenderTexture>(
                         WithReadWrite(TargetDescriptor(w, h, depth, format), readWrite));
                   }>({"width", "height", "depth", "format", "readWrite"})
      .Function<[](D desc) { return Temporary(desc); },
                [](int32_t w, int32_t h) { return Temporary(TargetDescriptor(w, h, 0)); },
                [](int32_t w, int32_t h, int32_t depth) {
                  return Temporary(TargetDescriptor(w, h, depth));
                },
                [](int32_t w, int32_t h, int32_t depth, int32_t format) {
                  // Up to four arguments there are no further options to check, so these shapes go
                  // straight to TargetDescriptor.
                  return Temporary(TargetDescriptor(w, h, depth, format));
                },
                [](int32_t w, int32_t h, int32_t depth, int32_t format, int32_t readWrite) {
                  // The options not given are filled with values that pass the checks: 1 sample,
                  // no memoryless bits and stereo usage 0. The next shapes replace these one at a
                  // time.
                  return Temporary(TemporaryDescriptor(w, h, depth, format, readWrite, 1, 0, 0));
                },
                [](int32_t w, int32_t h, int32_t depth, int32_t format, int32_t readWrite,
                   int32_t aa) {
                  return Temporary(TemporaryDescriptor(w, h, depth, format, readWrite, aa, 0, 0));
                },
                [](int32_t w, int32_t h, int32_t depth, int32_t format, int32_t readWrite,
                   int32_t aa, int32_t memoryless) {
                  return Temporary(
                      TemporaryDescriptor(w, h, depth, format, readWrite, aa, memoryless, 0));
                },
                [](int32_t w, int32_t h, int32_t depth, int32_t format, int32_t readWrite,
                   int32_t aa, int32_t memoryless, int32_t vrUsage) {
                  return Temporary(
                      TemporaryDescriptor(w, h, depth, format, readWrite, aa, memoryless, vrUsage));
                },
                // Dynamic resolution is the pipeline's own; a script's target keeps its size.
                [](int32_t w, int32_t h, int32_t depth, int32_t format, int32_t readWrite,
                   int32_t aa, int32_t memoryless, int32_t vrUsage, bool) {
                  return Temporary(
                      TemporaryDescriptor(w, h, depth, format, readWrite, aa, memoryless, vrUsage));
                }>("GetTemporary", {"width", "height", "depthBuffer", "format", "readWrite",
                                    "antiAliasing", "memorylessMode", "vrUsage", "useDynamicScale"})
      .Function<[](RenderTexture* temp) {
        // A texture the pool did not hand out is left alone.
        if (temp) RenderTargets::ReleasePooled(temp);
      }>("ReleaseTemporary", {"temp"})
      .Equality();
}

// Scripts see the name CameraClearFlags, while the C++ type behind it is the CameraClearMode
// declared above.
void KestoEngine_CameraClearFlagsWrap::Register(tolk::Binder& b) {
  b.Enum<CameraClearMode>("CameraClearFlags");
}

void KestoEngine_LightTypeWrap::Register(tolk::Binder& b) { b.Enum<LightKind>("LightType"); }

void KestoEngine_LineRendererWrap::Register(tolk::Binder& b) {
  b.Class<LineRenderer, Renderer>("LineRenderer", "KestoEngine.LineRenderer")
      .Constructor<&tolk::bind::New<LineRenderer>>()
      .Function<[](LineRenderer& l, int32_t i, Vector3 p) {
        // With three points, indices 0 to 2 are accepted. An empty line gives the range 0 to -1,
        // which holds no index, so positionCount has to be set before the first SetPosition.
        CheckRange(i, 0, static_cast<int32_t>(l.positions.size()) - 1, "index");
        l.positions[static_cast<size_t>(i)] = p;
      }>("SetPosition", {"index", "position"})
      .Equality()
      .Variable<[](LineRenderer& l) { return static_cast<int32_t>(l.positions.size()); },
                [](LineRenderer& l, int32_t n) {
                  // Has to run before the cast below, where a negative count would turn into a
                  // huge size_t.
                  CheckRange(n, 0, kMaxLinePositions, "positionCount");
                  // Points that remain keep their places: going from 2 to 4 leaves 0 and 1 as they
                  // were, and shrinking drops points from the end.
                  l.positions.resize(static_cast<size_t>(n));
                }>("positionCount");
}

// Current() is asked again on each read and write and its result is not kept, so scripts work on
// whichever settings are current at that moment.
void KestoEngine_RenderSettingsWrap::Register(tolk::Binder& b) {
  // A static library that still compares engine objects, as its engine class is one.
  b.Static<Object>("RenderSettings", "KestoEngine.RenderSettings")
      .Equality()
      .Variable<[] { return RenderSettings::Current().fogStartDistance; },
                [](float v) { RenderSettings::Current().fogStartDistance = v; }>("fogStartDistance")
      .Variable<[] { return RenderSettings::Current().fogEndDistance; },
                [](float v) { RenderSettings::Current().fogEndDistance = v; }>("fogEndDistance")
      .Variable<[] { return RenderSettings::Current().fogColor; },
                [](Color c) { RenderSettings::Current().fogColor = c; }>("fogColor");
}

}  // namespace Corvath
