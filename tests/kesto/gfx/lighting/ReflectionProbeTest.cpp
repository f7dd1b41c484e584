// Reflection probes: the enabled list and the added and removed notices, in order.
#include <gtest/gtest.h>

#include <string>

#include "kesto/gfx/GfxTestSupport.h"
#include "kesto/gfx/lighting/ReflectionProbe.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/SceneObject.h"

namespace gfx_test {
namespace {

using namespace KestoEngine;

TEST_F(GfxTest, AProbeIsListedWhileEnabledAndEachChangeIsTold) {
  std::string heard;
  // The handler is shared by all probes and captures a local by reference. It reads the object's
  // name, so a removal notice has to arrive while the object still exists.
  ReflectionProbe::changed =
      ReflectionProbeChanged([&](ReflectionProbe* p, ReflectionProbeEvent e) {
        heard += p->GetSceneObject()->GetName() +
                 (e == ReflectionProbeEvent::ReflectionProbeAdded ? "+" : "-");
      });
  auto a = SceneObject::Create("a");
  auto b = SceneObject::Create("b");
  auto* pa = a->AddComponent<ReflectionProbe>();
  auto* pb = b->AddComponent<ReflectionProbe>();
  ASSERT_EQ(ReflectionProbe::All().size(), 2u);
  EXPECT_EQ(ReflectionProbe::All()[0], pa);
  a->SetActive(false);
  ASSERT_EQ(ReflectionProbe::All().size(), 1u);
  EXPECT_EQ(ReflectionProbe::All()[0], pb);
  DestroyImmediate(b.get());
  EXPECT_TRUE(ReflectionProbe::All().empty());
  // Two additions, then a removal by deactivation and one by destruction.
  EXPECT_EQ(heard, "a+b+a-b-");
  // Unhooked before the captured string goes out of scope.
  ReflectionProbe::changed = {};
  DestroyImmediate(a.get());
}

}  // namespace
}  // namespace gfx_test
