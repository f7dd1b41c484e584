// The socket pump: a component on the persistent scene object "[KestoWebSocket]" that every
// frame lets each live socket deliver its queued events, last added first.
#pragma once

#include <vector>

#include "kesto/scene/Component.h"
#include "net/WebSocket.h"

namespace RazEngine::WebGL {

class WebSocketManager final : public KestoEngine::ScriptComponent {
  KESTO_TYPE(WebSocketManager, KestoEngine::ScriptComponent)

 public:
  static constexpr const char* rootName = "[KestoWebSocket]";
  static WebSocketManager* Instance();

  void Add(WebSocket* socket);
  void Remove(WebSocket* socket);
  size_t Count() const noexcept { return sockets.size(); }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  std::vector<KestoEngine::Ref<WebSocket>> sockets;
};

}  // namespace RazEngine::WebGL
