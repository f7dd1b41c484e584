// The camera shake's table.
#include "kesto/base/Callback.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"
#include "world/cameras/CameraShake.h"

using namespace KestoEngine;

namespace Corvath {

// Binds the camera shake to Lua as overloaded Shake and CancelShake calls. The lambdas take no
// object and call statics, so a script needs no component in hand. Argument count separates the
// forms: none or a callback for the short Shake, eight or nine arguments for the detailed one.
void RegisterCameraShakeTable(tolk::Binder& b) {
  using C = CameraShake;
  b.Class<C, ScriptComponent>("CameraShake", "CameraShake")
      .Function<
          [] { C::Shake(); }, [](Action done) { C::Shake(done); },
          [](int32_t n, Vector3 amount, Vector3 rotation, float distance, float speed, float decay,
             float gui, bool byTimeScale) {
            // Settings is filled by position, so the arguments must stay in the order it expects;
            // swapping two floats such as speed and decay would still compile.
            C::Shake(C::Settings{n, amount, rotation, distance, speed, decay, gui, byTimeScale});
          },
          [](int32_t n, Vector3 amount, Vector3 rotation, float distance, float speed, float decay,
             float gui, bool byTimeScale, Action done) {
            C::Shake(C::Settings{n, amount, rotation, distance, speed, decay, gui, byTimeScale},
                     done);
          }>("Shake", {"numberOfShakes", "shakeAmount", "rotationAmount", "distance", "speed",
                       "decay", "guiShakeModifier", "multiplyByTimeScale", "callback"})
      .Function<[] { C::CancelShake(); }, [](float time) { C::CancelShake(time); }>("CancelShake",
                                                                                    {"time"})
      .Variable<&C::numberOfShakes>("numberOfShakes")
      .Variable<&C::distance>("distance")
      .Variable<&C::speed>("speed")
      .Variable<&C::decay>("decay")
      .Variable<&C::instance>("instance")
      .Equality();
}

}  // namespace Corvath
