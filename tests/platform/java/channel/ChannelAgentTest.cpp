// The channel agent's fetch: the agent is kept only once its listener is registered, so a
// failed registration is tried again instead of losing every answer for good.
#include <gtest/gtest.h>

#include "kesto/base/Shutdown.h"
#include "kesto/java/Java.h"
#include "platform/java/channel/ChannelAgent.h"

namespace {

using namespace KestoEngine;

// A Java whose agent refuses the first listener.
class RefusingJava final : public JavaBackend {
 public:
  // Counts registration attempts, failed ones included. The test reads it to tell a retried
  // registration from one that was given up or repeated needlessly.
  int registrations = 0;
  const char* Name() const noexcept override { return "refusing"; }
  Ref<JavaObject> FindClass(const std::string&) override { return MakeRef<JavaObject>(); }
  JavaValue CallStatic(JavaObject&, const std::string& m, std::span<const JavaValue>,
                       JavaResult) override {
    // Fetching the agent succeeds each time, so the failure the test sees can come only from the
    // listener registration.
    if (m != "getInstance") throw JavaException("no " + m);
    return Ref<JavaObject>(MakeRef<JavaObject>());
  }
  JavaValue Call(JavaObject&, const std::string& m, std::span<const JavaValue>,
                 JavaResult) override {
    // The name is compared first, so other calls leave the counter alone. The increment comes
    // before the comparison with 1: attempt 1 throws, attempt 2 and later ones return an empty
    // value.
    if (m == "setEventListener" && ++registrations == 1)
      throw JavaException("java.lang.IllegalStateException: not ready");
    if (m == "getChannelID") return std::string("ch");
    return {};
  }
  JavaValue GetStaticField(JavaObject&, const std::string&, JavaResult) override { return {}; }
  JavaValue GetField(JavaObject&, const std::string&, JavaResult) override { return {}; }
  void SetField(JavaObject&, const std::string&, const JavaValue&) override {}
  Ref<JavaObject> NewByteArray(int32_t) override { return nullptr; }
  std::vector<uint8_t> GetBytes(JavaObject&) override { return {}; }
};

TEST(ChannelAgentFetch, AFailedListenerRegistrationIsTriedAgain) {
  auto java = std::make_unique<RefusingJava>();
  // Taken before the move gives the back end away, so that the counter can still be read.
  RefusingJava* j = java.get();
  Java::SetBackend(std::move(java));
  EXPECT_THROW(Corvath::ChannelAgent::GetChannelID(), JavaException);
  // This fetch registers again and succeeds. The next one must reuse the kept agent, which is why
  // the count ends at 2, not 3.
  EXPECT_EQ(Corvath::ChannelAgent::GetChannelID(), "ch");
  EXPECT_EQ(Corvath::ChannelAgent::GetChannelID(), "ch");
  EXPECT_EQ(j->registrations, 2);
  EXPECT_THROW(Corvath::ChannelAgent::Login(nullptr), ArgumentNullException);
  Shutdown::Run();
}

}  // namespace
