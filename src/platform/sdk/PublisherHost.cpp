#include "platform/sdk/PublisherHost.h"

#include "kesto/base/Shutdown.h"

namespace KQSDK {
namespace {

class NoPage final : public PublisherHost {
 public:
  void JS_KQ_SetNavigaCallBack(const std::string&) override {}
  void JS_KQ_PostFunMessage(const std::string&, const std::string&, const std::string&) override {}
  std::string JS_KQ_GetSdkConfig() override { return BuiltInConfig(); }
};

// The static flag's initialiser registers the shutdown reset once, on the first call.
std::unique_ptr<PublisherHost>& Host() {
  static std::unique_ptr<PublisherHost> host;
  static const bool registered = [] {
    KestoEngine::Shutdown::Register([] { host.reset(); });
    return true;
  }();
  (void)registered;
  return host;
}

}  // namespace

const char* PublisherHost::BuiltInConfig() {
  return R"({"pkg": 481907, "queryUrl": "http://127.0.0.1:6001/init-query.php", "channelid": "dev"})";
}

PublisherHost& PublisherHost::Current() {
  if (!Host()) Host() = std::make_unique<NoPage>();
  return *Host();
}

// The old host is destroyed here, so don't keep a reference from Current across an Install.
void PublisherHost::Install(std::unique_ptr<PublisherHost> host) { Host() = std::move(host); }

}  // namespace KQSDK
