// A full-screen fade on a camera of its own: when triggered, the picture darkens to black and
// comes back over twice `time`, through a shader that reads "_Process" (1 no fade, 0 black).
// The fade is drawn when its camera's picture is complete, over whichever target holds it.
#pragma once

#include "kesto/gfx/pipeline/RenderPipeline.h"
#include "kesto/gfx/shaders/Material.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/scene/Component.h"
#include "kesto/tween/TweenerCore.h"

namespace KestoEngine {
class Camera;
}

namespace Corvath {

class CameraFadeInAndOut final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CameraFadeInAndOut, KestoEngine::ScriptComponent)

 public:
  CameraFadeInAndOut() = default;
  static void Describe(KestoEngine::Fields<CameraFadeInAndOut>& fields);

  // The single instance scripts reach; a destroyed one counts as none.
  static KestoEngine::Ref<CameraFadeInAndOut> Instance;
  static CameraFadeInAndOut* GetInstance();
  static void SetInstance(CameraFadeInAndOut* fade) {
    Instance = KestoEngine::Ref<CameraFadeInAndOut>(fade);
  }

  KestoEngine::Ref<KestoEngine::Shader> shader;
  float time = 1;
  float fadeProcess = 1;

  void TriggerFade();
  void KillFadeTween();
  void Reset();
  void SetCameraDepth(float depth);
  KestoEngine::Material* Mat() const noexcept { return mat_.get(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Draw(KestoEngine::RenderContext& context, KestoEngine::Camera* camera);
  KestoEngine::Camera* SelfCamera() const;

  KestoEngine::Ref<KestoEngine::Material> mat_;
  KestoEngine::Ref<KestoEngine::TweenerCore<float>> tweener_;
  KestoEngine::Ref<KestoEngine::Camera> selfCamera_;
};

}  // namespace Corvath
