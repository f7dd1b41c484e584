// The system's own tables of the global module: the main scheduler, signal handles, digests
// and string utilities.
#include "core/LuaUInt64.h"
#include "core/Signal.h"
#include "core/digests/MD5.h"
#include "core/digests/MD52.h"
#include "core/scheduler/Scheduler.h"
#include "core/text/StringUtil.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

void Corvath_SchedulerWrap::Register(tolk::Binder& b) {
  // Bind reaches this with just the global module open, so the table is the global Scheduler;
  // "Corvath.Scheduler" is the host name and not the Lua path. The casts choose between the
  // overloads of Delay, whose address would otherwise be ambiguous.
  b.Class<Scheduler, KestoEngine::ScriptComponent>("Scheduler", "Corvath.Scheduler")
      .Function<&Scheduler::Clear>("Clear")
      .Function<static_cast<void (*)(KestoEngine::Action)>(&Scheduler::Delay),
                static_cast<void (*)(KestoEngine::Action, float)>(&Scheduler::Delay)>(
          "Delay", {"action", "seconds"})
      .Equality();
}

void Corvath_SignalHandleWrap::Register(tolk::Binder& b) {
  // There is no constructor, so a script cannot make a handle through this table; it can only
  // dispose of one it has been given.
  b.Class<SignalHandle, KestoEngine::Object>("SignalHandle", "Corvath.SignalHandle")
      .Function<&SignalHandle::Dispose>("Dispose");
}

void MD5Wrap::Register(tolk::Binder& b) {
  b.Static<MD5>("MD5", "MD5")
      .Function<&MD5::GetMD5FromString>("GetMD5FromString", {"data"})
      .Function<&MD5::GetMD5FromFile>("GetMD5FromFile", {"filePath"});
}

void LuaUInt64Wrap::Register(tolk::Binder& b) {
  using U = LuaUInt64;
  using tolk::bind::ArrayOf;
  using tolk::bind::Bytes;
  // And and the first ToString take their values as Bytes, and ArrayOf converts them to the arrays
  // that the functions of LuaUInt64 expect. The remaining functions are bound directly. ToString
  // picks its overload by the argument: Bytes or an object of the class.
  b.Class<U, KestoEngine::Object>("LuaUInt64", "LuaUInt64")
      .Constructor<&tolk::bind::New<U>>()
      .Function<&U::RShift>("RShift", {"value", "num"})
      .Function<&U::DAnd>("DAnd", {"left", "right"})
      .Function<&U::FromString>("FromString", {"str"})
      .Function<[](Bytes l, Bytes r) { return U::And(ArrayOf(l), ArrayOf(r)); }>("And",
                                                                                 {"left", "right"})
      // Bytes give their decimal text; an object, its own text: its class name.
      .Function<[](Bytes v) { return U::ToString(ArrayOf(v)); },
                [](U& o) { return std::string(o.Type().name); }>("ToString", {"v"})
      .Function<&U::LongLongToLuaNumber>("LongLongToLuaNumber", {"high", "low"});
}

void MD52Wrap::Register(tolk::Binder& b) {
  // MD52 is a table separate from MD5, with its single function taking the data itself.
  b.Static<MD52>("MD52", "MD52").Function<&MD52::GetMD5>("GetMD5", {"data"});
}

void StringUtilWrap::Register(tolk::Binder& b) {
  b.Static<StringUtil>("StringUtil", "StringUtil")
      .Function<&StringUtil::GetCharacterCount>("GetCharacterCount", {"text"});
}

}  // namespace Corvath
