// The system's own tables of the global module: the main scheduler, signal handles, digests
// and string utilities.
#include "core/MD5.h"
#include "core/MD52.h"
#include "core/Scheduler.h"
#include "core/Signal.h"
#include "core/StringUtil.h"
#include "script/registry/LuaBinder.h"
#include "tolk/Binder.h"

namespace Corvath {

void RegisterHostTables(tolk::Binder& b) {
  b.Class<Scheduler, KestoEngine::ScriptComponent>("Scheduler", "Corvath.Scheduler")
      .Function<&Scheduler::Clear>("Clear")
      .Function<static_cast<void (*)(KestoEngine::Action)>(&Scheduler::Delay),
                static_cast<void (*)(KestoEngine::Action, float)>(&Scheduler::Delay)>(
          "Delay", {"action", "seconds"})
      .Equality();
  b.Class<SignalHandle, KestoEngine::Object>("SignalHandle", "Corvath.SignalHandle")
      .Function<&SignalHandle::Dispose>("Dispose");
  b.Static<MD5>("MD5", "MD5")
      .Function<&MD5::GetMD5FromString>("GetMD5FromString", {"data"})
      .Function<&MD5::GetMD5FromFile>("GetMD5FromFile", {"filePath"});
  b.Static<MD52>("MD52", "MD52").Function<&MD52::GetMD5>("GetMD5", {"data"});
  b.Static<StringUtil>("StringUtil", "StringUtil")
      .Function<&StringUtil::GetCharacterCount>("GetCharacterCount", {"text"});
}

}  // namespace Corvath
