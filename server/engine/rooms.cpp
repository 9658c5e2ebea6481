// Room operations of the engine: lobby, create, join, random join, leave, properties, events, the
// master client, the room's scene, rejoining, and the times to live of inactive players and empty rooms.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "server/engine/engine.h"
#include "server/engine/secure_random.h"
#include "server/engine/text_checks.h"

namespace zx::server {

using namespace wire;

namespace {
// Version "1.0" and name "duel" give "1.0\nduel". The same string indexes rooms_, the shared
// directory and the cluster, so a change of format must reach them together.
std::string roomKey(const std::string& version, const std::string& name) { return version + '\n' + name; }

// What a room and a member cost at least, beside their properties and cached events (for the budget).
constexpr size_t kRoomBytes = 2048;
// Charged in enterRoom and given back in removeMember along with the member's properties; both
// must use the same amount or the budget drifts.
constexpr size_t kMemberBytes = 512;

// Equal strings, in a time that depends on their length only: a refused token tells nothing of how
// much of it was right.
bool sameSecret(const std::string& a, const std::string& b) {
  // Leaving early here reveals the length of the token and nothing about its bytes.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences pile up in diff with no early exit: 'a' against 'c' leaves 0x02 set, and later
  // equal bytes cannot clear it.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Length header plus the bytes themselves: 31 characters take 1 + 31 = 32 bytes, 40 take 2 + 40 =
// 42. This has to keep step with the wire encoding, since the property limits are measured with
// it.
size_t strBytes(size_t n) { return (n < 32 ? 1 : n < 256 ? 2 : n < 65536 ? 3 : 5) + n; }
// The header grows with the number of entries: 15 entries need 1 byte, 16 need 3.
size_t mapHeaderBytes(size_t n) { return n < 16 ? 1 : n < 65536 ? 3 : 5; }
size_t entryBytes(const std::string& key, const Value& v) { return strBytes(key.size()) + encodedSize(v); }
}  // namespace

// Looks among this shard's rooms alone, so a room held by another shard gives null too. The
// pointer lasts until the room is destroyed.
const Room* Engine::findRoom(const std::string& gameVersion, const std::string& name) const {
  auto it = rooms_.find(roomKey(gameVersion, name));
  return it == rooms_.end() ? nullptr : it->second.get();
}

// Answers the client itself when it refuses, so a caller just returns on false and must not send a
// second failure.
bool Engine::requireRoom(Connection& c, int op) {
  if (c.room) return true;
  fail(c, op, ErrorCode::NotInRoom, std::string(opName(op)) + " needs a room, and this client is in none");
  return false;
}

// As with requireRoom, the refusal has been sent by the time this returns false.
bool Engine::requireNoRoom(Connection& c, int op) {
  if (!c.room) return true;
  fail(c, op, ErrorCode::AlreadyInRoom, "already in room " + quoted(c.room->name) + "; leave it first");
  return false;
}

// The change is measured against the table's known size entry by entry, so a large table costs nothing
// per update beyond the keys that change.
std::string Engine::checkProperties(const Table& changes, const Table& current, size_t currentBytes, size_t limit,
                                    const char* what, size_t& newBytes) const {
  // Count and size start from the current table and are adjusted per changed key. newBytes may be
  // half worked out when a problem is returned, so callers use it only after an empty answer.
  size_t count = current.size();
  newBytes = currentBytes;
  for (auto& [k, v] : changes) {
    auto problem = checkName(k, size_t(settings_.limits.maxNameBytes), "property key");
    if (problem.empty()) problem = checkText(v, what);
    if (!problem.empty()) return problem;
    auto have = current.find(k);
    // The old entry is taken off before the new one is added, so a replaced key counts once. With
    // 100 bytes in the table, "hp" (3 bytes) going from a 1-byte value to a 3-byte one gives 100 -
    // 4 + 6 = 102.
    if (have != current.end()) {
      newBytes -= entryBytes(k, have->second);
      count--;
    }
    // A null value removes its key, so it adds neither bytes nor an entry.
    if (!v.isNull()) {
      newBytes += entryBytes(k, v);
      count++;
    }
  }
  // The map header counts towards the limit but stays out of newBytes, because propertiesBytes is
  // kept without it: 16 entries of 500 bytes are checked as 503 and stored as 500.
  size_t bytes = mapHeaderBytes(count) + newBytes;
  if (bytes > limit)
    return std::string(what) + " would take " + std::to_string(bytes) + " bytes, over the limit of " +
           std::to_string(limit);
  return "";
}

// Grows or shrinks what the room counts against the memory budget; growing past it is refused.
bool Engine::charge(Room& r, size_t from, size_t to) {
  // Only the difference matters, so from and to may be the sizes of one part or of the whole room.
  // Going from 100 to 140 reserves 40 and turns a memoryBytes of 3000 into 3040. When the
  // reservation is refused nothing has changed, so callers charge before they modify the room.
  if (to > from && !directory_->reserveMemory(to - from)) return false;
  if (to < from) directory_->releaseMemory(from - to);
  r.memoryBytes = r.memoryBytes + to - from;
  return true;
}

// The shift by 20 turns bytes into whole MiB, rounding down.
std::string Engine::memoryRefusal() const {
  return "the server's memory budget of " + std::to_string(directory_->memoryBudget() >> 20) + " MiB is spent";
}

// What other players may see of a member: the rejoin token and the connection id stay out of it.
PlayerInfo Engine::playerInfo(const Member& m) const { return PlayerInfo{m.actor, m.nickname, m.inactive, m.properties}; }

// 128 bits from the operating system's secure source: not predictable from other tokens.
std::string Engine::newToken() { return secureRandomHex(16); }

// Has to be called after a change to the flags, the number of members or a listed property;
// otherwise random joins go on matching the old state.
void Engine::publish(Room& r) {
  bool joinable = r.visible && r.open && !r.full() && !directory_->draining.load(std::memory_order_relaxed);
  std::vector<std::pair<std::string, Value>> listed;
  // The listed values are gathered only when somebody will read them: the local index for a
  // joinable room, or the cluster for any room.
  if (joinable || cluster_)
    for (auto& k : r.lobbyProperties) {
      // A lobby key the room has no property for is still listed, with a null value.
      auto it = r.properties.find(k);
      listed.emplace_back(k, it == r.properties.end() ? Value() : it->second);
    }
  // The cluster is told of rooms no random join can take as well, with the joinable flag set to
  // false. The list is copied here because the local listing below moves it away.
  if (cluster_)
    cluster_->publish(ClusterListing{r.key, r.gameVersion, r.name, r.open, r.visible, int32_t(r.members.size()),
                                     r.maxPlayers, r.capacity, joinable, listed});
  // Full, closed, hidden and draining rooms leave the local index. r.listed remembers whether
  // there is an entry to take out, so repeated calls do not unlist twice.
  if (!joinable) {
    if (r.listed) directory_->unlist(r.key);
    r.listed = false;
    return;
  }
  directory_->list(RoomListing{r.key, r.gameVersion, shard_, r.serial, r.maxPlayers, std::move(listed)});
  r.listed = true;
}

// Relies on the draining flag being set first: publish() then finds no room joinable and unlists
// it. The rooms themselves stay, and a join by name still reaches them.
void Engine::startDrain() {
  for (auto& [key, room] : rooms_) publish(*room);
}

// ---------------------------------------------------------------- questions to the cluster's directory

template <class F>
auto Engine::later(Connection& c, F f) {
  // Marks the connection as waiting and returns the callback to hand to the cluster. The callback
  // moves f out when it runs, so it can be used for one answer only.
  c.waiting = true;
  // The id is captured rather than the connection, which may be closed before the answer comes.
  return [this, id = c.id, post = post_, f = std::move(f)](auto... answer) mutable {
    post([this, id, f = std::move(f), answer...]() mutable {
      // Looked up afresh on the engine's thread; null means the connection has gone, and f must
      // cope with that.
      Connection* c = connection(id);
      // The sink is held here because f may close the connection or migrate it to another shard,
      // and settle() must still be called afterwards.
      std::shared_ptr<Sink> sink = c ? c->sink : nullptr;
      // Cleared before f runs, since f may ask the cluster another question and set it again.
      if (c) c->waiting = false;
      f(c, answer...);
      // Held messages follow once f has dealt with the answer, which keeps the client's order. The
      // id is passed because f may have removed the connection.
      replayHeld(id);
      if (sink) sink->settle();
    });
  };
}

// Sends the address and leaves the connection open. Callers first check that the client speaks
// protocol 2 or later.
void Engine::redirect(Connection& c, int op, const NodeAddress& to) {
  counters_.redirects.add();
  if (log_) log_->debug("event=redirect conn={} op={} node={} url={}", c.id, opName(op), to.node, quoted(to.url));
  send(c, Redirect{op, to.url, to.node});
}

// Serial 7 gives "room-7" on a lone server and "room-n2-7" on a cluster node called n2.
std::string Engine::newRoomName(uint64_t serial) const {
  // Names the server picks are unique across a cluster by the node's own name in them.
  return cluster_ ? "room-" + cluster_->nodeId() + "-" + std::to_string(serial) : "room-" + std::to_string(serial);
}

namespace {
const char* kDirectoryDown = "the room directory shared by the servers of the cluster cannot be reached";
}

// A join by name or a rejoin of a room this node does not hold: the directory says where it is.
void Engine::findOnOtherNodes(Connection& c, int op, const std::string& key, const std::string& name, ClientMessage m) {
  // Asked before later(), so an unreachable directory gets an immediate refusal and the connection
  // never starts waiting.
  if (!cluster_->available())
    return fail(c, op, ErrorCode::DirectoryUnavailable,
                "room " + quoted(name) + " is not on this server, and " + kDirectoryDown + " to look for it; try again shortly");
  // The message moves into the callback, so the request can be run again from the start. Inside
  // it, c is the connection looked up anew, not the one passed in.
  cluster_->locate(key, later(c, [this, op, key, name, m = std::move(m)](Connection* c, ClusterAnswer a,
                                                                          NodeAddress at) mutable {
    if (!c) return;
    if (a == ClusterAnswer::Unavailable)
      return fail(*c, op, ErrorCode::DirectoryUnavailable,
                  "room " + quoted(name) + " is not on this server, and " + kDirectoryDown + " to look for it");
    if (a == ClusterAnswer::No) {
      // The whole request is handled again, so its checks run against the present state and it can
      // still go on to another shard.
      if (directory_->shardOf(key)) return handle(*c, std::move(m));  // made on this node meanwhile
      return fail(*c, op, ErrorCode::RoomNotFound, "room " + quoted(name) + " does not exist");
    }
    // Protocol 1 clients are not sent a Redirect, so they get a plain failure that says where the
    // room is.
    if (c->protocol < 2)
      return fail(*c, op, ErrorCode::RoomNotFound,
                  "room " + quoted(name) + " is held by another server of the cluster (" + at.url +
                      "), where a client of protocol version 1 cannot be sent");
    redirect(*c, op, at);
  }));
}

// Entries are never withdrawn from the heap. They hold the key instead of a pointer because the
// room may be gone before the time comes.
void Engine::addDeadline(Room& r, int64_t at) { deadlines_.push(Deadline{at, r.key}); }

// Encodes once and shares the bytes among the recipients. Actor numbers start at 1, so the default
// exceptActor of 0 leaves nobody out.
void Engine::broadcast(Room& room, const ServerMessage& m, int32_t exceptActor) {
  auto bytes = std::make_shared<const Bytes>(encode(m));
  for (auto& [actor, member] : room.members) {
    if (member.inactive || actor == exceptActor) continue;
    if (auto* c = connection(member.connection)) sendTo(*c, bytes);
  }
}

// No lobby membership is recorded here; the client simply gets its answer.
void Engine::onJoinLobby(Connection& c) {
  if (!requireNoRoom(c, JoinLobby::kOp)) return;
  send(c, JoinedLobby{});
}

// The order matters: arguments are checked before any rate token is spent, and the name is claimed
// last, because from the claim on each failure has to release it again.
void Engine::onCreateRoom(Connection& c, CreateRoom& m) {
  constexpr int op = CreateRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  // A new room goes to the shard with the fewest rooms, its creator with it.
  if (int place = directory_->placeRoom(shard_); canMigrate(place))
    return migrate(c, place, ClientMessage{std::move(m)});
  auto& o = m.options;
  // Only the first problem found is reported. An empty name is accepted, since newRoomName() fills
  // it in below.
  auto problem = checkName(m.name, size_t(settings_.limits.maxNameBytes), "room name", true);
  if (problem.empty() && (o.maxPlayers < 0 || o.maxPlayers > settings_.maxPlayersPerRoom))
    problem = "maxPlayers must be between 0 and " + std::to_string(settings_.maxPlayersPerRoom);
  if (problem.empty() && (o.playerTtlMs < 0 || o.playerTtlMs > settings_.maxPlayerTtlMs))
    problem = "playerTtlMs must be between 0 and " + std::to_string(settings_.maxPlayerTtlMs);
  if (problem.empty() && (o.emptyRoomTtlMs < 0 || o.emptyRoomTtlMs > settings_.maxEmptyRoomTtlMs))
    problem = "emptyRoomTtlMs must be between 0 and " + std::to_string(settings_.maxEmptyRoomTtlMs);
  if (problem.empty() && o.lobbyProperties.size() > settings_.maxLobbyProperties)
    problem = "at most " + std::to_string(settings_.maxLobbyProperties) + " properties can be listed in the lobby";
  for (auto& key : o.lobbyProperties)
    if (problem.empty()) problem = checkName(key, size_t(settings_.limits.maxNameBytes), "lobby property key");
  size_t propertiesBytes = 0;
  // Measured against an empty table of 0 bytes, so propertiesBytes comes out as the size of the
  // new room's whole table.
  if (problem.empty())
    problem = checkProperties(o.properties, {}, 0, size_t(settings_.limits.maxRoomPropertyBytes), "room properties",
                              propertiesBytes);
  if (!problem.empty()) return fail(c, op, ErrorCode::InvalidArgument, problem);
  if (directory_->draining.load(std::memory_order_relaxed)) {
    // Stopping for a restart: a new room goes to another node, or nowhere.
    if (cluster_ && c.protocol >= 2 && cluster_->available())
      return cluster_->pickNode(later(c, [this](Connection* c, ClusterAnswer a, NodeAddress at) {
        // The creator left while another node was being looked for. Nothing has been claimed yet,
        // so there is nothing to undo.
        if (!c) return;
        if (a == ClusterAnswer::Yes) return redirect(*c, CreateRoom::kOp, at);
        fail(*c, CreateRoom::kOp, ErrorCode::ServerFull,
             "this server is stopping for a restart and takes no new rooms, and no other server takes them now");
      }));
    return fail(c, op, ErrorCode::ServerFull, "this server is stopping for a restart and takes no new rooms");
  }
  // Taken before the name is claimed, so an attempt that ends in a taken name still uses up a
  // token.
  if (!takeRoomToken(c))
    return fail(c, op, ErrorCode::ServerFull,
                "this connection creates rooms too fast (at most " + std::to_string(settings_.roomsPerMinute) +
                    " a minute after the first " + std::to_string(settings_.roomCreateBurst) + ")");
  // This limit is per address and is counted in the shared directory, so opening more connections
  // does not get round it.
  if (!directory_->countRoomCreated(c.address, now(), settings_.roomsPerAddressPerMinute))
    return fail(c, op, ErrorCode::ServerFull,
                "rooms are created too fast from this address (at most " +
                    std::to_string(settings_.roomsPerAddressPerMinute) + " a minute)");

  // Drawn even for a room the client names, because it also orders the rooms by age. A failed
  // creation leaves a gap in the numbers.
  uint64_t serial = directory_->newRoomSerial();
  std::string name = m.name.empty() ? newRoomName(serial) : m.name;
  std::string key = roomKey(c.gameVersion, name);
  // The directory is shared by the shards, so this settles who gets the name within this server
  // before any other node is asked.
  switch (directory_->claimRoom(key, shard_)) {
    case Directory::Claim::Taken:
      return fail(c, op, ErrorCode::RoomNameTaken, "a room named " + quoted(name) + " already exists");
    case Directory::Claim::Full:
      return fail(c, op, ErrorCode::ServerFull,
                  "the server holds its maximum of " + std::to_string(directory_->maxRooms()) + " rooms");
    case Directory::Claim::Claimed: break;
  }
  if (!cluster_) return createClaimed(c, key, name, serial, m.options, propertiesBytes);
  // Claimed on this node; the name must also be free on every other node.
  if (!cluster_->available()) {
    // Without this the name would stay taken by a room that does not exist.
    directory_->releaseRoom(key);
    return fail(c, op, ErrorCode::DirectoryUnavailable,
                std::string("no room can be made while ") + kDirectoryDown + "; try again shortly");
  }
  // Key, name and options are captured by value or moved, because the request and its locals are
  // gone when the answer arrives.
  cluster_->claim(key, later(c, [this, key, name, serial, propertiesBytes, o = std::move(m.options)](
                                    Connection* c, ClusterAnswer a) mutable {
    // The local claim is undone in each of these cases. The cluster's claim is undone only if it
    // was granted, which here means the creator left meanwhile; after a No the name belongs to
    // somebody else.
    if (!c || a != ClusterAnswer::Yes) {
      directory_->releaseRoom(key);
      if (a == ClusterAnswer::Yes) cluster_->release(key);  // its creator is gone
      if (!c) return;
      if (a == ClusterAnswer::No)
        return fail(*c, op, ErrorCode::RoomNameTaken, "a room named " + quoted(name) + " already exists");
      return fail(*c, op, ErrorCode::DirectoryUnavailable,
                  std::string("no room can be made while ") + kDirectoryDown + "; try again shortly");
    }
    createClaimed(*c, key, name, serial, o, propertiesBytes);
  }));
}

// The name is this node's: the room is made and its creator enters it.
void Engine::createClaimed(Connection& c, const std::string& key, const std::string& name, uint64_t serial,
                           RoomOptions& o, size_t propertiesBytes) {
  // Expects the name to be claimed already, locally and in the cluster if there is one, and gives
  // both claims up if the memory budget refuses the room.
  constexpr int op = CreateRoom::kOp;
  // The room stays out of rooms_ until its memory is charged, so a refusal just drops it.
  auto room = std::make_unique<Room>();
  // A key of 10 bytes and 100 bytes of properties cost 2048 + 20 + 100 = 2168. The sum is recorded
  // in memoryBytes, which destroyRoom gives back.
  if (!charge(*room, 0, kRoomBytes + 2 * key.size() + propertiesBytes)) {
    directory_->releaseRoom(key);
    if (cluster_) cluster_->release(key);
    return fail(c, op, ErrorCode::ServerFull, memoryRefusal());
  }
  room->key = key;
  room->gameVersion = c.gameVersion;
  room->name = name;
  room->serial = serial;
  room->maxPlayers = o.maxPlayers;
  // Asking for 0 players means the server's own limit: with the default settings, a capacity of 64
  // while maxPlayers still reads 0.
  room->capacity = o.maxPlayers == 0 ? settings_.maxPlayersPerRoom : o.maxPlayers;
  room->open = o.open;
  room->visible = o.visible;
  mergeProperties(room->properties, o.properties);
  room->propertiesBytes = propertiesBytes;
  room->lobbyProperties = o.lobbyProperties;
  room->playerTtlMs = o.playerTtlMs;
  room->emptyRoomTtlMs = o.emptyRoomTtlMs;
  // Taken before the pointer moves into the map. The Room lives on the heap, so its address holds
  // when rooms_ rehashes, which the room pointers kept in connections depend on.
  Room& r = *room;
  rooms_.emplace(key, std::move(room));
  counters_.roomsCreated.add();
  if (log_)
    log_->info("event=room_created room={} version={} max_players={} conn={}", quoted(r.name), quoted(r.gameVersion),
               r.maxPlayers, c.id);
  // Must stay last: when there is no memory for the first member, enterRoom destroys the room and
  // r dangles.
  enterRoom(c, r, true);
}

Room* Engine::localRoom(const std::string& key) {
  auto it = rooms_.find(key);
  return it == rooms_.end() ? nullptr : it->second.get();
}

template <class Message>
bool Engine::routeToRoomElsewhere(Connection& c, int op, const std::string& key, Message& m) {
  // Three outcomes: another shard of this server holds the room, no shard does and the cluster is
  // asked, or neither way is open and the caller answers.
  auto shard = directory_->shardOf(key);
  if (shard && canMigrate(*shard)) {
    // The connection and the message are given away here, so the caller must return without
    // touching either.
    migrate(c, *shard, ClientMessage{std::move(m)});
    return true;
  }
  if (!shard && cluster_) {
    findOnOtherNodes(c, op, key, m.name, ClientMessage{m});
    return true;
  }
  // Also reached when a shard has the key but canMigrate() refuses to go there; m has not been
  // moved from in that case.
  return false;
}

void Engine::onJoinRoom(Connection& c, JoinRoom& m) {
  constexpr int op = JoinRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  auto key = roomKey(c.gameVersion, m.name);
  Room* room = localRoom(key);
  if (!room) {
    if (routeToRoomElsewhere(c, op, key, m)) return;
    return fail(c, op, ErrorCode::RoomNotFound, "room " + quoted(m.name) + " does not exist");
  }
  Room& r = *room;
  // Visibility is not checked: a hidden room is kept out of random joins but can be joined by
  // name.
  if (!r.open) return fail(c, op, ErrorCode::RoomClosed, "room " + quoted(m.name) + " is closed");
  // Inactive members count as well, so a seat waiting for its player's return is not given to
  // somebody else.
  if (r.full()) return fail(c, op, ErrorCode::RoomFull, "room " + quoted(m.name) + " is full");
  enterRoom(c, r, false);
}

void Engine::onJoinRandomRoom(Connection& c, JoinRandomRoom& m) {
  constexpr int op = JoinRandomRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  if (m.expectedMaxPlayers < 0)
    return fail(c, op, ErrorCode::InvalidArgument, "expectedMaxPlayers must not be negative");
  // This node's rooms first (no redirect needed), then the oldest match on the other nodes.
  if (auto match = directory_->findRandom(c.gameVersion, m.expectedProperties, m.expectedMaxPlayers)) {
    // The match may belong to another shard, in which case localRoom finds nothing. If the
    // connection cannot go there either, the search goes on below as if nothing had matched.
    if (Room* r = localRoom(match->key)) return enterRoom(c, *r, false);
    // Held by another shard: look again there (the room may have filled in the meantime).
    if (canMigrate(match->shard)) return migrate(c, match->shard, ClientMessage{std::move(m)});
  }
  // Built now because the callback below needs the text after the request itself is gone.
  std::string noMatch = "no open room matches " + toString(m.expectedProperties) +
                        (m.expectedMaxPlayers ? " with " + std::to_string(m.expectedMaxPlayers) + " players" : "");
  // Looking on other nodes ends in a Redirect, so it is pointless for a client of protocol 1.
  if (!cluster_ || c.protocol < 2) return fail(c, op, ErrorCode::NoMatchingRoom, noMatch);
  if (!cluster_->available())
    return fail(c, op, ErrorCode::DirectoryUnavailable,
                noMatch + " on this server, and " + kDirectoryDown + " to look on the others; try again shortly");
  cluster_->findRandom(c.gameVersion, m.expectedProperties, m.expectedMaxPlayers,
                       later(c, [this, noMatch](Connection* c, ClusterAnswer a, NodeAddress at) {
                         if (!c) return;
                         if (a == ClusterAnswer::Yes) return redirect(*c, JoinRandomRoom::kOp, at);
                         if (a == ClusterAnswer::Unavailable)
                           return fail(*c, JoinRandomRoom::kOp, ErrorCode::DirectoryUnavailable,
                                       noMatch + " on this server, and " + kDirectoryDown + " to look on the others");
                         fail(*c, JoinRandomRoom::kOp, ErrorCode::NoMatchingRoom, noMatch);
                       }));
}

void Engine::enterRoom(Connection& c, Room& r, bool created) {
  // Charged before the member is added, so a refusal leaves the room as it was.
  if (!charge(r, r.memoryBytes, r.memoryBytes + kMemberBytes)) {
    fail(c, created ? CreateRoom::kOp : JoinRoom::kOp, ErrorCode::ServerFull, memoryRefusal());
    // A new room that could not seat its creator has no member and no deadline, so nothing would
    // ever remove it later.
    if (created && r.members.empty()) destroyRoom(r);
    return;
  }
  // Balanced by removeMember and destroyRoom. A rejoin goes straight to seat() and is not counted
  // twice.
  playerGauge_.fetch_add(1, std::memory_order_relaxed);
  // Numbers are not reused within a room: if actor 2 leaves for good, the next player still gets 3
  // or higher, and a late message about 2 cannot hit a newcomer.
  int32_t actor = r.nextActor++;
  Member me;
  me.actor = actor;
  me.connection = c.id;
  me.nickname = c.nickname;
  me.rejoinToken = newToken();
  // seat() gets the member stored in the map, not the local one, which has been moved from.
  seat(c, r, r.members.emplace(actor, std::move(me)).first->second, created);
}

// The member (new, or back on a new connection) takes its place: the others hear of it, it gets the room.
void Engine::seat(Connection& c, Room& r, const Member& me, bool created) {
  // A value of 0 or more means the room is counted in waitingRooms, so the count goes down before
  // the mark is cleared.
  if (r.emptySinceMs >= 0) directory_->waitingRooms--;
  r.emptySinceMs = -1;
  c.room = &r;
  c.actor = me.actor;
  // The member is already in r.members and has to be left out by number; it learns of itself from
  // JoinedRoom.
  broadcast(r, PlayerJoined{playerInfo(me)}, me.actor);
  if (r.masterActor == 0) r.masterActor = me.actor;  // the first joiner, or the first one back in an abandoned room
  JoinedRoom j;
  j.room.name = r.name;
  j.room.maxPlayers = r.maxPlayers;
  j.room.open = r.open;
  j.room.visible = r.visible;
  j.room.properties = r.properties;
  j.room.lobbyProperties = r.lobbyProperties;
  j.room.masterActor = r.masterActor;
  j.room.scene = r.scene;
  // The list includes the newcomer and the inactive members, whose seats are still held.
  for (auto& [a, m] : r.members) j.room.players.push_back(playerInfo(m));
  j.room.playerTtlMs = r.playerTtlMs;
  j.room.emptyRoomTtlMs = r.emptyRoomTtlMs;
  j.yourActor = me.actor;
  j.created = created;
  j.rejoinToken = me.rejoinToken;
  // Goes out before the cached events, so the client knows the room and its players before events
  // from them arrive.
  send(c, j);
  // Sent in the order they were raised, and reliably, even if an event was first sent unreliably.
  for (auto& e : r.cache) sendTo(c, e.message);
  publish(r);
}

// The map is ordered by actor number, so the lowest active one wins: with 2 inactive and 3 and 5
// active, 3 becomes master. With nobody active the result is 0 and there is no one to tell.
void Engine::electMaster(Room& r) {
  int32_t next = 0;
  for (auto& [actor, m] : r.members)
    if (!m.inactive) {
      next = actor;
      break;
    }
  if (next == r.masterActor) return;
  r.masterActor = next;
  if (next != 0) broadcast(r, MasterChanged{next});
}

bool Engine::removeMember(Room& r, int32_t actor) {
  auto gone = r.members.find(actor);
  if (gone == r.members.end()) return false;
  // Worked out before the erase, while the member's sizes can still be read.
  size_t freed = kMemberBytes + gone->second.propertiesBytes;
  r.members.erase(gone);
  playerGauge_.fetch_sub(1, std::memory_order_relaxed);
  // Cached events go with their sender.
  for (auto it = r.cache.begin(); it != r.cache.end();) {
    if (it->sender == actor) {
      r.cacheBytes -= it->message->size();
      freed += it->message->size();
      it = r.cache.erase(it);
    } else {
      ++it;
    }
  }
  // Shrinking cannot be refused, so the result is ignored. A member with 100 bytes of properties
  // and one cached event of 40 frees 512 + 100 + 40 = 652.
  charge(r, r.memoryBytes, r.memoryBytes - freed);
  broadcast(r, PlayerLeft{actor, false});
  if (r.masterActor == actor) electMaster(r);
  // Inactive members still count here, so a room holding a seat for someone is not yet empty.
  if (r.members.empty()) {
    // Rooms kept only by their time to live are bounded: past the limit an emptied room goes at once.
    if (r.emptyRoomTtlMs == 0 || directory_->waitingRooms.load() >= settings_.maxWaitingRooms) {
      destroyRoom(r);
      return true;
    }
    // Starts the empty-room clock and counts the room as waiting. Emptied at 10000 with a time to
    // live of 5000, it comes due at 15000.
    r.emptySinceMs = now();
    directory_->waitingRooms++;
    addDeadline(r, r.emptySinceMs + r.emptyRoomTtlMs);
  }
  // The waiting room stays in the index if it is open and visible, so a random join can revive it.
  publish(r);
  return false;
}

void Engine::destroyRoom(Room& r) {
  if (log_) log_->info("event=room_removed room={} version={}", quoted(r.name), quoted(r.gameVersion));
  for (auto& [actor, m] : r.members) {
    // Connections still seated must lose their pointer, or it would dangle once the room is
    // erased.
    if (auto* c = connection(m.connection)) {
      c->room = nullptr;
      c->actor = 0;
    }
    playerGauge_.fetch_sub(1, std::memory_order_relaxed);
  }
  if (r.emptySinceMs >= 0) directory_->waitingRooms--;
  directory_->releaseRoom(r.key);
  if (cluster_) cluster_->release(r.key);
  // Returns the whole charge at once: base cost, members, properties and cached events.
  directory_->releaseMemory(r.memoryBytes);
  // Copied because r.key dies with the room during the erase. After the next line r must not be
  // used.
  std::string key = r.key;
  rooms_.erase(key);
}

void Engine::onLeaveRoom(Connection& c) {
  if (!requireRoom(c, LeaveRoom::kOp)) return;
  // The room may be freed by this if the last member leaves, so the answer below is sent without
  // reading it.
  detach(c, false);
  send(c, LeftRoom{});
}

void Engine::onSetRoomProperties(Connection& c, SetRoomProperties& m) {
  constexpr int op = SetRoomProperties::kOp;
  if (!requireRoom(c, op)) return;
  Room& r = *c.room;
  size_t bytes = 0;
  auto problem = checkProperties(m.properties, r.properties, r.propertiesBytes,
                                 size_t(settings_.limits.maxRoomPropertyBytes), "room properties", bytes);
  if (!problem.empty()) return fail(c, op, ErrorCode::InvalidArgument, problem);
  if (m.properties.empty()) return;
  // Charged before the merge, so a refusal leaves both the table and its recorded size untouched.
  if (!charge(r, r.propertiesBytes, bytes)) return fail(c, op, ErrorCode::ServerFull, memoryRefusal());
  r.propertiesBytes = bytes;
  mergeProperties(r.properties, m.properties);
  // Only listed keys concern the directory, which spares it an update for ordinary changes. This
  // has to look at m.properties before the broadcast moves them away.
  bool listedChange = std::any_of(m.properties.begin(), m.properties.end(), [&](auto& kv) {
    return std::find(r.lobbyProperties.begin(), r.lobbyProperties.end(), kv.first) != r.lobbyProperties.end();
  });
  if (listedChange) publish(r);
  // The sender receives the change as well, with its own actor number as the author.
  broadcast(r, RoomPropertiesChanged{std::move(m.properties), c.actor});
}

void Engine::onSetRoomFlags(Connection& c, SetRoomFlags& m) {
  if (!requireRoom(c, SetRoomFlags::kOp)) return;
  Room& r = *c.room;
  // A flag missing from the request keeps its value, and the broadcast carries both as they now
  // stand.
  if (m.open) r.open = *m.open;
  if (m.visible) r.visible = *m.visible;
  publish(r);
  broadcast(r, RoomFlagsChanged{r.open, r.visible, c.actor});
}

void Engine::onSetPlayerProperties(Connection& c, SetPlayerProperties& m) {
  constexpr int op = SetPlayerProperties::kOp;
  if (!requireRoom(c, op)) return;
  Room& r = *c.room;
  // The target may be any member of the room, an inactive one included, not just the sender.
  auto it = r.members.find(m.actor);
  if (it == r.members.end())
    return fail(c, op, ErrorCode::NoSuchPlayer, "room " + quoted(r.name) + " has no player " + std::to_string(m.actor));
  auto& member = it->second;
  size_t bytes = 0;
  auto problem = checkProperties(m.properties, member.properties, member.propertiesBytes,
                                 size_t(settings_.limits.maxPlayerPropertyBytes), "player properties", bytes);
  if (!problem.empty()) return fail(c, op, ErrorCode::InvalidArgument, problem);
  if (m.properties.empty()) return;
  if (!charge(r, member.propertiesBytes, bytes)) return fail(c, op, ErrorCode::ServerFull, memoryRefusal());
  member.propertiesBytes = bytes;
  mergeProperties(member.properties, m.properties);
  // Goes to the active members, the sender among them. The directory is not told, as player
  // properties are not part of a listing.
  broadcast(r, PlayerPropertiesChanged{m.actor, std::move(m.properties), c.actor});
}

void Engine::onSetNickname(Connection& c, SetNickname& m) {
  auto problem = checkName(m.nickname, size_t(settings_.limits.maxNameBytes), "nickname", true);
  if (!problem.empty()) return fail(c, SetNickname::kOp, ErrorCode::InvalidArgument, problem);
  if (m.nickname == c.nickname) return;
  c.nickname = m.nickname;
  // Outside a room the name simply stays on the connection, and enterRoom copies it into the next
  // one.
  if (!c.room) return;
  Room& r = *c.room;
  // Relies on a connection with a room having its actor in r.members; otherwise the index operator
  // would add a blank member.
  r.members[c.actor].nickname = c.nickname;
  broadcast(r, NicknameChanged{c.actor, c.nickname});
}

void Engine::onRaiseEvent(Connection& c, RaiseEvent& m) {
  constexpr int op = RaiseEvent::kOp;
  if (!requireRoom(c, op)) return;
  Room& r = *c.room;
  if (auto problem = checkText(m.content, "event content"); !problem.empty())
    return fail(c, op, ErrorCode::InvalidArgument, problem);
  size_t contentBytes = encodedSize(m.content);
  if (contentBytes > size_t(settings_.limits.maxEventBytes))
    return fail(c, op, ErrorCode::InvalidArgument,
                "event content of " + std::to_string(contentBytes) + " bytes is over the limit of " +
                    std::to_string(settings_.limits.maxEventBytes));
  // Later joiners receive whatever is cached, so an event meant for chosen players must not be
  // kept.
  if (m.cache && m.receivers != Receivers::Others && m.receivers != Receivers::All)
    return fail(c, op, ErrorCode::InvalidArgument, "only events to the others or to all can be kept in the room's cache");
  // The sender's number comes from the connection, not from the request. The one encoded buffer
  // serves the recipients and the cache alike.
  auto bytes = std::make_shared<const Bytes>(encode(Event{m.code, std::move(m.content), c.actor}));
  // Both bounds count the encoded event: at the default 262144 bytes, a cache of 262000 refuses an
  // event of 200.
  if (m.cache && (r.cache.size() >= settings_.maxCachedEvents || r.cacheBytes + bytes->size() > settings_.maxCachedBytes))
    return fail(c, op, ErrorCode::CacheFull,
                "the event cache of room " + quoted(r.name) + " is full (" + std::to_string(r.cache.size()) +
                    " events, " + std::to_string(r.cacheBytes) + " bytes)");
  // The last check before delivery, so an event that cannot be kept is not sent to anyone either.
  if (m.cache && !charge(r, r.memoryBytes, r.memoryBytes + bytes->size()))
    return fail(c, op, ErrorCode::CacheFull, memoryRefusal());
  counters_.eventsRaised.add();
  // Absent and inactive receivers are skipped without a failure, which also covers a masterActor
  // of 0.
  auto deliver = [&](int32_t actor) {
    auto it = r.members.find(actor);
    if (it == r.members.end() || it->second.inactive) return;
    if (auto* target = connection(it->second.connection)) sendTo(*target, bytes, m.reliable);
  };
  switch (m.receivers) {
    case Receivers::Others:
    case Receivers::All:
      for (auto& [actor, member] : r.members)
        if (actor != c.actor || m.receivers == Receivers::All) deliver(actor);
      break;
    case Receivers::MasterClient: deliver(r.masterActor); break;
    case Receivers::Actors: {
      // The set drops duplicates: targets 5, 3, 5 get the event once each, 3 first.
      std::set<int32_t> targets(m.targetActors.begin(), m.targetActors.end());
      for (auto actor : targets) deliver(actor);
      break;
    }
  }
  // The memory was charged above, so only the cache's own total is raised here. removeMember takes
  // the same sizes off when the sender goes.
  if (m.cache) {
    r.cache.push_back(CachedEvent{c.actor, bytes});
    r.cacheBytes += bytes->size();
  }
}

void Engine::onLoadScene(Connection& c, LoadScene& m) {
  constexpr int op = LoadScene::kOp;
  if (!requireRoom(c, op)) return;
  Room& r = *c.room;
  if (r.masterActor != c.actor)
    return fail(c, op, ErrorCode::NotMaster,
                "only the master client (actor " + std::to_string(r.masterActor) + ") loads scenes for the room");
  auto problem = checkName(m.scene, size_t(settings_.limits.maxNameBytes), "scene name");
  if (!problem.empty()) return fail(c, op, ErrorCode::InvalidArgument, problem);
  if (m.scene == r.scene) return;  // already the room's scene: the master asks again while its load is under way
  // Kept in the room so that later joiners find the scene in their JoinedRoom.
  r.scene = m.scene;
  // The master is left out, as it asked for the load itself.
  broadcast(r, SceneLoad{r.scene, c.actor}, c.actor);
}

void Engine::onRejoinRoom(Connection& c, RejoinRoom& m) {
  constexpr int op = RejoinRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  auto key = roomKey(c.gameVersion, m.name);
  Room* room = localRoom(key);
  if (!room) {
    if (routeToRoomElsewhere(c, op, key, m)) return;
    // Gone: trying again cannot help, and the answer says so.
    return fail(c, op, ErrorCode::RoomNotFound, "room " + quoted(m.name) + " does not exist any more");
  }
  Room& r = *room;
  auto mit = r.members.find(m.actor);
  // The token is compared in constant time: its bytes must not leak through the time of a refusal.
  if (mit == r.members.end() || !sameSecret(mit->second.rejoinToken, m.token))
    return fail(c, op, ErrorCode::RejoinRefused,
                "room " + quoted(m.name) + " has no player " + std::to_string(m.actor) + " with that token");
  Member* member = &mit->second;
  // Neither the open flag nor the capacity is checked for a rejoin, since the seat was counted as
  // taken all along.
  if (!member->inactive) {
    // The token proves the seat is this client's: its old connection, which the server has not seen
    // go yet (a network that fell silent), gives the seat up and is told why.
    if (Connection* old = connection(member->connection)) {
      // Cleared before closing, so that closing the old connection finds no room to leave and the
      // seat survives for the new one.
      old->room = nullptr;
      old->actor = 0;
      closeConnection(old->id, ErrorCode::SeatTakenOver,
                      "actor " + std::to_string(m.actor) + " of room " + quoted(r.name) +
                          " was taken back by a rejoin on another connection");
    }
  }
  member->inactive = false;
  member->connection = c.id;
  member->rejoinToken = newToken();  // single-use: the old one is spent
  // A client that gave no nickname this time keeps the one its seat had.
  if (!c.nickname.empty()) member->nickname = c.nickname;
  // Goes past enterRoom, because this member's memory and place in the player count were never
  // given up.
  seat(c, r, *member, false);
}

// Rooms come due from the heap of deadlines; an entry whose room has gone or changed since finds
// nothing due and is dropped.
void Engine::tickRooms(int64_t t) {
  while (!deadlines_.empty() && deadlines_.top().at <= t) {
    // Copied before the pop, which destroys the entry.
    std::string key = deadlines_.top().key;
    deadlines_.pop();
    Room* r = localRoom(key);
    if (!r) continue;
    // Gathered first, because removeMember erases from the map this loop walks through.
    std::vector<int32_t> expired;
    for (auto& [actor, m] : r->members)
      if (m.inactive && t - m.inactiveSinceMs >= r->playerTtlMs) expired.push_back(actor);
    bool destroyed = false;
    for (size_t i = 0; i < expired.size() && !destroyed; ++i) destroyed = removeMember(*r, expired[i]);
    // r has been freed by now, so its emptiness must not be checked.
    if (destroyed) continue;
    // The time is checked again because the entry may be stale. With a time to live of 5000, a
    // room emptied at 1000, entered again and emptied at 4000 survives the entry for 6000, since
    // only 2000 have passed, and goes with the one for 9000.
    if (r->members.empty() && r->emptySinceMs >= 0 && t - r->emptySinceMs >= r->emptyRoomTtlMs) destroyRoom(*r);
  }
}

}  // namespace zx::server
