// The tables of actors' looks: tier materials and render effects, the afterimage trail and the
// timed fade, skin part swapping, skeleton binding, mounts and attached objects, spring bones.
#include "kesto/scene/SceneObject.h"
#include "script/registry/Wraps.h"
#include "tolk/binding/Binder.h"
#include "world/looks/ActorAttachment.h"
#include "world/looks/ActorRender.h"
#include "world/looks/AttachSkin.h"
#include "world/looks/ChangeSkin.h"
#include "world/looks/CharacterGhost.h"
#include "world/looks/Ravelbone.h"

using namespace KestoEngine;

namespace Corvath {

namespace {

// InitRavelbone with the trailing values a script left off at their defaults.
template <class... F>
void InitWith(Ravelbone& r, RoleType role, F... given) {
  // One slot for each number after the role, in the order of the names given at registration:
  // update rate 60, damping 0.28, elasticity 0.1, stiffness 0.25, inert 0.6, radius 0.1, then zero
  // gravity and zero force on three axes.
  float v[12] = {60, 0.28f, 0.1f, 0.25f, 0.6f, 0.1f, 0, 0, 0, 0, 0, 0};
  // The comma fold runs left to right, so the given values overwrite the defaults from the front:
  // with 30 and 0.5, v starts 30, 0.5 and then keeps 0.1, 0.25 and the rest. The pack may hold at
  // most twelve values, the size of v; an empty one leaves all the defaults.
  size_t i = 0;
  ((v[i++] = given), ...);
  r.InitRavelbone(role, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
}

}  // namespace

// Methods are bound straight by member pointer, and the strings in braces name their arguments.
// Mounts are added through two calls, but RemoveMount takes no argument, so a script cannot say
// which one it means.
void ActorAttachmentWrap::Register(tolk::Binder& b) {
  using A = ActorAttachment;
  b.Class<A, ScriptComponent>("ActorAttachment", "ActorAttachment")
      .Function<&A::GetAttachPoint>("GetAttachPoint", {"index"})
      .Function<&A::GetMount>("GetMount")
      .Function<&A::SetMountUpTriggerEnable>("SetMountUpTriggerEnable", {"enable"})
      .Function<&A::AddMount>("AddMount", {"mount"})
      .Function<&A::AddFightMount>("AddFightMount", {"mount"})
      .Function<&A::RemoveMount>("RemoveMount")
      .Variable<&A::Prof>("Prof")
      .Equality();
}

void AttachObjectWrap::Register(tolk::Binder& b) {
  using O = AttachObject;
  b.Class<O, ScriptComponent>("AttachObject", "AttachObject")
      .Function<&O::SetAttached>("SetAttached", {"attached"})
      .Function<&O::CleanAttached>("CleanAttached")
      .Function<&O::SetTransform>("SetTransform", {"prof"})
      .Equality();
}

// Scripts get only the size of the list from this table; it offers no call that starts or stops a
// fade.
void ActorFadeoutWrap::Register(tolk::Binder& b) {
  b.Class<ActorFadeout, ScriptComponent>("ActorFadeout", "ActorFadeout")
      .Function<&ActorFadeout::GetListSize>("GetListSize")
      .Equality();
}

// These are the values a script passes as the first argument of InitRavelbone.
void RoleTypeWrap::Register(tolk::Binder& b) { b.Enum<RoleType>("RoleType"); }

// InitRavelbone is registered as thirteen overloads, from the role alone up to the role and twelve
// numbers. Values can be left off only at the end, so setting the radius means giving the five
// before it too. A new parameter has to be added in step to the defaults in InitWith, its call,
// the overload list and the argument names.
void RavelboneWrap::Register(tolk::Binder& b) {
  using R = Ravelbone;
  using f = float;
  b.Class<R, ScriptComponent>("Ravelbone", "Ravelbone")
      .Function<&InitWith<>, &InitWith<f>, &InitWith<f, f>, &InitWith<f, f, f>,
                &InitWith<f, f, f, f>, &InitWith<f, f, f, f, f>, &InitWith<f, f, f, f, f, f>,
                &InitWith<f, f, f, f, f, f, f>, &InitWith<f, f, f, f, f, f, f, f>,
                &InitWith<f, f, f, f, f, f, f, f, f>, &InitWith<f, f, f, f, f, f, f, f, f, f>,
                &InitWith<f, f, f, f, f, f, f, f, f, f, f>,
                &InitWith<f, f, f, f, f, f, f, f, f, f, f, f>>(
          "InitRavelbone",
          {"roleType", "updateRate", "damping", "elasticity", "stiffness", "inert", "radius",
           "gravityX", "gravityY", "gravityZ", "forceX", "forceY", "forceZ"})
      .Function<&R::GetWeight>("GetWeight")
      .Variable<&R::m_BoneRoots>("m_BoneRoots")
      .Variable<&R::isChuangJue>("isChuangJue")
      .Equality();
}

void RavelboneColliderWrap::Register(tolk::Binder& b) {
  // No members of its own are bound; the table lets scripts name the type and use what
  // ScriptComponent provides.
  b.Class<RavelboneCollider, ScriptComponent>("RavelboneCollider", "RavelboneCollider").Equality();
}

// Material and Root are pairs of accessors, so assigning to them from script runs SetMaterial or
// SetRoot instead of writing a field.
void CharacterGhostWrap::Register(tolk::Binder& b) {
  using G = CharacterGhost;
  b.Class<G, ScriptComponent>("CharacterGhost", "CharacterGhost")
      .Function<&G::SetSpeedFactor>("SetSpeedFactor", {"factor"})
      .Function<&G::ShowGhost>("ShowGhost",
                               {"type", "maxGhostNum", "maxConcurrentGhostNum", "timeInterval"})
      .Function<&G::Stop>("Stop", {"time"})
      .Function<&G::Bind>("Bind", {"go"})
      .Variable<&G::GetMaterial, &G::SetMaterial>("Material")
      .Variable<&G::Root, &G::SetRoot>("Root")
      .Equality();
}

// Most methods are bound directly. SetIsDisableAllAttachEffects and SetIsLerpProbe get a lambda
// for each argument count, because a member pointer loses default arguments; their short forms
// leave the quality level and the force flag to the C++ defaults.
void ActorRenderWrap::Register(tolk::Binder& b) {
  using A = ActorRender;
  b.Class<A, ScriptComponent>("ActorRender", "ActorRender")
      .Function<&A::GetRenderList>("GetRenderList")
      .Function<&A::GetSkinnedMeshRenderers>("GetSkinnedMeshRenderers")
      .Function<&A::SetMaterialQuality>("SetMaterialQuality", {"materialQuality"})
      .Function<&A::SetRenderOverrideMaterial>("SetRenderOverrideMaterial", {"material"})
      .Function<[](A& a, bool on, int32_t type, Vector4 param) {
        // The lambda fixes the signature scripts see: the effect type is a plain number, and the
        // parameter vector must be given even when switching an effect off.
        a.SetPostEffect(on, type, param);
      }>("SetPostEffect", {"isEnable", "postEffectType", "postEffectParam"})
      .Function<&A::SetIsHdTexture>("SetIsHdTexture", {"isHdTexture"})
      .Function<&A::SetIsGray>("SetIsGray", {"isGray"})
      .Function<&A::SetIsMultiColor>("SetIsMultiColor", {"isMultiColor", "color"})
      .Function<&A::SetIsCastShadow>("SetIsCastShadow", {"isCastShadow"})
      .Function<&A::SetSkinQuality>("SetSkinQuality", {"skinQuality"})
      .Function<[](A& a, bool off) { a.SetIsDisableAllAttachEffects(off); },
                [](A& a, bool off, int32_t level) { a.SetIsDisableAllAttachEffects(off, level); }>(
          "SetIsDisableAllAttachEffects", {"isDisableAllAttachEffect", "effectQualityLevel"})
      .Function<&A::SetMainTexture>("SetMainTexture", {"tex"})
      .Function<&A::ResetMainTexture>("ResetMainTexture")
      .Function<&A::StopAllRenderEffects>("StopAllRenderEffects")
      .Function<&A::PlayDissolveEffect>("PlayDissolveEffect", {"texture"})
      .Function<[](A& a, bool in, float time, Action done) {
        // The callback is received by value and moved on, so the effect takes it over without
        // another copy.
        a.PlayFadeEffect(in, time, std::move(done));
      }>("PlayFadeEffect", {"isFadeIn", "time", "callback"})
      .Function<&A::PlayBlinkEffect>("PlayBlinkEffect")
      .Function<[](A& a, bool lerp) { a.SetIsLerpProbe(lerp); },
                [](A& a, bool lerp, bool force) { a.SetIsLerpProbe(lerp, force); }>(
          "SetIsLerpProbe", {"isLerpProbe", "isForce"})
      .Function<&A::SetIsCulled>("SetIsCulled", {"isCulled"})
      .Equality();
}

void AttachSkinWrap::Register(tolk::Binder& b) {
  // The two names differ: scripts find the table as AttachSkin, while the host type name carries
  // the Game prefix.
  b.Class<AttachSkin, ScriptComponent>("AttachSkin", "Game.AttachSkin")
      .Function<&AttachSkin::AttachMesh>("AttachMesh", {"attachObj"})
      .Equality();
}

void AttachSkinObjectWrap::Register(tolk::Binder& b) {
  b.Class<AttachSkinObject, ScriptComponent>("AttachSkinObject", "Game.AttachSkinObject")
      .Function<&AttachSkinObject::ResetBone>("ResetBone")
      .Equality();
}

// The body, face and hair calls each take the new part as their argument, while Change names the
// renderer to replace and the kind of skin. The material quality constants hang on this table,
// although the method that takes a materialQuality is bound on ActorRender.
void ChangeSkinWrap::Register(tolk::Binder& b) {
  using C = ChangeSkin;
  b.Class<C, ScriptComponent>("ChangeSkin", "ChangeSkin")
      .Function<&C::ChangeBody>("ChangeBody", {"newPartAR"})
      .Function<&C::ChangeFace>("ChangeFace", {"newPartAR"})
      .Function<&C::ChangeHair>("ChangeHair", {"newPartAR"})
      // The skin type has no table of its own: its number does as well.
      .Function<&C::Change,
                [](C& c, SkinnedMeshRenderer* old, ActorRender* part, int32_t type) {
                  // The cast does not check the number, so the caller must pass one that SkinType
                  // defines.
                  c.Change(old, part, static_cast<C::SkinType>(type));
                }>("Change", {"oldRenderer", "newPartAR", "skinType"})
      .Function<[](C& c, int32_t part) { c.ChangePartColor(part); },
                [](C& c, int32_t part, std::string dye) { c.ChangePartColor(part, dye); },
                [](C& c, int32_t part, std::string dye, std::string second) {
                  // The two strings are optional from the end: a secondary one can be given only
                  // together with the first, and the shorter forms leave the rest to the C++
                  // defaults.
                  c.ChangePartColor(part, dye, second);
                }>("ChangePartColor", {"part_type", "byeStr", "secondaryStr"})
      .Function<&C::ClearBoneArray>("ClearBoneArray")
      .Constant("MATERIAL_QUALITY_PBR", MATERIAL_QUALITY_PBR)
      .Constant("MATERIAL_QUALITY_UI", MATERIAL_QUALITY_UI)
      .Constant("MATERIAL_QUALITY_HIGH", MATERIAL_QUALITY_HIGH)
      .Constant("MATERIAL_QUALITY_LOW", MATERIAL_QUALITY_LOW)
      .Equality();
}

void SkinActorRenderWrap::Register(tolk::Binder& b) {
  // Registered without functions or variables, so that scripts can refer to the type by name.
  b.Class<SkinActorRender, ScriptComponent>("SkinActorRender", "SkinActorRender").Equality();
}

}  // namespace Corvath
