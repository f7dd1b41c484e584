// Game messages dispatched to a script function: the host allocates nothing per message.
#include <gtest/gtest.h>

#include "ScriptTestRunner.h"
#include "net/WebSocketNetClient.h"
#include "support/AllocationCounter.h"
#include "tolk/values/Values.h"

namespace script_test {
namespace {

TEST(MessageDispatch, AScriptReceiverCostsTheHostNoAllocation) {
  ScriptRuntime runtime;
  tolk::LuaState& s = runtime.State();
  // Nothing listens on port 1: the receive stream is fed by hand.
  s.DoString(R"(
    bytes = 0
    client = WebSocketNetClient.New()
    client:ListenMessage(function(msg, len) bytes = bytes + #msg end)
    client:Connect("127.0.0.1", 1, false)
  )");
  lua_State* L = s.L();
  lua_getglobal(L, "client");
  auto* client = KestoEngine::Cast<RazEngine::WebGL::WebSocketNetClient>(tolk::ToObject(L, -1));
  lua_pop(L, 1);
  ASSERT_NE(client, nullptr);
  std::vector<uint8_t> frame(4 + 64, 'm');
  frame[0] = 64;
  frame[1] = frame[2] = frame[3] = 0;
  for (int i = 0; i < 1000; ++i)
    client->GetReceiveBuffer()->WriteBuffer(frame.data(), static_cast<int>(frame.size()));
  {
    corvath_test::AllocationCounter allocations;
    while (client->GetReceiveBuffer()->MessageCount() > 0) client->ProcessReadBuffer();
    EXPECT_EQ(allocations.Count(), 0);
  }
  s.DoString("assert(bytes == 64000, bytes) client:Clear()");
}

}  // namespace
}  // namespace script_test
