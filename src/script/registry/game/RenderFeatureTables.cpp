// The render features scripts reach: the background dome, the scene snapshot and the camera
// blur effect.
#include "kesto/canvas/graphics/UIImage.h"
#include "render/features/sky/BackgroundDome.h"
#include "render/features/snapshots/UICameraSnapshotJ7.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

using KestoEngine::Color;
using KestoEngine::ScriptComponent;

// Binds the background dome, the camera snapshot and the Gaussian blur to Lua, one entry per
// component. Lambdas are used where a C++ signature needs adapting, either to leave out a trailing
// argument or to unwrap a Lua function.
void RegisterBackgroundDomeTable(tolk::Binder& b) {
  using D = RazEngine::BackgroundDome;
  b.Class<D, ScriptComponent>("BackgroundDome", "BackgroundDome")
      .Function<[](D& d, Color c, float start, float end) {
        // With three arguments isChangeSky is not passed, so the default declared in C++ decides.
        d.ChangeSceneAtmosphere(c, start, end);
      },
                [](D& d, Color c, float start, float end, bool sky) {
                  d.ChangeSceneAtmosphere(c, start, end, sky);
                }>("ChangeSceneAtmosphere", {"fogColor", "fogStatDis", "fogEndDis", "isChangeSky"})
      .Function<&D::RecoverSceneAtmosphere>("RecoverSceneAtmosphere")
      .Function<&D::GetMaterial>("GetMaterial")
      .Variable<&D::Shader>("Shader")
      .Variable<&D::texture>("texture")
      .Equality();
}

void RegisterUICameraSnapshotJ7Table(tolk::Binder& b) {
  using S = RazEngine::UICameraSnapshotJ7;
  // LuaFunction serves only as the parameter type; the component is given its ref member, not the
  // wrapper.
  b.Class<S, ScriptComponent>("UICameraSnapshotJ7", "UICameraSnapshotJ7")
      .Function<[](S& s, tolk::bind::LuaFunction fn) { s.SetCloseMainCameraFunc(fn.ref); }>(
          "SetCloseMainCameraFunc", {"tryCloseMainCamera"})
      .Function<&S::SnapShot>("SnapShot", {"blurRT"})
      .Function<&S::DelSnapShotImg>("DelSnapShotImg")
      .Equality();
}

void RegisterGaussianBlurTable(tolk::Binder& b) {
  using G = RazEngine::GaussianBlur;
  // The material is published as _Material through a getter with no setter beside it, so scripts
  // can read it but not replace it.
  b.Class<G, ScriptComponent>("GaussianBlur", "GaussianBlur")
      .Variable<&G::shader>("shader")
      .Variable<&G::GetMaterial>("_Material")
      .Equality();
}

}  // namespace Corvath
