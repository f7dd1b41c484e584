/*
 * Checks a name cache keyed by object against the name the engine holds. A lookup fills a slot,
 * and later lookups answer from it, so a rename made directly on the object goes unseen while one
 * made through the cache reaches both. Once the slots are used up, filling starts again at slot 0.
 */
#include "ui/layering/ObjectNameMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "kesto/base/objects/EngineObject.h"

namespace {

using namespace KestoEngine;

class Named : public EngineObject {
  KESTO_TYPE(Named, EngineObject)
};
KESTO_DEFINE_TYPE(Named)

Ref<Named> Make(const std::string& name) {
  auto n = MakeRef<Named>();
  n->SetName(name);
  return n;
}

TEST(ObjectNameMgr, CachesByIdAndSeesOnlyItsOwnRenames) {
  Corvath::ObjectNameMgr names;
  auto a = Make("a");
  EXPECT_EQ(names.GetObjectName(a.get()), "a");
  a->SetName("renamed elsewhere");
  EXPECT_EQ(names.GetObjectName(a.get()), "a");  // stale until the cache wraps
  names.SetObjectName(a.get(), "b");
  EXPECT_EQ(names.GetObjectName(a.get()), "b");
  EXPECT_EQ(a->GetName(), "b");
  auto fresh = Make("x");
  names.SetObjectName(fresh.get(), "y");  // not cached: the engine name changes
  EXPECT_EQ(names.GetObjectName(fresh.get()), "y");
}

TEST(ObjectNameMgr, WrapsAfter8192ObjectsAndReadsTheEngineAgain) {
  Corvath::ObjectNameMgr names;
  std::vector<Ref<Named>> all;
  for (int i = 0; i < Corvath::ObjectNameMgr::kSlots; ++i) all.push_back(Make(std::to_string(i)));
  for (auto& n : all) names.GetObjectName(n.get());
  EXPECT_EQ(names.GetObjectName(all.back().get()), std::to_string(all.size() - 1));  // slot 0 now
  // The wrap dropped the entry cached for this object, so the lookup goes back to the engine and
  // finds the direct rename.
  all[5]->SetName("new five");
  EXPECT_EQ(names.GetObjectName(all[5].get()), "new five");
}

}  // namespace
