// UI pieces for the widget scripts, which cannot author a component's lists:
//   make_event_trigger()    an event trigger on a new object with two authored entries, for a
//                           click and for a drag; returns it
#include "ScriptTestRunner.h"
#include "kesto/events/EventTrigger.h"
#include "kesto/scene/SceneObject.h"
#include "tolk/values/Values.h"

using namespace KestoEngine;

namespace script_test {
namespace {

int MakeEventTrigger(lua_State* L) {
  auto* trigger = SceneObject::Create("trigger")->AddComponent<EventTrigger>();
  for (EventTriggerType type : {EventTriggerType::PointerClick, EventTriggerType::Drag}) {
    EventTrigger::Entry e;
    e.eventID = type;
    trigger->triggers.push_back(e);
  }
  tolk::PushObject(L, trigger);
  return 1;
}

void Add(lua_State* L) { lua_register(L, "make_event_trigger", MakeEventTrigger); }

GlobalsRegistration registration(&Add);

}  // namespace
}  // namespace script_test
