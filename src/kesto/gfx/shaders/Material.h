// Materials: a shader with property values and keywords. The values and keywords pick the
// shader variant, feed its uniforms and may drive its render state ("[_SrcBlend]"). Material
// files (".mat") are JSON:
//   {"shader": "Kesto/Unlit", "renderQueue": 2450, "keywords": ["_RED"],
//    "properties": {"_Color": [1, 0, 0, 1], "_Cutoff": 0.5, "_Mode": {"int": 3},
//                   "_MainTex": "textures:grass.png"}}
// A number is a float, an array of four a vector, {"int": N} an exact 32-bit integer and a
// "bundle:path" string a texture, found through the content's asset resolver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kesto/assets/Asset.h"
#include "kesto/gfx/shaders/Shader.h"
#include "kesto/gfx/shaders/ShaderProperties.h"

namespace KestoEngine {

class Texture;

class Material : public Asset {
  KESTO_TYPE(Material, Asset)

 public:
  Material() = default;
  // Throws ArgumentNullException for a null shader.
  explicit Material(Ref<Shader> shader);
  // A copy of another material: shader, values, keywords and queue.
  static Ref<Material> Clone(const Material& other);

  Shader* GetShader() const noexcept { return shader_.get(); }
  void SetShader(Ref<Shader> shader);

  // The queue set on the material, or the shader's when none was (-1).
  int RenderQueue() const noexcept;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  void SetFloat(std::string_view name, float v) { values_.SetFloat(PropertyIds::Get(name), v); }
  void SetFloat(int32_t id, float v) { values_.SetFloat(id, v); }
  void SetInt(std::string_view name, int32_t v) { values_.SetInt(PropertyIds::Get(name), v); }
  void SetInt(int32_t id, int32_t v) { values_.SetInt(id, v); }
  void SetColor(std::string_view name, const Color& c) {
    values_.SetColor(PropertyIds::Get(name), c);
  }
  void SetVector(std::string_view name, const glm::vec4& v) {
    values_.SetVector(PropertyIds::Get(name), v);
  }
  void SetVector(int32_t id, const glm::vec4& v) { values_.SetVector(id, v); }
  void SetMatrix(std::string_view name, const glm::mat4& m) {
    values_.SetMatrix(PropertyIds::Get(name), m);
  }
  void SetTexture(std::string_view name, Ref<Texture> t) {
    values_.SetTexture(PropertyIds::Get(name), std::move(t));
  }
  void SetTexture(int32_t id, Ref<Texture> t) { values_.SetTexture(id, std::move(t)); }

  // The material's value, else the shader's default.
  float GetFloat(std::string_view name) const;
  int32_t GetInt(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  glm::vec4 GetVector(std::string_view name) const;
  Texture* GetTexture(std::string_view name) const;
  // Set on the material or given a default by its shader.
  bool HasProperty(std::string_view name) const;
  // The main texture's tiling (xy) and offset (zw) in "_MainTex_ST"; with neither the material
  // nor its shader giving it, no tiling: (1, 1, 0, 0).
  glm::vec4 MainTextureScaleOffset() const;

  void EnableKeyword(std::string_view keyword) { keywords_.Enable(keyword); }
  void DisableKeyword(std::string_view keyword) { keywords_.Disable(keyword); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.IsEnabled(keyword); }
  const KeywordSet& Keywords() const noexcept { return keywords_; }
  void SetKeywords(const KeywordSet& keywords) { keywords_ = keywords; }
  const PropertySheet& Values() const noexcept { return values_; }

  int PassCount() const { return shader_ ? shader_->PassCount() : 0; }
  int FindPass(std::string_view name) const { return shader_ ? shader_->FindPass(name) : -1; }

  // Reads a ".mat" file; throws ContentException naming the file and the place.
  static Ref<Material> ParseJson(std::string_view text, std::string_view file);
  static void RegisterLoader();

 private:
  Ref<Shader> shader_;
  PropertySheet values_;
  KeywordSet keywords_;
  int renderQueue_ = -1;
};

}  // namespace KestoEngine
