// The sound-effect tables: items, the source pool and the three controllers.
#include <stdexcept>
#include <string>
#include <vector>

#include "kesto/base/Exceptions.h"
#include "platform/sound/AudioItem.h"
#include "platform/sound/AudioSequenceController.h"
#include "platform/sound/AudioSingleController.h"
#include "platform/sound/AudioSourcePool.h"
#include "platform/sound/AudioSubItem.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {
namespace {

using KestoEngine::AudioSource;
using KestoEngine::MakeRef;
using KestoEngine::Ref;
using KestoEngine::Transform;
using KestoEngine::Vector3;

// Unwraps the boxed sub-item that scripts pass. Null throws here, under the script-side name
// "subItem", so the controllers' constructors below never dereference it. The reference points
// into the box, so it must be used or copied while the box is alive.
const AudioSubItem& SubOf(AudioSubItemValue* sub) {
  if (!sub) throw KestoEngine::ArgumentNullException("subItem");
  return sub->value;
}

// The members every controller table shares, in their registration order.
template <class C, class Table>
void ControllerMembers(Table& t) {
  // The table is a template parameter, so each chained call needs the "template" keyword to parse.
  // A member added here appears in all three controller tables, so each controller class must have
  // it.
  t.template Function<&C::Stop>("Stop")
      .template Function<[](C& c, Vector3 p) { c.SetPosition(p); }>("SetPosition", {"position"})
      .template Function<&C::SetTransform>("SetTransform", {"transform"})
      .template Function<&C::Play>("Play")
      .template Function<&C::Update>("Update")
      .template Function<&C::FinshAudio>("FinshAudio")
      .template Variable<&C::IsPlaying>("IsPlaying")
      .template Variable<&C::LeftTime>("LeftTime");
}

}  // namespace

void RegisterSoundTables(tolk::Binder& b) {
  b.Class<AudioItem, KestoEngine::DataAsset>("AudioItem", "Corvath.AudioItem")
      .Constructor<&tolk::bind::New<AudioItem>>()
      .Function<&AudioItem::Reset>("Reset")
      .Function<[](AudioItem& item, AudioSourcePool* pool) { return item.Play(pool); }>("Play",
                                                                                        {"pool"})
      .Function<&AudioItem::IsValid>("IsValid")
      .Equality()
      .Variable<&AudioItem::Delay>("Delay");

  // Both roots are plain Transform pointers, so swapping them would still compile; the order of
  // the lambda's parameters and of the names has to stay the same.
  b.Class<AudioSourcePool, KestoEngine::Object>("AudioSourcePool", "Corvath.AudioSourcePool")
      .Constructor<[](Transform* usingRoot, Transform* cacheRoot) {
        return MakeRef<AudioSourcePool>(usingRoot, cacheRoot);
      }>({"usingRoot", "cacheRoot"});

  {
    // This block registers no constructor, only the shared members. The braces around each block
    // let the next one reuse the names t and C.
    auto t = b.Class<AudioDummyController, KestoEngine::Object>("AudioDummyController",
                                                                "Corvath.AudioDummyController");
    ControllerMembers<AudioDummyController>(t);
  }
  {
    using C = AudioSingleController;
    auto t =
        b.Class<C, KestoEngine::Object>("AudioSingleController", "Corvath.AudioSingleController");
    // Here the pool comes before the item, while the sequence controller takes the item first. The
    // table is kept in a named variable because ControllerMembers takes it by reference.
    t.Constructor<[](AudioSourcePool* pool, AudioItem* item, AudioSubItemValue* sub, bool loop) {
       return MakeRef<C>(pool, item, SubOf(sub), loop);
     }>({"pool", "item", "subItem", "loop"})
        .Function<[](C& c) { return c.ToString(); }>("ToString");
    ControllerMembers<C>(t);
  }
  {
    using C = AudioSequenceController;
    auto t = b.Class<C, KestoEngine::Object>("AudioSequenceController",
                                             "Corvath.AudioSequenceController");
    t.Constructor<[](AudioItem* item, AudioSourcePool* pool, AudioSource* source,
                     std::vector<AudioSubItemValue*> subItems) {
       // The boxes are unwrapped into a list of values before the controller is made. With {a,
       // null, b}, a is copied, the null throws and no controller comes into being; an empty list
       // passes on an empty vector.
       std::vector<AudioSubItem> subs;
       subs.reserve(subItems.size());
       for (AudioSubItemValue* s : subItems) subs.push_back(SubOf(s));
       // The list is moved, not copied, into the construction, since nothing reads it afterwards.
       return MakeRef<C>(item, pool, source, std::move(subs));
     }>({"item", "pool", "source", "subItems"})
        .Function<[](C& c) { return c.ToString(); }>("ToString");
    ControllerMembers<C>(t);
  }
}

}  // namespace Corvath
