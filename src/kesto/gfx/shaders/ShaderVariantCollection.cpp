/*
 * Compares shader variants by value and asks their shaders for compiled passes ahead of use. Add,
 * Remove and Contains find entries through the variant's equality, which ignores keyword order and
 * repeats. WarmUp walks the list, looks each shader up by name and requests the matching passes,
 * then sets a flag that a later successful Add clears.
 */
#include "kesto/gfx/shaders/ShaderVariantCollection.h"

#include <algorithm>

#include "kesto/base/Log.h"
#include "kesto/gfx/shaders/Shader.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(ShaderVariantCollection)

namespace {
// Works on its own copy, so the caller's list keeps its order. Sorting comes first because
// std::unique drops neighbouring repeats only: B, A, B becomes A, B.
std::vector<std::string> Sorted(std::vector<std::string> k) {
  std::sort(k.begin(), k.end());
  k.erase(std::unique(k.begin(), k.end()), k.end());
  return k;
}
}  // namespace

void ShaderVariant::Describe(Fields<ShaderVariant>& f) {
  f.Add("shader", &ShaderVariant::shader, "the shader's name")
      .Add("passType", &ShaderVariant::passType, "a pass's light mode; empty: every pass")
      .Add("keywords", &ShaderVariant::keywords,
           "the keywords enabled in the variant, in any order");
}

bool ShaderVariant::operator==(const ShaderVariant& o) const {
  return shader == o.shader && passType == o.passType && Sorted(keywords) == Sorted(o.keywords);
}

void ShaderVariantCollection::Describe(Fields<ShaderVariantCollection>& f) {
  f.Add("variants", &ShaderVariantCollection::variants,
        "the shader variants to prepare ahead of use");
}

bool ShaderVariantCollection::Add(const ShaderVariant& v) {
  if (Contains(v)) return false;
  variants.push_back(v);
  // The new entry has not been compiled yet. A refused duplicate returns earlier and leaves the
  // flag as it was.
  warmedUp_ = false;
  return true;
}

bool ShaderVariantCollection::Remove(const ShaderVariant& v) {
  auto it = std::find(variants.begin(), variants.end(), v);
  if (it == variants.end()) return false;
  variants.erase(it);
  return true;
}

bool ShaderVariantCollection::Contains(const ShaderVariant& v) const {
  return std::find(variants.begin(), variants.end(), v) != variants.end();
}

void ShaderVariantCollection::WarmUp() {
  const KeywordSet none;
  for (const ShaderVariant& v : variants) {
    Shader* shader = Shader::Find(v.shader);
    if (!shader) {
      Log::Warning("ShaderVariantCollection {}: no shader named \"{}\"", GetName(), v.shader);
      continue;
    }
    KeywordSet keywords;
    for (const std::string& k : v.keywords) keywords.Enable(k);
    if (v.passType.empty()) {
      // An empty light mode asks for each pass in turn, so a shader with three passes gets three
      // requests with the same keywords.
      for (int pass = 0; pass < shader->PassCount(); ++pass) shader->Variant(pass, keywords, none);
    } else if (int pass = shader->FindPassByLightMode(v.passType); pass >= 0) {
      shader->Variant(pass, keywords, none);
    } else {
      Log::Warning("ShaderVariantCollection {}: {} has no pass \"{}\"", GetName(), v.shader,
                   v.passType);
    }
  }
  // Set even when entries were skipped with a warning: it records that the walk ran.
  warmedUp_ = true;
}

}  // namespace KestoEngine
