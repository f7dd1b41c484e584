/*
 * Checks object lifetime and runtime types with two small classes, one derived from the other. A
 * Ref keeps the memory counted, while a Handle only watches: it turns false once the life ends,
 * whether by Kill or by the last Ref going.
 */
#include <gtest/gtest.h>

#include "kesto/base/objects/Handle.h"

using namespace KestoEngine;

namespace {

class Thing : public Object {
  KESTO_TYPE(Thing, Object)
 public:
  int value = 7;
  void Kill() { EndLife(); }
};
KESTO_DEFINE_TYPE(Thing)

class SubThing : public Thing {
  KESTO_TYPE(SubThing, Thing)
};
KESTO_DEFINE_TYPE(SubThing)

}  // namespace

TEST(Object, InstanceIdsAreNeverReused) {
  int32_t first;
  {
    Ref<Thing> a = MakeRef<Thing>();
    first = a->GetInstanceID();
  }
  // The first object is already released, so its memory may be handed out again; the id must still
  // be higher.
  Ref<Thing> b = MakeRef<Thing>();
  EXPECT_GT(b->GetInstanceID(), first);
}

TEST(Object, AHandleTestsFalseAfterTheLifeEndsAndThrowsOnUse) {
  Ref<Thing> thing = MakeRef<Thing>();
  Handle<Thing> h(thing);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->value, 7);
  thing->Kill();
  EXPECT_FALSE(h);
  EXPECT_EQ(h.TryGet(), nullptr);
  EXPECT_THROW(h->value, DestroyedObjectException);
  EXPECT_EQ(thing->value, 7);  // the memory stays while it is counted
  EXPECT_THROW(thing->CheckAlive(), DestroyedObjectException);
}

TEST(Object, AHandleOutlivesTheMemory) {
  Handle<Thing> h;
  {
    Ref<Thing> thing = MakeRef<Thing>();
    h = thing.get();
  }
  EXPECT_FALSE(h);
  // Still true with the target gone, which tells this handle from one never assigned.
  EXPECT_TRUE(h.WasSet());
  EXPECT_THROW(h.get(), DestroyedObjectException);
}

TEST(Object, TypesKnowTheirBasesAndCastsCheck) {
  // Held through a base Ref, so the checks below depend on the object's own type.
  Ref<Thing> sub = MakeRef<SubThing>();
  EXPECT_TRUE(sub->Is<Thing>());
  EXPECT_TRUE(sub->Is<Object>());
  EXPECT_STREQ(sub->Type().name, "SubThing");
  EXPECT_EQ(TypeRegistry::Find("SubThing"), &TypeOf<SubThing>());
  Ref<Thing> plain = MakeRef<Thing>();
  EXPECT_EQ(As<SubThing>(plain.get()), nullptr);
  EXPECT_THROW(Cast<SubThing>(plain.get()), InvalidCastException);
  EXPECT_EQ(Cast<SubThing>(nullptr), nullptr);
}
