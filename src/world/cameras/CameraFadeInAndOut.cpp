/*
 * Runs a fade as a tween on fadeProcess and draws it over the finished picture of the component's
 * own camera. TriggerFade switches the component and its camera on and starts the tween; while
 * enabled, Draw is called at the end of camera rendering and passes the current value to the
 * material. When the tween completes, Reset switches both off again, so between fades the
 * component rests disabled.
 */
#include "world/cameras/CameraFadeInAndOut.h"

#include "kesto/base/Log.h"
#include "kesto/base/objects/Handle.h"
#include "kesto/gfx/pipeline/Camera.h"
#include "kesto/gfx/pipeline/CommandBuffer.h"
#include "kesto/gfx/shaders/ShaderProperties.h"
#include "kesto/scene/SceneObject.h"
#include "render/targets/RenderTarget.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(CameraFadeInAndOut)

Ref<CameraFadeInAndOut> CameraFadeInAndOut::Instance;

void CameraFadeInAndOut::Describe(Fields<CameraFadeInAndOut>& fields) {
  fields.Add("shader", &CameraFadeInAndOut::shader, "the fade shader")
      .Add("time", &CameraFadeInAndOut::time, "seconds of each half of the fade");
}

CameraFadeInAndOut* CameraFadeInAndOut::GetInstance() {
  return Alive(Instance.get()) ? Instance.get() : nullptr;
}

Camera* CameraFadeInAndOut::SelfCamera() const {
  return Alive(selfCamera_.get()) ? selfCamera_.get() : nullptr;
}

// A second instance logs an error telling not to instantiate the singleton twice and leaves the
// first registered, but still finds its own camera and goes idle.
void CameraFadeInAndOut::OnCreate() {
  if (!GetInstance())
    Instance = Ref<CameraFadeInAndOut>(this);
  else
    Log::Error("请不要重复实例化单例");
  selfCamera_ = Ref<Camera>(GetSceneObject()->GetComponent<Camera>());
  Reset();
}

void CameraFadeInAndOut::Reset() {
  fadeProcess = 1;
  SetEnabled(false);
  if (Camera* c = SelfCamera()) c->SetEnabled(false);
}

void CameraFadeInAndOut::OnFirstFrame() {
  // Without a live shader there is no material: Draw then returns early, while a triggered fade
  // still runs its tween and resets.
  if (Alive(shader.get())) mat_ = MakeRef<Material>(shader);
}

void CameraFadeInAndOut::OnUpdate() {
  if (mat_) mat_->SetFloat("_Process", fadeProcess);
}

void CameraFadeInAndOut::SetCameraDepth(float depth) {
  if (Camera* c = SelfCamera()) c->depth = depth;
}

void CameraFadeInAndOut::TriggerFade() {
  // Must come before the enabling below, because it ends in Reset, which switches the component
  // and camera off. A fade triggered during another starts again from 1.
  KillFadeTween();
  SetEnabled(true);
  if (Camera* c = SelfCamera()) c->SetEnabled(true);
  // The tween's callbacks hold a handle and test it, so a tween that outlives this object does not
  // touch it.
  Handle<CameraFadeInAndOut> self(this);
  tweener_ =
      TweenerCore<float>::To(TweenGetter<float>([self] { return self ? self->fadeProcess : 1.0f; }),
                             TweenSetter<float>([self](float v) {
                               if (self) self->fadeProcess = v;
                             }),
                             0.0f, time);
  tweener_->SetEase(Ease::Linear);
  // The second loop plays backwards: with time = 1, fadeProcess is 0.5 at 0.5 s, 0 at 1 s, 0.5
  // again at 1.5 s and 1 at 2 s.
  tweener_->SetLoops(2, LoopType::Yoyo);
  tweener_->target = TweenKey::Of(this);
  tweener_->onComplete = TweenCallback([self] {
    if (self) self->Reset();
  });
}

void CameraFadeInAndOut::KillFadeTween() {
  if (tweener_ && tweener_->IsActive()) tweener_->Kill(false);
  tweener_ = {};
  Reset();
}

void CameraFadeInAndOut::OnEnable() {
  RenderPipelineManager::endCameraRendering +=
      RenderPipelineManager::CameraNotice::Bind<&CameraFadeInAndOut::Draw>(this);
}

void CameraFadeInAndOut::OnDisable() {
  RenderPipelineManager::endCameraRendering -=
      RenderPipelineManager::CameraNotice::Bind<&CameraFadeInAndOut::Draw>(this);
}

// Drops the tween directly instead of through KillFadeTween, whose Reset would also switch the
// component and camera.
void CameraFadeInAndOut::OnDestroy() {
  // The fade's tween ends with it.
  if (tweener_ && tweener_->IsActive()) tweener_->Kill(false);
  tweener_ = {};
  // Only the registered instance clears the slot, so destroying a duplicate leaves the first one
  // reachable.
  if (Instance.get() == this) Instance = {};
}

// The camera's image effect: the picture goes through the fade material where it lies, in the
// frame's intermediate target until that reaches the back buffer, else the camera's target.
void CameraFadeInAndOut::Draw(RenderContext&, Camera* camera) {
  // The notice comes for other cameras too; only this component's own camera is faded.
  if (!mat_ || camera != SelfCamera() || !IsActiveAndEnabled()) return;
  mat_->SetFloat("_Process", fadeProcess);
  RenderTargetIdentifier picture = RenderTargetIdentifier::CameraTarget();
  RenderTextureDescriptor desc;
  desc.width = camera->PixelWidth();
  desc.height = camera->PixelHeight();
  if (RazEngine::RenderTarget::HasInstance() &&
      RazEngine::RenderTarget::Instance().PictureInIntermediate()) {
    RenderTexture* rt = RazEngine::RenderTarget::Instance().GetIntermediateColorRT();
    picture = RenderTargetIdentifier::Of(rt);
    // The copy takes the size of the texture that really holds the picture, which need not match
    // the camera's pixel size.
    desc.width = rt->Width();
    desc.height = rt->Height();
  } else if (RenderTexture* own = RenderTargets::CameraTarget()) {
    desc.width = own->Width();
    desc.height = own->Height();
  }
  static const int32_t copyId = PropertyIds::Get("_ScreenFadeSource");
  Ref<CommandBuffer> cmd = CommandBufferPool::Get("ScreenFade");
  cmd->GetTemporaryRT(copyId, desc);
  // The picture is both source and destination of the fade, and a shader cannot dependably sample
  // the target it draws to, so it reads from a copy.
  cmd->Blit(picture, RenderTargetIdentifier::Temporary(copyId));
  cmd->Blit(RenderTargetIdentifier::Temporary(copyId), picture, mat_.get(), 0);
  // Only recorded here: it takes effect after both blits, once the buffer executes.
  cmd->ReleaseTemporaryRT(copyId);
  cmd->Execute();
  CommandBufferPool::Release(std::move(cmd));
}

}  // namespace Corvath
