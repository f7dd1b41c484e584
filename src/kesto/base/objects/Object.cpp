#include "kesto/base/objects/Object.h"

#include <atomic>

namespace KestoEngine {
namespace {
std::atomic<int32_t> next_instance_id{1};
std::atomic<int64_t> live_objects{0};
}  // namespace

const TypeInfo& Object::StaticType() {
  static TypeInfo info{"Object", nullptr, nullptr, nullptr, 0, 0};
  return info;
}

std::string Object::ToString() const { return Type().name; }

int64_t Object::LiveCount() noexcept { return live_objects.load(std::memory_order_relaxed); }

Object::Object() : id_(next_instance_id.fetch_add(1, std::memory_order_relaxed)) {
  live_objects.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
  live_objects.fetch_sub(1, std::memory_order_relaxed);
  EndLife();
  if (token_) token_->Release();
}

LifeToken* Object::Token() const {
  if (!token_) {
    token_ = new LifeToken;
    token_->AddRef();
    if (!destroyed_) token_->target = const_cast<Object*>(this);
  }
  return token_;
}

void Object::EndLife() noexcept {
  destroyed_ = true;
  if (token_) token_->target = nullptr;
}

void Object::ThrowDestroyed() const {
  throw DestroyedObjectException(std::string("The object of type '") + Type().name +
                                 "' has been destroyed but you are still trying to access it.");
}

}  // namespace KestoEngine
