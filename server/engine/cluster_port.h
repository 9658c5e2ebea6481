#pragma once
// What a room engine asks of the room directory shared by the nodes of a cluster (server/cluster
// implements it over Redis). Questions are answered later, on the thread of the directory, and the
// engine posts the answer back to its own thread; listings are sent and forgotten. A server without a
// cluster has no port, and its engines never ask.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/wire/value.h"

namespace zx::server {

// A node of the cluster as clients reach it.
struct NodeAddress {
  std::string node;
  std::string url;
};

// What the directory lists of a room held by this node.
struct ClusterListing {
  std::string key;  // game version and name, as the engine keys its rooms
  std::string gameVersion, name;
  bool open = true, visible = true;
  int32_t players = 0;     // members, inactive ones included
  int32_t maxPlayers = 0;  // as asked (0: any)
  int32_t capacity = 0;    // the limit in force
  bool joinable = false;   // a random join may take it (visible, open, not full, its node not draining)
  std::vector<std::pair<std::string, wire::Value>> listed;  // lobby-listed keys with their values (null: absent)
};

enum class ClusterAnswer {
  Yes,          // claimed; found
  No,           // held by another live node; not found
  Unavailable,  // the directory did not answer
};

class ClusterPort {
 public:
  using Found = std::function<void(ClusterAnswer, NodeAddress)>;
  virtual ~ClusterPort() = default;
  virtual const std::string& nodeId() const = 0;
  // Whether the directory answers now (a question asked while it does not is answered Unavailable).
  virtual bool available() const = 0;
  // Reserves the room key for this node across the cluster (names are unique per game version).
  virtual void claim(const std::string& key, std::function<void(ClusterAnswer)> done) = 0;
  // The node holding the room, when that is another node.
  virtual void locate(const std::string& key, Found done) = 0;
  // The oldest room on another node that a random join with these expectations can take.
  virtual void findRandom(const std::string& gameVersion, const wire::Table& expected, int32_t expectedMaxPlayers,
                          Found done) = 0;
  // Another live node that takes new rooms (the one holding the fewest players).
  virtual void pickNode(Found done) = 0;
  // The listing of a room of this node, whenever what it lists changes; release() when the room goes,
  // which frees its name across the cluster.
  virtual void publish(ClusterListing listing) = 0;
  virtual void release(const std::string& key) = 0;
};

}  // namespace zx::server
