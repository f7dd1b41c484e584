// What a tween is found by: its id or its target, each nothing, a boolean, a number, a text, an
// object or an opaque value of a layer above (a script table, say) that brings its own test of
// sameness. The tween controls match by value for booleans, numbers and texts, by identity for
// objects, and by that test for opaque values.
#pragma once

#include <string>

#include "kesto/base/objects/Object.h"

namespace KestoEngine {

struct TweenKey {
  enum class Kind : uint8_t { None, Boolean, Number, Text, Object, Opaque };
  using SameTest = bool (*)(const RefCounted& a, const RefCounted& b);
  double number = 0;  // also the boolean, as 0 or 1
  std::string text;
  Ref<RefCounted> opaque;
  SameTest same = nullptr;
  // Last, where the tween library's every-step test of a target finds them beside the tween's
  // clock.
  Ref<Object> object;
  Kind kind = Kind::None;

  TweenKey() = default;
  static TweenKey Of(double n) {
    TweenKey k;
    k.kind = Kind::Number;
    k.number = n;
    return k;
  }
  static TweenKey Boolean(bool b) {
    TweenKey k;
    k.kind = Kind::Boolean;
    k.number = b ? 1 : 0;
    return k;
  }
  static TweenKey Opaque(Ref<RefCounted> value, SameTest same) {
    TweenKey k;
    if (value && same) {
      k.kind = Kind::Opaque;
      k.opaque = std::move(value);
      k.same = same;
    }
    return k;
  }
  static TweenKey Of(std::string s) {
    TweenKey k;
    k.kind = Kind::Text;
    k.text = std::move(s);
    return k;
  }
  static TweenKey Of(Object* o) {
    TweenKey k;
    if (o) {
      k.kind = Kind::Object;
      k.object = Ref<Object>(o);
    }
    return k;
  }

  bool IsNone() const noexcept { return kind == Kind::None; }
  // An object key whose engine object has been destroyed: the tween it targets is over.
  bool IsDeadObject() const noexcept { return kind == Kind::Object && object->IsDestroyed(); }

  friend bool operator==(const TweenKey& a, const TweenKey& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
      case Kind::None:
        return true;
      case Kind::Boolean:
      case Kind::Number:
        return a.number == b.number;
      case Kind::Text:
        return a.text == b.text;
      case Kind::Object:
        return a.object == b.object;
      case Kind::Opaque:
        return a.same == b.same && a.same(*a.opaque, *b.opaque);
    }
    return false;
  }
};

}  // namespace KestoEngine
