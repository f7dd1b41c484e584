// The on-screen keyboard of the mini-game host behind an input field: shown on click with the
// field's text, its completed text taken while the field edits, hidden when the pointer leaves.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "kesto/base/Shutdown.h"
#include "kesto/events/EventData.h"
#include "kesto/scene/Lifecycle.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"
#include "kesto/widgets/InputField.h"
#include "platform/web/WebGLChannelAgent.h"
#include "platform/web/WebGLPlatSetting.h"
#include "platform/web/WxInputField.h"

namespace {

using namespace KestoEngine;
using namespace RazEngine::WebGL;

// A host that keeps the keyboard's handlers by owner, and nothing else.
class KeyboardHost final : public MiniGameSdk {
 public:
  // Holds the show and hide calls in order as plain text, so a test can compare the text, the
  // limit and the key type at once: "show 阿明 60 go".
  std::vector<std::string> calls;
  // Multimaps, so a second subscription by the same owner is kept beside the first instead of
  // replacing it. The tests read their sizes to count live subscriptions.
  std::multimap<const void*, KeyboardHandler> confirm, complete;

  void ShowKeyboard(const std::string& text, int32_t max, const std::string& type) override {
    calls.push_back("show " + text + " " + std::to_string(max) + " " + type);
  }
  void HideKeyboard() override { calls.push_back("hide"); }
  void OnKeyboardConfirm(const void* o, KeyboardHandler h) override { confirm.emplace(o, h); }
  void OnKeyboardComplete(const void* o, KeyboardHandler h) override { complete.emplace(o, h); }
  void OffKeyboardInput(const void*) override {}
  // Erasing by key drops every handler of this owner, so one call undoes any number of
  // subscriptions.
  void OffKeyboardConfirm(const void* o) override { confirm.erase(o); }
  void OffKeyboardComplete(const void* o) override { complete.erase(o); }
  // Plays the player finishing the text. It walks a copy, so a handler may subscribe or
  // unsubscribe while it runs without breaking the loop; an owner subscribed twice is called
  // twice.
  void Complete(const std::string& value) {
    const auto now = complete;
    for (auto& [owner, h] : now) h({value});
  }

  WxSystemInfo GetSystemInfoSync() override { return {}; }
  WxLaunchOptions GetLaunchOptionsSync() override { return {}; }
  void SetPreferredFramesPerSecond(int32_t) override {}
  void SetKeepScreenOn(bool, std::function<void(std::string)>) override {}
  void OnShow(ShowHandler) override {}
  void OnTouchStart(TouchHandler) override {}
  void OnTouchMove(TouchHandler) override {}
  void OnTouchEnd(TouchHandler) override {}
  void OffTouchStart(TouchHandler) override {}
  void OffTouchMove(TouchHandler) override {}
  void OffTouchEnd(TouchHandler) override {}
  void StorageSetIntSync(const std::string&, int32_t) override {}
  // Nothing is stored, so each getter hands back the caller's default.
  int32_t StorageGetIntSync(const std::string&, int32_t d) override { return d; }
  void StorageSetStringSync(const std::string&, const std::string&) override {}
  std::string StorageGetStringSync(const std::string&, const std::string& d) override { return d; }
  void StorageSetFloatSync(const std::string&, float) override {}
  float StorageGetFloatSync(const std::string&, float d) override { return d; }
  void StorageDeleteAllSync() override {}
  void StorageDeleteKeySync(const std::string&) override {}
  bool StorageHasKeySync(const std::string&) override { return false; }
};

class WxInputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("keyboard", [] { return std::vector<Ref<SceneObject>>{}; });
    SceneManager::LoadSceneNow("keyboard");
    auto host = std::make_unique<KeyboardHost>();
    // The pointer has to be taken before the move, which leaves host empty.
    sdk = host.get();
    MiniGameSdk::Install(std::move(host));
    setting = MakeRef<WebGLPlatSetting>();
    setting->platType = WebGLPlatType::Weixin;
    Corvath::WebGLChannelAgent::UsePlatSetting(setting);
  }
  void TearDown() override {
    Corvath::WebGLChannelAgent::UsePlatSetting(nullptr);
    MiniGameSdk::Install(nullptr);
    Shutdown::Run();
  }
  // Borrowed: the installed host belongs to MiniGameSdk, so this is for use only between SetUp and
  // the Install(nullptr) in TearDown.
  KeyboardHost* sdk = nullptr;
  // The channel agent is given this same object, so a test can still switch platType after SetUp.
  Ref<WebGLPlatSetting> setting;
};

TEST_F(WxInputFieldTest, TheKeyboardShowsOnClickFillsTheEditedFieldAndHidesOnLeaving) {
  // The returned Ref ends with this statement; the raw pointer stays good because the scene holds
  // the object until it is destroyed.
  SceneObject* o = SceneObject::Create("name").get();
  auto* field = o->AddComponent<InputField>();
  field->SetText("阿明");
  auto* wx = o->AddComponent<WxInputField>();
  PointerEventData data(nullptr);
  wx->OnPointerClick(data);
  wx->OnPointerClick(data);
  // A click is not ignored while the keyboard is already up: the second one shows it again with
  // the same text, limit and key type.
  EXPECT_EQ(sdk->calls, (std::vector<std::string>{"show 阿明 60 go", "show 阿明 60 go"}));
  EXPECT_EQ(sdk->complete.size(), 2u) << "each click subscribes again";

  // Both handlers are called here, but the field is not focused, so its text must stay as it was.
  sdk->Complete("not editing");
  EXPECT_EQ(field->GetText(), "阿明");
  field->ActivateInputField();
  ASSERT_TRUE(field->IsFocused());
  // The two subscriptions each deliver this value; writing the same text twice gives the same
  // result as once.
  sdk->Complete("小红");
  EXPECT_EQ(field->GetText(), "小红");
  // Called directly because this host keeps no input handlers. The emoji takes four bytes in UTF-8
  // and must come through whole.
  wx->OnInput("小红🙂");
  EXPECT_EQ(field->GetText(), "小红🙂");

  wx->OnPointerExit(data);  // still editing: the keyboard stays
  EXPECT_EQ(sdk->calls.size(), 2u);
  // Focus has to go first, since leaving the field hides the keyboard only when it is no longer
  // being edited.
  field->DeactivateInputField();
  wx->OnPointerExit(data);
  EXPECT_EQ(sdk->calls.back(), "hide");
  // One exit clears both clicks' subscriptions from each list.
  EXPECT_TRUE(sdk->complete.empty() && sdk->confirm.empty());

  // A field destroyed while subscribed leaves the keyboard's lists.
  wx->OnPointerClick(data);
  // Destroyed at once, not at the end of a frame, so the lists can be checked on the next line.
  // From here o, field and wx point at nothing usable.
  DestroyImmediate(o);
  EXPECT_TRUE(sdk->complete.empty() && sdk->confirm.empty());
}

TEST_F(WxInputFieldTest, OffTheMiniGameItDoesNothing) {
  // Set before the component is added, so it never sees the mini-game platform, though the host
  // itself is still installed and would record any call.
  setting->platType = WebGLPlatType::Web;
  SceneObject* o = SceneObject::Create("name").get();
  o->AddComponent<InputField>();
  auto* wx = o->AddComponent<WxInputField>();
  PointerEventData data(nullptr);
  wx->OnPointerClick(data);
  wx->OnPointerExit(data);
  EXPECT_TRUE(sdk->calls.empty());
}

}  // namespace
