// A settings record that the pipeline asset may leave unset. Authored inline as a JSON object
// (unset keys keep the record's defaults) or null; reading an unset one throws an error that
// names the record, which the frame loop or a script can catch.
#pragma once

#include <memory>
#include <string>

#include "kesto/base/Exceptions.h"
#include "kesto/base/objects/Fields.h"

namespace RazEngine {

template <class R>
class SettingRecord {
 public:
  SettingRecord() = default;
  explicit SettingRecord(const char* name) : name_(name) {}
  SettingRecord(const SettingRecord& o)
      : value_(o.value_ ? std::make_shared<R>(*o.value_) : nullptr), name_(o.name_) {}
  SettingRecord& operator=(const SettingRecord& o) {
    if (this == &o) return *this;
    value_ = o.value_ ? std::make_shared<R>(*o.value_) : nullptr;
    if (o.name_) name_ = o.name_;
    return *this;
  }

  bool IsSet() const noexcept { return value_ != nullptr; }
  R* TryGet() const noexcept { return value_.get(); }
  // Throws NullReferenceException naming the record when it is unset.
  R& Get() const {
    if (!value_)
      throw KestoEngine::NullReferenceException(std::string("the render pipeline asset has no ") +
                                                (name_ ? name_ : "settings record"));
    return *value_;
  }
  R& Emplace() {
    value_ = std::make_shared<R>();
    return *value_;
  }
  void Reset() { value_.reset(); }
  const char* Name() const noexcept { return name_; }

 private:
  std::shared_ptr<R> value_;
  const char* name_ = nullptr;
};

}  // namespace RazEngine

namespace KestoEngine {
template <class R>
struct FieldCodecFor<RazEngine::SettingRecord<R>> : FieldCodec {
  FieldKind Kind() const override { return FieldKind::Record; }
  std::string TypeName() const override { return CodecOf<R>().TypeName(); }
  void Read(void* v, FieldReader& in) const override {
    auto& rec = *static_cast<RazEngine::SettingRecord<R>*>(v);
    if (in.IsNull()) {
      rec.Reset();
      return;
    }
    R value;
    CodecOf<R>().Read(&value, in);
    rec.Emplace() = std::move(value);
  }
  void Copy(void* d, const void* s, const CloneMap&) const override {
    *static_cast<RazEngine::SettingRecord<R>*>(d) =
        *static_cast<const RazEngine::SettingRecord<R>*>(s);
  }
  const FieldTable* Nested() const override { return CodecOf<R>().Nested(); }
  std::string Text(const void* v) const override {
    const auto& rec = *static_cast<const RazEngine::SettingRecord<R>*>(v);
    return rec.TryGet() ? CodecOf<R>().Text(rec.TryGet()) : "null";
  }
};
}  // namespace KestoEngine
