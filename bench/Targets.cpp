// Every benchmark pair and the ratio it should stay within. The measured table is in
// docs/performance.md.
#include "Ratios.h"

namespace corvath_bench {

// Both names in a row must equal the key RatioReporter builds: the function name, then "/" and the
// argument if there is one, as in "SchedulerPassDueTasks/100". PrintRatios leaves out a pair when
// either name has no stored time, so renaming a benchmark or changing its Arg means changing its
// rows here too. A baseline need not end in "_baseline": BM_Frame10kUpdating is measured in one
// row and is the baseline of the next, and one baseline may serve several rows, as the full canvas
// rebuild does.
const std::vector<Target>& Targets() {
  // Rows print in this order, and a description is cut at 58 characters. The target bounds our
  // time divided by the baseline's, so 0.1 asks for a tenth of the baseline's time or less, while
  // 1.5 for 10,000 boxes against 2,000 lets five times the boxes take at most half as long again.
  // A target of 0 prints as "-" and cannot be missed; the ratio is still shown, as for 10,000 due
  // tasks over 100, where linear cost gives about 100.
  static const std::vector<Target> targets = {
      {"BM_Frame10kUpdating", "BM_Frame10kUpdating_baseline", 2.0,
       "frame of 10,000 updating components / virtual calls"},
      {"BM_Frame10kUpdatingPlus10kIdle", "BM_Frame10kUpdating", 1.05,
       "the same plus 10,000 without hooks / without them"},
      {"SchedulerPassListeners/1000", "SchedulerPassListeners_baseline/1000", 0,
       "scheduler pass over 1,000 listeners / function objects"},
      {"SchedulerPassDueTasks/100", "SchedulerPassDueTasks_baseline/100", 0,
       "100 due timed tasks / a plain list"},
      {"SchedulerPassDueTasks/10000", "SchedulerPassDueTasks/100", 0,
       "10,000 due timed tasks / 100 (linear: 100)"},
      {"FrameClockReads", "FrameClockReads_baseline", 0, "100 frame-clock reads / the real clock"},
      {"MethodCall", "MethodCall_baseline", 1.25, "method call from Lua / hand-written binding"},
      {"VariableRead", "VariableRead_baseline", 1.25, "variable read / hand-written binding"},
      {"VariableWrite", "VariableWrite_baseline", 1.25, "variable write / hand-written binding"},
      {"Vector3InOut", "Vector3InOut_baseline", 1.25, "3-vector in and out / hand-written binding"},
      {"InheritedMember", "InheritedMember_baseline", 1.1,
       "member inherited over four levels / own member"},
      {"HostToLuaCall", "HostToLuaCall_baseline", 1.5, "host-to-Lua callback / bare pcall"},
      {"BM_PipelineDraw2000", "BM_PipelineDraw2000_baseline", 2.0,
       "pipeline: 2,000 cubes / hand-written GL loop"},
      {"BM_PipelineDraw2000Of20000", "BM_PipelineDraw2000", 1.5,
       "pipeline: 2,000 visible of 20,000 / the 2,000 alone"},
      {"BM_Tweens10k", "BM_Tweens10k_baseline", 3.0, "10,000 running tweens / plain easing loop"},
      {"RequireFromBundles", "RequireFromBundles_baseline", 1.5,
       "3,000 requires from 27 bundles / LuaJIT from files"},
      {"MessagesToLua", "MessagesToLua_baseline", 1.5,
       "100,000 game messages to Lua / bare socket client"},
      {"BM_GridSearchAcross1024", "BM_GridSearchAcross1024_baseline", 1.0,
       "grid search across 1024 x 1024 / plain queue search"},
      {"BM_GridSearch20On1024", "BM_GridSearch20On64_baseline", 2.0,
       "20-cell search on 1024 x 1024 / on 64 x 64"},
      {"BM_GroundRays200", "BM_GroundRays200_baseline", 1.5,
       "200 ground queries on 100,000 triangles / bare rays"},
      {"BM_CanvasOneLabelChanged", "BM_CanvasOneLabelChanged_baseline", 0.1,
       "one label changed among 2,000 graphics / full rebuild"},
      {"BM_CanvasOneLabelResized", "BM_CanvasOneLabelChanged_baseline", 0.1,
       "one label changing length / full rebuild"},
      {"BM_BoundsCullingFrame10000", "BM_BoundsCullingFrame10000_baseline", 1.5,
       "bounds culling, 10,000 boxes / 2,000"},
      {"BM_EffectBudgetFrame10000", "BM_EffectBudgetFrame10000_baseline", 1.5,
       "effect budget, 10,000 effects / 2,000"},
      {"BM_DistanceCullingFrame10000", "BM_DistanceCullingFrame10000_baseline", 1.5,
       "distance culling, 10,000 objects / 2,000"},
      {"BM_InstancedBatches200x500", "BM_InstancedBatches200x500_baseline", 0,
       "200 instanced batches of 500 / matrices sent each draw"},
      {"BM_AnimatorCrossFade", "BM_AnimatorCrossFade_baseline", 2.0,
       "200 animators of 50 bones in a cross-fade / flat loop"},
      {"BM_Particles", "BM_Particles_baseline", 2.0, "50,000 particles / plain array update"},
      {"BM_EmojiChatLines", "BM_EmojiChatLines_baseline", 2.0,
       "200 chat lines with emoji / the same as plain text"},
      {"BM_OrderingIdlePass", "BM_OrderingIdlePass_baseline", 0,
       "idle ordering pass over 50 groups / plain order reads"},
      {"BM_ScrollerFling100k", "BM_ScrollerFling100k_baseline", 1.2,
       "scroller fling over 100,000 cells / over 100"},
  };
  // The table is built on the first call and lives until the program ends, so the returned
  // reference stays valid.
  return targets;
}

}  // namespace corvath_bench
