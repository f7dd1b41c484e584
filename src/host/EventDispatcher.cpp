/*
 * Gathers component notices in six script lists during a frame, then OnUpdate passes each list to
 * the Lua hook of its kind through Deliver. Click and projectile effects skip the lists and call
 * their hooks directly. OnCreate makes the object current and connects the sources of reports;
 * OnDestroy undoes only those connections that are still its own.
 */
#include "host/EventDispatcher.h"

#include "ui/input/UIMouseClick.h"

#include "host/scripts/LuaCall.h"
#include "kesto/base/objects/Handle.h"
#include "tolk/values/Values.h"

namespace Corvath {

KESTO_DEFINE_TYPE(EventDispatcher)

using KestoEngine::Component;
using tolk::Variant;

namespace {

KestoEngine::Handle<EventDispatcher>& Current() {
  static KestoEngine::Handle<EventDispatcher> instance;
  return instance;
}

// These values index batches_ and must keep the order of the hooks array in OnUpdate:
// AttachDestroy is 2, so its list goes to the third hook there.
enum Batch { AttachDisable, AttachEnable, AttachDestroy, ImageDisable, ImageEnable, ImageDestroy };

}  // namespace

EventDispatcher::EventDispatcher() {
  for (auto& b : batches_) {
    b = KestoEngine::MakeRef<tolk::ScriptList>();
    b->Items().reserve(kInitialCapacity);
  }
}

EventDispatcher::~EventDispatcher() = default;

EventDispatcher* EventDispatcher::Instance() { return Current().TryGet(); }

// The UI's click reports, and the attach points and raw images of the world, come here while
// this dispatcher is the current one.
void EventDispatcher::OnCreate() {
  Current() = this;
  // The lambda captures nothing and looks the dispatcher up at each click, so it holds no pointer
  // that could outlast one.
  UIMouseClick::ClickEffectHook = [](Object* instance, Object* effects, Object* canvas,
                                     Object* transform) {
    if (EventDispatcher* d = Instance())
      d->OnUIMouseClickEffect(instance, effects, canvas, transform);
  };
  AttachReports::Install(this);
}

void EventDispatcher::OnDestroy() {
  // Another dispatcher may have become current since; its handle and click hook must then stay.
  // The attach reports are a separate registration, so they get their own check.
  if (Current().TryGet() == this) {
    Current() = nullptr;
    UIMouseClick::ClickEffectHook = nullptr;
  }
  if (AttachReports::Installed() == this) AttachReports::Install(nullptr);
}

void EventDispatcher::OnGameObjAttachEnable(Component* c) {
  batches_[AttachEnable]->Add(Variant(c));
}
void EventDispatcher::OnGameObjAttachDisable(Component* c) {
  batches_[AttachDisable]->Add(Variant(c));
}
void EventDispatcher::OnGameObjAttachDestroyed(Component* c) {
  // The list keeps the id as a number, since the component itself may be gone when the hook reads
  // the entry.
  batches_[AttachDestroy]->Add(Variant(static_cast<double>(c->GetInstanceID())));
}
void EventDispatcher::OnLoadRawImageEnable(Component* c) { batches_[ImageEnable]->Add(Variant(c)); }
void EventDispatcher::OnLoadRawImageDisable(Component* c) {
  batches_[ImageDisable]->Add(Variant(c));
}
void EventDispatcher::OnLoadRawImageDestroy(Component* c) {
  batches_[ImageDestroy]->Add(Variant(static_cast<double>(c->GetInstanceID())));
}

size_t EventDispatcher::Waiting(int batch) const { return batches_[batch]->Items().size(); }

void EventDispatcher::Deliver(tolk::ScriptList& list, const Hook& hook) {
  const size_t handed = list.Items().size();
  if (handed == 0 || !IsPresent(hook)) return;
  // Holds the list for the whole call, whatever the script does with its own references.
  KestoEngine::Ref<tolk::ScriptList> keep(&list);
  CallLua(*hook, static_cast<KestoEngine::Object*>(&list));
  // Only what was handed over goes: notices queued during the hook wait for the next frame.
  auto& items = list.Items();
  // With 3 entries handed over and 2 added during the hook, the first 3 go and 2 remain. The min
  // covers a hook that shortens the list itself: erasing 3 of 1 would run past the end.
  items.erase(items.begin(),
              items.begin() + static_cast<std::ptrdiff_t>(std::min(handed, items.size())));
}

void EventDispatcher::OnUpdate() {
  const Hook* hooks[6] = {&DisableGameObjAttachFunc, &EnableGameObjAttachFunc,
                          &DestroyGameObjAttachFunc, &DisableLoadRawImageFunc,
                          &EnableLoadRawImageFunc,   &DestroyLoadRawImageFunc};
  for (int i = 0; i < 6; ++i) {
    KestoEngine::Ref<tolk::ScriptList> list = batches_[i];
    // The copy keeps the function referenced if the script replaces the hook while it runs. A
    // notice that a hook raises for a later batch still goes out in this pass; one for its own or
    // an earlier batch waits.
    Hook hook = *hooks[i];
    Deliver(*list, hook);
  }
}

void EventDispatcher::OnUIMouseClickEffect(KestoEngine::Object* effectInstance,
                                           KestoEngine::Object* effects,
                                           KestoEngine::Object* canvas,
                                           KestoEngine::Object* mouseClickTransform) {
  Hook hook = UIMouseClickEffectFunc;
  if (!IsPresent(hook)) return;
  CallLua(*hook, effectInstance, effects, canvas, mouseClickTransform);
}

void EventDispatcher::OnProjectileSingleEffect(KestoEngine::Object* hitEffect,
                                               const KestoEngine::Vector3& position,
                                               const glm::quat& rotation,
                                               bool hitEffectWithRotation,
                                               const KestoEngine::Vector3& sourceScale, int layer) {
  Hook hook = ProjectileSingleEffectFunc;
  if (!IsPresent(hook)) return;
  tolk::CallFrame frame(*hook);
  lua_State* L = frame.L();
  // Lua's push functions do not grow the stack, so room is made before the arguments go on. Their
  // order is what the hook's parameters rely on, with position and scale as three separate numbers
  // each.
  tolk::bind::EnsureStack(L, 11);
  tolk::PushObject(L, hitEffect);
  lua_pushnumber(L, position.x);
  lua_pushnumber(L, position.y);
  lua_pushnumber(L, position.z);
  tolk::PushQuaternion(L, rotation);
  lua_pushboolean(L, hitEffectWithRotation);
  lua_pushnumber(L, sourceScale.x);
  lua_pushnumber(L, sourceScale.y);
  lua_pushnumber(L, sourceScale.z);
  lua_pushnumber(L, layer);
  hook->PCall(0);
}

}  // namespace Corvath
