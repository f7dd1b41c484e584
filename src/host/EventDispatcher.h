// Collects the enable, disable and destroy notices of attach points and script-loaded raw
// images, and hands each non-empty batch to its Lua hook once a frame: one Lua call per kind and
// frame however many notices came. It also relays click and projectile effects to Lua at once.
// One instance sits in the first scene and is published as Instance while it lives.
//
// A hook receives the list object itself and must read it during the call. Notices that arrive
// while a hook runs stay for the next frame; a list whose hook is absent keeps its entries.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include "kesto/base/maths/Vector.h"
#include "kesto/scene/Component.h"
#include "tolk/Collections.h"
#include "tolk/state/LuaRef.h"
#include "world/effects/AttachPoints.h"

namespace Corvath {

class EventDispatcher final : public KestoEngine::ScriptComponent, public AttachReports {
  KESTO_TYPE(EventDispatcher, KestoEngine::ScriptComponent)

 public:
  using Hook = KestoEngine::Ref<tolk::LuaRef>;
  static constexpr size_t kInitialCapacity = 256;

  EventDispatcher();
  ~EventDispatcher() override;
  static EventDispatcher* Instance();

  void OnGameObjAttachEnable(KestoEngine::Component* gameObjAttach) override;
  void OnGameObjAttachDisable(KestoEngine::Component* gameObjAttach) override;
  void OnGameObjAttachDestroyed(KestoEngine::Component* gameObjAttach) override;
  void OnLoadRawImageEnable(KestoEngine::Component* loadRawImage) override;
  void OnLoadRawImageDisable(KestoEngine::Component* loadRawImage) override;
  void OnLoadRawImageDestroy(KestoEngine::Component* loadRawImage) override;

  // Immediate relays; nothing when the hook is absent.
  void OnUIMouseClickEffect(KestoEngine::Object* effectInstance, KestoEngine::Object* effects,
                            KestoEngine::Object* canvas, KestoEngine::Object* mouseClickTransform);
  void OnProjectileSingleEffect(KestoEngine::Object* hitEffect,
                                const KestoEngine::Vector3& position, const glm::quat& rotation,
                                bool hitEffectWithRotation, const KestoEngine::Vector3& sourceScale,
                                int layer);

  Hook EnableGameObjAttachFunc, DisableGameObjAttachFunc, DestroyGameObjAttachFunc;
  Hook EnableLoadRawImageFunc, DisableLoadRawImageFunc, DestroyLoadRawImageFunc;
  Hook ProjectileSingleEffectFunc, UIMouseClickEffectFunc;

  // Entries waiting, per batch in delivery order (tests and the overlay).
  size_t Waiting(int batch) const;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Deliver(tolk::ScriptList& list, const Hook& hook);

  // Delivery order: attach disable, enable, destroy; raw image disable, enable, destroy.
  KestoEngine::Ref<tolk::ScriptList> batches_[6];
};

}  // namespace Corvath
