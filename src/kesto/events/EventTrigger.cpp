/*
 * Calls the callbacks of the authored entries whose kind matches the event, in list order. Several
 * entries of one kind all run, and entries that a callback adds or removes count from the next
 * event on.
 */
#include "kesto/events/EventTrigger.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(EventTrigger)

void EventTrigger::Entry::Describe(Fields<Entry>& fields) {
  fields.Add("eventID", &Entry::eventID, "the pointer or selection event that fires the entry")
      .Add("callback", &Entry::callback, "the listeners called when the event reaches this object");
}

void EventTrigger::Describe(Fields<EventTrigger>& fields) {
  fields.Add("triggers", &EventTrigger::triggers, "the events listened for and what each calls");
}

void EventTrigger::Run(EventTriggerType type) {
  // A copy: an entry's call may edit the list.
  std::vector<Entry> now = triggers;
  for (const Entry& e : now)
    if (e.eventID == type) e.callback.Invoke();
}

}  // namespace KestoEngine
