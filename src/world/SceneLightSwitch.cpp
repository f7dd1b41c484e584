/*
 * Swaps the scene from one lighting preset to another: Activate turns the outgoing preset's light
 * group off, copies the incoming preset's ambient values and fog into the shared render settings,
 * and turns the incoming group on. Two presets, warm and cool, are exposed as fields.
 */
#include "world/SceneLightSwitch.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(SceneLightSwitch)

void SceneLightSwitch::LightData::Describe(Fields<LightData>& f) {
  f.Add("ambientMode", &LightData::ambientMode)
      .Add("ambientIntensity", &LightData::ambientIntensity)
      .Add("ambientLight", &LightData::ambientLight)
      .Add("ambientSkyColor", &LightData::ambientSkyColor)
      .Add("ambientEquatorColor", &LightData::ambientEquatorColor)
      .Add("ambientGroundColor", &LightData::ambientGroundColor)
      .Add("customReflection", &LightData::customReflection)
      .Add("fog", &LightData::fog)
      .Add("lightGroup", &LightData::lightGroup);
}

void SceneLightSwitch::Describe(Fields<SceneLightSwitch>& f) {
  f.Add("warm", &SceneLightSwitch::warm).Add("cool", &SceneLightSwitch::cool);
}

void SceneLightSwitch::Activate(const LightData& off, const LightData& on) {
  // A group that does not resolve is skipped. Off comes before on, so a group shared by both
  // presets ends up active.
  if (SceneObject* g = off.lightGroup.TryGet()) g->SetActive(false);
  RenderSettings& r = RenderSettings::Current();
  r.ambientMode = on.ambientMode;
  r.ambientIntensity = on.ambientIntensity;
  // The flat ambient colour is the sky colour: the preset's ambient light sets it first.
  r.ambientSkyColor = on.ambientLight;
  r.ambientSkyColor = on.ambientSkyColor;
  r.ambientEquatorColor = on.ambientEquatorColor;
  r.ambientGroundColor = on.ambientGroundColor;
  r.fog = on.fog;
  if (SceneObject* g = on.lightGroup.TryGet()) g->SetActive(true);
}

}  // namespace Corvath
