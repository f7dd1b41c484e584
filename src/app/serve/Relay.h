// The relay of the development server: a WebSocket protocol on which every whole binary message
// one client sends goes to every connected client, the sender included, in the order the relay
// received them. Text messages are not relayed.
//
// The game's client names no subprotocol, so a connection lands on its vhost's default
// protocol: the server either lists the relay first or passes RelayVhostOptions() as the
// vhost's per-protocol options, which make it the default.
#pragma once

#include <libwebsockets.h>

#include <cstddef>

namespace Corvath::Serve {

// The protocol's name, as a client would ask for it.
inline constexpr const char* kRelayProtocol = "corvath-relay";

// A message larger than this (bytes), or a client that lets more than kRelayMaxBacklog bytes
// wait for it, is closed: a peer cannot make the server hold memory without bound.
inline constexpr size_t kRelayMaxMessage = size_t{16} << 20;
inline constexpr size_t kRelayMaxBacklog = size_t{64} << 20;

// The protocol entry for a server's protocol list.
lws_protocols RelayProtocol();

// Per-vhost options that make the relay the default protocol (static storage).
const lws_protocol_vhost_options* RelayVhostOptions();

}  // namespace Corvath::Serve
