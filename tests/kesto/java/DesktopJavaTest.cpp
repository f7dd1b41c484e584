// The desktop back end: the real things it does, and the honest failures elsewhere.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "kesto/java/DesktopJava.h"
#include "kesto/java/Java.h"
#include "kesto/scene/Application.h"

namespace KestoEngine {
namespace {

// Waits for one call from a back end thread.
class Waiter final : public JavaProxy {
 public:
  using JavaProxy::JavaProxy;
  // The arguments arrive as a span, which owns nothing, so they are copied into a vector that Next
  // can hand out later from another thread. The append happens under the lock that Next waits on.
  void Invoke(std::string_view method, std::span<const JavaValue> args) override {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::string(method), std::vector<JavaValue>(args.begin(), args.end())});
    cv_.notify_all();
  }
  // Takes the oldest call first. The predicate is checked before sleeping, so a call that came in
  // before Next was entered is not missed. There is no timeout: if the back end never answers, the
  // test hangs here.
  std::pair<std::string, std::vector<JavaValue>> Next() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return !calls_.empty(); });
    auto c = calls_.front();
    calls_.erase(calls_.begin());
    return c;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::pair<std::string, std::vector<JavaValue>>> calls_;
};

// Gives each test a new DesktopJava and sets the back end to null afterwards, because the back end
// is held by Java itself and not by the fixture.
class DesktopJavaTest : public testing::Test {
 protected:
  void SetUp() override { Java::SetBackend(std::make_unique<DesktopJava>()); }
  void TearDown() override { Java::SetBackend(nullptr); }
  Ref<JavaObject> Class(const char* name) { return Java::FindClass(name); }
};

TEST_F(DesktopJavaTest, DeviceFactsAreReal) {
  auto device = Class("com.corvath.android.DeviceTool");
  const JavaText id = Java::CallStatic(*device, "getDeviceID", {}, JavaResult::Text).Text();
  // Testing id first keeps size() away from a null text. The assertion stops the test here, and
  // the message prints "null" in that case.
  ASSERT_TRUE(id && id->size() == 32) << id.value_or("null");
  // Asking twice must give the same text: the id is stable, not made anew for each call.
  EXPECT_EQ(Java::CallStatic(*device, "getDeviceID", {}, JavaResult::Text).Text(), id);
  // Compared with a live check instead of a fixed answer, so the test holds on machines with and
  // without a network.
  EXPECT_EQ(Java::CallStatic(*device, "getNetworkAccessibility", {}, JavaResult::Bool).Bool(),
            DesktopJava::NetworkReachable());
  Java::CallStatic(*device, "finish", {});
  EXPECT_TRUE(Application::QuitRequested());
  // The quit request belongs to Application and would outlast this test.
  Application::ClearQuit();
  EXPECT_THROW(Java::CallStatic(*device, "setScreenBrightness", {0.5f}), JavaException);
  EXPECT_THROW(Class("com.corvath.android.Nothing"), JavaException);
}

TEST_F(DesktopJavaTest, WebAddressesOpenWithoutAShellAndOnlyOverHttp) {
  const auto dir = std::filesystem::temp_directory_path() / "corvath-opener";
  std::filesystem::create_directories(dir);
  const auto opener = dir / "opener";
  const auto out = dir / "opened.txt";
  // The script writes only its first argument, with no newline, so an address that had been split
  // or expanded on the way would read back differently. The temporary stream closes at the
  // semicolon, so the script is complete before it is run.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > " << out.string() << "\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  DesktopJava::SetUrlOpener(opener.string());
  auto view = Class("com.corvath.android.GameWebView");
  // Holds characters a shell would act on: a semicolon, an ampersand, quotes and a command
  // substitution.
  const std::string url = "https://example.test/a?b=1;c=$(touch x)&d='e'";
  Java::CallStatic(*view, "open", {url});
  // Read without waiting, so the test counts on the opener having finished when open returns.
  std::ifstream in(out);
  std::string seen((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(seen, url);  // one argument, as given
  // Three separate refusals: a scheme other than http or https, a null text, and an allowed
  // address whose opener cannot be started.
  EXPECT_THROW(Java::CallStatic(*view, "open", {"file:///etc/passwd"}), JavaException);
  EXPECT_THROW(Java::CallStatic(*view, "open", {JavaText()}), JavaException);
  DesktopJava::SetUrlOpener("/nonexistent/opener");
  EXPECT_THROW(Java::CallStatic(*view, "open", {"http://example.test"}), JavaException);
  // The opener is set on the class, not on one back end, so replacing the back end in TearDown is
  // not relied on to reset it.
  DesktopJava::SetUrlOpener("xdg-open");
  std::filesystem::remove_all(dir);
}

TEST_F(DesktopJavaTest, NoLoginOrPaymentIsMadeUp) {
  auto agentClass = Class("com.corvath.channel.ChannelAgent");
  auto agent = Java::CallStatic(*agentClass, "getInstance", {}, JavaResult::Object).Object();
  auto listener = MakeRef<Waiter>("com.corvath.channel.ChannelListener");
  Java::Call(*agent, "setEventListener", {Ref<JavaProxy>(listener)});
  Java::Call(*agent, "login", {"{}"});
  // Blocks until the back end reports the login, so the pay call below cannot have its answer
  // mixed up with this one.
  auto [method, args] = listener->Next();
  EXPECT_EQ(method, "onLogin");
  EXPECT_NE(args.at(0).Text()->find("error"), std::string::npos);
  Java::Call(*agent, "pay", {"{}", "o", "p", 1.0});
  std::tie(method, args) = listener->Next();
  EXPECT_EQ(method, "onPayCallback");
  EXPECT_FALSE(args.at(0).Bool());
  // A null text converts to false, while an empty one would not: the channel is reported as
  // absent, not as blank.
  EXPECT_FALSE(Java::Call(*agent, "getChannelID", {}, JavaResult::Text).Text());
}

TEST_F(DesktopJavaTest, PackagedFilesReadThroughThePlayerActivity) {
  const auto dir = std::filesystem::temp_directory_path() / "corvath-streaming";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "file_list.txt") << "a\nb\n";
  // SetPaths takes all three paths at once, so the other two are kept to be passed through
  // unchanged and the streaming path to be restored.
  const std::string oldData = Application::DataPath(),
                    oldStreaming = Application::StreamingAssetsPath(),
                    oldPersistent = Application::PersistentDataPath();
  Application::SetPaths(oldData, dir.string(), oldPersistent);
  auto player = Class(DesktopJava::kPlayerClass);
  auto activity = Java::GetStaticField(*player, "currentActivity", JavaResult::Object).Object();
  auto assets = Java::Call(*activity, "getAssets", {}, JavaResult::Object).Object();
  auto stream = Java::Call(*assets, "open", {"file_list.txt"}, JavaResult::Object).Object();
  // available gives the buffer its size. For "a\nb\n" that is 4 bytes, the count read returns
  // next.
  auto buffer = Java::NewByteArray(Java::Call(*stream, "available", {}, JavaResult::Int).Int());
  EXPECT_EQ(Java::Call(*stream, "read", {buffer}, JavaResult::Int).Int(), 4);
  const auto bytes = Java::GetBytes(*buffer);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a\nb\n");
  // A name that climbs out of the streaming folder throws, just like a file that is not there.
  EXPECT_THROW(Java::Call(*assets, "open", {"../secret"}, JavaResult::Object), JavaException);
  EXPECT_THROW(Java::Call(*assets, "open", {"none.txt"}, JavaResult::Object), JavaException);
  Application::SetPaths(oldData, oldStreaming, oldPersistent);
  std::filesystem::remove_all(dir);
}

TEST_F(DesktopJavaTest, TheClipboardNeedsTheWindowSystem) {
  auto clip = Class("com.corvath.android.ClipboardTool");
  EXPECT_THROW(Java::CallStatic(*clip, "copyTextToClipboard", {"x"}), JavaException);
}

}  // namespace
}  // namespace KestoEngine
