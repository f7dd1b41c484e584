/*
 * Checks that the properties of a glTF document have the JSON types the format gives them, before
 * the model is parsed. The JSON text is found in the bytes, parsed without exceptions, and walked
 * recursively; each object key is looked up by name in one table, wherever in the document it
 * stands. The first mismatch throws with its path, such as "/meshes/0/primitives/1/mode". Types
 * alone are checked here: whether an index is in range is left to the model reader.
 */
#include "kesto/gfx/mesh/GltfSchema.h"

#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "kesto/base/Exceptions.h"

namespace KestoEngine {

namespace {

using json = nlohmann::json;

// The shapes a value may have. The two mixed kinds exist because the table has one entry a name,
// and some names carry different types in different places.
enum class Want {
  String,
  Unsigned,
  Number,
  NumberOrNumbers,
  Object,
  Array,
  Numbers,
  Bool,
  UnsignedOrObject,
  Unsigneds
};

// Built on first use and shared afterwards. The keys are views of string literals, which live as
// long as the program. A name missing here is accepted with any type, though its contents are
// still walked.
const std::unordered_map<std::string_view, Want>& Rules() {
  static const std::unordered_map<std::string_view, Want> rules = {
      {"name", Want::String},
      {"uri", Want::String},
      {"mimeType", Want::String},
      {"generator", Want::String},
      {"version", Want::String},
      {"minVersion", Want::String},
      {"copyright", Want::String},
      {"type", Want::String},
      {"alphaMode", Want::String},
      {"interpolation", Want::String},
      {"path", Want::String},
      {"index", Want::Unsigned},
      {"bufferView", Want::Unsigned},
      {"buffer", Want::Unsigned},
      {"mesh", Want::Unsigned},
      {"skin", Want::Unsigned},
      {"camera", Want::Unsigned},
      {"indices", Want::Unsigned},
      {"material", Want::Unsigned},
      {"source", Want::Unsigned},
      {"sampler", Want::Unsigned},
      {"scene", Want::Unsigned},
      {"texCoord", Want::Unsigned},
      {"count", Want::Unsigned},
      {"byteOffset", Want::Unsigned},
      {"byteLength", Want::Unsigned},
      {"byteStride", Want::Unsigned},
      {"componentType", Want::Unsigned},
      {"mode", Want::Unsigned},
      {"node", Want::Unsigned},
      {"input", Want::Unsigned},
      {"output", Want::Unsigned},
      {"magFilter", Want::Unsigned},
      {"minFilter", Want::Unsigned},
      {"wrapS", Want::Unsigned},
      {"wrapT", Want::Unsigned},
      {"skeleton", Want::Unsigned},
      {"inverseBindMatrices", Want::Unsigned},
      {"target", Want::UnsignedOrObject},
      {"strength", Want::Number},
      {"metallicFactor", Want::Number},
      {"roughnessFactor", Want::Number},
      {"alphaCutoff", Want::Number},
      {"xmag", Want::Number},
      {"ymag", Want::Number},
      {"zfar", Want::Number},
      {"znear", Want::Number},
      {"aspectRatio", Want::Number},
      {"yfov", Want::Number},
      {"scale", Want::NumberOrNumbers},
      {"pbrMetallicRoughness", Want::Object},
      {"normalTexture", Want::Object},
      {"occlusionTexture", Want::Object},
      {"emissiveTexture", Want::Object},
      {"baseColorTexture", Want::Object},
      {"metallicRoughnessTexture", Want::Object},
      {"attributes", Want::Object},
      {"asset", Want::Object},
      {"sparse", Want::Object},
      {"orthographic", Want::Object},
      {"perspective", Want::Object},
      {"primitives", Want::Array},
      {"scenes", Want::Array},
      {"accessors", Want::Array},
      {"buffers", Want::Array},
      {"bufferViews", Want::Array},
      {"meshes", Want::Array},
      {"materials", Want::Array},
      {"textures", Want::Array},
      {"images", Want::Array},
      {"samplers", Want::Array},
      {"cameras", Want::Array},
      {"skins", Want::Array},
      {"animations", Want::Array},
      {"channels", Want::Array},
      {"extensionsUsed", Want::Array},
      {"extensionsRequired", Want::Array},
      {"targets", Want::Array},
      {"children", Want::Unsigneds},
      {"nodes", Want::Array},
      {"joints", Want::Unsigneds},
      {"translation", Want::Numbers},
      {"rotation", Want::Numbers},
      {"matrix", Want::Numbers},
      {"min", Want::Numbers},
      {"max", Want::Numbers},
      {"weights", Want::Numbers},
      {"baseColorFactor", Want::Numbers},
      {"emissiveFactor", Want::Numbers},
      {"doubleSided", Want::Bool},
  };
  return rules;
}

// An empty array passes, and the length is not checked.
bool Numbers(const json& v) {
  if (!v.is_array()) return false;
  for (const json& e : v)
    if (!e.is_number()) return false;
  return true;
}

// The JSON parser stores an integer without a minus sign as unsigned, so -1 and 2.0 both fail.
bool Unsigneds(const json& v) {
  if (!v.is_array()) return false;
  for (const json& e : v)
    if (!e.is_number_unsigned()) return false;
  return true;
}

// Each case tests the type alone; for arrays of numbers or indices this includes every element.
bool Fits(Want want, const json& v) {
  switch (want) {
    case Want::String:
      return v.is_string();
    case Want::Unsigned:
      return v.is_number_unsigned();
    case Want::Number:
      return v.is_number();
    case Want::NumberOrNumbers:
      return v.is_number() || Numbers(v);
    case Want::Object:
      return v.is_object();
    case Want::Array:
      return v.is_array();
    case Want::Numbers:
      return Numbers(v);
    case Want::Bool:
      return v.is_boolean();
    case Want::UnsignedOrObject:
      return v.is_number_unsigned() || v.is_object();
    case Want::Unsigneds:
      return Unsigneds(v);
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return false;
}

// Completes the sentence "... must be" in the error message, so every text begins as a noun phrase
// or a value.
const char* Describe(Want want) {
  switch (want) {
    case Want::String:
      return "a string";
    case Want::Unsigned:
      return "an index or count (an integer of 0 or more)";
    case Want::Number:
      return "a number";
    case Want::NumberOrNumbers:
      return "a number or an array of numbers";
    case Want::Object:
      return "an object";
    case Want::Array:
      return "an array";
    case Want::Numbers:
      return "an array of numbers";
    case Want::Bool:
      return "true or false";
    case Want::UnsignedOrObject:
      return "an index or an object";
    case Want::Unsigneds:
      return "an array of indices";
  }
  return "";
}

// `path` is empty for the document itself and grows by a key or an array position at each level.
// Values that are neither array nor object end the recursion.
void Walk(const json& node, const std::string& path, const std::string& file) {
  if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) Walk(node[i], path + "/" + std::to_string(i), file);
    return;
  }
  if (!node.is_object()) return;
  for (auto& [key, value] : node.items()) {
    if (key == "extras" || key == "extensions") continue;  // free-form by design
    std::string at = path + "/" + key;
    auto rule = Rules().find(key);
    // "nodes" lists indices inside a scene and records at the top level.
    if (key == "nodes" && path != "") {
      // Handled before the table, whose entry asks for any array. At the top level `path` is
      // empty, so the records fall through to that entry and are walked.
      if (!Unsigneds(value))
        throw ContentException(file + ": " + at + " must be an array of indices");
      continue;
    }
    // Tested before descending, so a wrong container is reported itself rather than something
    // inside it.
    if (rule != Rules().end() && !Fits(rule->second, value))
      throw ContentException(file + ": " + at + " must be " + Describe(rule->second));
    Walk(value, at, file);
  }
}

// Returns a view into `bytes`, not a copy. Input without the binary marker is taken to be JSON
// text as a whole, including input shorter than four bytes.
std::string_view JsonOf(std::span<const uint8_t> bytes, const std::string& file) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "glTF", 4) != 0)
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  uint32_t length = 0, type = 0;
  // Covers the 12-byte header and the 8-byte head of the first chunk, so both reads below stay in
  // bounds and size - 20 cannot wrap.
  if (bytes.size() < 20) throw ContentException(file + ": the binary glTF header is cut short");
  std::memcpy(&length, bytes.data() + 12, 4);
  std::memcpy(&type, bytes.data() + 16, 4);
  // The first chunk must be the JSON one and fit in what follows its head: a file of 100 bytes
  // leaves room for at most 80.
  if (type != 0x4E4F534Au || length > bytes.size() - 20)
    throw ContentException(file + ": the binary glTF has no whole JSON chunk");
  return {reinterpret_cast<const char*>(bytes.data() + 20), length};
}

}  // namespace

void CheckGltfSchema(std::span<const uint8_t> bytes, const std::string& file) {
  // With the last argument false, a syntax error gives a discarded value instead of the library's
  // own exception, so it can be reported under the model's name.
  json doc = json::parse(JsonOf(bytes, file), nullptr, false);
  if (doc.is_discarded()) throw ContentException(file + ": not valid JSON");
  // The walk would accept a bare number or string without a check, so the top level is tested
  // here.
  if (!doc.is_object()) throw ContentException(file + ": the document must be an object");
  Walk(doc, "", file);
}

}  // namespace KestoEngine
