/*
 * Drives scene objects, transforms and components through frames run on demand and checks the
 * order in which their hooks fire. Recorder components append "name:Hook" entries to one shared
 * journal; a test clears it once its set-up is done, acts, then compares what follows as a whole
 * list, so an extra or a missing call fails as surely as a wrong order. Frame() moves the
 * fixture's clock and runs the loop before it returns, which lets a test look at both sides of
 * deferred work. The fixture's teardown shuts the engine down after the test's body has ended, so
 * a callback that captures locals must be cleared or finished by then.
 */
#include "SceneTestSupport.h"

#include <functional>

#include "kesto/scene/Instantiate.h"
#include "support/LogCapture.h"

namespace scene_test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SceneTest, HooksRunInOrderAndTheFirstFrameCallComesFirst) {
  auto o = SceneObject::Create("a");
  o->AddComponent<Recorder>();
  // Both hooks ran inside AddComponent, because the object was already active; no frame was
  // needed.
  EXPECT_EQ(Journal(), (Lines{"a:Create", "a:Enable"}));
  Journal().clear();
  Frame(0.1, 2);  // fixed steps run before first-frame calls: none for a new component
  EXPECT_EQ(Journal(), (Lines{"a:FirstFrame", "a:Update", "a:Late"}));
  Journal().clear();
  Frame(0.1, 1);
  // The first-frame call is spent, so this frame's one fixed step reaches the component, ahead of
  // Update.
  EXPECT_EQ(Journal(), (Lines{"a:Fixed", "a:Update", "a:Late"}));
}

TEST_F(SceneTest, InactiveObjectsWaitForActivation) {
  auto o = SceneObject::Create("a");
  // Switched off before the component is added, so that even Create is held back, not just Enable.
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>();
  EXPECT_TRUE(Journal().empty());
  Frame();
  EXPECT_TRUE(Journal().empty());
  o->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"a:Create", "a:Enable"}));
  Journal().clear();
  // With the component itself disabled, switching its object off and on adds nothing: the single
  // Disable comes from this call.
  r->SetEnabled(false);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"a:Disable"}));
  Journal().clear();
  // The component was enabled once before, but no frame ran in that time, so its first-frame call
  // is still owed and follows this second Enable.
  r->SetEnabled(true);
  Frame();
  EXPECT_EQ(Journal(), (Lines{"a:Enable", "a:FirstFrame", "a:Update", "a:Late"}));
}

TEST_F(SceneTest, ActivationFollowsTheParent) {
  auto parent = SceneObject::Create("p");
  auto child = SceneObject::Create("c");
  child->GetTransform()->SetParent(parent->GetTransform());
  child->AddComponent<Recorder>();
  Journal().clear();
  // Turns the child off through the hierarchy and leaves its own flag set, which is why
  // reactivating the parent is enough to bring it back.
  parent->SetActive(false);
  EXPECT_FALSE(child->IsActiveInHierarchy());
  EXPECT_TRUE(child->IsActiveSelf());
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"c:Disable", "c:Enable"}));
}

// A parent's hooks see its children as they will be: active on the way in, inactive on the way
// out; a child a hook switches off before its turn keeps its hooks.
TEST_F(SceneTest, AHierarchyChangesStateBeforeItsHooksRun) {
  auto parent = SceneObject::Create("p");
  // Inactive before any component is added, so that the Create and Enable of both objects wait for
  // the one activation being watched.
  parent->SetActive(false);
  auto child = SceneObject::Create("c");
  child->GetTransform()->SetParent(parent->GetTransform());
  auto* hooks = parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  Lines seen;
  // Runs inside the parent's hook, right after its journal entry, and so reads the child's state
  // at a moment when the child's own hooks have not yet run.
  hooks->onHook = [&](const char* hook) {
    seen.push_back(std::string(hook) + (child->IsActiveInHierarchy() ? " on" : " off"));
  };
  parent->SetActive(true);
  EXPECT_EQ(seen, (Lines{"Create on", "Enable on"}));
  EXPECT_EQ(Journal(), (Lines{"p:Create", "p:Enable", "c:Create", "c:Enable"}));
  seen.clear();
  Journal().clear();
  parent->SetActive(false);
  EXPECT_EQ(seen, (Lines{"Disable off"}));
  EXPECT_EQ(Journal(), (Lines{"p:Disable", "c:Disable"}));

  Journal().clear();
  hooks->onHook = [&](const char* hook) {
    // The child is switched off after the parent's Enable but before its own turn. It gets no
    // Enable, and no Disable either, as there is nothing to undo; Create already ran in the first
    // activation.
    if (std::string(hook) == "Enable") child->SetActive(false);
  };
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"p:Enable"}));
  hooks->onHook = nullptr;  // the teardown's hooks outlive this test's locals
}

// A scene load places its roots together: the first root's hooks find the last one active.
TEST_F(SceneTest, AScenesRootsAreAllActiveBeforeTheirHooksRun) {
  static Lines seen;  // the teardown's hooks outlive this test's locals
  seen.clear();
  SceneManager::Register("two roots", [] {
    // Detached objects run no hooks while the builder is at work, so the callback set below is in
    // place before Create.
    auto first = SceneObject::CreateDetached("first");
    auto last = SceneObject::CreateDetached("last");
    auto* hooks = first->AddComponent<Recorder>();
    // A handle turns false when its object is destroyed, so a hook that runs during teardown can
    // return before it touches the other root.
    Handle<SceneObject> other = last.get();
    hooks->onHook = [other](const char* hook) {
      if (!other) return;
      seen.push_back(std::string(hook) + (other->IsActiveInHierarchy() ? " on" : " off"));
    };
    return std::vector<Ref<SceneObject>>{first, last};
  });
  // Builds the scene and runs its hooks before it returns, so the result can be checked without a
  // frame.
  SceneManager::LoadSceneNow("two roots", LoadSceneMode::Additive);
  EXPECT_EQ(seen, (Lines{"Create on", "Enable on"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndEndsHandles) {
  auto o = SceneObject::Create("a");
  Handle<Recorder> h = o->AddComponent<Recorder>();
  Handle<SceneObject> ho = o.get();
  Frame();
  Journal().clear();
  // Queues the object only: its handles hold until the frame's end, and it still gets that frame's
  // Update and Late before Disable and Destroy.
  Destroy(o.get());
  EXPECT_TRUE(h);
  Frame();
  EXPECT_EQ(Journal(), (Lines{"a:Update", "a:Late", "a:Disable", "a:Destroy"}));
  EXPECT_FALSE(h);
  EXPECT_FALSE(ho);
  // The test's own reference keeps the memory alive after the object's life has ended, which is
  // what makes these last checks possible.
  EXPECT_TRUE(o->IsDestroyed());
  EXPECT_EQ(o->GetName(), "a");  // plain fields stay readable
  EXPECT_THROW(o->SetActive(true), DestroyedObjectException);
  EXPECT_EQ(FrameLoop::Listed(1), 0u);
}

TEST_F(SceneTest, OnlyEngineObjectsCanBeDestroyedAndOthersAreRefusedAtTheCall) {
  // An engine object that is neither a scene object nor a component ends at the frame's end.
  struct Thing final : EngineObject {};
  Ref<Thing> thing = MakeRef<Thing>();
  // The frame below moves the clock by 0.1 seconds, far short of the 5 asked for, so the object
  // must survive it.
  Destroy(thing.get(), 5);  // a delay of its own
  Frame();
  EXPECT_FALSE(thing->IsDestroyed());
  // A second call without a delay takes effect at the next frame's end; the longer wait asked for
  // earlier does not hold it back.
  Destroy(thing.get());
  Frame();
  EXPECT_TRUE(thing->IsDestroyed());
  // A plain object has no life to end: refused now, nothing is queued.
  struct Loose final : Object {};
  Ref<Loose> loose = MakeRef<Loose>();
  // Compared with a baseline, not with zero, since the delayed call above may still have its entry
  // in the queue.
  const size_t before = Lifecycle::PendingDestroys();
  EXPECT_THROW(Destroy(loose.get()), ArgumentException);
  EXPECT_THROW(DestroyImmediate(loose.get()), ArgumentException);
  EXPECT_EQ(Lifecycle::PendingDestroys(), before);
}

TEST_F(SceneTest, AComponentThatDestroysItselfInItsUpdateIsSafe) {
  auto o = SceneObject::Create("a");
  auto* first = o->AddComponent<Recorder>();
  first->onUpdate = [](Recorder* self) {
    // Disable and Destroy run nested inside this call, so both are noted before "after". By then
    // the component has no owner, hence the entry without a name.
    DestroyImmediate(self->GetSceneObject());
    self->Note("after");  // still inside the destroyed component's hook
  };
  auto other = SceneObject::Create("b");
  other->AddComponent<Recorder>();
  // Drops the test's reference, so that it is not what keeps the object alive while its own hook
  // is still running.
  o.reset();
  Journal().clear();
  Frame();
  // The destroyed object gets no Late, and the one listed after it misses no call.
  EXPECT_EQ(Journal(), (Lines{"a:FirstFrame", "b:FirstFrame", "a:Update", "a:Disable", "a:Destroy",
                              "after", "b:Update", "b:Late"}));
}

TEST_F(SceneTest, AnExceptionFromAHookIsLoggedAndTheFrameGoesOn) {
  corvath_test::LogCapture log;
  auto a = SceneObject::Create("a");
  a->AddComponent<Recorder>()->onUpdate = [](Recorder*) {
    throw InvalidOperationException("boom");
  };
  auto b = SceneObject::Create("b");
  b->AddComponent<Recorder>();
  Frame();
  Frame();
  // Two frames give two log entries: a component that throws stays in the loop and is called again
  // in the next frame.
  EXPECT_EQ(log.Count("InvalidOperationException: boom"), 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "b:Update"), 2);
}

TEST_F(SceneTest, AClassWithoutAHookIsNotListedForIt) {
  auto o = SceneObject::Create("a");
  for (int i = 0; i < 10; ++i) o->AddComponent<Plain>();
  Frame();
  // Ten components that override no hook add nothing to any of these three lists, so they cost the
  // frame loop no calls.
  EXPECT_EQ(FrameLoop::Listed(0) + FrameLoop::Listed(1) + FrameLoop::Listed(2), 0u);
  o->AddComponent<Recorder>();
  Frame();
  EXPECT_EQ(FrameLoop::Listed(1), 1u);
}

TEST_F(SceneTest, SearchByPathTypeAndTag) {
  auto root = SceneObject::Create("GameRoot");
  auto layer = SceneObject::Create("UILayer");
  layer->GetTransform()->SetParent(root->GetTransform());
  auto hidden = SceneObject::Create("Hidden");
  hidden->GetTransform()->SetParent(layer->GetTransform());
  hidden->AddComponent<Recorder>();
  hidden->SetTag("MainCamera");
  hidden->SetActive(false);
  EXPECT_EQ(SceneObject::Find("GameRoot/UILayer"), layer.get());
  // A bare name is found at any depth, not just among the roots.
  EXPECT_EQ(SceneObject::Find("UILayer"), layer.get());
  EXPECT_EQ(SceneObject::Find("GameRoot/UILayer/Hidden"), nullptr);  // inactive
  EXPECT_EQ(SceneObject::Find("Nope/UILayer"), nullptr);
  // A transform's search starts below itself, so the root's name is left out of the path, and
  // unlike the global search it also finds inactive objects.
  EXPECT_EQ(root->GetTransform()->Find("UILayer/Hidden"), hidden->GetTransform());
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  // The second argument lets inactive objects in; without it the same search, just above, finds
  // nothing.
  EXPECT_NE(root->GetComponentInChildren(TypeOf<Recorder>(), true), nullptr);
  // Asking for a base type also matches components derived from it, here the Recorder.
  EXPECT_NE(root->GetComponentInChildren(TypeOf<ScriptComponent>(), true), nullptr);
  // The search upwards begins with the object itself, so its own transform comes before the
  // parent's.
  EXPECT_EQ(hidden->GetComponentInParent(TypeOf<Transform>()), hidden->GetTransform());
  EXPECT_EQ(SceneObject::FindWithTag("MainCamera"), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(SceneObject::FindWithTag("MainCamera"), hidden.get());
  EXPECT_NE(SceneObject::FindOfType(TypeOf<Recorder>()), nullptr);
}

TEST_F(SceneTest, WorldMatricesFollowParents) {
  auto parent = SceneObject::Create("p");
  auto child = SceneObject::Create("c");
  Transform* pt = parent->GetTransform();
  Transform* ct = child->GetTransform();
  ct->SetParent(pt);
  ct->SetLocalPosition({0, 0, 1});
  // Read before the parent moves, so that a world position kept from here would show up as stale
  // in the checks below.
  EXPECT_FLOAT_EQ(ct->Position().z, 1);
  pt->SetLocalPosition({2, 0, 0});
  pt->SetLocalScale({2, 2, 2});
  // The child's local (0, 0, 1) is doubled by the parent's scale and moved by its position: (2, 0,
  // 0) + 2 * (0, 0, 1) = (2, 0, 2).
  EXPECT_FLOAT_EQ(ct->Position().x, 2);
  EXPECT_FLOAT_EQ(ct->Position().z, 2);
  // A quarter turn about Y takes +Z to +X in a left-handed, Y-up space.
  pt->SetLocalRotation(Rotation::AngleAxis(90, {0, 1, 0}));
  // The scaled offset (0, 0, 2) turns into (2, 0, 0), and the parent's x of 2 brings it to 4. The
  // turn is inexact in floats, hence the tolerance.
  EXPECT_NEAR(ct->Position().x, 4, 1e-5);
  EXPECT_NEAR(ct->Position().z, 0, 1e-5);
  // Re-parenting keeps the world position by default.
  glm::vec3 before = ct->Position();
  ct->SetParent(nullptr);
  EXPECT_NEAR(glm::distance(ct->Position(), before), 0, 1e-5);
  // A transform as its own parent would make a loop that no walk up the hierarchy could leave.
  EXPECT_THROW(pt->SetParent(pt), InvalidOperationException);
}

// An animation writes each bone's whole pose at once: it must leave the bone and everything
// under it as the three setters one after another would, from clean matrices.
TEST_F(SceneTest, APoseWriteLeavesWhatTheThreeSettersLeave) {
  struct Chain {
    Ref<SceneObject> top, mid, low;
  };
  auto chain = [] {
    Chain c{SceneObject::Create("top"), SceneObject::Create("mid"), SceneObject::Create("low")};
    c.mid->GetTransform()->SetParent(c.top->GetTransform());
    c.low->GetTransform()->SetParent(c.mid->GetTransform());
    c.low->GetTransform()->SetLocalPosition({0, 0, 1});
    return c;
  };
  // Two chains built alike, so any difference at the end comes from the way the middle one was
  // written.
  Chain three = chain(), one = chain();
  const glm::vec3 p(1, 2, 3), s(2, 1, 0.5f);
  // The squares add up to 0.36 + 0.81 = 1.17, a length of about 1.08, so a path that skipped the
  // normalising would fail the length check.
  const Rotation r(0, 0.6f, 0, 0.9f);  // not of unit length: both normalise it
  // Reading each matrix settles it, and the flag is cleared after that, so a flag found set later
  // was raised by the writes under test.
  for (Chain* c : {&three, &one})
    for (SceneObject* o : {c->top.get(), c->mid.get(), c->low.get()}) {
      (void)o->GetTransform()->LocalToWorld();
      o->GetTransform()->hasChanged = false;
    }
  const uint32_t lowBefore = one.low->GetTransform()->Version();
  three.mid->GetTransform()->SetLocalPosition(p);
  three.mid->GetTransform()->SetLocalRotation(r);
  three.mid->GetTransform()->SetLocalScale(s);
  one.mid->GetTransform()->SetLocalPose(p, r, s);
  EXPECT_EQ(one.mid->GetTransform()->LocalRotation(), three.mid->GetTransform()->LocalRotation());
  EXPECT_NEAR(glm::length(one.mid->GetTransform()->LocalRotation().q), 1, 1e-6);
  EXPECT_EQ(one.mid->GetTransform()->LocalPosition(), p);
  EXPECT_EQ(one.mid->GetTransform()->LocalScale(), s);
  // A change travels down the chain, not up to the parent.
  EXPECT_FALSE(one.top->GetTransform()->hasChanged);
  // The middle object was written directly; the low one was not, and must be marked through its
  // parent. The matrices are compared exactly, without a tolerance.
  for (auto [a, b] :
       {std::pair{one.mid.get(), three.mid.get()}, {one.low.get(), three.low.get()}}) {
    EXPECT_TRUE(a->GetTransform()->hasChanged) << a->GetName();
    EXPECT_EQ(a->GetTransform()->LocalToWorld(), b->GetTransform()->LocalToWorld()) << a->GetName();
  }
  // Whoever remembers a transform's version must see it grow for a descendant too, though nothing
  // wrote to that transform itself.
  EXPECT_GT(one.low->GetTransform()->Version(), lowBefore);
}

TEST_F(SceneTest, ParentChangeIsNoticed) {
  auto a = SceneObject::Create("a");
  auto b = SceneObject::Create("b");
  b->AddComponent<Recorder>();
  Journal().clear();
  b->GetTransform()->SetParent(a->GetTransform());
  // Both objects are active, so the move switches nothing on or off and the parent hook is the
  // only entry.
  EXPECT_EQ(Journal(), (Lines{"b:Parent"}));
}

// A derived kind of transform that counts the position writes it is told of.
class CountedTransform : public Transform {
  KESTO_TYPE(CountedTransform, Transform)
 public:
  // The tag is how this class asks its base to report position writes.
  CountedTransform() : Transform(TellsPositionWrites{}) {}
  int told = 0;

 protected:
  void LocalPositionSet() override { ++told; }
};
KESTO_DEFINE_TYPE(CountedTransform)

// The count of children and the dirty mark that walks them follow every way the children come
// and go: after each step, a move of the parent reaches each child it has then.
TEST_F(SceneTest, AChildCountAndADirtyMarkFollowEveryChangeOfTheChildren) {
  auto p = SceneObject::Create("p"), other = SceneObject::Create("other");
  auto a = SceneObject::Create("a"), b = SceneObject::Create("b");
  Ref<SceneObject> copy;
  // The steps form one sequence, each starting from what the one before left, so a row cannot be
  // moved without new counts. For example "move a away" takes p from 3 children to 2 and gives the
  // other object its 1. The lambdas capture by reference, as the copy does not exist until the
  // third step fills it.
  const struct {
    const char* step;
    std::function<void()> run;
    int count, elsewhere;  // p's children and other's
  } steps[] = {
      {"adopt a", [&] { a->GetTransform()->SetParent(p->GetTransform(), false); }, 1, 0},
      {"adopt b", [&] { b->GetTransform()->SetParent(p->GetTransform()); }, 2, 0},
      {"copy a under p", [&] { copy = Instantiate(a.get(), p->GetTransform()); }, 3, 0},
      {"move a away", [&] { a->GetTransform()->SetParent(other->GetTransform()); }, 2, 1},
      {"become a derived kind", [&] { p->AddComponent<CountedTransform>(); }, 2, 1},
      {"destroy b now", [&] { DestroyImmediate(b.get()); }, 1, 1},
      {"destroy the copy at the frame's end",
       [&] {
         // The copy leaves its parent when the frame ends, so the step has to run one before the
         // count is checked.
         Destroy(copy.get());
         Frame();
       },
       0, 1},
      {"adopt a again", [&] { a->GetTransform()->SetParent(p->GetTransform()); }, 1, 0},
      {"a child becomes a derived kind", [&] { a->AddComponent<CountedTransform>(); }, 1, 0},
  };
  for (const auto& s : steps) {
    s.run();
    // Fetched anew after each step, because adding a derived kind of transform may change which
    // one the object has.
    Transform* pt = p->GetTransform();
    // Stops the test on a wrong count, since the loops below index the children by it.
    ASSERT_EQ(pt->ChildCount(), s.count) << s.step;
    EXPECT_EQ(other->GetTransform()->ChildCount(), s.elsewhere) << s.step;
    // The children's flags are cleared and the parent's matrix is settled before the move, so the
    // mark has to be made afresh and walk to each child.
    for (int i = 0; i < pt->ChildCount(); ++i) pt->GetChild(i)->SetHasChanged(false);
    (void)pt->LocalToWorld();
    pt->SetLocalPosition(pt->LocalPosition() + glm::vec3(1, 0, 0));
    for (int i = 0; i < pt->ChildCount(); ++i) {
      Transform* c = pt->GetChild(i);
      EXPECT_TRUE(c->hasChanged) << s.step;
      // The flag alone could be right while the matrix is stale, so the world position is also
      // checked against the parent's own reckoning.
      EXPECT_LT(glm::distance(c->Position(), pt->TransformPoint(c->LocalPosition())), 1e-5f)
          << s.step;
    }
  }
  // A destroyed object counts no children, already while its components' destroy hooks run.
  Transform* pt = p->GetTransform();
  // Starts at a value no count can have, so a destroy hook that did not run cannot pass for a
  // count of zero.
  int seen = -1;
  p->AddComponent<Recorder>()->onHook = [&](const char* hook) {
    if (std::string_view(hook) == "Destroy") seen = pt->ChildCount();
  };
  // One child is still attached here, and the recorder ends inside the call, while the locals its
  // callback captured are still alive.
  DestroyImmediate(p.get());
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(pt->ChildCount(), 0);
}

// Every write of the local position tells a derived kind that asked for it; a plain transform
// has nothing to tell.
TEST_F(SceneTest, APositionWriteTellsTheDerivedKind) {
  auto o = SceneObject::Create("o");
  auto* t = o->AddComponent<CountedTransform>();
  const glm::vec3 p(1, 2, 3);
  const Rotation r = Rotation::AngleAxis(30, {0, 1, 0});
  t->SetLocalPosition(p);
  // The object has no parent, so this writes the same local position again; it is counted even
  // though the value does not change.
  t->SetPosition(p);
  t->SetLocalPositionAndRotation(p, r);
  t->SetLocalPose(p, r, {1, 1, 1});
  t->Translate({1, 0, 0});
  // One report for each of the five calls, including those that write rotation or scale along with
  // the position.
  EXPECT_EQ(t->told, 5);
  t->SetLocalRotation(r);
  t->SetLocalScale({2, 2, 2});
  EXPECT_EQ(t->told, 5);
}

class Early : public Recorder {
  KESTO_TYPE(Early, Recorder)
 public:
  // Lower values run earlier within a phase; a class that declares none, like Recorder, comes
  // after this one.
  static constexpr int kPriority = -10;
};
KESTO_DEFINE_TYPE(Early)

TEST_F(SceneTest, APriorityOrdersAPhase) {
  // Created first on purpose: in creation order it would also run first, so just the priority can
  // explain the expected result.
  SceneObject::Create("late")->AddComponent<Recorder>();
  SceneObject::Create("early")->AddComponent<Early>();
  // Gets the first-frame calls out of the way, leaving just the repeating hooks to compare.
  Frame();
  Journal().clear();
  Frame();
  // The order holds inside each phase, and a phase finishes for both components before the next
  // begins.
  EXPECT_EQ(Journal(), (Lines{"early:Update", "late:Update", "early:Late", "late:Late"}));
}

}  // namespace
}  // namespace scene_test

#include "support/AllocationCounter.h"

namespace scene_test {
namespace {

TEST_F(SceneTest, AWarmFrameAllocatesNothing) {
  // The one-letter name keeps entries such as "o:Update" short enough for the usual small-string
  // storage, so noting a hook needs no heap memory.
  for (int i = 0; i < 100; ++i) SceneObject::Create("o")->AddComponent<Recorder>();
  for (int i = 0; i < 100; ++i) SceneObject::Create("p")->AddComponent<Plain>();
  int ticks = 0;
  FrameLoop::AddWork(FramePhase::Animate, 0, [&ticks] { ++ticks; });
  // Two warm-up frames spend the first-frame calls and let the loop's own storage reach its size
  // before counting starts.
  Frame(0.1, 1);
  Frame(0.1, 1);
  // Growth of the journal would be counted as well. The measured frame adds 100 * (2 fixed +
  // Update + Late) = 400 entries, well within the reserve.
  Journal().reserve(Journal().size() + 10000);
  corvath_test::AllocationCounter count;
  Frame(0.1, 2);
  EXPECT_EQ(count.Count(), 0);
  // Two warm-up frames and the measured one: the added work runs once per frame, whatever the
  // number of fixed steps.
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace scene_test
