// The skeletal runtime's tables: the animation state, its track entries and the skeleton
// graphic.
#include <string>

#include "kesto/skeletal/AnimationState.h"
#include "kesto/skeletal/SkeletonGraphic.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

using namespace KestoEngine;

namespace Corvath {

void RegisterAnimationStateTable(tolk::Binder& b) {
  using S = AnimationState;
  b.Class<S, Object>("AnimationState", "KestoSkeletal.AnimationState")
      .Constructor<[](AnimationStateData* data) {
        if (!data) throw ArgumentNullException("data");
        return MakeRef<S>(Ref<AnimationStateData>(data));
      }>({"data"})
      .Function<&S::Update>("Update", {"delta"})
      .Function<[](S& s, Skeleton* skeleton) {
        if (!skeleton) throw ArgumentNullException("skeleton");
        return s.Apply(*skeleton);
      }>("Apply", {"skeleton"})
      .Function<&S::ClearTracks>("ClearTracks")
      .Function<[](S& s, int32_t track, std::string name, bool loop) {
        return s.SetAnimation(track, name, loop);
      },
                [](S& s, int32_t track, SkeletonAnimation* animation, bool loop) {
                  return s.SetAnimation(track, animation, loop);
                }>("SetAnimation", {"trackIndex", "animation", "loop"})
      .Function<[](S& s, int32_t track, float mix) { return s.SetEmptyAnimation(track, mix); }>(
          "SetEmptyAnimation", {"trackIndex", "mixDuration"})
      .Function<[](S& s, int32_t track) { return s.GetCurrent(track); }>("GetCurrent",
                                                                         {"trackIndex"})
      .Function<&S::ToString>("ToString")
      .Variable<&S::Data>("Data")
      .Event<&S::Start>("Start")
      .Event<&S::End>("End")
      .Event<&S::Dispose>("Dispose")
      .Event<&S::Complete>("Complete")
      .Event<&S::Event>("Event")
      .CallbackConstructor<TrackEntryEventDelegate>("TrackEntryEventDelegate")
      .CallbackConstructor<TrackEntryDelegate>("TrackEntryDelegate");
}

void RegisterTrackEntryTable(tolk::Binder& b) {
  using E = TrackEntry;
  b.Class<E, Object>("TrackEntry", "KestoSkeletal.TrackEntry")
      .Constructor<&tolk::bind::New<E>>()
      .Function<&E::Reset>("Reset")
      .Function<&E::ToString>("ToString")
      .Variable<[](E& e) { return const_cast<SkeletonAnimation*>(e.animation); }>("Animation")
      .Variable<&E::loop>("Loop")
      .Variable<&E::delay>("Delay")
      .Variable<&E::trackTime>("TrackTime")
      .Variable<[](E& e) { return e.next; }>("Next")
      .Event<&E::Start>("Start")
      .Event<&E::End>("End")
      .Event<&E::Dispose>("Dispose")
      .Event<&E::Complete>("Complete")
      .Event<&E::Event>("Event");
}

void RegisterSkeletonGraphicTable(tolk::Binder& b) {
  // The engine-integration sub-module: the graphic that draws a skeleton on a canvas.
  using G = SkeletonGraphic;
  b.Class<G, MaskableGraphic>("SkeletonGraphic", "KestoSkeletal.Engine.SkeletonGraphic")
      .Function<[](G& g, int32_t) { g.Rebuild(); }>("Rebuild", {"update"})
      .Function<[](G& g) { g.Update(); }, [](G& g, float delta) { g.Update(delta); }>("Update",
                                                                                      {"deltaTime"})
      .Function<&G::LateUpdate>("LateUpdate")
      .Function<&G::Clear>("Clear")
      .Function<&G::Initialize>("Initialize", {"overwrite"})
      .Equality()
      .Variable<&G::timeScale>("timeScale")
      .Variable<&G::freeze>("freeze")
      .Variable<&G::unscaledTime>("unscaledTime")
      .Variable<&G::IsValid>("IsValid")
      .Variable<&G::GetAnimationState>("AnimationState");
}

}  // namespace Corvath
