/*
 * Finds or makes the one pump component and keeps the list of sockets it steps each frame.
 * Instance hands out the live component through a handle that owns nothing and is reset at engine
 * shutdown, while the list holds counted references, so a socket stays alive at least until
 * Remove.
 */
#include "net/WebSocketManager.h"

#include <algorithm>

#include "kesto/base/Shutdown.h"
#include "kesto/scene/Scene.h"
#include "kesto/scene/SceneObject.h"

namespace RazEngine::WebGL {

KESTO_DEFINE_TYPE(WebSocketManager)

namespace {
KestoEngine::Handle<WebSocketManager>& TheInstance() {
  static KestoEngine::Handle<WebSocketManager> instance = [] {
    KestoEngine::Shutdown::Register([] { TheInstance().reset(); });
    return KestoEngine::Handle<WebSocketManager>();
  }();
  return instance;
}
}  // namespace

WebSocketManager* WebSocketManager::Instance() {
  // A destroyed pump leaves the handle empty, so the lookup below runs again and reuses a root
  // object of that name before making one.
  if (auto* live = TheInstance().TryGet()) return live;
  KestoEngine::SceneObject* object = KestoEngine::SceneObject::Find(std::string("/") + rootName);
  KestoEngine::Ref<KestoEngine::SceneObject> made;
  if (!object) {
    made = KestoEngine::SceneObject::Create(rootName);
    object = made.get();
  }
  auto* manager = object->GetComponent<WebSocketManager>();
  if (!manager) manager = object->AddComponent<WebSocketManager>();
  TheInstance() = manager;
  return manager;
}

void WebSocketManager::Add(WebSocket* socket) {
  for (auto& s : sockets)
    if (s.get() == socket) return;
  sockets.emplace_back(socket);
}

void WebSocketManager::Remove(WebSocket* socket) {
  auto it = std::find_if(sockets.begin(), sockets.end(),
                         [&](const auto& s) { return s.get() == socket; });
  if (it != sockets.end()) sockets.erase(it);
}

void WebSocketManager::OnCreate() {
  KestoEngine::SceneManager::DontDestroyOnLoad(GetSceneObject());
}

void WebSocketManager::OnUpdate() {
  // Handlers may change the list during a step. With three sockets, if the one at index 2 removes
  // two, the size is 1, so index 1 is skipped and index 0 still runs.
  for (size_t i = sockets.size(); i-- > 0;) {
    if (i >= sockets.size()) continue;
    KestoEngine::Ref<WebSocket> socket = sockets[i];  // the pump shares its ownership
    socket->PumpStep();
  }
}

}  // namespace RazEngine::WebGL
