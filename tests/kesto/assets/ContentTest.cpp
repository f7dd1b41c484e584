/*
 * Reads scenes, templates and data assets from JSON text and checks the objects that come out, as
 * well as the errors for bad text. The types declared first list their fields and methods in
 * Describe, and those lists are what the JSON keys and method names are matched against. Scenes
 * are registered and then loaded through the scene manager, while templates are read once and
 * copied with Instantiate. Error tests compare part of the message, so that both the place in the
 * document and the reason are pinned.
 */
#include "kesto/assets/Content.h"

#include <gtest/gtest.h>

#include <limits>

#include "../scene/SceneTestSupport.h"
#include "kesto/base/AuthoredEvent.h"
#include "kesto/scene/Instantiate.h"

namespace content_test {
namespace {

using namespace KestoEngine;
using scene_test::SceneTest;

// The gap between 0 and 3 shows that a name maps to its value and not to its position.
enum class Mode { Walk = 0, Run = 3 };

// A record nested inside a component. The two defaults let a test see that a key left out of the
// JSON keeps its value.
struct Limits {
  static constexpr const char* kRecordName = "Limits";
  int low = 1;
  int high = 9;
  static void Describe(Fields<Limits>& f) { f.Add("low", &Limits::low).Add("high", &Limits::high); }
};

// Has a field of each kind that these tests load: numbers of several widths, an enum, text, a
// list, a record, and references to a component, a transform and an object.
class Mover : public ScriptComponent {
  KESTO_TYPE(Mover, ScriptComponent)
 public:
  float speed = 1;
  int32_t steps = 0;
  // Holds 0 to 255, so 200 loads while 256 and -1 are refused as out of range.
  uint8_t small = 0;
  int64_t big = 0;
  Mode mode = Mode::Walk;
  std::string label;
  std::vector<int> path;
  Limits limits;
  Handle<Mover> buddy;
  Handle<Transform> target;
  Ref<SceneObject> holder;
  // Records the speed that OnCreate saw. It stays at -1 until the hook runs, and it is left out of
  // Describe so that no JSON can set it.
  float speedAtCreate = -1;
  void OnCreate() override { speedAtCreate = speed; }
  static void Describe(Fields<Mover>& f) {
    f.Add("speed", &Mover::speed)
        .Add("steps", &Mover::steps)
        .Add("small", &Mover::small)
        .Add("big", &Mover::big)
        .Add("mode", &Mover::mode)
        .Add("label", &Mover::label)
        .Add("path", &Mover::path)
        .Add("limits", &Mover::limits)
        .Add("buddy", &Mover::buddy)
        .Add("target", &Mover::target)
        .Add("holder", &Mover::holder);
  }
};
KESTO_DEFINE_TYPE(Mover)

class ClickCounter : public ScriptComponent {
  KESTO_TYPE(ClickCounter, ScriptComponent)
 public:
  AuthoredEvent onClick;
  // Left out of Describe, so it changes only through the two methods below.
  int clicks = 0;
  void Count() { ++clicks; }
  void Add(int n) { clicks += n; }
  static void Describe(Fields<ClickCounter>& f) {
    // Method makes a function callable by name from JSON. "Fly" is not listed, and naming it is an
    // error.
    f.Add("onClick", &ClickCounter::onClick)
        .Method("Count", &ClickCounter::Count)
        .Method("Add", &ClickCounter::Add);
  }
};
KESTO_DEFINE_TYPE(ClickCounter)

class Tuning : public DataAsset {
  KESTO_TYPE(Tuning, DataAsset)
 public:
  // The data test leaves this key out and expects the default to survive.
  float gravity = 9.8f;
  std::vector<std::string> names;
  static void Describe(Fields<Tuning>& f) {
    f.Add("gravity", &Tuning::gravity).Add("names", &Tuning::names);
  }
};
KESTO_DEFINE_TYPE(Tuning)

}  // namespace
}  // namespace content_test

// Used at global scope with a qualified name, which is why the namespaces close above and open
// again below. The message for an unknown mode lists these names.
KESTO_ENUM_NAMES(content_test::Mode, {"Walk", 0}, {"Run", 3})

namespace content_test {
namespace {

// "#other" is used before the object with that id appears, and the two Movers point at each other,
// so references can be resolved only once all objects exist. An id may name an object, whose Mover
// is then taken, or the component itself as "#m" does; "#hero/Hand" goes on from the id to a
// child.
const char* kScene = R"({
  "kind": "scene",
  "objects": [
    {"name": "Hero", "id": "hero", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "Player",
     "components": [{"type": "Mover", "id": "m", "speed": 2.5, "steps": -4, "small": 200,
                     "mode": "Run", "label": "hi", "path": [3, 1, 2], "limits": {"high": 5},
                     "buddy": "#other", "target": "#hero/Hand", "holder": "#hero"}],
     "children": [{"name": "Hand", "position": [0, 1, 0]}]},
    {"name": "Other", "id": "other", "active": false, "layer": "UI",
     "components": [{"type": "Mover", "buddy": "#m"}]}
  ]
})";

TEST_F(SceneTest, AScenePutsEveryFieldInPlaceBeforeTheHooksRun) {
  SceneManager::Register("s", [] { return Content::ReadScene("s.json", kScene); });
  SceneManager::LoadSceneNow("s");
  SceneObject* hero = SceneObject::Find("Hero");
  ASSERT_NE(hero, nullptr);
  auto* m = hero->GetComponent<Mover>();
  // 2.5 and not the default 1, so the fields were filled in before OnCreate ran.
  EXPECT_FLOAT_EQ(m->speedAtCreate, 2.5f);
  EXPECT_EQ(m->steps, -4);
  EXPECT_EQ(m->small, 200);
  EXPECT_EQ(m->mode, Mode::Run);
  EXPECT_EQ(m->label, "hi");
  EXPECT_EQ(m->path, (std::vector<int>{3, 1, 2}));
  // The JSON gives only "high", so "low" keeps its default.
  EXPECT_EQ(m->limits.low, 1);
  EXPECT_EQ(m->limits.high, 5);
  EXPECT_EQ(m->target.get(), hero->GetTransform()->Find("Hand"));
  EXPECT_EQ(m->holder.get(), hero);
  EXPECT_EQ(hero->GetTag(), "Player");
  EXPECT_NEAR(hero->GetTransform()->Forward().x, 1, 1e-5);  // a yaw of 90 faces +X
  // Hand sits 1 above a parent at height 2, and a turn about the vertical axis leaves that sum
  // alone.
  EXPECT_NEAR(hero->GetTransform()->Find("Hand")->Position().y, 3, 1e-5);
  Mover* other = m->buddy.get();
  EXPECT_EQ(other->OwnerOrNull()->GetName(), "Other");
  // The layer name "UI" stands for layer 5.
  EXPECT_EQ(other->OwnerOrNull()->GetLayer(), 5);
  EXPECT_FALSE(other->OwnerOrNull()->IsActiveSelf());
  EXPECT_EQ(other->buddy.get(), m);
  EXPECT_FLOAT_EQ(other->speedAtCreate, -1);  // inactive: no hooks yet
}

// Whole numbers past a double's 53 bits arrive exactly; past 64 bits they are out of range.
TEST_F(SceneTest, SixtyFourBitIntegersLoadExactly) {
  // 9007199254740993 is 2^53 + 1. Passing through a double would turn it into 9007199254740992, so
  // the digits must be read as an integer.
  for (int64_t v : {int64_t{9007199254740993}, std::numeric_limits<int64_t>::max(),
                    std::numeric_limits<int64_t>::min(), int64_t{-9007199254740993}}) {
    auto o = SceneObject::Create("o");
    auto* m = o->AddComponent<Mover>();
    Content::ReadFields(m, "big.json", "{\"big\": " + std::to_string(v) + "}");
    EXPECT_EQ(m->big, v);
  }
  auto o = SceneObject::Create("o");
  auto* m = o->AddComponent<Mover>();
  // One more than the largest int64_t, which must be refused and not wrapped or rounded.
  EXPECT_THROW(Content::ReadFields(m, "big.json", R"({"big": 9223372036854775808})"),
               ContentException);
  EXPECT_THROW(Content::ReadFields(m, "big.json", R"({"small": -1})"), ContentException);
  Content::ReadFields(m, "big.json", R"({"big": 2.0e3})");  // a whole number written as a float
  EXPECT_EQ(m->big, 2000);
}

// Each case has one mistake, and the expected text begins with the JSON path to it where the path
// matters. Two of them need the whole document to be known: the id used twice, and the reference
// to an object that has no Mover.
TEST(Content, BadContentNamesTheFileAndThePlace) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Nope"}]}]})",
       "bad.json: /objects/0/components/0/type: unknown component 'Nope'"},
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Mover", "sped": 1}]}]})",
       "bad.json: /objects/0/components/0/sped: unknown field 'sped' of Mover"},
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Mover", "speed": "x"}]}]})",
       "/objects/0/components/0/speed: expected a number, got a string"},
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Mover", "steps": 1.5}]}]})",
       "/steps: expected a whole number"},
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Mover", "small": 256}]}]})",
       "/small: number out of range"},
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Mover", "mode": "Fly"}]}]})",
       "/mode: unknown Mode 'Fly' (one of: Walk, Run)"},
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Mover", "buddy": "#x"}]}]})",
       "/buddy: unknown reference '#x'"},
      {R"({"kind": "scene", "objects": [{"id": "a", "components": [{"type": "Mover", "buddy": "#a"}]}, {"id": "a"}]})",
       "/objects/1/id: the id 'a' is used twice"},
      {R"({"kind": "scene", "objects": [{"id": "a"}, {"components": [{"type": "Mover", "buddy": "#a"}]}]})",
       "/objects/1/components/0/buddy: '#a' has no Mover"},
      {R"({"kind": "scene", "objects": [{"colour": 1}]})",
       "/objects/0/colour: unknown key 'colour'"},
      {R"({"kind": "scene", "objects": [{"components": [{"type": "Transform"}]}]})",
       "set the transform with the object's position"},
      {R"({"kind": "template"})", "/kind: expected \"kind\": \"scene\""},
      {R"({"kind": "scene", "objects": [)", "bad.json: /: not valid JSON"},
  };
  for (auto& c : cases) {
    try {
      Content::ReadScene("bad.json", c.json);
      // Reached only when nothing was thrown. The failure is recorded and the loop goes on, so one
      // run shows all the cases that are wrong.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const ContentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << "\n  wanted: " << c.message;
    }
  }
}

TEST(Content, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  std::string deep = R"({"kind": "scene", "objects": [)";
  // 100,000 open brackets that are never closed. A parser that recursed for each one could run out
  // of stack before it noticed the missing end.
  for (int i = 0; i < 100000; ++i) deep += "[";
  EXPECT_THROW(Content::ReadScene("deep.json", deep), ContentException);
  std::string children = R"({"kind": "scene", "objects": [)";
  // This text is well-formed JSON, so the refusal must come from a limit on depth and not from a
  // syntax error. Each round adds two levels, an object and its list of children.
  for (int i = 0; i < 100; ++i) children += R"({"children": [)";
  for (int i = 0; i < 100; ++i) children += "]}";
  children += "]}";
  EXPECT_THROW(Content::ReadScene("deep.json", children), ContentException);
}

TEST_F(SceneTest, InstancesRemapInnerReferencesAndKeepOuterOnes) {
  auto outside = SceneObject::Create("Outside");
  Ref<Template> t = Content::ReadTemplate("hero.json", R"({"kind": "template", "root":
    {"name": "Hero", "id": "h", "components": [{"type": "Mover", "speed": 7, "target": "#h/Hand"}],
     "children": [{"name": "Hand", "components": [{"type": "Mover", "buddy": "#h"}]}]}})");
  EXPECT_EQ(SceneObject::Find("Hero"), nullptr);  // a template lives outside the scenes
  // The template's own objects can be reached from Root, though a search of the scenes doesn't
  // find them.
  auto hand = t->Root()->GetTransform()->Find("Hand")->OwnerOrNull()->GetComponent<Mover>();
  // Set by hand to an object outside the template. A copy has no counterpart for it, so the
  // reference must stay as it is.
  hand->holder = outside;
  Ref<SceneObject> a = t->Instantiate();
  Ref<SceneObject> b = t->Instantiate();
  auto* ma = a->GetComponent<Mover>();
  // The hooks of the copy ran after its fields were copied, as they do for a scene.
  EXPECT_FLOAT_EQ(ma->speedAtCreate, 7);
  EXPECT_EQ(ma->target.get(), a->GetTransform()->Find("Hand"));
  auto* handA = a->GetTransform()->Find("Hand")->OwnerOrNull()->GetComponent<Mover>();
  // "#h" led to the template's root, and in the copy it must lead to the Mover of the copy's own
  // root.
  EXPECT_EQ(handA->buddy.get(), ma);
  EXPECT_EQ(handA->holder.get(), outside.get());
  // Two copies share no inner objects: each one's target is its own Hand.
  EXPECT_NE(b->GetComponent<Mover>()->target.get(), ma->target.get());
  // Both copies have this path, and the search returns the one made first.
  EXPECT_EQ(SceneObject::Find("Hero/Hand"), a->GetTransform()->Find("Hand")->OwnerOrNull());
}

TEST(Content, DataAssetsAndPlainJson) {
  Ref<DataAsset> d =
      Content::ReadData("t.json", R"({"kind": "data", "type": "Tuning", "names": ["a", "b"]})");
  auto* tuning = As<Tuning>(d.get());
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->gravity, 9.8f);
  EXPECT_EQ(tuning->names.size(), 2u);
  // JSON without a "kind" is no error: the result is null, so the caller can tell plain data from
  // an asset.
  EXPECT_EQ(Content::ReadAsset("plain.json", R"({"level": 3})"), nullptr);
  // Mover is a known type but a component, so it can't be read as a data asset.
  EXPECT_THROW(Content::ReadData("t.json", R"({"kind": "data", "type": "Mover"})"),
               ContentException);
}

}  // namespace
}  // namespace content_test

namespace content_test {
namespace {

TEST_F(SceneTest, AuthoredListenersCallNamedMethodsOfTheirTargets) {
  // The listeners are written in the JSON with a target, a method and, where the method takes one,
  // an argument. "#b" is the button's own component, and "#panel" is a child declared after it.
  Ref<Template> t = Content::ReadTemplate("button.json", R"({"kind": "template", "root":
    {"name": "Button", "components": [{"type": "ClickCounter", "id": "b", "onClick": [
       {"target": "#panel", "method": "SetActive", "argument": false},
       {"target": "#b", "method": "Add", "argument": 5},
       {"target": "#b", "method": "Count"}]}],
     "children": [{"name": "Panel", "id": "panel"}]}})");
  Ref<SceneObject> copy = t->Instantiate();
  auto* button = copy->GetComponent<ClickCounter>();
  int added = 0;
  // A listener added in code runs beside those from the JSON.
  button->onClick.AddListener([&] { ++added; });
  button->onClick.Invoke();
  // Add gives 5 and Count gives 1, so 6 shows that each listener ran exactly once.
  EXPECT_EQ(button->clicks, 6);  // the copy's own button, not the template's
  EXPECT_EQ(t->Root()->GetComponent<ClickCounter>()->clicks, 0);
  // "#panel" was remapped to the copy's child as well, and its false argument reached SetActive.
  EXPECT_FALSE(copy->GetTransform()->Find("Panel")->OwnerOrNull()->IsActiveSelf());
  EXPECT_EQ(added, 1);
  // Each entry is just the listener list, which the loop below places in an otherwise sound
  // template, so the message can come only from the listener.
  struct Bad {
    const char* json;
    const char* message;
  } bad[] = {
      {R"([{"target": "#b", "method": "Fly"}])", "'ClickCounter' has no method 'Fly'"},
      {R"([{"target": "#b", "method": "Count", "argument": 1}])", "'Count' takes no argument"},
      {R"([{"target": "#b", "method": "Add", "argument": "x"}])", "expected a number"},
      {R"([{"method": "Count"}])", "a listener needs a target and a method"},
  };
  for (auto& c : bad) {
    // The line break inside the raw string is plain JSON white space. The closing text after the
    // list ends the component, the component list, the root and the document, in that order.
    std::string doc = std::string(R"({"kind": "template", "root": {"components": [{"type":
      "ClickCounter", "id": "b", "onClick": )") +
                      c.json + "}]}}";
    try {
      Content::ReadTemplate("bad.json", doc);
      ADD_FAILURE() << c.json;
    } catch (const ContentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace content_test
