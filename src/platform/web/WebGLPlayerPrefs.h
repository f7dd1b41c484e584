// Key-value storage: the mini-game SDK's storage on Weixin, the engine's stored settings
// (which outlive the process, and write themselves) everywhere else. Keys are the scripts'.
#pragma once

#include <string>

#include "kesto/scene/Component.h"

namespace Corvath {

class WebGLPlayerPrefs final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(WebGLPlayerPrefs, KestoEngine::ScriptComponent)

 public:
  static void SetInt(const std::string& key, int32_t value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static void DeleteAll();
  static void DeleteKey(const std::string& key);
  static bool HasKey(const std::string& key);
  // Nothing to do: both stores keep their writes by themselves.
  static void Save() {}
};

}  // namespace Corvath
