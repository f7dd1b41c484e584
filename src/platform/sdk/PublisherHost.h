// The publisher SDK's side of the conversation: the host page around a mini-game build. It is
// told the navigation callback's id and the messages to post, and gives the configuration text;
// it answers through KQSDKManagerHandler::GetKQCallbackResult. The default host is the one of a
// build without a host page: it is told nothing and gives the built-in configuration.
#pragma once

#include <memory>
#include <string>

namespace KQSDK {

class PublisherHost {
 public:
  virtual ~PublisherHost() = default;
  virtual void JS_KQ_SetNavigaCallBack(const std::string& callbackId) = 0;
  // callbackId is empty when the message waits for no answer.
  virtual void JS_KQ_PostFunMessage(const std::string& type, const std::string& arg,
                                    const std::string& callbackId) = 0;
  // The configuration JSON; empty when the page has none.
  virtual std::string JS_KQ_GetSdkConfig() = 0;

  // The built-in configuration: pkg 481907, the development init query and channel "dev".
  static const char* BuiltInConfig();

  static PublisherHost& Current();
  // Replaces the host (null: back to the default). The engine's shutdown restores the default.
  static void Install(std::unique_ptr<PublisherHost> host);
};

}  // namespace KQSDK
