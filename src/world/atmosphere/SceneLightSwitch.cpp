/*
 * Switches the scene from one light preset to another by copying values into the current render
 * settings and swapping light groups. Activate takes both presets from its caller: `off` gives
 * only the group to hide, while `on` gives the ambient values, the fog switch and the group to
 * show. Nothing is blended or saved, so going back means calling it with the two swapped.
 */
#include "world/atmosphere/SceneLightSwitch.h"

namespace Corvath {

using namespace KestoEngine;

KESTO_DEFINE_TYPE(SceneLightSwitch)

void SceneLightSwitch::LightData::Describe(Fields<LightData>& f) {
  f.Add("ambientMode", &LightData::ambientMode, "the ambient source: Skybox, Trilight or Flat")
      .Add("ambientIntensity", &LightData::ambientIntensity, "ambient brightness")
      .Add("ambientLight", &LightData::ambientLight,
           "kept for content; ambientSkyColor replaces it at once")
      .Add("ambientSkyColor", &LightData::ambientSkyColor,
           "ambient colour from above, and the flat colour")
      .Add("ambientEquatorColor", &LightData::ambientEquatorColor, "ambient colour from the sides")
      .Add("ambientGroundColor", &LightData::ambientGroundColor, "ambient colour from below")
      .Add("customReflection", &LightData::customReflection, "kept for content; nothing samples it")
      .Add("fog", &LightData::fog, "fog is on")
      .Add("lightGroup", &LightData::lightGroup, "the lights shown with this preset");
}

void SceneLightSwitch::Describe(Fields<SceneLightSwitch>& f) {
  f.Add("warm", &SceneLightSwitch::warm, "the warm preset")
      .Add("cool", &SceneLightSwitch::cool, "the cool preset");
}

void SceneLightSwitch::Activate(const LightData& off, const LightData& on) {
  // The old group is hidden before the new one is shown, so a group shared by both presets ends up
  // active. A preset without a group is skipped.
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
