// The publisher SDK's tables, in module KQSDK: the configuration record and the bridge.
#include "platform/sdk/KQSDKManagerHandler.h"
#include "platform/sdk/SDKConfig.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

// The four fields are bound by member pointer, so a script's access goes to the record itself,
// with no accessor in between.
void RegisterSDKConfigTable(tolk::Binder& b) {
  using C = KQSDK::SDKConfig;
  b.Class<C, KestoEngine::Object>("SDKConfig", "KQSDK.SDKConfig")
      .Constructor<&tolk::bind::New<C>>()
      .Function<&C::ToString>("ToString")
      .Variable<&C::pkg>("pkg")
      .Variable<&C::data>("data")
      .Variable<&C::loginImgUrl>("loginImgUrl")
      .Variable<&C::logoImgUrl>("logoImgUrl");
}

// No constructor is registered here; the Instance variable is how scripts get at a handler.
// PostFunMessage is bound twice because a member pointer carries no default arguments: the
// two-argument form needs a lambda, in which C++ fills in the option.
void RegisterKQSDKManagerHandlerTable(tolk::Binder& b) {
  using H = KQSDK::KQSDKManagerHandler;
  b.Class<H, KestoEngine::ScriptComponent>("KQSDKManagerHandler", "KQSDK.KQSDKManagerHandler")
      .Function<&H::SetQueryData>("SetQueryData", {"str"})
      .Function<[](H& h, const std::string& f, const std::string& a) { h.PostFunMessage(f, a); },
                &H::PostFunMessage>("PostFunMessage", {"funName", "arg", "option"})
      .Function<&H::GetSdkConfig>("GetSdkConfig")
      .Variable<&H::Instance>("Instance")
      .Equality();
}

void RegisterPublisherTables(tolk::Binder& b) {
  RegisterSDKConfigTable(b);
  RegisterKQSDKManagerHandlerTable(b);
}

}  // namespace Corvath
