/*
 * Implements a WebSocket protocol that collects each client's fragments into whole messages and
 * queues every binary one for all connected members. The relay object hangs off the vhost, and
 * each connection's slot points to its member. Data runs from Received through Broadcast into the
 * outgoing queues, which Writable empties one message per callback. A member that exceeds a limit
 * is marked as dropping and closed at its next writable turn.
 */
#include "app/serve/Relay.h"

#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <vector>

namespace Corvath::Serve {
namespace {

// One message as it goes out: LWS_PRE bytes of room for the frame header, then the payload.
using Message = std::shared_ptr<const std::vector<unsigned char>>;

// Created when the connection is established and deleted when it closes. The relay's list merely
// borrows the pointer.
struct Member {
  lws* wsi = nullptr;
  std::vector<unsigned char> assembling;  // the message being received, after LWS_PRE
  bool binary = true;
  std::deque<Message> outgoing;
  // Must change together with `outgoing`, since Broadcast checks the limit against this number
  // alone.
  size_t backlog = 0;  // payload bytes waiting in outgoing
  bool dropping = false;
};

struct Relay {
  std::list<Member*> members;
};

// The per-connection slot lws keeps for us holds a pointer to the member.
Member*& SlotOf(void* user) { return *static_cast<Member**>(user); }

Relay* RelayOf(lws* wsi) {
  void* priv = lws_protocol_vh_priv_get(lws_get_vhost(wsi), lws_get_protocol(wsi));
  return priv ? *static_cast<Relay**>(priv) : nullptr;
}

// Does not close at once: Writable returns -1 on its next turn. The member therefore stays in the
// list while Broadcast is still walking it.
void Drop(Member& s, const char* why) {
  s.dropping = true;
  s.outgoing.clear();
  s.backlog = 0;
  lws_close_reason(s.wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE,
                   reinterpret_cast<unsigned char*>(const_cast<char*>(why)), std::strlen(why));
  lws_callback_on_writable(s.wsi);
}

void Broadcast(Relay& relay, const Message& m) {
  const size_t payload = m->size() - LWS_PRE;
  for (Member* s : relay.members) {
    if (s->dropping) continue;
    // With 60 MiB waiting, a 4 MiB message just fits the 64 MiB limit, while a 5 MiB one drops the
    // client.
    if (s->backlog + payload > kRelayMaxBacklog) {
      Drop(*s, "relay backlog full");
      continue;
    }
    // Members share one buffer, so a broadcast copies a pointer for each client, not the payload.
    s->outgoing.push_back(m);
    s->backlog += payload;
    lws_callback_on_writable(s->wsi);
  }
}

void Received(lws* wsi, Member& s, const void* in, size_t len) {
  if (s.dropping) return;
  if (lws_is_first_fragment(wsi) || s.assembling.empty()) {
    // The buffer starts with the header room, so the size check below can subtract LWS_PRE without
    // wrapping around.
    s.assembling.assign(LWS_PRE, 0);
    s.binary = lws_frame_is_binary(wsi) != 0;
  }
  // Checked before appending, so the buffer never grows past the limit.
  if (s.assembling.size() - LWS_PRE + len > kRelayMaxMessage) {
    Drop(s, "message too large");
    return;
  }
  const auto* bytes = static_cast<const unsigned char*>(in);
  s.assembling.insert(s.assembling.end(), bytes, bytes + len);
  if (!lws_is_final_fragment(wsi)) return;
  Message m = std::make_shared<const std::vector<unsigned char>>(std::move(s.assembling));
  s.assembling = {};
  // Text is discarded only after assembly, so the size limit applies to it as well.
  if (!s.binary) return;
  if (Relay* relay = RelayOf(wsi)) Broadcast(*relay, m);
}

// Sends the oldest waiting message; asks for another turn while more wait.
int Writable(lws* wsi, Member& s) {
  if (s.dropping) return -1;  // closes with the reason set in Drop
  if (s.outgoing.empty()) return 0;
  // This copy keeps the bytes alive once the queue entry is popped.
  Message m = s.outgoing.front();
  s.outgoing.pop_front();
  const size_t payload = m->size() - LWS_PRE;
  s.backlog -= payload;
  // lws_write only reads the buffer, but takes it as writable.
  auto* start = const_cast<unsigned char*>(m->data()) + LWS_PRE;
  if (lws_write(wsi, start, payload, LWS_WRITE_BINARY) < static_cast<int>(payload)) return -1;
  if (!s.outgoing.empty()) lws_callback_on_writable(wsi);
  return 0;
}

int Callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
  switch (reason) {
    case LWS_CALLBACK_PROTOCOL_INIT: {
      void* priv =
          // NOLINTNEXTLINE(bugprone-sizeof-expression): the slot holds a pointer to the relay
          lws_protocol_vh_priv_zalloc(lws_get_vhost(wsi), lws_get_protocol(wsi), sizeof(Relay*));
      if (!priv) return -1;
      *static_cast<Relay**>(priv) = new Relay;
      return 0;
    }
    case LWS_CALLBACK_PROTOCOL_DESTROY: {
      void* priv = lws_protocol_vh_priv_get(lws_get_vhost(wsi), lws_get_protocol(wsi));
      // The slot's memory belongs to lws; the Relay it points to was made with `new` and has to be
      // deleted here.
      if (priv) {
        delete *static_cast<Relay**>(priv);
        *static_cast<Relay**>(priv) = nullptr;
      }
      return 0;
    }
    case LWS_CALLBACK_ESTABLISHED: {
      Relay* relay = RelayOf(wsi);
      if (!relay) return -1;
      auto* s = new Member;
      s->wsi = wsi;
      SlotOf(user) = s;
      relay->members.push_back(s);
      return 0;
    }
    case LWS_CALLBACK_CLOSED: {
      Member* s = SlotOf(user);
      // The slot is still null if the connection was refused before a member was made.
      if (!s) return 0;
      // Unlinked before the delete, so a later broadcast cannot reach a dead member.
      if (Relay* relay = RelayOf(wsi)) relay->members.remove(s);
      delete s;
      SlotOf(user) = nullptr;
      return 0;
    }
    case LWS_CALLBACK_RECEIVE:
      if (Member* s = SlotOf(user)) Received(wsi, *s, in, len);
      return 0;
    case LWS_CALLBACK_SERVER_WRITEABLE:
      if (Member* s = SlotOf(user)) return Writable(wsi, *s);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

lws_protocols RelayProtocol() {
  lws_protocols p{};
  p.name = kRelayProtocol;
  p.callback = &Callback;
  // lws hands out raw zeroed memory and runs no constructors, so the slot holds a pointer, not the
  // Member itself.
  p.per_session_data_size = sizeof(Member*);  // NOLINT(bugprone-sizeof-expression): a pointer
  p.rx_buffer_size = 0;
  return p;
}

const lws_protocol_vhost_options* RelayVhostOptions() {
  // The entries link to each other by address and are handed to lws, hence static storage.
  static const lws_protocol_vhost_options isDefault{nullptr, nullptr, "default", "1"};
  static const lws_protocol_vhost_options relay{nullptr, &isDefault, kRelayProtocol, ""};
  return &relay;
}

}  // namespace Corvath::Serve
