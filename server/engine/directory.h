#pragma once
// What the room engines of one server share: which engine (shard) holds each room, the index of the
// rooms a random join can take, connection ids, the server-wide counts the limits apply to, and the
// rooms created per address. A server runs one engine per event-loop thread, each owning its rooms and
// the connections of their members; they meet only here, under one lock, and only for room-level
// operations (create, join, leave, flag and listed-property changes), never for events. A lone engine
// (tests, the in-memory transport) has a directory of its own.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/net/wire/value.h"

namespace zx::server {

using ConnectionId = uint64_t;

// What a random join needs to know of a room, as its engine publishes it.
struct RoomListing {
  std::string key;  // game version and name
  std::string gameVersion;
  int shard = 0;
  uint64_t serial = 0;     // creation order: random joins take the oldest match
  int32_t maxPlayers = 0;  // as asked (0: any)
  // The lobby-listed keys in order with their values (null when the room lacks the key).
  std::vector<std::pair<std::string, wire::Value>> listed;
};

struct RandomMatch {
  std::string key;
  int shard = 0;
};

class Directory {
 public:
  Directory(size_t maxRooms, size_t maxConnections) : maxRooms_(maxRooms), maxConnections_(maxConnections) {}
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  uint64_t newRoomSerial() { return nextRoomSerial_.fetch_add(1, std::memory_order_relaxed); }
  ConnectionId newConnectionId() { return nextConnection_.fetch_add(1, std::memory_order_relaxed); }
  // Counts a connection in, or refuses it at the server's maximum.
  bool addConnection();
  void removeConnection() { connections_.fetch_sub(1, std::memory_order_relaxed); }
  size_t connectionCount() const { return connections_.load(std::memory_order_relaxed); }
  size_t maxConnections() const { return maxConnections_; }

  // Where new rooms go: the shard holding the fewest rooms (rooms are the unit of work of a shard).
  void setShards(int n) {
    std::lock_guard lock(mutex_);
    roomsPerShard_.assign(size_t(std::max(1, n)), 0);
  }
  // The shard with the fewest rooms, unless `shard` holds at most one more than it.
  int placeRoom(int shard) const;

  enum class Claim { Claimed, Taken, Full };
  // Reserves a room key for `shard` (names are unique per game version across every engine).
  Claim claimRoom(const std::string& key, int shard);
  // The room goes: its key is free again and it leaves the random-join index.
  void releaseRoom(const std::string& key);
  // The engine holding the room, if the room exists.
  std::optional<int> shardOf(const std::string& key) const;
  size_t roomCount() const;
  size_t maxRooms() const { return maxRooms_; }

  // Random joins: a room is in the index while it is visible, open and not full.
  void list(RoomListing listing);
  void unlist(const std::string& key);
  // The oldest listed room of the version matching the expected properties (each must be listed with
  // an equal value; an expected null matches a missing key) and player count (0: any). The cost grows
  // with the number of different sets of listed keys of the version, not with the number of rooms.
  std::optional<RandomMatch> findRandom(const std::string& gameVersion, const wire::Table& expected,
                                        int32_t expectedMaxPlayers) const;

  // The memory budget (0: none) over what rooms hold and what waits in send queues: a reservation is
  // refused when it would take the total past the budget; a release always succeeds.
  void setMemoryBudget(size_t bytes) { memoryBudget_ = bytes; }
  size_t memoryBudget() const { return memoryBudget_; }
  bool reserveMemory(size_t bytes) {
    if (memoryBudget_ == 0) {
      memoryUsed_.fetch_add(int64_t(bytes), std::memory_order_relaxed);
      return true;
    }
    int64_t was = memoryUsed_.fetch_add(int64_t(bytes), std::memory_order_relaxed);
    if (size_t(was) + bytes <= memoryBudget_) return true;
    memoryUsed_.fetch_sub(int64_t(bytes), std::memory_order_relaxed);
    return false;
  }
  // Empty rooms kept by their time to live alone, over every shard.
  std::atomic<size_t> waitingRooms{0};
  // The server is stopping for a restart: no new rooms, none offered to random joins.
  std::atomic<bool> draining{false};

  void addMemory(size_t bytes) { memoryUsed_.fetch_add(int64_t(bytes), std::memory_order_relaxed); }
  void releaseMemory(size_t bytes) { memoryUsed_.fetch_sub(int64_t(bytes), std::memory_order_relaxed); }
  size_t memoryUsed() const { return size_t(std::max<int64_t>(0, memoryUsed_.load(std::memory_order_relaxed))); }

  // Rooms created from one address: true while it stays within `perMinute` over the last minute.
  bool countRoomCreated(const std::string& address, int64_t nowMs, int perMinute);

 private:
  // Rooms of one set of listed keys with the same values of those keys.
  struct Group {
    std::vector<std::string> values;  // canonical, in key order
    int32_t maxPlayers = 0;
    std::map<uint64_t, std::string> rooms;  // serial -> room key
  };
  struct KeySet {
    std::vector<std::string> keys;  // sorted
    std::unordered_map<std::string, Group> any, byMax;  // grouped without and with the player count
  };
  void unlistLocked(const std::string& key);

  const size_t maxRooms_, maxConnections_;
  std::atomic<ConnectionId> nextConnection_{1};
  std::atomic<uint64_t> nextRoomSerial_{1};
  std::atomic<size_t> connections_{0};
  size_t memoryBudget_ = 0;
  std::atomic<int64_t> memoryUsed_{0};
  mutable std::mutex mutex_;
  std::unordered_map<std::string, int> rooms_;  // key -> shard
  std::vector<size_t> roomsPerShard_ = std::vector<size_t>(1, 0);
  std::unordered_map<std::string, RoomListing> listed_;  // by room key
  std::unordered_map<std::string, std::unordered_map<std::string, KeySet>> index_;  // version -> key set -> rooms
  struct CreateWindow {
    int64_t startMs = 0;
    int count = 0;
  };
  std::unordered_map<std::string, CreateWindow> createdByAddress_;
  int64_t lastAddressSweepMs_ = 0;
};

// A form of a value that is equal for two values exactly when Value::sameContent holds (integers of
// any width by value, floats and doubles by value), for index keys.
std::string canonicalValue(const wire::Value& v);

}  // namespace zx::server
