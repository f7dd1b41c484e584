// Cut-scenes: a scene object holding a timeline director and a CGController. Before playing, the
// scripts put live actors in place of the placeholders bound to named animation tracks; the
// controller plays the timeline, offers a skip button and option buttons, starts the screen fade
// shortly before the end, and at the end restores the actors and calls the script back once.
// CGNext hands over from one director to the next; CGCameraFog gives a cut-scene camera its own
// fog while it is enabled.
#pragma once

#include <vector>

#include "kesto/animation/Timeline.h"
#include "kesto/base/Callback.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/scene/Component.h"
#include "kesto/widgets/Button.h"
#include "world/effects/AttachPoints.h"

namespace Corvath {

class CGController final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CGController, KestoEngine::ScriptComponent)

 public:
  CGController() = default;
  static void Describe(KestoEngine::Fields<CGController>& fields);

  KestoEngine::Handle<KestoEngine::Button> skinBtn;
  std::vector<KestoEngine::Handle<KestoEngine::Button>> operaBtns;
  std::vector<KestoEngine::Handle<AttachTransform>> roleEffcts;
  bool needFadeOut = false;

  bool AddActor(KestoEngine::SceneObject* new_actor, const std::string& track_name);
  void SetTrackMute(const std::string& track_name, bool is_mute);
  void SetPlayEndCallback(KestoEngine::Action end_callback);
  void SetOperaBtnCallback(int32_t btn_index, KestoEngine::ActionOf<int32_t> callback);
  void Play();
  void Stop();
  void Skip();
  KestoEngine::PlayableDirector* GetPlayableDirector() const { return director_.TryGet(); }
  bool LastIsPlaying() const noexcept { return lasIsPlaying; }
  const std::vector<KestoEngine::Handle<KestoEngine::SceneObject>>& NewActors() const noexcept {
    return newActorList;
  }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void OnPlayEnd();
  // Every actor part under the cut-scene shows its high-resolution textures.
  void SetHdModel();
  void Clear();
  void ChangeAttachTranform(KestoEngine::Transform* actor);
  bool Playing() const;

  KestoEngine::Handle<KestoEngine::PlayableDirector> director_;
  KestoEngine::Action endCallback;
  std::vector<KestoEngine::Handle<KestoEngine::SceneObject>> newActorList;
  bool lasIsPlaying = false;
};

class CGNext final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CGNext, KestoEngine::ScriptComponent)

 public:
  CGNext() = default;
  static void Describe(KestoEngine::Fields<CGNext>& fields);
  KestoEngine::Handle<KestoEngine::PlayableDirector> current, next;
  void OnUpdate() override;
};

class CGCameraFog final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(CGCameraFog, KestoEngine::ScriptComponent)

 public:
  CGCameraFog() = default;
  static void Describe(KestoEngine::Fields<CGCameraFog>& fields);
  KestoEngine::Color color{0.5f, 0.5f, 0.5f, 1};
  KestoEngine::FogMode mode = KestoEngine::FogMode::Linear;
  float start = 0, end = 300;
  void OnEnable() override;
  void OnDisable() override;

 private:
  KestoEngine::Color oldColor;
  KestoEngine::FogMode oldFogMode = KestoEngine::FogMode::Linear;
  float oldStart = 0, oldEnd = 0;
};

}  // namespace Corvath
