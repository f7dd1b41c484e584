// The world's effect tables: projectiles, effect playback, cut-scenes, the magic circle, attach
// points and raw images the scripts fill, and the inert attached-effect holder.
#include "kesto/canvas/UIRect.h"
#include "script/registry/AssetIdArg.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"
#include "world/actors/ActorController.h"
#include "world/cutscene/CGController.h"
#include "world/effects/AttachPoints.h"
#include "world/effects/EffectControl.h"
#include "world/effects/Projectile.h"

using namespace KestoEngine;

namespace Corvath {

// Binds projectiles, cut-scenes and effect components to Lua, one function per class. Each
// function opens an entry on the binder with the type, its ScriptComponent base and two names,
// then chains members and ends with Equality. Lambdas stand in where a plain member pointer does
// not fit: a shorter overload, a handle, or a string to move. Nothing is stored here; the binder
// that is passed in receives it all.
void RegisterProjectileTable(tolk::Binder& b) {
  b.Class<Projectile, ScriptComponent>("Projectile", "Projectile")
      .Function<&Projectile::Play>("Play", {"sourceScale", "target", "layer", "hited", "complete"})
      .Equality();
}

void RegisterCGControllerTable(tolk::Binder& b) {
  using C = CGController;
  // SetPlayEndCallback without an argument hands over an empty Action, so a script can withdraw
  // its callback without building one. The other form moves the function in.
  b.Class<C, ScriptComponent>("CGController", "CGController")
      .Function<&C::SetOperaBtnCallback>("SetOperaBtnCallback", {"btn_index", "callback"})
      .Function<&C::AddActor>("AddActor", {"new_actor", "track_name"})
      .Function<&C::SetTrackMute>("SetTrackMute", {"track_name", "is_mute"})
      .Function<[](C& c) { c.SetPlayEndCallback({}); },
                [](C& c, Action f) { c.SetPlayEndCallback(std::move(f)); }>("SetPlayEndCallback",
                                                                            {"end_callback"})
      .Function<&C::Play>("Play")
      .Function<&C::Stop>("Stop")
      .Function<&C::Skip>("Skip")
      .Function<&C::GetPlayableDirector>("GetPlayableDirector")
      .Equality();
}

void RegisterFazhenTable(tolk::Binder& b) {
  using F = Fazhen;
  b.Class<F, ScriptComponent>("Fazhen", "Fazhen")
      .Function<&F::SetSize>("SetSize", {"size"})
      .Function<&F::SetRotateY>("SetRotateY", {"angle"})
      .Function<&F::Play>("Play", {"elapse_time", "total_time"})
      .Equality();
}

void RegisterActorAttachEffectTable(tolk::Binder& b) {
  using E = ActorAttachEffect;
  // AttachTransform, SetPosition and Scale get nullptr in the getter's place, so they can be
  // assigned but not read. SetPosition is therefore a property despite its name: a script writes
  // e.SetPosition = v and does not call it.
  b.Class<E, ScriptComponent>("ActorAttachEffect", "ActorAttachEffect")
      .Function<&E::PlayEffect>("PlayEffect")
      .Function<&E::StopEffect>("StopEffect")
      .Variable<&E::EffectAsset, &E::SetEffectAsset>("EffectAsset")
      .Variable<nullptr, &E::SetAttachTransform>("AttachTransform")
      .Variable<nullptr, &E::SetPosition>("SetPosition")
      .Variable<nullptr, &E::SetScale>("Scale")
      .Equality();
}

void RegisterTrailRendererControllerTable(tolk::Binder& b) {
  // No member is added here; the entry ties the type to its base and gives it Equality.
  b.Class<TrailRendererController, ScriptComponent>("TrailRendererController",
                                                    "TrailRendererController")
      .Equality();
}

void RegisterEffectControlTable(tolk::Binder& b) {
  using X = EffectControl;
  // Scripts find methods by these strings, so the spelling WaitFinsh is part of the script
  // interface and changing it would break callers.
  b.Class<X, ScriptComponent>("EffectControl", "Corvath.EffectControl")
      .Function<&X::WaitFinsh>("WaitFinsh", {"callback"})
      .Function<&X::Play>("Play")
      .Function<&X::Pause>("Pause")
      .Function<&X::Resume>("Resume")
      .Function<&X::Stop>("Stop")
      .Function<&X::Reset>("Reset")
      .Variable<&X::Duration, &X::SetDuration>("Duration")
      .Equality();
}

void RegisterAttachTransformTable(tolk::Binder& b) {
  using T = AttachTransform;
  // The target is kept in a handle, so reading it goes through TryGet and yields a plain Transform
  // pointer; offset and rotation are bound as members.
  b.Class<T, ScriptComponent>("AttachTransform", "AttachTransform")
      .Variable<[](T& t) { return t.target.TryGet(); }, [](T& t, Transform* v) { t.target = v; }>(
          "target")
      .Variable<&T::offset>("offset")
      .Variable<&T::rotation>("rotation")
      .Equality();
}

void RegisterLoadRawImageTable(tolk::Binder& b) {
  using L = LoadRawImage;
  // The two names are independent: the first is the short one, the second carries the Game prefix.
  b.Class<L, ScriptComponent>("LoadRawImage", "Game.LoadRawImage")
      .Function<&L::SetTexture>("SetTexture", {"texture"})
      .Variable<&L::BundleName>("BundleName")
      .Variable<&L::AssetName>("AssetName")
      .Equality();
}

void RegisterGameObjectAttachTable(tolk::Binder& b) {
  using G = GameObjectAttach;
  // The name setters take their string by value and move it on, which saves a second copy. Asset
  // is bound as a getter and setter pair.
  b.Class<G, ScriptComponent>("GameObjectAttach", "Game.GameObjectAttach")
      .Function<&G::OnLoadComplete>("OnLoadComplete", {"effect"})
      .Function<&G::SetIsDisableEffect>("SetIsDisableEffect", {"isDisableEffect"})
      .Function<&G::IsSceneOptimize>("IsSceneOptimize")
      .Variable<[](G& g) { return g.BundleName(); },
                [](G& g, std::string v) { g.SetBundleName(std::move(v)); }>("BundleName")
      .Variable<[](G& g) { return g.AssetName(); },
                [](G& g, std::string v) { g.SetAssetName(std::move(v)); }>("AssetName")
      .Variable<&G::Asset, &G::SetAsset>("Asset")
      .Equality();
}

}  // namespace Corvath
