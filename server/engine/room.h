#pragma once
// The room model of the engine: a room, its members and its event cache.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/net/wire/memory_link.h"
#include "platform/net/wire/value.h"

namespace zx::server {

using ConnectionId = uint64_t;

struct Member {
  int32_t actor = 0;
  ConnectionId connection = 0;  // 0 while inactive
  std::string nickname;
  wire::Table properties;
  size_t propertiesBytes = 0;  // the encoded table's entries (without its header)
  bool inactive = false;
  int64_t inactiveSinceMs = 0;
  std::string rejoinToken;  // single-use: a rejoin replaces it
};

struct CachedEvent {
  int32_t sender = 0;
  wire::SharedBytes message;  // the encoded Event, sent as is to later joiners
};

struct Room {
  std::string key;  // game version and name: rooms of different versions never meet
  std::string gameVersion;
  std::string name;
  uint64_t serial = 0;  // creation order; random joins prefer older rooms
  int32_t maxPlayers = 0;  // as asked (0: no limit but the server's)
  int32_t capacity = 0;    // the limit in force
  bool open = true;
  bool visible = true;
  wire::Table properties;
  size_t propertiesBytes = 0;  // the encoded table's entries (without its header)
  std::vector<std::string> lobbyProperties;
  bool listed = false;       // in the directory's random-join index
  size_t memoryBytes = 0;    // counted against the server's memory budget
  int32_t playerTtlMs = 0;
  int32_t emptyRoomTtlMs = 0;
  std::map<int32_t, Member> members;  // by actor number, active and inactive
  int32_t nextActor = 1;
  int32_t masterActor = 0;  // 0 while no member is active
  std::string scene;
  std::deque<CachedEvent> cache;
  size_t cacheBytes = 0;
  int64_t emptySinceMs = -1;  // when the last member went away; -1 while it has members

  bool full() const { return int32_t(members.size()) >= capacity; }
  int activeCount() const {
    int n = 0;
    for (auto& [a, m] : members) n += m.inactive ? 0 : 1;
    return n;
  }
};

}  // namespace zx::server
