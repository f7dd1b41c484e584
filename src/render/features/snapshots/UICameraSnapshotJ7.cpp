/*
 * Runs two render features on the main camera, a blur and a grab, each writing into a render
 * texture this component owns. SnapShot and GetGrabTex create their texture on first use and
 * register the feature that fills it. OnUpdate takes the blur out again by counting updates, while
 * the WaitGrab routine takes the grab out at the end of a frame. The flags enableBlur and
 * enableGrab mirror what is registered. A texture outlives its feature, until its Del method or
 * OnDestroy drops it.
 */
#include "render/features/snapshots/UICameraSnapshotJ7.h"

#include <filesystem>

#include "kesto/base/Log.h"
#include "kesto/scene/SceneObject.h"
#include "render/features/Features.h"
#include "render/targets/RenderTextures.h"

namespace RazEngine {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(UICameraSnapshotJ7)
KESTO_DEFINE_TYPE(GaussianBlur)

void UICameraSnapshotJ7::Describe(Fields<UICameraSnapshotJ7>& f) {
  f.Add("gaussianMaxRadius", &UICameraSnapshotJ7::gaussianMaxRadius,
        "blur radius handed to the blur feature")
      .Add("iteration", &UICameraSnapshotJ7::iteration, "blur levels, 0 to 10")
      .Add("rtSise", &UICameraSnapshotJ7::rtSise,
           "size of the blurred still, percent of the camera's");
}

// Must run before SnapShot or GetGrabTex, since both end up dereferencing the features made here.
void UICameraSnapshotJ7::OnCreate() {
  camera = GetSceneObject()->GetComponent<Camera>();
  const std::string& tag = GetSceneObject()->GetTag();
  blur = std::make_unique<BlurNewJ7>(tag);
  grab = std::make_unique<GrabJ7>(tag);
  blur->SetValueAll(gaussianMaxRadius, iteration);
}

void UICameraSnapshotJ7::SnapShot(RawImage* blurRT) {
  // An existing texture is reused, so a change of rtSise takes effect only after DelSnapShotImg.
  if (!blurTexture) {
    int w = 1, h = 1;
    RenderTextures::GetRenderTextureSize(rtSise, w, h);
    blurTexture = MakeRef<RenderTexture>(RenderTextureDescriptor{
        .width = std::max(w, 1),
        .height = std::max(h, 1),
        .colorFormat = RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, false)});
  }
  // Handed over again because the fields may have changed since OnCreate.
  blur->SetValueAll(gaussianMaxRadius, iteration);
  RegisterBlur();
  if (blurRT) blurRT->SetTexture(blurTexture);
}

void UICameraSnapshotJ7::RegisterBlur() {
  if (enableBlur) return;
  // Set at each registration, as the texture may have been replaced since the last one.
  blur->SetOverrideDestRt(RenderTargetIdentifier::Of(blurTexture.get()));
  Features::Instance().AddFeature(blur.get(), kTagMainCamera, PassEvent::AfterRenderingTransparents,
                                  false, nullptr, true);
  enableBlur = true;
}

void UICameraSnapshotJ7::UnregisterBlur() {
  Features::Instance().RemoveFeature(blur.get());
  enableBlur = false;
}

void UICameraSnapshotJ7::RegisterGrab() {
  if (enableGrab) return;
  grab->SetOverrideDestRt(RenderTargetIdentifier::Of(grabTexture.get()));
  Features::Instance().AddFeature(grab.get(), kTagMainCamera, PassEvent::AfterRenderingTransparents,
                                  false, nullptr, false);
  enableGrab = true;
}

void UICameraSnapshotJ7::UnregisterGrab() {
  Features::Instance().RemoveFeature(grab.get());
  enableGrab = false;
}

// The blur writes into the still: it stops before the still goes, so a later snapshot starts
// afresh.
void UICameraSnapshotJ7::DelSnapShotImg() {
  if (enableBlur) UnregisterBlur();
  nextStopRender = 0;
  blurTexture = nullptr;
}

void UICameraSnapshotJ7::DelGrabImg() {
  if (enableGrab) UnregisterGrab();
  grabTexture = nullptr;
}

void UICameraSnapshotJ7::OnUpdate() {
  if (!enableBlur || !camera) return;
  // The first update with the blur on only moves the count from 0 to 1; the second resets it and
  // removes the blur. That leaves rendering a frame between the two updates.
  if (nextStopRender == 0) {
    nextStopRender = 1;
    return;
  }
  nextStopRender = 0;
  // Off before the script runs: an error in its function must not leave the blur running.
  UnregisterBlur();
  // On an object with another tag the blur still ends, but no script is called.
  if (GetSceneObject()->GetTag() == "MainCamera" && tryCloseMainCamera &&
      tryCloseMainCamera->IsAlive() && tryCloseMainCamera->L()) {
    const KestoEngine::Ref<tolk::LuaRef> fn = tryCloseMainCamera;  // it may replace itself
    fn->Call();
  }
}

// The returned pointer does not own the texture, and the picture is ready only once onGrab is
// called. While a grab texture exists it is returned as it is, and the new size and callback go
// unused until DelGrabImg.
RenderTexture* UICameraSnapshotJ7::GetGrabTex(GrabCallback onGrab, int32_t width, int32_t height) {
  if (!grabTexture) {
    grabTexture = MakeRef<RenderTexture>(RenderTextureDescriptor{
        .width = std::max(width, 1),
        .height = std::max(height, 1),
        .colorFormat = RenderTextures::GetRenderTextureFormat(ColorRtForamt::ARGBHalf, false)});
    RegisterGrab();
    StartRoutine(WaitGrab(std::move(onGrab)));
  }
  return grabTexture.get();
}

// The callback is taken by value so that the coroutine keeps its own copy across the wait.
Routine UICameraSnapshotJ7::WaitGrab(GrabCallback onGrab) {
  co_await Wait::EndOfFrame();
  // DelGrabImg or OnDestroy during the wait clears the flag, and the callback is then not given a
  // null texture.
  if (!enableGrab) co_return;
  if (onGrab) onGrab(grabTexture.get());
  UnregisterGrab();
}

bool UICameraSnapshotJ7::SaveGrabTexture(RenderTexture* source, const std::string& path,
                                         Texture2D* frame, int32_t destX, int32_t destY) {
  if (!source) return false;
  try {
    Image pixels = source->ReadPixels();
    Image out = pixels;
    // With a frame, the output has the frame's size and source pixels replace those beneath,
    // without blending. Pixels that land outside are dropped: with destX = -2, source columns 0
    // and 1 are skipped and column 2 lands in column 0.
    if (frame) {
      out = frame->Pixels();
      for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
          if (x + destX < out.width && y + destY < out.height && x + destX >= 0 && y + destY >= 0)
            out.Set(x + destX, y + destY, pixels.At(x, y));
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    out.WritePng(path);
    return true;
  } catch (const std::exception& e) {
    Log::Error("[UICameraSnapshotJ7] SaveGrabTexture {}: {}", path, e.what());
    return false;
  }
}

void UICameraSnapshotJ7::OnDestroy() {
  // Features was given raw pointers to blur and grab, so both are removed while those objects
  // still exist.
  if (enableBlur) UnregisterBlur();
  if (enableGrab) UnregisterGrab();
  blurTexture = nullptr;
  grabTexture = nullptr;
}

void GaussianBlur::Describe(Fields<GaussianBlur>& f) {
  f.Add("shader", &GaussianBlur::shader, "kept for content; the material uses a fixed shader")
      .Add("BlurRadius", &GaussianBlur::BlurRadius, kInertField)
      .Add("downSample", &GaussianBlur::downSample, kInertField)
      .Add("iteration", &GaussianBlur::iteration, kInertField);
}

// The material is made once and kept. While the shader cannot be found this returns null, and the
// next call looks again.
Material* GaussianBlur::GetMaterial() {
  if (!_material)
    if (Shader* s = Shader::Find("Game/PostEffect/GaussianBlur"))
      _material = MakeRef<Material>(Ref<Shader>(s));
  return _material.get();
}

}  // namespace RazEngine
