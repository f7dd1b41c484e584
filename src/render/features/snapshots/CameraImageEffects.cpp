/*
 * Freezes the scene into a UI image and converts colour lookup strips into tables. CameraSnapshot
 * works in three steps: SnapShot lends the main camera's view to its own camera, OnUpdate stops
 * that camera after its frame, and DelSnapShotImg hands the view back. isSnapShoting guards all
 * three, so calls out of turn do nothing. CameraPostEffects publishes a global mask texture on its
 * first frame, then watches SourceLut and LutDimension and calls Convert when either changes.
 */
#include "render/features/snapshots/CameraImageEffects.h"

#include <cmath>

#include "kesto/canvas/UIRect.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(CameraSnapshot)
KESTO_DEFINE_TYPE(CameraPostEffects)

// ---- the one-frame snapshot -------------------------------------------------------------------

void CameraSnapshot::Describe(Fields<CameraSnapshot>& f) {
  f.Add("blurPassShader", &CameraSnapshot::blurPassShader, "the shader that blurs the snapshot");
}

void CameraSnapshot::OnCreate() {
  camera = GetComponent<Camera>();
  // The main camera is looked up once, here; a camera that becomes the main one later is not used
  // by the snapshot.
  sceneCamera = Camera::Main();
  if (blurPassShader) blurPassMaterial = MakeRef<Material>(blurPassShader);
}

// Sizes the texture from the image's rectangle, then points the second camera at it with the main
// camera's view. A call while a snapshot is active is ignored.
void CameraSnapshot::SnapShot() {
  if (isSnapShoting) return;
  int w = 0, h = 0;
  if (SceneObject* o = SceneObject::Find("GameRoot/UILayer/SnapShotBackground")) {
    auto* image = o->GetComponent<RawImage>();
    if (!image) image = o->AddComponent<RawImage>();
    snapshotImg = image;
    if (UIRect* r = o->GetComponent<UIRect>()) {
      w = static_cast<int>(r->GetRect().width);
      h = static_cast<int>(r->GetRect().height);
    }
  }
  // The texture is made once and reused, so it keeps its first size even if the rectangle changes.
  // An empty or missing rectangle makes none, but a texture from an earlier call still serves.
  if (w > 0 && h > 0 && !renderTexture) {
    renderTexture = MakeRef<RenderTexture>(RenderTextureDescriptor{.width = w, .height = h});
    renderTexture->SetName("CameraSnapshot");
  }
  Camera* own = camera.TryGet();
  RawImage* image = snapshotImg.TryGet();
  // Without its camera, texture and image, nothing is set up, and the main camera stays on.
  if (!own || !renderTexture || !image) return;
  // Set only after the checks above, so a failed attempt can simply be tried again and
  // DelSnapShotImg has nothing to undo.
  isSnapShoting = true;
  nextStopRender = 0;
  image->SetTexture(renderTexture);
  image->SetEnabled(true);
  own->targetTexture = renderTexture;
  if (Camera* main = sceneCamera.TryGet()) {
    Transform* from = main->GetTransform();
    Transform* to = own->GetTransform();
    // Local values are copied, so both cameras see the same view when their parents place them
    // alike.
    to->SetLocalPosition(from->LocalPosition());
    to->SetLocalRotation(from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
    own->clearFlags = main->clearFlags;
    own->backgroundColor = main->backgroundColor;
    own->farClipPlane = main->farClipPlane;
    own->nearClipPlane = main->nearClipPlane;
    own->orthographic = main->orthographic;
    own->fieldOfView = main->fieldOfView;
    own->orthographicSize = main->orthographicSize;
    own->cullingMask = main->cullingMask;
    // Switched off last, once its settings have been read; DelSnapShotImg must be called to bring
    // it back.
    main->SetEnabled(false);
  }
  own->SetEnabled(true);
}

void CameraSnapshot::OnUpdate() {
  if (!isSnapShoting) return;
  // The first frame renders the still; the second switches the camera off again.
  if (++nextStopRender >= 2)
    if (Camera* own = camera.TryGet()) own->SetEnabled(false);
}

void CameraSnapshot::DelSnapShotImg() {
  if (!isSnapShoting) return;
  // The texture is kept for the next SnapShot; only the camera and the image let go of it.
  isSnapShoting = false;
  if (Camera* main = sceneCamera.TryGet()) main->SetEnabled(true);
  if (Camera* own = camera.TryGet()) {
    own->SetEnabled(false);
    own->targetTexture = nullptr;
  }
  if (RawImage* image = snapshotImg.TryGet()) {
    image->SetTexture(nullptr);
    image->SetEnabled(false);
  }
}

void CameraSnapshot::OnDestroy() { renderTexture = nullptr; }

// ---- the post effects' lookup table ------------------------------------------------------------

void CameraPostEffects::Describe(Fields<CameraPostEffects>& f) {
  using C = CameraPostEffects;
  // Only BlurMask, LutDimension and SourceLut act on anything in this class; the rest carry
  // kInertField as their description.
  f.Add("Blur", &C::Blur, kInertField)
      .Add("BlurAmount", &C::BlurAmount, kInertField)
      .Add("BlurMask", &C::BlurMask, "the global mask texture of the effect shaders; none: white")
      .Add("NumberOfPasses", &C::NumberOfPasses, kInertField)
      .Add("Bloom", &C::Bloom, kInertField)
      .Add("BloomColor", &C::BloomColor, kInertField)
      .Add("BloomAmount", &C::BloomAmount, kInertField)
      .Add("BloomThreshold", &C::BloomThreshold, kInertField)
      .Add("softKnee", &C::softKnee, kInertField)
      .Add("LUT", &C::LUT, kInertField)
      .Add("LutDimension", &C::LutDimension,
           "2 turns the source table into a 2D lookup; else a 16x16x16 volume")
      .Add("LutAmount", &C::LutAmount, kInertField)
      .Add("SourceLut", &C::SourceLut, "the colour table: 256 x 16, sixteen 16 x 16 slices")
      .Add("ImageFiltering", &C::ImageFiltering, kInertField)
      .Add("Contrast", &C::Contrast, kInertField)
      .Add("Brightness", &C::Brightness, kInertField)
      .Add("Saturation", &C::Saturation, kInertField)
      .Add("Exposure", &C::Exposure, kInertField)
      .Add("Gamma", &C::Gamma, kInertField)
      .Add("ChromaticAberration", &C::ChromaticAberration, kInertField)
      .Add("Offset", &C::Offset, kInertField)
      .Add("Vignette", &C::Vignette, kInertField)
      .Add("VignetteValue", &C::VignetteValue, kInertField)
      .Add("material", &C::material, kInertField);
}

void CameraPostEffects::OnFirstFrame() {
  // Recording the dimension here keeps the first OnUpdate from seeing a change of dimension. A
  // SourceLut already assigned is still converted then, because previous starts as null.
  previousLutDimension = LutDimension;
  static const int32_t maskTex = PropertyIds::Get("_MaskTex");
  Texture* mask = BlurMask ? BlurMask.get() : Texture2D::Default("white");
  // The mask is published once; a BlurMask assigned later does not reach the global.
  ShaderGlobals::Values().SetTexture(maskTex, Ref<Texture>(mask));
}

void CameraPostEffects::OnUpdate() {
  if (LutDimension != previousLutDimension) {
    previousLutDimension = LutDimension;
    Convert(SourceLut.get());
  } else if (SourceLut.get() != previous) {
    // Only a different texture object counts as a change: pixels edited inside the same SourceLut
    // do not trigger a conversion.
    previous = SourceLut.get();
    Convert(SourceLut.get());
  }
}

// Builds a new table from the strip in the form LutDimension asks for, replacing only the table of
// that form. Larger textures pass the size check, but only their first 256 columns and 16 rows are
// read.
void CameraPostEffects::Convert(Texture2D* lut) {
  // Only a strip of 16 slices of 16 x 16 converts; anything else (or none) leaves the last
  // table as it was.
  if (!lut || lut->Width() < 256 || lut->Height() < 16) return;
  auto strip = [lut](int x, int y) { return lut->GetPixel(x, y).ToColor(); };
  if (LutDimension == 2) {
    converted2D = nullptr;
    auto out = MakeRef<Texture2D>(256, 256, false, true);
    for (int a = 0; a < 16; ++a)
      for (int b = 0; b < 16; ++b) {
        // The output is 16 x 16 tiles, and tile (a, b) stands for the fractional slice b + a / 16.
        // Tile (8, 3) gives t = 3.5, an even mix of slices 3 and 4; in row b = 15 the upper slice
        // is held at 15, so nothing past the strip is read.
        const float t = static_cast<float>(b) + static_cast<float>(a) / 16.0f;
        const int lo = static_cast<int>(std::floor(t));
        const int hi = std::min(lo + 1, 15);
        const float f = t - static_cast<float>(lo);
        for (int c = 0; c < 16; ++c)
          for (int d = 0; d < 16; ++d)
            out->SetPixel(
                16 * a + c, 16 * b + d,
                Color::Lerp(strip(16 * lo + c, 15 - d), strip(16 * hi + c, 15 - d), f).To32());
      }
    out->SetWrapMode(WrapMode::Clamp);
    out->Apply();
    converted2D = out;
  } else {
    converted3D = nullptr;
    auto out = MakeRef<Texture3D>(16, 16, 16);
    // Each slice becomes one depth layer, with rows flipped as in the 2D table: voxel (5, 2, 3)
    // comes from strip texel (53, 13).
    for (int k = 0; k < 16; ++k)
      for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) out->SetPixel(i, j, k, lut->GetPixel(16 * k + i, 15 - j));
    out->SetWrapMode(WrapMode::Clamp);
    out->Apply();
    converted3D = out;
  }
}

void CameraPostEffects::OnDestroy() { converted2D = nullptr; }

}  // namespace RazEngine
