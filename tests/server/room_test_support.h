#pragma once
// Helpers for the room service tests: a recorder that writes everything a room client reports into a
// readable list, and a little world of room clients on the in-memory transport sharing a virtual clock.
#include <algorithm>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/room_client.h"
#include "server/engine/engine.h"
#include "server/transport/memory_hub.h"

namespace zx::test {

using net::Array;
using net::Bytes;
using net::RoomClient;
using net::Table;
using net::Value;

// Records what a client reports, one line per callback: "joined Room1 as 2", "event 3 [1] from 1", …
class Recorder {
 public:
  explicit Recorder(RoomClient& c) {
    c.connectedToMaster.subscribe([this] { add("connected"); });
    c.joinedLobby.subscribe([this] { add("lobby"); });
    c.createdRoom.subscribe([this] { add("created"); });
    c.joinedRoom.subscribe([this, &c] {
      add("joined " + c.currentRoom()->name() + " as " + std::to_string(c.localActorNumber()));
    });
    c.joinRandomFailed.subscribe([this](const net::Failure& f) { add("random failed: " + f.reason); });
    c.createRoomFailed.subscribe([this](const net::Failure& f) { add("create failed: " + f.reason); });
    c.joinRoomFailed.subscribe([this](const net::Failure& f) { add("join failed: " + f.reason); });
    c.operationFailed.subscribe([this](const net::Failure& f) { add("failed: " + f.reason); });
    c.leftRoom.subscribe([this] { add("left"); });
    c.disconnected.subscribe([this](const std::string& r) { add("disconnected: " + r); });
    c.playerEntered.subscribe([this](const net::Player& p) { add("entered " + std::to_string(p.actorNumber)); });
    c.playerLeft.subscribe([this](const net::Player& p) {
      add("gone " + std::to_string(p.actorNumber) + (p.inactive ? " (inactive)" : ""));
    });
    c.masterSwitched.subscribe([this](const net::Player& p) { add("master " + std::to_string(p.actorNumber)); });
    c.roomPropertiesUpdated.subscribe([this](const Table& t) { add("room props " + wire::toString(t)); });
    c.playerPropertiesUpdated.subscribe([this](const net::Player& p, const Table& t) {
      add("player " + std::to_string(p.actorNumber) + " props " + wire::toString(t));
    });
    c.eventReceived.subscribe([this](uint8_t code, const Value& v, int sender) {
      add("event " + std::to_string(code) + " " + v.toString() + " from " + std::to_string(sender));
    });
  }
  void add(std::string line) { lines.push_back(std::move(line)); }
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  // The first line starting with `prefix`, or "" when none does.
  std::string find(const std::string& prefix) const {
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return l;
    return "";
  }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;
};

// Room clients on the in-memory transport with one engine and a virtual clock in milliseconds.
class MemoryWorld {
 public:
  explicit MemoryWorld(server::EngineSettings settings = {}, std::string name = "")
      : engine(std::move(settings), [this] { return now; }),
        hub(name.empty() ? "test-" + std::to_string(reinterpret_cast<uintptr_t>(this)) : name, engine) {}

  struct Player {
    std::unique_ptr<RoomClient> client;
    std::unique_ptr<Recorder> log;
    std::vector<std::string> scenesLoaded;
    RoomClient& operator*() { return *client; }
    RoomClient* operator->() { return client.get(); }
  };

  // A new client, connected with `version` unless empty, its connection announced already.
  Player& add(const std::string& nickname, const std::string& version = "0.1", net::RoomClientContext ctx = {}) {
    auto p = std::make_unique<Player>();
    Player* raw = p.get();
    ctx.serverUrl = hub.url();
    ctx.nowMs = [this] { return now; };
    if (!ctx.loadScene)
      ctx.loadScene = [raw](const std::string& s) {
        raw->scenesLoaded.push_back(s);
        return true;
      };
    p->client = std::make_unique<RoomClient>(std::move(ctx));
    p->log = std::make_unique<Recorder>(*p->client);
    p->client->setNickname(nickname);
    players.push_back(std::move(p));
    if (!version.empty()) {
      raw->client->connect(version);
      pump();
    }
    return *raw;
  }

  // One frame for every client.
  void pump(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      for (auto& p : players)
        if (p->client) p->client->dispatch();
  }
  void advance(int64_t ms) {
    now += ms;
    hub.tick();
  }

  int64_t now = 1000;
  server::Engine engine;
  server::MemoryHub hub;
  std::vector<std::unique_ptr<Player>> players;
};

// A room "R" with `n` members; member i has actor number i + 1 and member 0 is the master.
struct RoomOf {
  explicit RoomOf(int n, net::RoomOptions options = {}, server::EngineSettings settings = {}) : w(settings) {
    for (int i = 0; i < n; ++i) p.push_back(&w.add("p" + std::to_string(i + 1)));
    (*p[0])->createRoom("R", options);
    w.pump();
    for (int i = 1; i < n; ++i) {
      (*p[i])->joinRoom("R");
      w.pump();
    }
    for (auto* x : p) x->log->take();
  }
  MemoryWorld::Player& operator[](int i) { return *p[i]; }
  MemoryWorld w;
  std::vector<MemoryWorld::Player*> p;
};

}  // namespace zx::test

#include "platform/net/link.h"
#include "platform/net/wire/codec.h"

namespace zx::test {

// A client that speaks raw bytes over a link: for garbage, floods and messages a well-behaved client
// never sends. Thread-safe, so it serves the socket tests too.
class RawClient {
 public:
  struct Handler : net::LinkHandler {
    std::mutex mutex;
    bool opened = false;
    std::string closedReason;
    bool closed = false;
    std::vector<wire::ServerMessage> messages;
    void linkOpened() override {
      std::lock_guard l(mutex);
      opened = true;
    }
    void linkMessage(const uint8_t* data, size_t size) override {
      auto d = wire::decodeServerMessage({data, size}, {size_t(1) << 22});
      std::lock_guard l(mutex);
      if (d) messages.push_back(std::move(*d.message));
    }
    void linkClosed(const std::string& reason) override {
      std::lock_guard l(mutex);
      closed = true;
      closedReason = reason;
    }
  };

  explicit RawClient(const std::string& url) : handler(std::make_shared<Handler>()) {
    link = net::openLink(*net::parseServiceUrl(url), {}, handler);
  }
  void send(std::vector<uint8_t> bytes) { link->send(std::move(bytes)); }
  void send(const wire::ClientMessage& m) { send(wire::encode(m)); }
  void hello(const std::string& version = "0.1") { send(wire::Hello{wire::kProtocolVersion, wire::kDefaultAppId, version, "", "raw"}); }
  bool closed() {
    std::lock_guard l(handler->mutex);
    return handler->closed;
  }
  // The reason of the service's closing message, or "" when none came.
  std::string closingReason() {
    std::lock_guard l(handler->mutex);
    for (auto& m : handler->messages)
      if (auto* c = std::get_if<wire::Closing>(&m)) return c->reason;
    return "";
  }
  template <class T>
  std::vector<T> received() {
    std::lock_guard l(handler->mutex);
    std::vector<T> out;
    for (auto& m : handler->messages)
      if (auto* x = std::get_if<T>(&m)) out.push_back(*x);
    return out;
  }

  std::shared_ptr<Handler> handler;
  std::unique_ptr<net::Link> link;
};

}  // namespace zx::test
