// Switches a scene between two authored lighting presets, warm and cool: ambient light, the
// fog switch and each preset's group of lights. Scene events call it; nothing else does.
#pragma once

#include "kesto/base/color/Color.h"
#include "kesto/gfx/lighting/RenderSettings.h"
#include "kesto/gfx/textures/Texture.h"
#include "kesto/scene/Component.h"
#include "kesto/scene/SceneObject.h"

namespace Corvath {

class SceneLightSwitch final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(SceneLightSwitch, KestoEngine::ScriptComponent)

 public:
  struct LightData {
    static constexpr const char* kRecordName = "LightData";
    static void Describe(KestoEngine::Fields<LightData>& fields);
    KestoEngine::AmbientMode ambientMode = KestoEngine::AmbientMode::Skybox;
    float ambientIntensity = 1;
    KestoEngine::Color ambientLight, ambientSkyColor, ambientEquatorColor, ambientGroundColor;
    KestoEngine::Ref<KestoEngine::Texture> customReflection;  // kept; nothing samples it
    bool fog = false;
    KestoEngine::Handle<KestoEngine::SceneObject> lightGroup;
  };

  SceneLightSwitch() = default;
  static void Describe(KestoEngine::Fields<SceneLightSwitch>& fields);

  LightData warm, cool;

  void ActiveWarm() { Activate(cool, warm); }
  void ActiveCool() { Activate(warm, cool); }

 private:
  static void Activate(const LightData& off, const LightData& on);
};

}  // namespace Corvath
