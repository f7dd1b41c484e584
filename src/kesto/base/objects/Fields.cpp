/*
 * Keeps the fields and methods of a described type in lists keyed by name, and uses the fields to
 * load, clone and print values. FieldTable searches linearly and hands each value to the field's
 * codec, at the address the field computes from its owner. The detail helpers serve those codecs
 * with strict number and enumeration reading and with JSON text. Errors leave through
 * FieldReader::Fail, which does not return, so the code after a check relies on it having passed.
 */
#include "kesto/base/objects/Fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace KestoEngine {

void FieldTable::Add(FieldInfo field) {
  for (auto& f : fields_)
    if (f.name == field.name) {
      // Replacing in place keeps the field's first position, and with it the order of copying and
      // printing.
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
  // The result points into the vector, so it holds only until an Add makes the vector grow.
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
    // A field whose key is absent is not touched and keeps the value the owner already had.
    f->codec->Read(f->address(owner), value);
  });
}

void FieldTable::CopyAll(void* dst, const void* src, const CloneMap& map) const {
  for (auto& f : fields_) f.codec->Copy(f.address(dst), f.address(const_cast<void*>(src)), map);
}

std::string FieldTable::Text(const void* owner) const {
  std::string out = "{";
  for (auto& f : fields_) {
    const std::string value = f.codec->Text(f.address(const_cast<void*>(owner)));
    out += (out.size() > 1 ? "," : "") + detail::QuotedText(f.name) + ":" +
           (value.empty() ? "null" : value);
  }
  return out + "}";
}

namespace detail {

std::string NumberText(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string QuotedText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ObjectText(const Object* object) {
  return object ? QuotedText(object->ToString()) : "null";
}

std::string EnumText(int64_t value, std::span<const EnumEntry> entries) {
  for (auto& e : entries)
    if (e.value == value) return QuotedText(e.name);
  // A value without a name is written as a number, a form ReadEnum also accepts.
  return std::to_string(value);
}

std::vector<std::string> EnumValueNames(std::span<const EnumEntry> entries) {
  std::vector<std::string> names;
  for (auto& e : entries) names.emplace_back(e.name);
  return names;
}

std::string FloatsText(const float* values, size_t count) {
  std::string out = "[";
  // Each float is widened to double before printing, so 0.1f comes out as 0.10000000149011612.
  for (size_t i = 0; i < count; ++i) out += (i ? "," : "") + NumberText(values[i]);
  return out + "]";
}

int64_t ReadInteger(FieldReader& in, int64_t min, int64_t max, const char* type) {
  // Integers beyond 2^53 keep all their digits on this path; the double below would round them.
  if (int64_t exact = 0; in.ReadExactInteger(exact)) {
    if (exact < min || exact > max) in.Fail("number out of range: " + std::to_string(exact));
    return exact;
  }
  double d = in.ReadNumber();
  // 3.0 passes and 3.5 fails; NaN fails too, as it never equals itself.
  if (std::trunc(d) != d) in.Fail(std::string("expected a whole number for ") + type);
  // Exact bounds: a double compares exactly against the range ends we can reach.
  if (d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 9.2233720368547758e18)
    in.Fail("number out of range: " + std::to_string(d));
  // The int64 maximum becomes 2^63 as a double, so only the separate >= test stops 2^63 itself,
  // which this cast could not represent.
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
  // A number need not match a listed entry; any whole 64-bit value is accepted.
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
