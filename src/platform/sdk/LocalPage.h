// The publisher SDK's host page as a local page gives it, for builds that run on the desktop's
// mini-game stand-in: the built-in configuration, a login that succeeds for the user the game
// names, and a logout. Answers come on a later frame, as a page's do, through the navigation
// callback, which stays; a message that waits for an answer gets one final answer, which drops
// its callback.
#pragma once

#include <string>

#include "platform/sdk/PublisherHost.h"

namespace KQSDK {

class LocalPage final : public PublisherHost {
 public:
  void JS_KQ_SetNavigaCallBack(const std::string& callbackId) override;
  void JS_KQ_PostFunMessage(const std::string& type, const std::string& arg,
                            const std::string& callbackId) override;
  std::string JS_KQ_GetSdkConfig() override { return BuiltInConfig(); }

 private:
  std::string navigation_;  // the navigation callback's id, once told
};

}  // namespace KQSDK
