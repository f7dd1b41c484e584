// The JNI back end against the Java double: calls by name and argument kinds, results, texts
// beyond the basic plane, fields, byte arrays, errors and proxies answering on Java threads.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "kesto/java/Java.h"
#include "support/JavaDouble.h"

namespace KestoEngine {
namespace {

using test_support::EmitJava;
using test_support::TakeJavaCalls;

// Calls go from C++ into a Java double that writes each one down as text, and TakeJavaCalls hands
// that record over and empties it. The letter before each value in the record is the argument
// kind, so these tests check which Java method signature was picked as well as the values. In the
// other direction EmitJava makes Java call a listener, which reaches a Recorder proxy through
// Invoke. Without a Java VM in the build, SetUp skips the test and its body does not run.
class JniJavaTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::UseJavaDouble()) GTEST_SKIP() << "no Java VM in this build";
  }
};

TEST_F(JniJavaTest, StaticCallsCarryEveryKindAndResult) {
  auto notes = Java::FindClass("com.corvath.android.LocalNotification");
  // The kind follows the C++ type, hence the explicit casts: int32_t(3) is recorded as I:3 and
  // int64_t(900000) as J:900000. An empty JavaText is passed as null and shows as N.
  Java::CallStatic(*notes, "SetRepeatingNotification",
                   {int32_t(3), int64_t(1700000000123), int64_t(900000), "标题", JavaText(), "😀"});
  EXPECT_EQ(TakeJavaCalls(),
            "LocalNotification.SetRepeatingNotification(I:3, J:1700000000123, J:900000, S:标题, "
            "N, S:😀)");
  auto device = Java::FindClass("com.corvath.android.DeviceTool");
  // The phone sign lies beyond the basic plane. Java holds it as two surrogates and UTF-8 as one
  // four-byte sequence, so it survives only if the conversion joins the pair.
  EXPECT_EQ(Java::CallStatic(*device, "getDeviceID", {}, JavaResult::Text).Text(), "设备-📱-1");
  EXPECT_EQ(Java::CallStatic(*device, "getScreenBrightness", {}, JavaResult::Float).Float(), 0.5f);
  EXPECT_TRUE(Java::CallStatic(*device, "UpdateApk", {"{}"}, JavaResult::Bool).Bool());
  Java::CallStatic(*device, "setScreenBrightness", {0.25f});
  // Only the calls made since the last take are listed, which is why the notification is not here.
  EXPECT_EQ(TakeJavaCalls(),
            "DeviceTool.getDeviceID()\nDeviceTool.getScreenBrightness()\nDeviceTool.UpdateApk(S:{})"
            "\nDeviceTool.setScreenBrightness(F:0.25)");
}

TEST_F(JniJavaTest, InstanceCallsOnAnObjectHandle) {
  auto agentClass = Java::FindClass("com.corvath.channel.ChannelAgent");
  Ref<JavaObject> agent =
      Java::CallStatic(*agentClass, "getInstance", {}, JavaResult::Object).Object();
  ASSERT_TRUE(agent);
  EXPECT_EQ(Java::Call(*agent, "getChannelID", {}, JavaResult::Text).Text(), "渠道-🎮");
  // 6.5 is a double and is recorded as D, where the 0.25f in the test above was F.
  Java::Call(*agent, "pay", {"{}", "o-1", "p-2", 6.5});
  // rfind with position 0 matches only at the start, so 0 means the text begins with this prefix.
  // The toString call does not appear in the record checked below.
  EXPECT_EQ(Java::Call(*agent, "toString", {}, JavaResult::Text).Text()->rfind("com.corvath", 0),
            0u);
  EXPECT_EQ(TakeJavaCalls(),
            "ChannelAgent.getInstance()\nChannelAgent.getChannelID()\nChannelAgent.pay(S:{}, "
            "S:o-1, S:p-2, D:6.5)");
}

TEST_F(JniJavaTest, UnknownClassMethodOrKindThrows) {
  EXPECT_THROW(Java::FindClass("com.corvath.android.Nothing"), JavaException);
  auto device = Java::FindClass("com.corvath.android.DeviceTool");
  EXPECT_THROW(Java::CallStatic(*device, "nothing", {}), JavaException);
  // The right name with the wrong kinds, or the wrong result kind, is no such method.
  EXPECT_THROW(Java::CallStatic(*device, "setScreenBrightness", {0.25}), JavaException);
  EXPECT_THROW(Java::CallStatic(*device, "getDeviceID", {}, JavaResult::Bool), JavaException);
  // getDeviceID is found with no arguments above; one extra argument, even an empty value, makes
  // it another signature.
  EXPECT_THROW(Java::CallStatic(*device, "getDeviceID", {JavaValue()}), JavaException);
  // A Java exception comes back with its text.
  auto calls = Java::FindClass("com.corvath.testing.Calls");
  // Written out because the message is checked too, which EXPECT_THROW cannot do. FAIL returns
  // from the test if nothing was thrown.
  try {
    Java::CallStatic(*calls, "emit", {"no.Such", "m", ""});
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("no listener no.Such"), std::string::npos) << e.what();
  }
  // Empties the record, so calls made here do not show up in a later test.
  TakeJavaCalls();
}

TEST_F(JniJavaTest, FieldsAndByteReads) {
  auto player = Java::FindClass("com.kesto.engine.KestoPlayer");
  Ref<JavaObject> activity =
      Java::GetStaticField(*player, "currentActivity", JavaResult::Object).Object();
  ASSERT_TRUE(activity);
  auto window = Java::Call(*activity, "getWindow", {}, JavaResult::Object).Object();
  auto attrs = Java::Call(*window, "getAttributes", {}, JavaResult::Object).Object();
  // The value's type selects the field's type as well: 0.75f finds a float field, while a text
  // under the same name throws below.
  Java::SetField(*attrs, "screenBrightness", 0.75f);
  EXPECT_EQ(Java::GetField(*attrs, "screenBrightness", JavaResult::Float).Float(), 0.75f);
  EXPECT_THROW(Java::SetField(*attrs, "screenBrightness", "bright"), JavaException);
  EXPECT_THROW(Java::GetField(*attrs, "nothing", JavaResult::Float), JavaException);

  auto assets = Java::Call(*activity, "getAssets", {}, JavaResult::Object).Object();
  auto stream = Java::Call(*assets, "open", {"file_list.txt"}, JavaResult::Object).Object();
  // The file holds 27 bytes, 13 for the first line and 14 for the second, newlines included. The
  // buffer is made to that size, and read must report the same number.
  const int32_t n = Java::Call(*stream, "available", {}, JavaResult::Int).Int();
  Ref<JavaObject> buffer = Java::NewByteArray(n);
  // Java fills its own array behind the handle; the bytes reach C++ only through GetBytes
  // afterwards.
  EXPECT_EQ(Java::Call(*stream, "read", {buffer}, JavaResult::Int).Int(), n);
  Java::Call(*stream, "close", {});
  const std::vector<uint8_t> bytes = Java::GetBytes(*buffer);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "lua/login_ab\nAssetBundle/a\n");
  EXPECT_THROW(Java::Call(*assets, "open", {"missing.txt"}, JavaResult::Object), JavaException);
  // The handle is valid but is not a byte array.
  EXPECT_THROW(Java::GetBytes(*assets), JavaException);
}

// A proxy that records what Java called, and on which thread.
class Recorder final : public JavaProxy {
 public:
  using JavaProxy::JavaProxy;
  // Turns a call into one line: the method, then the kind and value of each argument, as in
  // "onInitCallback bool:true text:...". It runs on the calling Java thread, so the lock guards
  // lines.
  void Invoke(std::string_view method, std::span<const JavaValue> args) override {
    if (method == "fail") Unknown(method, args);
    std::lock_guard lock(mutex);
    std::string line(method);
    for (auto& a : args) {
      line += std::string(" ") + a.KindName() + ":";
      // At most one of these tests matches an argument. A kind with no test here leaves just its
      // name and the colon.
      if (auto* t = std::get_if<JavaText>(&a.v)) line += t->value_or("null");
      if (auto* b = std::get_if<bool>(&a.v)) line += *b ? "true" : "false";
      if (auto* i = std::get_if<int32_t>(&a.v)) line += std::to_string(*i);
      // Calls back into Java from inside a Java call, on the same thread, to get the object's
      // text. A null reference is written as "null".
      if (auto* o = std::get_if<Ref<JavaObject>>(&a.v))
        line += *o ? *Java::Call(**o, "toString", {}, JavaResult::Text).Text() : "null";
    }
    lines.push_back(line);
    onMain = std::this_thread::get_id() == main;
  }
  std::mutex mutex;
  std::vector<std::string> lines;
  // Taken when the recorder is made, so it is the test's own thread.
  std::thread::id main = std::this_thread::get_id();
  // Starts as true, so finding it false proves that a call did arrive and came from another
  // thread.
  std::atomic<bool> onMain{true};
};

TEST_F(JniJavaTest, ProxiesAreCalledByNameOnJavaThreads) {
  auto recorder = MakeRef<Recorder>("com.corvath.android.ImagePickListener");
  auto picker = Java::FindClass("com.corvath.android.ImagePicker");
  // Ref<Recorder> is turned into Ref<JavaProxy> first; the double records it by the interface name
  // given to MakeRef.
  Java::CallStatic(*picker, "pickFromPhoto",
                   {int32_t(512), int32_t(128), Ref<JavaProxy>(recorder)});
  EXPECT_EQ(TakeJavaCalls(),
            "ImagePicker.pickFromPhoto(I:512, I:128, L:com.corvath.android.ImagePickListener)");
  // One argument a line, each a kind letter, a colon and the value. The first call gives a text
  // and a null object; in the second the first argument is an object whose toString is the path,
  // as the lines expected below show.
  EmitJava("com.corvath.android.ImagePickListener", "onPick", "S:/图/a.png\nN:");
  EmitJava("com.corvath.android.ImagePickListener", "onPick", "B:/b.png\nO:");
  EXPECT_FALSE(recorder->onMain);
  // Asserted before indexing, since both calls must have been delivered by now.
  ASSERT_EQ(recorder->lines.size(), 2u);
  EXPECT_EQ(recorder->lines[0], "onPick text:/图/a.png object:null");
  EXPECT_EQ(recorder->lines[1], "onPick object:/b.png object:null");

  auto voice = MakeRef<Recorder>("com.corvath.android.AudioGvoiceListener");
  auto gvoice = Java::FindClass("com.corvath.android.AudioGvoice");
  Java::CallStatic(*gvoice, "setListener", {Ref<JavaProxy>(voice)});
  EmitJava("com.corvath.android.AudioGvoiceListener", "onInitCallback", "Z:true\nS:好 👍");
  EXPECT_EQ(voice->lines.at(0), "onInitCallback bool:true text:好 👍");
  TakeJavaCalls();
}

}  // namespace
}  // namespace KestoEngine
