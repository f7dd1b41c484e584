// A list of shader variants (a shader, the light mode of one of its passes and a keyword set)
// that can be compiled ahead of the frames that draw them, so the first frame that needs one
// does not stall. Authored as a data asset:
//
//   {"kind": "data", "type": "ShaderVariantCollection",
//    "variants": [{"shader": "Corvath/PbrLit", "passType": "RAZForward", "keywords": ["_FOG"]}]}
#pragma once

#include <string>
#include <vector>

#include "kesto/assets/Content.h"

namespace KestoEngine {

struct ShaderVariant {
  static constexpr const char* kRecordName = "ShaderVariant";
  static void Describe(Fields<ShaderVariant>& fields);
  std::string shader;    // the shader's name
  std::string passType;  // a pass's light mode; empty: every pass
  std::vector<std::string> keywords;
  bool operator==(const ShaderVariant& o) const;
};

class ShaderVariantCollection final : public DataAsset {
  KESTO_TYPE(ShaderVariantCollection, DataAsset)

 public:
  ShaderVariantCollection() = default;
  static void Describe(Fields<ShaderVariantCollection>& fields);

  // False when the variant is there already (keywords in any order count as the same).
  bool Add(const ShaderVariant& v);
  // False when it was not there.
  bool Remove(const ShaderVariant& v);
  bool Contains(const ShaderVariant& v) const;
  void Clear() { variants.clear(); }
  // Compiles every variant now; a shader that is not loaded is logged and skipped.
  void WarmUp();
  bool IsWarmedUp() const noexcept { return warmedUp_; }

  std::vector<ShaderVariant> variants;

 private:
  bool warmedUp_ = false;
};

}  // namespace KestoEngine
