// The game's end of the publisher SDK: a persistent component that keeps the callbacks waiting
// for the host page's results by id, posts messages to the page, and takes its results in
// GetKQCallbackResult. Everything but the configuration reads does nothing while the
// channel-SDK switch is off.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "kesto/base/Callback.h"
#include "kesto/scene/Component.h"
#include "platform/sdk/SDKConfig.h"

namespace KQSDK {

class KQSDKManagerHandler final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(KQSDKManagerHandler, KestoEngine::ScriptComponent)

 public:
  using Callback = KestoEngine::ActionOf<std::string>;
  static constexpr const char* kNavigation = "navigaCallBack";

  // Makes the persistent object "KQSDKManagerHandler" when there is none.
  static KQSDKManagerHandler* Instance();

  void SetNavigaCallBack(Callback option);
  void SetQueryData(const std::string& str);
  // With an option, it waits under a fresh id that goes to the page with the message.
  void PostFunMessage(const std::string& funName, const std::string& arg, Callback option = {});
  // Read once and kept; an empty text is logged and gives an empty configuration, not kept.
  KestoEngine::Ref<SDKConfig> GetSdkConfig();
  std::string GetSdkConfigJson();
  // The page's result {"callbackId", "type", "res"}: "complete" calls and keeps the entry,
  // "delete" drops it uncalled, anything else calls it once and drops it. A result for no
  // waiting id is ignored; text that is no such JSON throws ContentException.
  void GetKQCallbackResult(const std::string& msg);
  // A decimal text, at least the table's size, under which nothing waits.
  static std::string GetCallbackId(const std::map<std::string, Callback>& table);

  // The waiting callbacks; none until first needed.
  const std::optional<std::map<std::string, Callback>>& Table() const { return table_; }

  void OnDestroy() override;

 private:
  std::optional<std::map<std::string, Callback>> table_;
  KestoEngine::Ref<SDKConfig> sdkConfig_;
};

}  // namespace KQSDK
