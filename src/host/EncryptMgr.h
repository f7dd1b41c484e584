// The asset-encryption switch. This build carries no encryption key, so it is always off and
// nothing consults it.
#pragma once

#include <string>

#include "kesto/base/objects/Object.h"

namespace Corvath {

class EncryptMgr final : public KestoEngine::Object {
  KESTO_TYPE(EncryptMgr, KestoEngine::Object)

 public:
  EncryptMgr() = default;
  // Reads the channel's key (none here) and switches encryption off.
  static void InitEncryptKey();
  static bool IsEncryptAsset();
  static std::string GetEncryptPath(const std::string& path) { return path; }
  static std::string ReadEncryptFile(const std::string&) { return ""; }
  static std::string DecryptAgentAssets(const std::string&) { return ""; }
};

}  // namespace Corvath
