// The tables of the web platform layer: the channel agent, the settings asset, the device
// layer, the analysis hooks, the keyboard listeners and the storage facade.
#include "platform/web/WXKeyboardInput.h"
#include "platform/web/WebGLAnalyzeAdapter.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLDevice.h"
#include "platform/web/WebGLPlatSetting.h"
#include "platform/web/WebGLPlayerPrefs.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

// Both registered names are bare, without the "Corvath." prefix the sound tables use, so scripts
// find this class under no namespace. LoginEvent and LoginEvent2 are separate variables: a
// listener added to one is not thereby added to the other.
void RegisterWebChannelTables(tolk::Binder& b) {
  using A = WebGLChannelAgent;
  b.Class<A, KestoEngine::Object>("WebGLChannelAgent", "WebGLChannelAgent")
      .Constructor<&tolk::bind::New<A>>()
      .Function<&A::Initialize>("Initialize")
      .Function<&A::GetPreDownloadCount>("GetPreDownloadCount")
      .Function<&A::GetPreDownloadByIndex>("GetPreDownloadByIndex", {"index"})
      .Function<&A::IsWeixin>("IsWeixin")
      .Function<&A::NeedSDK>("NeedSDK")
      .Function<&A::GetPlatType>("GetPlatType")
      .Function<&A::GetInitUrl>("GetInitUrl")
      .Function<&A::GetChannelID>("GetChannelID")
      .Function<&A::SetTargetFramerate>("SetTargetFramerate", {"fps"})
      .Function<&A::Login>("Login", {"userInfoJson"})
      .Function<&A::Logout>("Logout", {"userInfo"})
      .Variable<&A::LoginEvent>("LoginEvent")
      .Variable<&A::LoginEvent2>("LoginEvent2")
      .Variable<&A::LogoutEvent>("LogoutEvent");
}

// GetWxSystemInfo is the one function here that goes through a lambda; the others are bound
// directly.
void RegisterWebDeviceTables(tolk::Binder& b) {
  using D = WebGLDevice;
  b.Class<D, KestoEngine::Object>("WebGLDevice", "WebGLDevice")
      .Constructor<&tolk::bind::New<D>>()
      .Function<&D::Initialize>("Initialize")
      .Function<&D::IsLowMem>("IsLowMem")
      .Function<[] {
        // The information is handed to scripts inside a new reference-counted object, which can
        // outlive this call. Each call makes another object, so two results are not the same
        // object even when their contents agree. The lambda takes no parameter, so no device
        // instance is involved.
        auto o = KestoEngine::MakeRef<WxSystemInfoObject>();
        o->info = D::GetWxSystemInfo();
        return o;
      }>("GetWxSystemInfo")
      .Function<&D::GetWxSystem>("GetWxSystem")
      .Function<&D::GetWxPlatform>("GetWxPlatform")
      .Function<&D::GetBenchmarkLevel>("GetBenchmarkLevel")
      .Function<&D::GetQueryOptionsStrSync>("GetQueryOptionsStrSync")
      .Variable<&D::platform>("platform");
}

// The strings are the names by which scripts find the members, so they must change together with
// the scripts that use them; RemoveAssetBunlde is bound in exactly that spelling. The begin and
// end sample functions take the same pair of names, className first.
void RegisterWebGLAnalyzeAdapterTable(tolk::Binder& b) {
  using Z = WebGLAnalyzeAdapter;
  b.Class<Z, KestoEngine::Object>("WebGLAnalyzeAdapter", "WebGLAnalyzeAdapter")
      .Constructor<&tolk::bind::New<Z>>()
      .Function<&Z::IsOpening>("IsOpening")
      .Function<&Z::AddLuaProfileBeginSample>("AddLuaProfileBeginSample",
                                              {"className", "methodName"})
      .Function<&Z::AddLuaProfileEndSample>("AddLuaProfileEndSample", {"className", "methodName"})
      .Function<&Z::SetIsAnalyze>("SetIsAnalyze", {"isAnalyze", "isProfilling"})
      .Function<&Z::RegisterAssetsAnalyzeLog>("RegisterAssetsAnalyzeLog", {"action"})
      .Function<&Z::OnDownloadAssetBundle>("OnDownloadAssetBundle",
                                           {"bundleName", "size", "isSteal"})
      .Function<&Z::OnLoadAssetComplete>("OnLoadAssetComplete", {"bundleName", "assetName"})
      .Function<&Z::OnStartLoadAsset>("OnStartLoadAsset", {"bundleName", "assetName", "isAsync"})
      .Function<&Z::RemoveAssetBunlde>("RemoveAssetBunlde", {"bundleName"})
      .Function<&Z::AddAssetBundle>("AddAssetBundle", {"bundleName", "size"})
      .Function<&Z::RegisterMsgName>("RegisterMsgName", {"msgId", "msgName"});
}

// Each add function has a remove function that takes the action again, so a script should keep the
// action it added in order to pass the same one back. The class offers both a constructor and the
// Instance variable, and listeners should be added and removed through the same route.
void RegisterWXKeyboardInputTable(tolk::Binder& b) {
  using K = WXKeyboardInput;
  b.Class<K, KestoEngine::Object>("WXKeyboardInput", "WXKeyboardInput")
      .Constructor<&tolk::bind::New<K>>()
      .Function<&K::AddOnKeyUpListener>("AddOnKeyUpListener", {"OnKeyUpAction"})
      .Function<&K::RemoveOnKeyUpListener>("RemoveOnKeyUpListener", {"OnKeyUpAction"})
      .Function<&K::AddOnKeyDownListener>("AddOnKeyDownListener", {"OnKeyDownAction"})
      .Function<&K::RemoveOnKeyDownListener>("RemoveOnKeyDownListener", {"OnKeyDownAction"})
      .Variable<&K::Instance>("Instance");
}

// Registers the two tool tables together. Neither call uses anything from the other, so their
// order carries no meaning.
void RegisterWebToolTables(tolk::Binder& b) {
  RegisterWebGLAnalyzeAdapterTable(b);
  RegisterWXKeyboardInputTable(b);
}

// The three getters are each bound twice. The one-argument form is a lambda because a function
// pointer loses its default arguments; calling through C++ brings the default back. GetInt("k")
// therefore answers a missing key with the default declared in C++, and GetInt("k", 5) passes 5
// instead. No constructor is registered, and the getter lambdas take no instance: they call the
// class itself.
void RegisterWebStorageTables(tolk::Binder& b) {
  using P = WebGLPlayerPrefs;
  b.Class<P, KestoEngine::ScriptComponent>("WebGLPlayerPrefs", "WebGLPlayerPrefs")
      .Function<&P::SetInt>("SetInt", {"key", "value"})
      .Function<[](const std::string& k) { return P::GetInt(k); }, &P::GetInt>(
          "GetInt", {"key", "defaultValue"})
      .Function<&P::SetString>("SetString", {"key", "value"})
      .Function<[](const std::string& k) { return P::GetString(k); }, &P::GetString>(
          "GetString", {"key", "defaultValue"})
      .Function<&P::SetFloat>("SetFloat", {"key", "value"})
      .Function<[](const std::string& k) { return P::GetFloat(k); }, &P::GetFloat>(
          "GetFloat", {"key", "defaultValue"})
      .Function<&P::DeleteKey>("DeleteKey", {"key"})
      .Function<&P::HasKey>("HasKey", {"key"})
      .Function<&P::Save>("Save")
      .Equality();
}

}  // namespace Corvath
