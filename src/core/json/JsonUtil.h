// JSON text onto a typed value through the engine's record mapper: any type content can
// describe (a record with its own Describe, an array of them, a number, a string...). Members
// that name no field are skipped, since the text comes from a peer, not from content.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kesto/assets/Content.h"
#include "kesto/base/objects/Fields.h"

namespace Corvath {

class JsonUtil {
 public:
  // "null" gives no value; an array type reads the text as the `data` of a wrapping record,
  // so a JSON array becomes the array without an object around it. Bad text throws
  // ContentException.
  template <class T>
  static std::optional<T> FromJson(std::string_view text) {
    if (text == "null") return std::nullopt;
    T value{};
    if constexpr (IsList<T>::value) {
      Pack<T> pack;
      std::string wrapped = "{\"data\":" + std::string(text) + "}";
      KestoEngine::Content::ReadValue(KestoEngine::CodecOf<Pack<T>>(), &pack, "JSON", wrapped,
                                      true);
      return std::move(pack.data);
    } else {
      KestoEngine::Content::ReadValue(KestoEngine::CodecOf<T>(), &value, "JSON", text, true);
      return value;
    }
  }

 private:
  template <class T>
  struct IsList : std::false_type {};
  template <class V>
  struct IsList<std::vector<V>> : std::true_type {};

  template <class T>
  struct Pack {
    static constexpr const char* kRecordName = "Pack";
    T data{};
    static void Describe(KestoEngine::Fields<Pack>& f) {
      f.Add("data", &Pack::data, "the value a list is wrapped in, as the data key");
    }
  };
};

}  // namespace Corvath
