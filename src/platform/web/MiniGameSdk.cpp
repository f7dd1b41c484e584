/*
 * Keeps the one SDK in a static owning slot that Install fills or empties, Installed tests and
 * Current dereferences.
 */
#include "platform/web/MiniGameSdk.h"

#include "kesto/base/Exceptions.h"
#include "kesto/base/Shutdown.h"

namespace RazEngine::WebGL {
namespace {

std::unique_ptr<MiniGameSdk>& Sdk() {
  static std::unique_ptr<MiniGameSdk> sdk;
  // This static's initializer runs once, so repeated calls register a single shutdown hook,
  // whichever public method comes first.
  static const bool registered = [] {
    KestoEngine::Shutdown::Register([] { sdk.reset(); });
    return true;
  }();
  (void)registered;
  return sdk;
}

}  // namespace

MiniGameSdk& MiniGameSdk::Current() {
  if (!Sdk())
    throw KestoEngine::NotSupportedException(
        "the mini-game SDK is not in this build; set platType to something other than Weixin");
  return *Sdk();
}

bool MiniGameSdk::Installed() { return static_cast<bool>(Sdk()); }

void MiniGameSdk::Install(std::unique_ptr<MiniGameSdk> sdk) { Sdk() = std::move(sdk); }

}  // namespace RazEngine::WebGL
