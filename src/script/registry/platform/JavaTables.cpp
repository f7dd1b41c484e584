// The tables of the native bridge: the device, media and voice facades, the channel agent with
// its user record, local notifications and their repeat intervals, the clipboard and the
// photo library.
#include "platform/java/channel/ChannelAgent.h"
#include "platform/java/device/ApplicationBrightness.h"
#include "platform/java/device/ClipboardTool.h"
#include "platform/java/device/DeviceTool.h"
#include "platform/java/device/LocalNotification.h"
#include "platform/java/device/NetWorkState.h"
#include "platform/java/device/WebView.h"
#include "platform/java/media/AudioGVoice.h"
#include "platform/java/media/AudioPlayer.h"
#include "platform/java/media/AudioRecorder.h"
#include "platform/java/media/ImagePicker.h"
#include "platform/java/media/ImageTool.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

using T = NullableText;

void RegisterDeviceToolTable(tolk::Binder& b) {
  b.Static<DeviceTool>("DeviceTool", "Corvath.DeviceTool")
      .Function<&DeviceTool::GetDeviceID>("GetDeviceID")
      .Function<&DeviceTool::GetNetworkAccessibility>("GetNetworkAccessibility")
      .Function<&DeviceTool::Quit>("Quit")
      .Function<&DeviceTool::SetScreenBrightness>("SetScreenBrightness", {"brightness"})
      .Function<&DeviceTool::GetScreenBrightness>("GetScreenBrightness")
      .Function<&DeviceTool::IsEmulator>("IsEmulator")
      .Function<&DeviceTool::UpdateApk>("UpdateApk", {"data"});
}

void RegisterNetWorkStateTable(tolk::Binder& b) {
  b.Static<NetWorkState>("NetWorkState", "Corvath.NetWorkState")
      .Function<[] { NetWorkState::SetNetWorkStateListener({}); },
                &NetWorkState::SetNetWorkStateListener>("SetNetWorkStateListener", {"callback"});
}

void RegisterWebViewTable(tolk::Binder& b) {
  b.Static<WebView>("WebView", "Corvath.WebView").Function<&WebView::Open>("Open", {"url"});
}

void RegisterAudioRecorderTable(tolk::Binder& b) {
  using Rec = AudioRecorder::Complete;
  b.Static<AudioRecorder>("AudioRecorder", "Corvath.AudioRecorder")
      .Function<[] { return AudioRecorder::Start({}); }, &AudioRecorder::Start>("Start",
                                                                                {"complete"})
      .Function<&AudioRecorder::Stop>("Stop")
      .Function<[] { return AudioRecorder::StartRecorder(Rec()); }, &AudioRecorder::StartRecorder>(
          "StartRecorder", {"complete"})
      .Function<&AudioRecorder::StopRecorder>("StopRecorder");
}

void RegisterAudioGVoiceTable(tolk::Binder& b) {
  using V = AudioGVoice::Complete;
  b.Static<AudioGVoice>("AudioGVoice", "Corvath.AudioGVoice")
      .Function<[](T a, T k, T o) { AudioGVoice::InitFeesVoice(a, k, o, "", 0, V()); },
                [](T a, T k, T o, T s) { AudioGVoice::InitFeesVoice(a, k, o, s, 0, V()); },
                [](T a, T k, T o, T s, int32_t l) {
                  AudioGVoice::InitFeesVoice(a, k, o, s, l, V());
                },
                &AudioGVoice::InitFeesVoice>(
          "InitFeesVoice", {"appID", "appKey", "openID", "ServerInfo", "Language", "complete"})
      .Function<&AudioGVoice::StartRecorder>("StartRecorder")
      .Function<&AudioGVoice::StartRecorder2>("StartRecorder2")
      .Function<[] { AudioGVoice::StopRecorder(V()); }, &AudioGVoice::StopRecorder>("StopRecorder",
                                                                                    {"complete"})
      .Function<[](T id) { AudioGVoice::StartPlay(id, V()); }, &AudioGVoice::StartPlay>(
          "StartPlay", {"fileID", "complete"})
      .Function<&AudioGVoice::StopPlay>("StopPlay");
}

void RegisterAudioPlayerTable(tolk::Binder& b) {
  b.Static<AudioPlayer>("AudioPlayer", "Corvath.AudioPlayer")
      .Function<[](T uri) { AudioPlayer::Play(uri, {}); }, &AudioPlayer::Play>("Play",
                                                                               {"uri", "complete"})
      .Function<&AudioPlayer::Stop>("Stop");
}

void RegisterImagePickerTable(tolk::Binder& b) {
  b.Static<ImagePicker>("ImagePicker", "Corvath.ImagePicker")
      .Function<&ImagePicker::PickFromCamera>("PickFromCamera",
                                              {"pickSize", "scaleSize", "complete"})
      .Function<&ImagePicker::PickFromPhoto>("PickFromPhoto",
                                             {"pickSize", "scaleSize", "complete"});
}

void RegisterJavaTables(tolk::Binder& b) {
  RegisterDeviceToolTable(b);
  RegisterNetWorkStateTable(b);
  RegisterWebViewTable(b);
  RegisterAudioRecorderTable(b);
  RegisterAudioGVoiceTable(b);
  RegisterAudioPlayerTable(b);
  RegisterImagePickerTable(b);
}

void RegisterChannelAgentTable(tolk::Binder& b) {
  using A = ChannelAgent;
  using U = ChannelUserInfo;
  using E = ChannelAgentEvent;
  b.Static<A>("ChannelAgent", "Corvath.ChannelAgent")
      .Function<&A::GetChannelID>("GetChannelID")
      .Function<&A::GetAgentID>("GetAgentID")
      .Function<&A::GetInitUrl>("GetInitUrl")
      .Function<&A::GetInitData>("GetInitData")
      .Function<&A::Initialize>("Initialize")
      .Function<[](U* u) { A::Login(u); }>("Login", {"userInfo"})
      .Function<&A::Reserve>("Reserve", {"reserveContent"})
      .Function<[](U* u) { A::Logout(u); }>("Logout", {"userInfo"})
      .Function<[](U* u, T order, T product, double amount) { A::Pay(u, order, product, amount); }>(
          "Pay", {"userInfo", "orderID", "productID", "amount"})
      .Function<[](U* u) { A::ReportEnterZone(u); }>("ReportEnterZone", {"userInfo"})
      .Function<[](U* u) { A::ReportCreateRole(u); }>("ReportCreateRole", {"userInfo"})
      .Function<[](U* u) { A::ReportLoginRole(u); }>("ReportLoginRole", {"userInfo"})
      .Function<[](U* u) { A::ReportLogoutRole(u); }>("ReportLogoutRole", {"userInfo"})
      .Function<[](U* u) { A::ReportLevelUp(u); }>("ReportLevelUp", {"userInfo"})
      .Event<&E::InitializedEvent>("InitializedEvent")
      .Event<&E::LoginEvent>("LoginEvent")
      .Event<&E::ReserveEvent>("ReserveEvent")
      .Event<&E::LogoutEvent>("LogoutEvent")
      .Event<&E::ExitEvent>("ExitEvent");
}

void RegisterChannelUserInfoTable(tolk::Binder& b) {
  using U = ChannelUserInfo;
  b.Class<U, KestoEngine::Object>("ChannelUserInfo", "Corvath.ChannelUserInfo")
      .Constructor<&tolk::bind::New<U>>()
      .Variable<&U::ZoneID>("ZoneID")
      .Variable<&U::ZoneName>("ZoneName")
      .Variable<&U::RoleID>("RoleID")
      .Variable<&U::RoleName>("RoleName")
      .Variable<&U::RoleLevel>("RoleLevel")
      .Variable<&U::Currency>("Currency")
      .Variable<&U::Diamond>("Diamond")
      .Variable<&U::VIP>("VIP")
      .Variable<&U::GuildName>("GuildName")
      .Variable<&U::UserID>("UserID")
      .Variable<&U::CreateTime>("CreateTime")
      .Variable<&U::ProductName>("ProductName")
      .Variable<&U::ProductDesc>("ProductDesc")
      .Variable<&U::Ratio>("Ratio")
      .Variable<&U::RoleCapability>("RoleCapability");
}

void RegisterLocalNotificationTable(tolk::Binder& b) {
  using N = LocalNotification;
  b.Static<N>("LocalNotification", "Corvath.LocalNotification")
      .Function<&N::SendNotification>("SendNotification",
                                      {"id", "triggerAtMillis", "title", "message"})
      .Function<&N::SendRepeatingNotification>(
          "SendRepeatingNotification",
          {"id", "triggerAtMillis", "repeatInterval", "title", "message"})
      .Function<[] { N::CancelAllNotifications(50); }, &N::CancelAllNotifications>(
          "CancelAllNotifications", {"maxID"});
}

void RegisterCalendarUnitTable(tolk::Binder& b) {
  using N = LocalNotification;
  b.Enum<N::CalendarUnit>("CalendarUnit");
}

void RegisterChannelTables(tolk::Binder& b) {
  RegisterChannelAgentTable(b);
  RegisterChannelUserInfoTable(b);
  RegisterLocalNotificationTable(b);
  RegisterCalendarUnitTable(b);
}

void RegisterClipboardToolTable(tolk::Binder& b) {
  b.Static<ClipboardTool>("ClipboardTool", "Corvath.ClipboardTool")
      .Function<&ClipboardTool::CopyTextToClipboard>("CopyTextToClipboard", {"text"})
      .Function<&ClipboardTool::GetTextClipboard>("GetTextClipboard");
}

void RegisterImageToolTable(tolk::Binder& b) {
  b.Static<ImageTool>("ImageTool", "Corvath.ImageTool")
      .Function<&ImageTool::IsPhotoPurview>("IsPhotoPurview")
      .Function<&ImageTool::RequestPhotoPurview>("RequestPhotoPurview", {"callBack"})
      .Function<&ImageTool::AddToPhoto>("AddToPhoto", {"filePath", "callBack"});
}

void RegisterDeviceToolTables(tolk::Binder& b) {
  RegisterClipboardToolTable(b);
  RegisterImageToolTable(b);
}

void RegisterBrightnessTable(tolk::Binder& b) {
  b.Static<ApplicationBrightness>("ApplicationBrightness", "ApplicationBrightness")
      .Function<&ApplicationBrightness::SetApplicationBrightnessTo>("SetApplicationBrightnessTo",
                                                                    {"Brightness"});
}

}  // namespace Corvath
