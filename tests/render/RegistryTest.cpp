// The executer and feature registries: duplicates, deferred changes while they run, filters,
// the quality check and triggers. Driven step by step over a context, without drawing.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "render/Executers.h"
#include "render/PipelineContext.h"
#include "render/features/BaseScriptableRender.h"
#include "render/features/Features.h"
#include "render/settings/QelRenderPipelineAsset.h"
#include "support/LogCapture.h"

namespace render_test {
namespace {

using namespace RazEngine;
using KestoEngine::MakeRef;
using KestoEngine::Ref;

// A counted feature that reports each call and can act from inside it.
class Probe : public BaseScriptableRender {
 public:
  // Points at the fixture's list, shared by all probes so that the order between them shows.
  // Execute uses it unchecked, so probes are made through Make.
  std::vector<std::string>* trace = nullptr;
  std::string name;
  // Runs after the trace entry is written, so a call is on record even when the callback changes
  // the registry.
  std::function<void()> onExecute;
  int32_t flag = 0;
  void Execute(PassEvent e, PipelineContext&) override {
    // Writes the name and the event's number: "victim@1" is a call after the opaques, "victim@3"
    // one after the transparents.
    trace->push_back(name + "@" + std::to_string(static_cast<int>(e)));
    if (onExecute) onExecute();
  }
  int32_t GetAttributeFlag(PipelineContext&) override { return flag; }
};

class CountingTrigger : public IFeatureTrigger {
 public:
  // Counts the questions, which shows whether the registry remembers an answer or asks again.
  int asked = 0;
  bool answer = true;
  bool OnCheckTrigger(PipelineContext&) override {
    ++asked;
    return answer;
  }
};

class Registries : public testing::Test {
 protected:
  // Assembles the settings before any test runs. The camera's role is kept in two fields, the tag
  // and isMainCamera, and both are set to the main camera that Add registers for.
  void SetUp() override {
    asset = QelRenderPipelineAsset::CreateWithDefaults();
    context = std::make_unique<PipelineContext>(asset.get());
    context->AssemblySetting();
    context->cameraTag = CameraTag::MainCamera;
    context->isMainCamera = true;
  }
  void TearDown() override {
    // The context was built on a raw pointer to the asset, so it goes first, while the asset is
    // still held.
    context.reset();
    KestoEngine::Shutdown::Run();
  }
  Ref<Probe> Make(std::string name) {
    auto p = MakeRef<Probe>();
    p->trace = &trace;
    p->name = std::move(name);
    return p;
  }
  // Registers for main cameras. Quality is ignored by default, so a probe runs without a features
  // profile unless the test asks for the check.
  void Add(Probe* p, PassEvent e, bool ignoreQuality = true, IFeatureTrigger* t = nullptr) {
    Features::Instance().AddFeature(p, kTagMainCamera, e, false, t, ignoreQuality);
  }
  // One camera's pass events and the frame's end.
  void Frame() {
    Features& f = Features::Instance();
    f.Execute(PassEvent::AfterRenderingOpaques, *context);
    f.Execute(PassEvent::AfterRenderingTransparents, *context);
    // Closes the frame. Tests that want several calls within one frame use Execute directly and
    // leave this step out.
    f.Execute(ProcessStep::MonitorRenderEnd, *context);
  }
  Ref<QelRenderPipelineAsset> asset;
  std::unique_ptr<PipelineContext> context;
  std::vector<std::string> trace;
};

TEST_F(Registries, TheSameFeatureTwiceAtOneEventIsRefusedOnceAtTwoEventsKept) {
  corvath_test::LogCapture log;
  Ref<Probe> p = Make("p");
  Add(p.get(), PassEvent::AfterRenderingOpaques);
  Add(p.get(), PassEvent::AfterRenderingOpaques);
  // Same feature, different event: what must be unique is the pair, so two of the three calls
  // leave an entry.
  Add(p.get(), PassEvent::AfterRenderingTransparents);
  EXPECT_EQ(log.Count("不允许重复添加Feature到同个pass中"), 1);
  EXPECT_EQ(Features::Instance().LinkList().size(), 2u);
  // A null feature is reported in the log and the call returns normally.
  Features::Instance().AddFeature(nullptr, kTagMainCamera, PassEvent::AfterRenderingOpaques, false,
                                  nullptr, true);
  EXPECT_EQ(log.Count("feauter is null"), 1);
}

// The remover is added first, so at the opaque event it runs before the victim and its removal
// falls between two calls that are already due.
TEST_F(Registries, ARemovalDuringTheFrameWaitsForItsEndAndKeepsTheFeatureAlive) {
  Ref<Probe> victim = Make("victim");
  Probe* raw = victim.get();
  Ref<Probe> remover = Make("remover");
  Add(remover.get(), PassEvent::AfterRenderingOpaques);
  Add(raw, PassEvent::AfterRenderingOpaques);
  Add(raw, PassEvent::AfterRenderingTransparents);
  // The only other holder lets go while the feature is still due twice this frame.
  remover->onExecute = [&] {
    Features::Instance().RemoveFeature(raw);
    // From here only the registry's own reference keeps the victim alive, and it is still called
    // at events 1 and 3. Were the entry dropped at once, the trace would lack both.
    victim = nullptr;
  };
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"remover@1", "victim@1", "victim@3"}));
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"remover@1"}));
}

TEST_F(Registries, AFeatureAddedDuringAPassEventRunsFromTheNextFrame) {
  Ref<Probe> adder = Make("adder");
  Ref<Probe> late = Make("late");
  Add(adder.get(), PassEvent::AfterRenderingOpaques);
  bool added = false;
  adder->onExecute = [&] {
    // The exchange lets the callback add only once; without it the second frame would try to add
    // the same feature at the same event again.
    if (!std::exchange(added, true)) Add(late.get(), PassEvent::AfterRenderingTransparents);
  };
  Frame();
  // The late feature's event comes after the adder's in this very frame, yet it has to wait for
  // the next one.
  EXPECT_EQ(trace, (std::vector<std::string>{"adder@1"}));
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"adder@1", "late@3"}));
}

TEST_F(Registries, OnlyTheFirstOfATypeRunsWhenItAsksToBeSingle) {
  Ref<Probe> a = Make("a"), b = Make("b");
  // Both probes are of one type and both carry the flag, so b is passed over in favour of a, which
  // was added first.
  a->flag = b->flag = kAttrSingleInPassEvent;
  Add(a.get(), PassEvent::AfterRenderingOpaques);
  Add(b.get(), PassEvent::AfterRenderingOpaques);
  Features::Instance().Execute(PassEvent::AfterRenderingOpaques, *context);
  // The second call runs a again: the rule applies within one Execute and is not used up for the
  // frame.
  Features::Instance().Execute(PassEvent::AfterRenderingOpaques, *context);
  EXPECT_EQ(trace, (std::vector<std::string>{"a@1", "a@1"}));
}

TEST_F(Registries, TheQualityCheckNeedsAProfileThatListsTheTypeAsActive) {
  Ref<Probe> checked = Make("checked"), free = Make("free");
  Add(checked.get(), PassEvent::AfterRenderingOpaques, false);
  Add(free.get(), PassEvent::AfterRenderingOpaques, true);
  Frame();
  // With no profile at all the checked feature is held back, while the one that ignores quality
  // runs.
  EXPECT_EQ(trace, (std::vector<std::string>{"free@1"}));
  RazFeaturesProfile& profile = asset->razFeaturesSetting.Emplace();
  // The entry is matched by the full type name, so it covers every Probe, not one object.
  profile.components.push_back({true, FullTypeName(typeid(Probe)), "", true});
  context->AssemblySetting();
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"checked@1", "free@1"}));
  // No new AssemblySetting is needed here: the active state is read from the profile when the
  // features run.
  profile.components[0].active = false;
  trace.clear();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"free@1"}));
}

TEST_F(Registries, ATriggerIsAskedOnceAFrameAndItsAnswerHoldsForTheFrame) {
  CountingTrigger trigger;
  trigger.answer = false;
  Ref<Probe> p = Make("p");
  Add(p.get(), PassEvent::AfterRenderingOpaques, true, &trigger);
  // Asking for the flags already puts the question to the trigger, so its false is fixed before
  // Frame starts and asked stays at 1 through it.
  EXPECT_EQ(Features::Instance().GetAttributeFlag(*context), 0);
  trigger.answer = true;  // too late for this frame
  Frame();
  EXPECT_EQ(trigger.asked, 1);
  EXPECT_TRUE(trace.empty());
  // A new frame asks again, gets true this time, and the feature runs.
  Frame();
  EXPECT_EQ(trigger.asked, 2);
  EXPECT_EQ(trace, (std::vector<std::string>{"p@1"}));
}

TEST_F(Registries, CameraFiltersPickTheRoles) {
  Ref<Probe> p = Make("p");
  Features::Instance().AddFeature(p.get(), kTagUICamera, PassEvent::AfterRenderingOpaques, false,
                                  nullptr, true);
  // Registered while no main camera exists, so it runs for main cameras as well.
  Features::Instance().Execute(PassEvent::AfterRenderingOpaques, *context);
  // Both role fields are changed, or the camera would still count as the main one. Of the three
  // calls, the main and the UI camera run the feature and the untagged one does not.
  context->isMainCamera = false;
  context->cameraTag = CameraTag::Untagged;
  Features::Instance().Execute(PassEvent::AfterRenderingOpaques, *context);
  context->cameraTag = CameraTag::UICamera;
  Features::Instance().Execute(PassEvent::AfterRenderingOpaques, *context);
  EXPECT_EQ(trace, (std::vector<std::string>{"p@1", "p@1"}));
}

// An executer that acts on the registry from inside its call, as the Lua hook does when a
// script restarts the game.
struct Hook : IExecute {
  // Optional; it is called on the first run only, so later runs do not repeat its changes to the
  // registry.
  std::function<void()> act;
  int calls = 0;
  void Execute(ProcessStep, PipelineContext&) override {
    if (++calls == 1 && act) act();
  }
};

TEST_F(Registries, ExecutersSurviveChangesFromInsideTheirRun) {
  corvath_test::LogCapture log;
  Executers& e = Executers::Instance();
  Hook a, b, c;
  e.AddExecuter(&a, false);
  e.AddExecuter(&b, false);
  // Duplicates are told by the pointer alone, so another edit-mode flag does not make a new entry,
  // and the first call's false stays in force.
  e.AddExecuter(&a, true);
  EXPECT_EQ(log.Count("不允许重复添加Executer"), 1);
  // Runs while the registry is walking its list: b, next in line, must be skipped, and c must wait
  // for the next run.
  a.act = [&] {
    e.RemoveExectuter(&b);
    e.AddExecuter(&c, false);
  };
  e.Execute(ProcessStep::MonitorRenderBegin, *context);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);  // removed before its turn
  EXPECT_EQ(c.calls, 0);  // added during the run
  e.Execute(ProcessStep::MonitorRenderBegin, *context);
  EXPECT_EQ(c.calls, 1);
  // Edit-mode cameras skip executers without the flag at the camera begin and end steps only.
  context->isEditModeCamera = true;
  e.Execute(ProcessStep::CameraRenderBegin, *context);
  e.Execute(ProcessStep::CamerRender, *context);
  // Two monitor runs and CamerRender make three for a; CameraRenderBegin is skipped. For c it is
  // one monitor run and CamerRender, so two.
  EXPECT_EQ(a.calls, 3);
  EXPECT_EQ(c.calls, 2);
}

TEST_F(Registries, ConfiguredFeaturesRegisterOnceUntilOneIsDirty) {
  Ref<Probe> p = Make("p");
  asset->renderFeatures.push_back(p);
  p->passEvent = PassEvent::AfterRenderingOpaques;
  p->cameraTagFlag = kTagMainCamera;
  asset->razFeaturesSetting.Emplace().components.push_back(
      {true, FullTypeName(typeid(Probe)), "", true});
  // Cleared so that the asset's own mark is what brings the registration about.
  p->isDirty = false;
  asset->MarkDirty();  // as a new pipeline does
  context->AssemblySetting();
  // The second assembly finds nothing dirty and must not register the feature again.
  context->AssemblySetting();
  EXPECT_EQ(Features::Instance().LinkList().size(), 1u);
  EXPECT_FALSE(asset->isDirty);
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"p@1"}));
  // Emptying the list is not enough by itself: the mark makes the next assembly take out what was
  // registered from it, without waiting for a frame's end.
  asset->renderFeatures.clear();
  asset->MarkDirty();
  context->AssemblySetting();
  EXPECT_TRUE(Features::Instance().LinkList().empty());
}

}  // namespace
}  // namespace render_test
