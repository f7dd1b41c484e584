// The game-message client's table: the client, its extension operations and the class-level
// callback constructor.

#include "net/WebSocketNetClient.h"
#include "script/registry/LuaBinder.h"
#include "tolk/binding/Binder.h"

namespace Corvath {

// Publishes the socket client to scripts as a single class table. Most entries bind the client's
// own methods, while ListenDisconnect and ListenMessage come from the extensions type and are
// attached to the same table, so a script calls them on the client object like any other method.
void RegisterNetTables(tolk::Binder& b) {
  using RazEngine::WebGL::WebSocketNetClient;
  using RazEngine::WebGL::WebSocketNetClientExtensions;
  using C = WebSocketNetClient;
  b.Class<C, KestoEngine::Object>("WebSocketNetClient", "RazEngine.WebGL.WebSocketNetClient")
      .Constructor<&tolk::bind::New<C>>()
      .Function<[](C& c, std::string host, int32_t port, bool isWss) {
        // The short form hands on three arguments and no delegate, so what happens without a
        // completion callback is settled by the client.
        c.Connect(host, port, isWss);
      },
                [](C& c, std::string host, int32_t port, bool isWss, C::ConnectDelegate complete) {
                  c.Connect(host, port, isWss, complete);
                }>("Connect", {"host", "port", "isWss", "completeDelegate"})
      .Function<&C::Clear>("Clear")
      .Function<&C::Disconnect>("Disconnect")
      .Function<&C::StartReceive>("StartReceive")
      .Function<[](C& c, tolk::bind::Bytes data) { c.SendMsg(tolk::bind::ArrayOf(data)); }>(
          "SendMsg", {"data"})
      .Function<&C::SetReadMsgMaxCount>("SetReadMsgMaxCount", {"msgId", "maxCount"})
      .Function<[](C& c, C::DisconnectDelegate handler) {
        // The extension wants a pointer; taken from a reference, it cannot be null.
        return WebSocketNetClientExtensions::ListenDisconnect(&c, handler);
      }>("ListenDisconnect", {"handler"})
      .Function<[](C& c, WebSocketNetClientExtensions::ReceiveMessageDelegate receive) {
        return WebSocketNetClientExtensions::ListenMessage(&c, receive);
      }>("ListenMessage", {"receiveDelegate"})
      .Variable<&C::GetSocket, &C::SetSocket>("socket")
      .CallbackConstructor<C::ConnectDelegate>("ConnectDelegate");
}

}  // namespace Corvath
