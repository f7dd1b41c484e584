/*
 * Stores shader values and keywords for materials, draws and the global table. A name becomes an
 * integer id through one process-wide table, and sheets are then searched by id alone. Every
 * setter goes through Slot, which finds or adds the entry and raises the sheet's version, so
 * readers can tell that something changed. Keyword sets stay sorted, which their binary searches
 * depend on.
 */
#include "kesto/gfx/shaders/ShaderProperties.h"

#include <algorithm>
#include <unordered_map>

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

namespace {
// An id is the index of its name in the vector: the first name gets 0, the next 1. Entries are
// never removed or reordered, which keeps ids valid.
struct IdTable {
  std::unordered_map<std::string, int32_t> ids;
  std::vector<std::string> names;
};

IdTable& Ids() {
  static IdTable table;
  return table;
}

struct Globals {
  PropertySheet values;
  KeywordSet keywords;
};

// The first call also registers the shutdown reset, so that texture references held by global
// values are dropped then.
Globals& TheGlobals() {
  static Globals* g = [] {
    static Globals globals;
    Shutdown::Register([] { ShaderGlobals::Reset(); });
    return &globals;
  }();
  return *g;
}
}  // namespace

// Adds an unknown name instead of failing. Each call builds a string and hashes it, so code that
// runs per draw should keep the id.
int32_t PropertyIds::Get(std::string_view name) {
  IdTable& t = Ids();
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  auto id = static_cast<int32_t>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& PropertyIds::Name(int32_t id) {
  IdTable& t = Ids();
  if (id < 0 || static_cast<size_t>(id) >= t.names.size())
    throw ArgumentOutOfRangeException("no shader property has the id " + std::to_string(id));
  return t.names[static_cast<size_t>(id)];
}

// Raises the version even when the value set is the same as before. The reference it returns holds
// only until another property is added, since the list may then move.
PropertyValue& PropertySheet::Slot(int32_t id, PropertyType type) {
  ++version_;
  for (PropertyValue& v : values_)
    if (v.id == id) {
      v.type = type;
      // A property that stops being a texture releases its reference at once; array storage is
      // left in place for reuse.
      if (type != PropertyType::Texture) v.texture = nullptr;
      return v;
    }
  PropertyValue& v = values_.emplace_back();
  v.id = id;
  v.type = type;
  return v;
}

void PropertySheet::SetFloat(int32_t id, float v) {
  Slot(id, PropertyType::Float).vector = glm::vec4(v, 0, 0, 0);
}
// An int above 2^24 may not survive a float (16777217 would become 16777216), hence the separate
// field.
void PropertySheet::SetInt(int32_t id, int32_t v) { Slot(id, PropertyType::Int).integer = v; }
void PropertySheet::SetVector(int32_t id, const glm::vec4& v) {
  Slot(id, PropertyType::Vector).vector = v;
}
void PropertySheet::SetMatrix(int32_t id, const glm::mat4& m) {
  Slot(id, PropertyType::Matrix).matrix = m;
}
void PropertySheet::SetTexture(int32_t id, Ref<Texture> t) {
  Slot(id, PropertyType::Texture).texture = std::move(t);
}

void PropertySheet::SetVectorArray(int32_t id, std::span<const glm::vec4> v) {
  PropertyValue& p = Slot(id, PropertyType::VectorArray);
  p.vectors.assign(v.begin(), v.end());
}
void PropertySheet::SetMatrixArray(int32_t id, std::span<const glm::mat4> v) {
  PropertyValue& p = Slot(id, PropertyType::MatrixArray);
  p.matrices.assign(v.begin(), v.end());
}

const PropertyValue* PropertySheet::Find(int32_t id) const noexcept {
  for (const PropertyValue& v : values_)
    if (v.id == id) return &v;
  return nullptr;
}

// A vector reads as its x component here, whereas GetInt gives the fallback for one.
float PropertySheet::GetFloat(int32_t id, float fallback) const noexcept {
  const PropertyValue* v = Find(id);
  if (!v) return fallback;
  if (v->type == PropertyType::Int) return static_cast<float>(v->integer);
  if (v->type == PropertyType::Float || v->type == PropertyType::Vector) return v->vector.x;
  return fallback;
}

int32_t PropertySheet::GetInt(int32_t id, int32_t fallback) const noexcept {
  const PropertyValue* v = Find(id);
  if (!v) return fallback;
  if (v->type == PropertyType::Int) return v->integer;
  // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
  if (v->type == PropertyType::Float) return static_cast<int32_t>(v->vector.x);
  return fallback;
}

glm::vec4 PropertySheet::GetVector(int32_t id, const glm::vec4& fallback) const noexcept {
  const PropertyValue* v = Find(id);
  if (!v || v->type == PropertyType::Matrix || v->type == PropertyType::Texture) return fallback;
  // An int of 3 reads as (3, 0, 0, 0), the same shape SetFloat stores for a float.
  if (v->type == PropertyType::Int) return glm::vec4(static_cast<float>(v->integer), 0, 0, 0);
  return v->vector;
}

// Null can mean absent, of another type, or set to no texture; Find tells these apart.
Texture* PropertySheet::GetTexture(int32_t id) const noexcept {
  const PropertyValue* v = Find(id);
  return v && v->type == PropertyType::Texture ? v->texture.get() : nullptr;
}

// Inserts at the sorted position and ignores a keyword already present, so equal sets list their
// names identically whatever the order of the calls.
void KeywordSet::Enable(std::string_view keyword) {
  auto it = std::lower_bound(names_.begin(), names_.end(), keyword);
  if (it != names_.end() && *it == keyword) return;
  std::string name;
  if (!spare_.empty()) {
    name = std::move(spare_.back());
    spare_.pop_back();
  }
  name.assign(keyword);
  names_.insert(it, std::move(name));
}

void KeywordSet::Disable(std::string_view keyword) {
  auto it = std::lower_bound(names_.begin(), names_.end(), keyword);
  if (it == names_.end() || *it != keyword) return;
  // The string is moved out before the erase, which would otherwise overwrite it when the later
  // names shift down.
  spare_.push_back(std::move(*it));
  names_.erase(it);
}

bool KeywordSet::IsEnabled(std::string_view keyword) const noexcept {
  return std::binary_search(names_.begin(), names_.end(), keyword);
}

PropertySheet& ShaderGlobals::Values() { return TheGlobals().values; }
KeywordSet& ShaderGlobals::Keywords() { return TheGlobals().keywords; }
// Clears in place, so references from Values and Keywords stay valid, and the raised version tells
// readers that the values changed.
void ShaderGlobals::Reset() {
  TheGlobals().values.Clear();
  TheGlobals().keywords.Clear();
}

}  // namespace KestoEngine
