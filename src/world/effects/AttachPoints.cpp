/*
 * Small components that tie effects, images and trails to scene objects. GameObjectAttach and
 * LoadRawImage load nothing themselves: they report being enabled, disabled and destroyed to the
 * installed AttachReports, and what was loaded comes in through OnLoadComplete and SetTexture. The
 * others work alone, following a target, fitting a template to a size and duration, or clearing
 * trails. Several keep values taken at first use, so that repeated calls start from the original
 * and not from their own last result.
 */
#include "world/effects/AttachPoints.h"

#include "engine/RAZScheduler.h"
#include "kesto/canvas/UIRect.h"
#include "kesto/layout/LayoutGroup.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/scene/Transform.h"
#include "render/modules/effects/RAZEffect.h"
#include "world/effects/EffectControl.h"

using namespace KestoEngine;

namespace Corvath {

KESTO_DEFINE_TYPE(GameObjectAttach)
KESTO_DEFINE_TYPE(LoadRawImage)
KESTO_DEFINE_TYPE(AttachTransform)
KESTO_DEFINE_TYPE(Fazhen)
KESTO_DEFINE_TYPE(TrailRendererController)

namespace {
// Not owned: nothing here deletes it, and null means that no receiver is installed, which each
// caller tests for.
AttachReports* g_reports = nullptr;
}  // namespace

AttachReports* AttachReports::Installed() noexcept { return g_reports; }
void AttachReports::Install(AttachReports* reports) noexcept { g_reports = reports; }

// ---- GameObjectAttach ---------------------------------------------------------------------------

void GameObjectAttach::Describe(Fields<GameObjectAttach>& fields) {
  fields.Add("delayTime", &GameObjectAttach::delayTime, "seconds before the enable report")
      .Add("isDisableEffect", &GameObjectAttach::isDisableEffect,
           "the attached effect is switched off")
      .Add("effectOverrideQualityLevel", &GameObjectAttach::effectOverrideQualityLevel,
           "quality level forced on the effect; -1: none")
      .Add("asset", &GameObjectAttach::asset, "the attached asset")
      .Add("IsSyncLayer", &GameObjectAttach::IsSyncLayer, kInertField);
}

void GameObjectAttach::RequestEnableReport() {
  if (isDisableEffect) return;
  // The point may be destroyed during the delay, so the action holds a handle and finds it empty
  // then.
  Handle<GameObjectAttach> self(this);
  // Every condition is tested again when the delay is over.
  RazEngine::Modules::RAZScheduler::Instance().Delay(
      Action([self] {
        GameObjectAttach* a = self.TryGet();
        AttachReports* r = AttachReports::Installed();
        if (!a || !a->IsActiveAndEnabled() || a->isDisableEffect || a->m_disable || !r) return;
        if (!a->GetSceneObject()->IsActiveSelf()) return;
        r->OnGameObjAttachEnable(a);
      }),
      delayTime);
}

void GameObjectAttach::OnEnable() {
  RequestEnableReport();
  m_disable = false;
}

// This report goes out even if the point is disabled during the delay, before its enable report
// was sent, so the receiver must accept a disable with no enable before it.
void GameObjectAttach::OnDisable() {
  if (AttachReports* r = AttachReports::Installed()) r->OnGameObjAttachDisable(this);
  m_disable = true;
}

void GameObjectAttach::OnDestroy() {
  if (AttachReports* r = AttachReports::Installed()) r->OnGameObjAttachDestroyed(this);
}

// The flag is kept even without a receiver. Switching off is reported at once, while switching on
// goes through the delay and its checks again. Setting the value it already has reports once more.
void GameObjectAttach::SetIsDisableEffect(bool disable) {
  isDisableEffect = disable;
  AttachReports* r = AttachReports::Installed();
  if (!r) return;
  if (disable)
    r->OnGameObjAttachDisable(this);
  else
    RequestEnableReport();
}

void GameObjectAttach::SetIsSceneOptimize(bool disable, int32_t level) {
  // Stored first, because switching the effect on can lead to a load, and OnLoadComplete reads
  // this level.
  effectOverrideQualityLevel = level;
  SetIsDisableEffect(disable);
}

// The loaded effect's budget component takes the point's override tier; an effect without
// one is left as it is.
void GameObjectAttach::OnLoadComplete(SceneObject* effect) {
  if (!Alive(effect)) throw ArgumentNullException("effect");
  if (auto* budget = effect->GetComponent<RazEngine::Modules::RAZEffect>())
    budget->SetOverrideQualityLevel(effectOverrideQualityLevel);
}

// ---- LoadRawImage -------------------------------------------------------------------------------

void LoadRawImage::Describe(Fields<LoadRawImage>& fields) {
  fields.Add("BundleName", &LoadRawImage::BundleName, "bundle of the texture the scripts load")
      .Add("AssetName", &LoadRawImage::AssetName, "name of the texture the scripts load")
      .Add("AutoFitNativeSize", &LoadRawImage::AutoFitNativeSize,
           "sizes the image to its texture once loaded")
      .Add("AutoUpdateAspectRatio", &LoadRawImage::AutoUpdateAspectRatio,
           "sets the aspect fitter's ratio from the texture once loaded");
}

void LoadRawImage::OnCreate() {
  rawImage_ = GetSceneObject()->GetComponent<RawImage>();
  // The image stays off until SetTexture gives it something to show.
  if (RawImage* r = rawImage_.TryGet()) r->SetEnabled(false);
}

void LoadRawImage::OnEnable() {
  if (AttachReports* r = AttachReports::Installed()) r->OnLoadRawImageEnable(this);
}

// With a receiver installed, letting go of the texture is left to it; without one, the component
// takes the texture off its image itself.
void LoadRawImage::OnDisable() {
  if (AttachReports* r = AttachReports::Installed())
    r->OnLoadRawImageDisable(this);
  else
    DestroyRawImageTexture();
}

void LoadRawImage::OnDestroy() {
  if (AttachReports* r = AttachReports::Installed())
    r->OnLoadRawImageDestroy(this);
  else
    DestroyRawImageTexture();
}

// Despite its name this only takes the texture off the image; it makes no call to destroy it.
void LoadRawImage::DestroyRawImageTexture() {
  if (RawImage* r = rawImage_.TryGet()) r->SetTexture(nullptr);
}

void LoadRawImage::SetTexture(Texture2D* texture) {
  RawImage* r = rawImage_.TryGet();
  if (!r) throw InvalidOperationException("LoadRawImage: its raw image is gone");
  DestroyRawImageTexture();
  r->SetTexture(Ref<Texture>(texture));
  r->SetEnabled(true);
  // A null texture leaves the image switched on but empty, and there is no size to fit to.
  if (!texture) return;
  if (AutoFitNativeSize) r->SetNativeSize();
  // The ratio is width over height in floats: 512 by 1024 gives 0.5, where integer division would
  // give 0.
  if (AutoUpdateAspectRatio)
    if (auto* f = r->GetSceneObject()->GetComponent<AspectRatioFitter>())
      f->aspectRatio = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
}

// ---- AttachTransform, Fazhen, trails ------------------------------------------------------------

void AttachTransform::Describe(Fields<AttachTransform>& fields) {
  fields.Add("target", &AttachTransform::target, "the transform followed")
      .Add("offset", &AttachTransform::offset, "offset from the target, in its space")
      .Add("rotation", &AttachTransform::rotation, "rotation added to the target's, Euler degrees");
}

// Done in the late update, after the frame's ordinary updates have moved the target. When the
// target is gone the object stays where it last was.
void AttachTransform::OnLateUpdate() {
  if (Transform* t = target.TryGet())
    FollowConstraint::Follow(*GetTransform(), *t, offset, rotation);
}

void Fazhen::Describe(Fields<Fazhen>& fields) {
  fields
      .Add("originalSize", &Fazhen::originalSize,
           "the size the template was made for; 0: no scaling")
      .Add("animator", &Fazhen::animator, "the animator sped up to fit a duration")
      .Add("originalSpeed", &Fazhen::originalSpeed,
           "replaced by the animator's own speed when it is taken on creation");
}

void Fazhen::OnCreate() { TakeAnimatorValues(); }

// Runs on creation and again from Play, as the animator may be missing or have no layers at first.
// Once taken, the values must not be read again: Play changes the animator's speed, and scaling
// from that would compound.
void Fazhen::TakeAnimatorValues() {
  Animator* a = animator.TryGet();
  if (animatorValuesTaken_ || !a || a->LayerCount() == 0) return;
  animatorValuesTaken_ = true;
  originalSpeed = a->speed;
  originalTime = a->GetCurrentAnimatorStateInfo(0).length;
}

void Fazhen::SetSize(Vector2 size) {
  if (size == Vector2(0) || originalSize == Vector2(0)) return;
  // Depth follows the height ratio: size (4, 6) on an original of (2, 2) gives the scale (2, 3,
  // 3).
  GetTransform()->SetLocalScale(
      {size.x / originalSize.x, size.y / originalSize.y, size.y / originalSize.y});
}

void Fazhen::SetRotateY(float angle) {
  const Vector3 e = GetTransform()->EulerAngles();
  GetTransform()->SetEulerAngles({e.x, angle, e.z});
}

void Fazhen::Play(float elapse_time, float total_time) {
  TakeAnimatorValues();
  Animator* a = animator.TryGet();
  if (total_time > 0 && a) {
    // A state of length 2 at speed 1, played over a total of 4, runs at speed 0.5. An elapsed time
    // of 1 then starts it a quarter of the way in.
    a->speed = originalSpeed * originalTime / total_time;
    const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    a->Play(s.shortNameHash, 0, std::max(elapse_time, 0.0f) / total_time);
    return;
  }
  // From here on there is no animator, and the Animation components below the object are fitted
  // instead.
  if (total_time == 0 || a) return;
  std::vector<Component*> found;
  GetSceneObject()->GetComponentsInChildren(TypeOf<Animation>(), false, found);
  for (Component* c : found) {
    auto* anim = static_cast<Animation*>(c);
    for (const Ref<ClipState>& s : anim->States()) {
      // A negative value means not yet taken. The first clip's speed is used for all clips and
      // kept between calls, so a second Play does not scale a speed already scaled. A clip of
      // length 3 over a total of 6 runs at half of it.
      if (initSpeed < 0) initSpeed = s->speed;
      s->speed = s->Length() / total_time * initSpeed;
    }
    anim->Play();
  }
}

// The trails are gathered on the first enable only, so one added later is not handled. Each enable
// clears them, so that an effect used again draws no streak from where it was last.
void TrailRendererController::OnEnable() {
  if (!collected_) {
    collected_ = true;
    std::vector<Component*> found;
    GetSceneObject()->GetComponentsInChildren(TypeOf<TrailRenderer>(), false, found);
    for (Component* c : found) {
      auto* t = static_cast<TrailRenderer*>(c);
      trailRendererList_.push_back({Handle<TrailRenderer>(t), Vector3(0)});
      t->Clear();
    }
    return;
  }
  for (TrailRendererItem& item : trailRendererList_) {
    if (TrailRenderer* t = item.renderer.TryGet()) t->Clear();
    // Measured from the origin, the next RefreshTrailRender clears the trail once more if it is 4
    // or more units away.
    item.lastPosition = Vector3(0);
  }
}

void TrailRendererController::RefreshTrailRender() {
  // Walking backwards lets a dead entry be erased without shifting those still to be visited.
  for (size_t i = trailRendererList_.size(); i-- > 0;) {
    TrailRendererItem& item = trailRendererList_[i];
    TrailRenderer* t = item.renderer.TryGet();
    if (!t) {
      trailRendererList_.erase(trailRendererList_.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    const Vector3 p = t->GetTransform()->Position();
    const Vector3 d = p - item.lastPosition;
    // The squared distance is compared, so 16 means a jump of 4 units: a move of (3, 0, 3) gives
    // 18 and clears the trail, while (2, 0, 3) gives 13 and keeps it.
    if (glm::dot(d, d) >= 16) t->Clear();
    item.lastPosition = p;
  }
}

// Position and size are left as they are.
void RectTransformExtensions::Reset(UIRect& rect) {
  rect.SetLocalScale(Vector3(1));
  rect.SetLocalRotation(Rotation());
}

}  // namespace Corvath
