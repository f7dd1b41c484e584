/*
 * Runs the singleton, component and transform helpers on real objects in the empty scene that
 * SceneFixture loads before each test. AudioManager and Marker are the component types the helpers
 * create or look for, one a singleton and the other plain. Hierarchies are built from the root
 * down, because Make needs the parent to exist already. No test here runs a frame, so objects are
 * destroyed with DestroyImmediate and the effect is checked on the next line.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "core/ComponentExtensions.h"
#include "core/KestoSingleton.h"
#include "core/TransformExtensions.h"
#include "kesto/scene/Lifecycle.h"
#include "support/LogCapture.h"

namespace core_test {

class AudioManager : public Corvath::KestoSingleton<AudioManager> {
  KESTO_TYPE(AudioManager, Corvath::KestoSingleton<AudioManager>)
};
KESTO_DEFINE_TYPE(AudioManager)

class Marker : public ScriptComponent {
  KESTO_TYPE(Marker, ScriptComponent)
};
KESTO_DEFINE_TYPE(Marker)

namespace {

using Corvath::ComponentExtensions;
using Corvath::TransformExtensions;

TEST_F(SceneFixture, KestoSingletonLivesOnAPersistentObjectNamedAfterItsType) {
  // InstanceExisted only asks and makes nothing, so it has to come before the first Instance call
  // to see the empty state.
  EXPECT_FALSE(AudioManager::InstanceExisted());
  AudioManager* a = AudioManager::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(AudioManager::InstanceExisted());
  EXPECT_EQ(a->GetSceneObject()->GetName(), "AudioManager");
  EXPECT_EQ(a->GetSceneObject()->GetScene(), SceneManager::Persistent());
  EXPECT_EQ(AudioManager::Instance(), a);

  // Destroying the object must also clear the stored instance; otherwise the next Instance call
  // would hand out a destroyed component.
  DestroyImmediate(a->GetSceneObject());
  EXPECT_FALSE(AudioManager::InstanceExisted());
  AudioManager* b = AudioManager::Instance();
  ASSERT_NE(b, nullptr);
  // This reference keeps the object's memory alive past the quit, so that IsDestroyed can still be
  // read from it.
  Ref<SceneObject> object(b->GetSceneObject());
  FrameLoop::SendQuit();
  EXPECT_TRUE(object->IsDestroyed());
  EXPECT_FALSE(AudioManager::InstanceExisted());
}

TEST_F(SceneFixture, GetOrAddComponentAddsOnlyWhenAbsent) {
  Transform* t = Make("a");
  EXPECT_FALSE(ComponentExtensions::HasComponent<Marker>(t));
  Marker* m = ComponentExtensions::GetOrAddComponent<Marker>(t);
  EXPECT_TRUE(ComponentExtensions::HasComponent<Marker>(t));
  EXPECT_EQ(GameObjectExtensions::GetOrAddComponent<Marker>(t->GetSceneObject()), m);
  EXPECT_EQ(GameObjectExtensions::GetOrAddComponent(t->GetSceneObject(), TypeOf<Marker>()), m);
  // Two components are the Transform and a single Marker: the later lookups through the object, by
  // template and by runtime type, found the first one instead of adding more.
  EXPECT_EQ(t->GetSceneObject()->Components().size(), 2u);
  DestroyImmediate(m);
  EXPECT_NE(ComponentExtensions::GetOrAddComponent<Marker>(t), nullptr);
}

TEST_F(SceneFixture, GetComponentInParentHardSearchesInactiveParents) {
  Transform* root = Make("root");
  Transform* mid = Make("mid", root);
  Transform* leaf = Make("leaf", mid);
  Marker* m = root->GetSceneObject()->AddComponent<Marker>();
  // Switching mid off makes leaf inactive in the hierarchy as well, yet the search has to climb
  // through both to reach the Marker on root.
  mid->GetSceneObject()->SetActive(false);
  EXPECT_EQ(ComponentExtensions::GetComponentInParentHard<Marker>(leaf), m);
  EXPECT_EQ(ComponentExtensions::GetComponentInParentHard<AudioManager>(leaf), nullptr);
  corvath_test::LogCapture log;
  // A null start logs one failed assertion and then still throws, so the assertion does not
  // replace the exception.
  EXPECT_THROW(ComponentExtensions::GetComponentInParentHard<Marker>(nullptr),
               NullReferenceException);
  EXPECT_EQ(log.Count("Assertion failed"), 1);
}

TEST_F(SceneFixture, SetLayerRecursivelyReachesTheWholeHierarchy) {
  Transform* root = Make("root");
  Transform* leaf = Make("leaf", Make("mid", root));
  // A second root with no link to the first, which must keep layer 0 when the other tree changes.
  Transform* other = Make("other");
  GameObjectExtensions::SetLayerRecursively(root->GetSceneObject(), 5);
  EXPECT_EQ(root->GetSceneObject()->GetLayer(), 5);
  EXPECT_EQ(leaf->GetSceneObject()->GetLayer(), 5);
  EXPECT_EQ(other->GetSceneObject()->GetLayer(), 0);
}

TEST_F(SceneFixture, FindHardFollowsDirectChildrenOnly) {
  Transform* root = Make("root");
  Transform* a = Make("a", root);
  Transform* b = Make("b", a);
  Transform* deepX = Make("x", b);
  a->GetSceneObject()->SetActive(false);
  // A child whose name is the empty string. It makes "c/" resolvable, since the part after the
  // slash is an empty name looked up under c. "a//b" and "/a" fail by the same rule, because
  // neither a nor root has a child with an empty name. Only the wholly empty path means root
  // itself.
  Transform* empty = Make("", Make("c", root));
  struct {
    const char* path;
    Transform* found;
  } cases[] = {{"", root},     {"a", a},          {"a/b", b},    {"a/b/x", deepX},
               {"x", nullptr}, {"a//b", nullptr}, {"c/", empty}, {"a/missing", nullptr},
               {"/a", nullptr}};
  for (auto& c : cases) EXPECT_EQ(TransformExtensions::FindHard(root, c.path), c.found) << c.path;
}

TEST_F(SceneFixture, FindByNameSearchesDepthFirstSelfFirst) {
  Transform* root = Make("n");
  Transform* first = Make("first", root);
  Transform* deep = Make("target", Make("inner", first));
  Make("target", root);  // a later child loses to a match in an earlier child's subtree
  Transform* alt = Make("alt", root);
  EXPECT_EQ(TransformExtensions::FindByName(root, "n"), root);
  EXPECT_EQ(TransformExtensions::FindByName(root, "target"), deep);
  // Further names are fallbacks in argument order: nothing is called "none", so "alt" decides the
  // result.
  EXPECT_EQ(TransformExtensions::FindByName(root, "none", "alt"), alt);
  EXPECT_EQ(TransformExtensions::FindByName(root, "x", "y", "inner"), deep->GetParent());
  EXPECT_EQ(TransformExtensions::FindByName(root, "none"), nullptr);
}

TEST_F(SceneFixture, PositionAndScaleFromThreeNumbers) {
  Transform* parent = Make("p");
  Transform* t = Make("t", parent);
  TransformExtensions::SetPosition(parent, 1, 2, 3);
  TransformExtensions::SetLocalPosition(t, 1, 0, 0);
  TransformExtensions::SetLocalScale(t, 2, 2, 2);
  // The parent stands at (1, 2, 3) and the local offset is (1, 0, 0), which gives (2, 2, 3) in the
  // world. The object's own scale of 2 does not move it.
  EXPECT_EQ(t->Position(), glm::vec3(2, 2, 3));
  EXPECT_EQ(t->LocalScale(), glm::vec3(2, 2, 2));
}

}  // namespace
}  // namespace core_test
