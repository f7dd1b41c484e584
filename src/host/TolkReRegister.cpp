/*
 * Binds a `name` property for engine objects and a profiling class into a new Lua state, clearing
 * the API reference first. Both name accessors go through the `ObjectNameMgr` singleton, so
 * reading and writing a name from scripts use the same manager.
 */
#include "host/TolkReRegister.h"

#include "core/Singleton.h"
#include "kesto/base/EngineObject.h"
#include "tolk/ApiReference.h"
#include "tolk/Binder.h"
#include "ui/layering/ObjectNameMgr.h"

namespace Corvath {

// The sample methods have empty bodies: scripts can create the object and call them without any
// effect.
class TolkProfile final : public KestoEngine::Object {
  KESTO_TYPE(TolkProfile, Object)
 public:
  void AddProfileBeginSample(const std::string&) {}
  void AddProfileEndSample() {}
};
KESTO_DEFINE_TYPE(TolkProfile)

void TolkReRegister::Register(tolk::LuaState& state) {
  using KestoEngine::EngineObject;
  using KestoEngine::Object;
  // A new state: the reference describes what is bound into it from here on.
  tolk::ApiReference::Clear();
  tolk::Binder b(state);
  b.BeginModule(nullptr);
  b.BeginModule("KestoEngine");
  b.Class<EngineObject, Object>("Object", "KestoEngine.Object")
      .Variable<[](EngineObject& o) {
        return Singleton<ObjectNameMgr>::Instance()->GetObjectName(&o);
      },
                [](EngineObject& o, std::string name) {
                  Singleton<ObjectNameMgr>::Instance()->SetObjectName(&o, std::move(name));
                }>("name");
  // Closes `KestoEngine`, so that `TolkProfile` below lands in the outer module and not inside it.
  b.EndModule();
  b.Class<TolkProfile, Object>("TolkProfile", "TolkProfile")
      .Function<&TolkProfile::AddProfileBeginSample>("AddProfileBeginSample", {"flag"})
      .Function<&TolkProfile::AddProfileEndSample>("AddProfileEndSample")
      .Constructor<&tolk::bind::New<TolkProfile>>();
  b.EndModule();
}

}  // namespace Corvath
