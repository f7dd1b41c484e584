/*
 * Draws the sky with two components that push their fields into a material as they update. Sky
 * bakes a colour gradient into a one-pixel-wide texture, switches the sun, moon and star layers by
 * shader keyword and installs its material in RenderSettings. Cloud instead gives its material to
 * a mesh object of its own. A blend runs from StartBlending through UpdateBlending to
 * StopBlending, which makes the second gradient the base one. Gradient pixels are rebuilt only
 * when a dirty flag is set or the texture height changes.
 */
#include "render/features/sky/Sky.h"

#include <cfloat>
#include <glm/gtc/quaternion.hpp>

#include "kesto/base/Log.h"
#include "kesto/base/maths/Rotation.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/mesh/Renderer.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/features/sky/BackgroundDome.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(Sky)
KESTO_DEFINE_TYPE(Cloud)

Sky::Sky() {
  // Fill writes row 0 from time 0, so time 0 is the bottom of the sky and time 1 the top.
  SkyGradient.SetKeys({{{0.94f, 0.97f, 0.83f, 1}, 0}, {{0.35f, 0.45f, 0.62f, 1}, 1}},
                      {{1, 0}, {1, 1}});
}

void Sky::Describe(Fields<Sky>& f) {
  f.Add("SkyboxShader", &Sky::SkyboxShader, "the sky shader; nothing is drawn without it")
      .Add("SkyGradient", &Sky::SkyGradient, "sky colours from bottom to top")
      .Add("TextureSize", &Sky::TextureSize, "texels of the gradient texture")
      .Add("SunColor", &Sky::SunColor, "the sun's colour; black turns the sun off")
      .Add("SunOffset", &Sky::SunOffset, "the shader's sun offset")
      .Add("MoonTex", &Sky::MoonTex, "the moon's texture")
      .Add("MoonRotX", &Sky::MoonRotX, "the moon's direction: pitch in degrees")
      .Add("MoonRotY", &Sky::MoonRotY, "the moon's direction: yaw in degrees")
      .Add("MoonSize", &Sky::MoonSize, "the moon's size, 0-1; below 0 the smallest")
      .Add("MoonAlpha", &Sky::MoonAlpha, "the moon's opacity; 0 turns it off")
      .Add("SpaceTex", &Sky::SpaceTex, "the cube map of the stars")
      .Add("SpaceRotX", &Sky::SpaceRotX, "rotation of the stars about X, degrees")
      .Add("SpaceRotY", &Sky::SpaceRotY, "rotation of the stars about Y, degrees")
      .Add("SpaceRotZ", &Sky::SpaceRotZ, "rotation of the stars about Z, degrees")
      .Add("SpaceAlpha", &Sky::SpaceAlpha, "the stars' opacity; 0 turns them off")
      .Add("Stretch", &Sky::Stretch, "the shader's horizon stretch")
      .Add("Exposure", &Sky::Exposure, "the sky's brightness");
}

void Sky::SetGradient(const Gradient& gradient) {
  SkyGradient.SetKeys(gradient.ColorKeys(), gradient.AlphaKeys());
  // A new gradient reaches the texture only through this flag; without it UpdateMaterial keeps
  // binding the old pixels.
  _tex0Dirty = true;
}

void Sky::StartBlending(const Gradient* gradient) {
  if (!gradient) {
    Log::Warning("【渐变天空盒】Gradient为null");
    return;
  }
  _blendGradient.SetKeys(gradient->ColorKeys(), gradient->AlphaKeys());
  isBlending = true;
  // A factor left by an earlier blend is not carried over. Starting again during a blend replaces
  // the second gradient and leaves SkyGradient alone.
  _blendFactor = 0;
  _tex1Dirty = true;
}

void Sky::UpdateBlending(float factor) {
  if (!isBlending) {
    Log::Warning("【渐变天空盒】没有在blending状态");
    return;
  }
  // Stored as given, without clamping; it reaches the shader at the next UpdateMaterial.
  _blendFactor = factor;
}

void Sky::StopBlending() {
  if (!isBlending) {
    Log::Warning("【渐变天空盒】没有在blending状态");
    return;
  }
  // The second gradient becomes the base whatever the factor has reached: a blend stopped at 0.4
  // still ends on its target gradient.
  SkyGradient.SetKeys(_blendGradient.ColorKeys(), _blendGradient.AlphaKeys());
  _tex0Dirty = true;
  isBlending = false;
}

bool Sky::PrepareMaterial() {
  if (!_material) {
    if (!SkyboxShader) return false;
    _material = MakeRef<Material>(SkyboxShader);
  }
  // Repeated at each update and not just at creation, so this sky takes the slot back if something
  // else has replaced it.
  RenderSettings::Current().skybox = _material;
  return true;
}

void Sky::OnUpdate() {
  // UpdateMaterial dereferences _material, so it may run only after this succeeds. Disabling the
  // component keeps the warning from repeating each frame while there is no shader.
  if (!PrepareMaterial()) {
    Log::Warning("【渐变天空盒】无法创建天空盒材质，天空盒已关闭");
    SetEnabled(false);
    return;
  }
  UpdateMaterial();
}

void Sky::OnDisable() {
  // Only this sky's own material is taken out; a skybox installed by other code stays.
  if (_material && RenderSettings::Current().skybox == _material)
    RenderSettings::Current().skybox = nullptr;
  // The next enable builds a new material, so a changed SkyboxShader is picked up then. The
  // textures are kept, but the dirty flags make them refill from the current gradients.
  _material = nullptr;
  _tex0Dirty = _tex1Dirty = true;
}

// Recreates the texture when there is none or the height differs, then refills it if dirty. The
// height must be at least 2 because of the division by height - 1; the smallest TextureSize is 32.
void Sky::Fill(Ref<Texture2D>& tex, bool& dirty, int height, const Gradient& gradient) {
  if (!tex || tex->Height() != height) {
    tex = MakeRef<Texture2D>(1, height, false, false);
    tex->SetWrapMode(WrapMode::Clamp);
    tex->SetFilterMode(FilterMode::Bilinear);
    dirty = true;
  }
  if (!dirty) return;
  for (int i = 0; i < height; ++i) {
    // Dividing by height - 1 puts both ends exactly on the gradient: of 32 rows, row 0 samples 0
    // and row 31 samples 31 / 31 = 1.
    Color c = gradient.Evaluate(static_cast<float>(i) / static_cast<float>(height - 1));
    c.a = 1;  // 24-bit: no alpha
    tex->SetPixel(0, i, c.To32());
  }
  tex->Apply();
  dirty = false;
}

namespace {
// Switches one sky layer's keyword pair: `on` alone when shown, `off` alone (when there is one)
// when hidden. Answers `shown`.
bool ShowLayer(Material& m, bool shown, const char* on, const char* off) {
  if (shown) {
    if (off) m.DisableKeyword(off);
    m.EnableKeyword(on);
  } else {
    m.DisableKeyword(on);
    if (off) m.EnableKeyword(off);
  }
  return shown;
}
}  // namespace

void Sky::UpdateMaterial() {
  Material& m = *_material;
  Fill(_tex0, _tex0Dirty, static_cast<int>(TextureSize), SkyGradient);
  m.SetTexture("_MainTex", _tex0);
  m.SetFloat("_Stretch", Stretch);
  m.SetFloat("_Exposure", Exposure);
  // The test uses the colour's luminance, so alpha plays no part. The default sun gives about
  // 0.344 and is shown; black gives 0, which is below FLT_MIN, and is hidden.
  if (ShowLayer(m, !(0.299f * SunColor.r + 0.587f * SunColor.g + 0.114f * SunColor.b < FLT_MIN),
                "SUN_ON", "SUN_OFF")) {
    m.SetColor("_SunColor", SunColor);
    m.SetFloat("_SunOffset", SunOffset);
  }
  if (ShowLayer(m, !(MoonAlpha < FLT_MIN), "MOON_ON", "MOON_OFF")) {
    m.SetTexture("_MoonTex", MoonTex);
    const Vector3 dir = Rotation::Euler(MoonRotX, MoonRotY, 0) * Vector3(0, 0, 1);
    // The shader's value runs opposite to MoonSize: 0 gives 8, the default 0.8 gives 2, and 1 or
    // more gives 0.5. Negative sizes give 8 as well.
    const float size = MoonSize < 0 ? 8 : 8 - 7.5f * std::min(MoonSize, 1.0f);
    m.SetVector("_MoonDirSize", {dir.x, dir.y, dir.z, size});
    m.SetFloat("_MoonAlpha", MoonAlpha);
  }
  // A hidden space layer turns both of its keywords off.
  m.DisableKeyword("SPACE_OFF");
  if (ShowLayer(m, !(SpaceAlpha < FLT_MIN), "SPACE_ON", nullptr)) {
    m.SetTexture("_SpaceTex", SpaceTex);
    m.SetMatrix("_SpaceTrans", glm::mat4_cast(Rotation::Euler(SpaceRotX, SpaceRotY, SpaceRotZ).q));
    m.SetFloat("_SpaceAlpha", SpaceAlpha);
  }
  if (!isBlending) {
    m.DisableKeyword("BLEND_ON");
  } else {
    // The second texture is filled only during a blend, and a TextureSize changed meanwhile
    // rebuilds it here at the same height as the first.
    Fill(_tex1, _tex1Dirty, static_cast<int>(TextureSize), _blendGradient);
    m.EnableKeyword("BLEND_ON");
    m.SetTexture("_BlendTex", _tex1);
    m.SetFloat("_BlendFactor", _blendFactor);
  }
}

// ---- Cloud ------------------------------------------------------------------------------------

void Cloud::Describe(Fields<Cloud>& f) {
  f.Add("SkyDome", &Cloud::SkyDome, "the object whose mesh filter holds the cloud mesh")
      .Add("CloudShader", &Cloud::CloudShader, "the cloud shader; nothing is drawn without it")
      .Add("CloudTexture", &Cloud::CloudTexture, "the cloud texture; nothing is drawn without it")
      .Add("CloudTextureTiling", &Cloud::CloudTextureTiling, "times the texture repeats")
      .Add("AlphaSaturation", &Cloud::AlphaSaturation, "sharpens the clouds' edges")
      .Add("RotateSpeed", &Cloud::RotateSpeed, "how fast the clouds turn")
      .Add("SkyColor", &Cloud::SkyColor, "tint of the clouds")
      .Add("EnableLightColor", &Cloud::EnableLightColor,
           "lights the clouds from LightTransform with LightColor")
      .Add("LightColor", &Cloud::LightColor, "colour of the light on the clouds")
      .Add("LightStep", &Cloud::LightStep, "the shader's step along the light")
      .Add("LightStrength", &Cloud::LightStrength, "strength of the light on the clouds")
      .Add("LightTransform", &Cloud::LightTransform, "the light's direction")
      .Add("DrawLayer", &Cloud::DrawLayer, kInertField);
}

// Called from OnEnable alone, and the texture is bound only at creation. A shader or texture
// assigned while the cloud is enabled therefore takes effect after it is disabled and enabled
// again.
bool Cloud::PrepareMaterial() {
  if (_material) return true;
  if (!CloudShader || !CloudTexture) return false;
  _material = MakeRef<Material>(CloudShader);
  _material->SetTexture("_MainTex", CloudTexture);
  return true;
}

void Cloud::UpdateMaterial() {
  Material& m = *_material;
  m.SetInt("_TexTiling", CloudTextureTiling);
  m.SetFloat("_AlphaSaturation", AlphaSaturation);
  m.SetFloat("_RotateSpeed", RotateSpeed);
  m.SetColor("_SkyColor", SkyColor);
  if (EnableLightColor) {
    m.EnableKeyword("LIGHT_COLOR");
    m.SetColor("_LightColor", LightColor);
    m.SetFloat("_LightStep", LightStep);
    m.SetFloat("_LightStrength", LightStrength);
    if (Transform* t = LightTransform.TryGet()) {
      // Negated so that the vector points back towards the light. Without a LightTransform the
      // material keeps the direction it had.
      const Vector3 f = t->Forward();
      m.SetVector("_LightDir", {-f.x, -f.y, -f.z, 0});
    }
  } else {
    m.DisableKeyword("LIGHT_COLOR");
  }
}

void Cloud::OnEnable() {
  // The order matters: UpdateMaterial needs the material that PrepareMaterial makes, and neither
  // runs when the dome yields no mesh.
  if (BackgroundDome::PrepareMesh(SkyDome.TryGet(), _mesh) && PrepareMaterial()) UpdateMaterial();
}

void Cloud::OnDisable() {
  _material = nullptr;
  // The drawn object is only hidden, so the next enable can reuse it.
  if (drawn_) drawn_->SetActive(false);
}

void Cloud::OnUpdate() {
  if (!_mesh || !_material) return;
  UpdateMaterial();
  // Made on first use, and again if the object was destroyed from outside, for example with its
  // scene.
  if (!drawn_ || drawn_->IsDestroyed()) {
    drawn_ = SceneObject::Create("Cloud Layer");
    drawn_->AddComponent<MeshFilter>();
    auto* r = drawn_->AddComponent<MeshRenderer>();
    r->shadowCastingMode = ShadowCastingMode::Off;
    r->receiveShadows = false;
  }
  // Layer, pose, mesh and material are set again each frame, so outside changes to the object do
  // not last and a new _material is picked up.
  drawn_->SetLayer(0);
  drawn_->GetTransform()->SetPosition({0, 0, 0});
  drawn_->GetTransform()->SetRotation(Rotation::Identity());
  drawn_->GetComponent<MeshFilter>()->mesh = _mesh;
  drawn_->GetComponent<MeshRenderer>()->SetSharedMaterial(_material);
  drawn_->SetActive(true);
}

}  // namespace RazEngine
