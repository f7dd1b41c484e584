/*
 * Stores a material's own property values over the defaults of its shader and builds materials
 * from JSON. The getters turn a name into a property id, look in the material's values first and
 * then in the shader's defaults. ParseJson finds the shader before anything else, as the
 * constructor refuses a null one, and then hands each entry under "properties" to ReadProperty,
 * which picks the setter from the JSON type. The shader and the textures a file names must
 * therefore be available before it is parsed.
 */
#include "kesto/gfx/shaders/Material.h"

#include <nlohmann/json.hpp>

#include "kesto/assets/Content.h"
#include "kesto/base/Exceptions.h"
#include "kesto/gfx/textures/Texture.h"

namespace KestoEngine {

KESTO_DEFINE_TYPE(Material)

using json = nlohmann::json;

Material::Material(Ref<Shader> shader) { SetShader(std::move(shader)); }

// Starts from the default constructor and copies the shader directly, because SetShader would
// throw for a source material that has no shader yet.
Ref<Material> Material::Clone(const Material& other) {
  other.CheckAlive();
  Ref<Material> m = MakeRef<Material>();
  m->shader_ = other.shader_;
  m->values_ = other.values_;
  m->keywords_ = other.keywords_;
  m->renderQueue_ = other.renderQueue_;
  m->SetName(other.GetName());
  return m;
}

void Material::SetShader(Ref<Shader> shader) {
  if (!shader) throw ArgumentNullException("a material needs a shader");
  shader_ = std::move(shader);
}

int Material::RenderQueue() const noexcept {
  // Any negative queue counts as unset, not only -1.
  if (renderQueue_ >= 0) return renderQueue_;
  return shader_ ? shader_->RenderQueue() : 2000;
}

float Material::GetFloat(std::string_view name) const {
  int32_t id = PropertyIds::Get(name);
  // Has is asked first so that a value of 0 set on the material still wins over the shader's
  // default.
  if (values_.Has(id)) return values_.GetFloat(id);
  return shader_ ? shader_->Defaults().GetFloat(id) : 0.0f;
}

int32_t Material::GetInt(std::string_view name) const {
  int32_t id = PropertyIds::Get(name);
  if (values_.Has(id)) return values_.GetInt(id);
  return shader_ ? shader_->Defaults().GetInt(id) : 0;
}

glm::vec4 Material::GetVector(std::string_view name) const {
  int32_t id = PropertyIds::Get(name);
  if (values_.Has(id)) return values_.GetVector(id);
  // A texture's scale and offset (NAME_ST) that nothing set: unscaled and not moved.
  const glm::vec4 unset = name.ends_with("_ST") ? glm::vec4(1, 1, 0, 0) : glm::vec4(0);
  return shader_ ? shader_->Defaults().GetVector(id, unset) : unset;
}

Color Material::GetColor(std::string_view name) const {
  glm::vec4 v = GetVector(name);
  return {v.x, v.y, v.z, v.w};
}

// Looks only at the material's own values: a shader's texture default is just a word such as
// "white", not a Texture.
Texture* Material::GetTexture(std::string_view name) const {
  return values_.GetTexture(PropertyIds::Get(name));
}

bool Material::HasProperty(std::string_view name) const {
  int32_t id = PropertyIds::Get(name);
  // Texture declarations are kept in a list apart from the shader's other defaults, so they need
  // their own check.
  return values_.Has(id) ||
         (shader_ && (shader_->Defaults().Has(id) || shader_->DeclaresTexture(id)));
}

glm::vec4 Material::MainTextureScaleOffset() const {
  return HasProperty("_MainTex_ST") ? GetVector("_MainTex_ST") : glm::vec4(1, 1, 0, 0);
}

namespace {
[[noreturn]] void Fail(std::string_view file, const std::string& place, const std::string& what) {
  throw ContentException(std::string(file) + ": " + place + ": " + what);
}

void ReadProperty(Material& m, std::string_view file, const std::string& name, const json& v) {
  std::string place = "/properties/" + name;
  if (v.is_number()) {
    m.SetFloat(name, v.get<float>());
  } else if (v.is_object() && v.size() == 1 && v.contains("int")) {
    const json& n = v["int"];
    if (!n.is_number_integer() || n.get<int64_t>() < INT32_MIN || n.get<int64_t>() > INT32_MAX)
      Fail(file, place + "/int", "expected a 32-bit integer");
    m.SetInt(name, static_cast<int32_t>(n.get<int64_t>()));
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Three numbers leave w at 1, so [1, 0.5, 0] is stored as (1, 0.5, 0, 1).
    glm::vec4 out(0, 0, 0, 1);
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) Fail(file, place, "expected numbers");
      out[static_cast<int>(i)] = v[i].get<float>();
    }
    m.SetVector(name, out);
  } else if (v.is_string()) {
    std::string ref = v.get<std::string>();
    // Splits at the first colon: "textures:grass.png" gives the bundle "textures" and the path
    // "grass.png", and later colons stay in the path.
    auto colon = ref.find(':');
    if (colon == std::string::npos) Fail(file, place, "expected a texture like \"bundle:path\"");
    Ref<Object> t =
        Content::ResolveAsset(std::string_view(ref).substr(0, colon),
                              std::string_view(ref).substr(colon + 1), TypeOf<Texture>());
    if (!t || !t->Is<Texture>()) Fail(file, place, "no texture '" + ref + "' is loaded");
    m.SetTexture(name, Ref<Texture>(static_cast<Texture*>(t.get())));
  } else {
    Fail(file, place, "expected a number, [x, y, z, w], {\"int\": N} or a texture");
  }
}
}  // namespace

Ref<Material> Material::ParseJson(std::string_view text, std::string_view file) {
  // With exceptions turned off, malformed JSON comes back as a discarded value, so it is reported
  // as a ContentException like the other errors.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) Fail(file, "/", "expected a JSON object");
  if (!doc.contains("shader") || !doc["shader"].is_string())
    Fail(file, "/shader", "expected the name of a shader");
  std::string shaderName = doc["shader"].get<std::string>();
  Shader* shader = Shader::Find(shaderName);
  if (!shader) Fail(file, "/shader", "no shader '" + shaderName + "' is loaded");
  Ref<Material> m = MakeRef<Material>(Ref<Shader>(shader));
  for (auto& [key, value] : doc.items()) {
    if (key == "shader") continue;
    if (key == "renderQueue") {
      if (!value.is_number_integer()) Fail(file, "/renderQueue", "expected an integer");
      m->SetRenderQueue(value.get<int>());
    } else if (key == "keywords") {
      if (!value.is_array()) Fail(file, "/keywords", "expected an array of names");
      for (const json& k : value) {
        if (!k.is_string()) Fail(file, "/keywords", "expected an array of names");
        m->EnableKeyword(k.get<std::string>());
      }
    } else if (key == "properties") {
      if (!value.is_object()) Fail(file, "/properties", "expected an object");
      for (auto& [name, v] : value.items()) ReadProperty(*m, file, name, v);
    } else {
      // A misspelt field stops the load instead of being silently ignored.
      Fail(file, "/" + key, "unknown field (shader, renderQueue, keywords or properties)");
    }
  }
  return m;
}

void Material::RegisterLoader() {
  AssetLoaders::Register(".mat", [](const AssetSource& src) -> Ref<Asset> {
    std::string_view text(reinterpret_cast<const char*>(src.bytes.data()), src.bytes.size());
    // The temporary Ref lives until the returned one has been made from its pointer, so the
    // material is not released in between.
    return ParseJson(text, src.path).get();
  });
}

}  // namespace KestoEngine
