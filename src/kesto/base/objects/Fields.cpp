#include "kesto/base/objects/Fields.h"

#include <cmath>
#include <limits>

namespace KestoEngine {

void FieldTable::Add(FieldInfo field) {
  for (auto& f : fields_)
    if (f.name == field.name) {
      f = std::move(field);  // a derived class re-describing a field wins
      return;
    }
  fields_.push_back(std::move(field));
}

void FieldTable::AddMethod(MethodInfo method) {
  for (auto& m : methods_)
    if (m.name == method.name) {
      m = std::move(method);
      return;
    }
  methods_.push_back(std::move(method));
}

const MethodInfo* FieldTable::FindMethod(std::string_view name) const {
  for (auto& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

const FieldInfo* FieldTable::Find(std::string_view name) const {
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

void FieldTable::ReadMembers(void* owner, FieldReader& in) const {
  if (!in.IsObject()) in.Fail("expected an object with the fields of " + ownerName_);
  in.ForEachMember([&](std::string_view key, FieldReader& value) {
    const FieldInfo* f = Find(key);
    if (!f && value.SkipsUnknownFields()) return;
    if (!f) value.Fail("unknown field '" + std::string(key) + "' of " + ownerName_);
    f->codec->Read(f->address(owner), value);
  });
}

void FieldTable::CopyAll(void* dst, const void* src, const CloneMap& map) const {
  for (auto& f : fields_) f.codec->Copy(f.address(dst), f.address(const_cast<void*>(src)), map);
}

namespace detail {

int64_t ReadInteger(FieldReader& in, int64_t min, int64_t max, const char* type) {
  if (int64_t exact = 0; in.ReadExactInteger(exact)) {
    if (exact < min || exact > max) in.Fail("number out of range: " + std::to_string(exact));
    return exact;
  }
  double d = in.ReadNumber();
  if (std::trunc(d) != d) in.Fail(std::string("expected a whole number for ") + type);
  // Exact bounds: a double compares exactly against the range ends we can reach.
  if (d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 9.2233720368547758e18)
    in.Fail("number out of range: " + std::to_string(d));
  return static_cast<int64_t>(d);
}

int64_t ReadEnum(FieldReader& in, std::span<const EnumEntry> entries, const char* type) {
  if (in.IsString()) {
    std::string name = in.ReadString();
    for (auto& e : entries)
      if (name == e.name) return e.value;
    std::string known;
    for (auto& e : entries) known += (known.empty() ? "" : ", ") + std::string(e.name);
    in.Fail("unknown " + ShortTypeName(type) + " '" + name + "' (one of: " + known + ")");
  }
  return ReadInteger(in, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                     type);
}

std::string ShortTypeName(const char* qualified) {
  std::string_view s(qualified);
  auto pos = s.rfind("::");
  return std::string(pos == std::string_view::npos ? s : s.substr(pos + 2));
}

}  // namespace detail
}  // namespace KestoEngine
