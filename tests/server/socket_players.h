#pragma once
// Room clients of the socket tests, each with its recorder, and pumping them until something happened.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/room_test_support.h"
#include "server/socket_support.h"

namespace zx::test {

// A room client of the test with its recorder.
struct SocketPlayer {
  SocketPlayer(const std::string& url, const std::string& nickname, net::RoomClientContext ctx = {}) {
    ctx.serverUrl = url;
    client = std::make_unique<RoomClient>(std::move(ctx));
    log = std::make_unique<Recorder>(*client);
    client->setNickname(nickname);
  }
  RoomClient* operator->() { return client.get(); }
  std::unique_ptr<RoomClient> client;
  std::unique_ptr<Recorder> log;
};

inline bool until(std::vector<SocketPlayer*> players, const std::function<bool()>& done, int ms = 5000) {
  std::vector<RoomClient*> clients;
  for (auto* p : players) clients.push_back(p->client.get());
  return pumpUntil(clients, done, ms);
}

inline bool connectAll(std::vector<SocketPlayer*> players) {
  for (auto* p : players) (*p)->connect("0.1");
  return until(players, [&] {
    for (auto* p : players)
      if (!(*p)->isConnectedAndReady()) return false;
    return true;
  });
}

}  // namespace zx::test
