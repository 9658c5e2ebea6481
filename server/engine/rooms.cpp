// Room operations of the engine: lobby, create, join, random join, leave, properties, events, the
// master client, the room's scene, rejoining, and the times to live of inactive players and empty rooms.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "server/engine/engine.h"
#include "server/engine/text_checks.h"

namespace zx::server {

using namespace wire;

namespace {
std::string roomKey(const std::string& version, const std::string& name) { return version + '\n' + name; }
}  // namespace

const Room* Engine::findRoom(const std::string& gameVersion, const std::string& name) const {
  auto it = rooms_.find(roomKey(gameVersion, name));
  return it == rooms_.end() ? nullptr : it->second.get();
}

bool Engine::requireRoom(Connection& c, int op) {
  if (c.room) return true;
  fail(c, op, ErrorCode::NotInRoom, std::string(opName(op)) + " needs a room, and this client is in none");
  return false;
}

bool Engine::requireNoRoom(Connection& c, int op) {
  if (!c.room) return true;
  fail(c, op, ErrorCode::AlreadyInRoom, "already in room " + quoted(c.room->name) + "; leave it first");
  return false;
}

std::string Engine::checkProperties(const Table& changes, const Table& current, size_t limit, const char* what) const {
  for (auto& [k, v] : changes) {
    auto problem = checkName(k, size_t(settings_.limits.maxNameBytes), "property key");
    if (!problem.empty()) return problem;
  }
  Table merged = current;
  mergeProperties(merged, changes);
  size_t bytes = encodedSize(merged);
  if (bytes > limit)
    return std::string(what) + " would take " + std::to_string(bytes) + " bytes, over the limit of " +
           std::to_string(limit);
  return "";
}

PlayerInfo Engine::playerInfo(const Member& m) const { return PlayerInfo{m.actor, m.nickname, m.inactive, m.properties}; }

std::string Engine::newToken() {
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)tokenRandom_(),
                (unsigned long long)tokenRandom_());
  return buf;
}

void Engine::broadcast(Room& room, const ServerMessage& m, int32_t exceptActor) {
  auto bytes = std::make_shared<const Bytes>(encode(m));
  for (auto& [actor, member] : room.members) {
    if (member.inactive || actor == exceptActor) continue;
    if (auto* c = connection(member.connection)) sendTo(*c, bytes);
  }
}

void Engine::onJoinLobby(Connection& c) {
  if (!requireNoRoom(c, JoinLobby::kOp)) return;
  send(c, JoinedLobby{});
}

void Engine::onCreateRoom(Connection& c, CreateRoom& m) {
  constexpr int op = CreateRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  auto& o = m.options;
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
  if (problem.empty())
    problem = checkProperties(o.properties, {}, size_t(settings_.limits.maxRoomPropertyBytes), "room properties");
  if (!problem.empty()) return fail(c, op, ErrorCode::InvalidArgument, problem);
  if (rooms_.size() >= settings_.maxRooms)
    return fail(c, op, ErrorCode::ServerFull, "the server holds its maximum of " + std::to_string(settings_.maxRooms) + " rooms");

  uint64_t serial = nextRoomSerial_++;
  std::string name = m.name.empty() ? "room-" + std::to_string(serial) : m.name;
  std::string key = roomKey(c.gameVersion, name);
  if (rooms_.count(key)) return fail(c, op, ErrorCode::RoomNameTaken, "a room named " + quoted(name) + " already exists");

  auto room = std::make_unique<Room>();
  room->key = key;
  room->gameVersion = c.gameVersion;
  room->name = name;
  room->serial = serial;
  room->maxPlayers = o.maxPlayers;
  room->capacity = o.maxPlayers == 0 ? settings_.maxPlayersPerRoom : o.maxPlayers;
  room->open = o.open;
  room->visible = o.visible;
  mergeProperties(room->properties, o.properties);
  room->lobbyProperties = o.lobbyProperties;
  room->playerTtlMs = o.playerTtlMs;
  room->emptyRoomTtlMs = o.emptyRoomTtlMs;
  Room& r = *room;
  rooms_.emplace(key, std::move(room));
  roomsByVersion_[r.gameVersion][r.serial] = &r;
  stats_.roomsCreated++;
  if (log_)
    log_->info("event=room_created room={} version={} max_players={} conn={}", quoted(r.name), quoted(r.gameVersion),
               r.maxPlayers, c.id);
  enterRoom(c, r, true);
}

void Engine::onJoinRoom(Connection& c, JoinRoom& m) {
  constexpr int op = JoinRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  auto it = rooms_.find(roomKey(c.gameVersion, m.name));
  if (it == rooms_.end()) return fail(c, op, ErrorCode::RoomNotFound, "room " + quoted(m.name) + " does not exist");
  Room& r = *it->second;
  if (!r.open) return fail(c, op, ErrorCode::RoomClosed, "room " + quoted(m.name) + " is closed");
  if (r.full()) return fail(c, op, ErrorCode::RoomFull, "room " + quoted(m.name) + " is full");
  enterRoom(c, r, false);
}

void Engine::onJoinRandomRoom(Connection& c, JoinRandomRoom& m) {
  constexpr int op = JoinRandomRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  if (m.expectedMaxPlayers < 0)
    return fail(c, op, ErrorCode::InvalidArgument, "expectedMaxPlayers must not be negative");
  auto version = roomsByVersion_.find(c.gameVersion);
  if (version != roomsByVersion_.end()) {
    for (auto& [serial, room] : version->second) {
      Room& r = *room;
      if (!r.visible || !r.open || r.full()) continue;
      if (m.expectedMaxPlayers != 0 && r.maxPlayers != m.expectedMaxPlayers) continue;
      bool matches = true;
      for (auto& [key, expected] : m.expectedProperties) {
        bool listed = std::find(r.lobbyProperties.begin(), r.lobbyProperties.end(), key) != r.lobbyProperties.end();
        auto have = r.properties.find(key);
        const Value& actual = have == r.properties.end() ? Value::null() : have->second;
        if (!listed || !Value::sameContent(actual, expected)) {
          matches = false;
          break;
        }
      }
      if (matches) return enterRoom(c, r, false);
    }
  }
  fail(c, op, ErrorCode::NoMatchingRoom, "no open room matches " + toString(m.expectedProperties) +
                                              (m.expectedMaxPlayers ? " with " + std::to_string(m.expectedMaxPlayers) +
                                                                          " players"
                                                                    : ""));
}

void Engine::enterRoom(Connection& c, Room& r, bool created) {
  int32_t actor = r.nextActor++;
  Member me;
  me.actor = actor;
  me.connection = c.id;
  me.nickname = c.nickname;
  me.rejoinToken = newToken();
  seat(c, r, r.members.emplace(actor, std::move(me)).first->second, created);
}

// The member (new, or back on a new connection) takes its place: the others hear of it, it gets the room.
void Engine::seat(Connection& c, Room& r, const Member& me, bool created) {
  r.emptySinceMs = -1;
  c.room = &r;
  c.actor = me.actor;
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
  for (auto& [a, m] : r.members) j.room.players.push_back(playerInfo(m));
  j.room.playerTtlMs = r.playerTtlMs;
  j.room.emptyRoomTtlMs = r.emptyRoomTtlMs;
  j.yourActor = me.actor;
  j.created = created;
  j.rejoinToken = me.rejoinToken;
  send(c, j);
  for (auto& e : r.cache) sendTo(c, e.message);
}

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
  r.members.erase(actor);
  // Cached events go with their sender.
  for (auto it = r.cache.begin(); it != r.cache.end();) {
    if (it->sender == actor) {
      r.cacheBytes -= it->message->size();
      it = r.cache.erase(it);
    } else {
      ++it;
    }
  }
  broadcast(r, PlayerLeft{actor, false});
  if (r.masterActor == actor) electMaster(r);
  if (r.members.empty()) {
    r.emptySinceMs = now();
    if (r.emptyRoomTtlMs == 0) {
      destroyRoom(r);
      return true;
    }
    roomsWithDeadlines_.insert(&r);
  }
  return false;
}

void Engine::destroyRoom(Room& r) {
  if (log_) log_->info("event=room_removed room={} version={}", quoted(r.name), quoted(r.gameVersion));
  for (auto& [actor, m] : r.members)
    if (auto* c = connection(m.connection)) {
      c->room = nullptr;
      c->actor = 0;
    }
  auto version = roomsByVersion_.find(r.gameVersion);
  if (version != roomsByVersion_.end()) {
    version->second.erase(r.serial);
    if (version->second.empty()) roomsByVersion_.erase(version);
  }
  roomsWithDeadlines_.erase(&r);
  std::string key = r.key;
  rooms_.erase(key);
}

void Engine::onLeaveRoom(Connection& c) {
  if (!requireRoom(c, LeaveRoom::kOp)) return;
  detach(c, false);
  send(c, LeftRoom{});
}

void Engine::onSetRoomProperties(Connection& c, SetRoomProperties& m) {
  constexpr int op = SetRoomProperties::kOp;
  if (!requireRoom(c, op)) return;
  Room& r = *c.room;
  auto problem = checkProperties(m.properties, r.properties, size_t(settings_.limits.maxRoomPropertyBytes), "room properties");
  if (!problem.empty()) return fail(c, op, ErrorCode::InvalidArgument, problem);
  if (m.properties.empty()) return;
  mergeProperties(r.properties, m.properties);
  broadcast(r, RoomPropertiesChanged{std::move(m.properties), c.actor});
}

void Engine::onSetRoomFlags(Connection& c, SetRoomFlags& m) {
  if (!requireRoom(c, SetRoomFlags::kOp)) return;
  Room& r = *c.room;
  if (m.open) r.open = *m.open;
  if (m.visible) r.visible = *m.visible;
  broadcast(r, RoomFlagsChanged{r.open, r.visible, c.actor});
}

void Engine::onSetPlayerProperties(Connection& c, SetPlayerProperties& m) {
  constexpr int op = SetPlayerProperties::kOp;
  if (!requireRoom(c, op)) return;
  Room& r = *c.room;
  auto it = r.members.find(m.actor);
  if (it == r.members.end())
    return fail(c, op, ErrorCode::NoSuchPlayer, "room " + quoted(r.name) + " has no player " + std::to_string(m.actor));
  auto& props = it->second.properties;
  auto problem = checkProperties(m.properties, props, size_t(settings_.limits.maxPlayerPropertyBytes), "player properties");
  if (!problem.empty()) return fail(c, op, ErrorCode::InvalidArgument, problem);
  if (m.properties.empty()) return;
  mergeProperties(props, m.properties);
  broadcast(r, PlayerPropertiesChanged{m.actor, std::move(m.properties), c.actor});
}

void Engine::onSetNickname(Connection& c, SetNickname& m) {
  auto problem = checkName(m.nickname, size_t(settings_.limits.maxNameBytes), "nickname", true);
  if (!problem.empty()) return fail(c, SetNickname::kOp, ErrorCode::InvalidArgument, problem);
  if (m.nickname == c.nickname) return;
  c.nickname = m.nickname;
  if (!c.room) return;
  Room& r = *c.room;
  r.members[c.actor].nickname = c.nickname;
  broadcast(r, NicknameChanged{c.actor, c.nickname});
}

void Engine::onRaiseEvent(Connection& c, RaiseEvent& m) {
  constexpr int op = RaiseEvent::kOp;
  if (!requireRoom(c, op)) return;
  Room& r = *c.room;
  size_t contentBytes = encodedSize(m.content);
  if (contentBytes > size_t(settings_.limits.maxEventBytes))
    return fail(c, op, ErrorCode::InvalidArgument,
                "event content of " + std::to_string(contentBytes) + " bytes is over the limit of " +
                    std::to_string(settings_.limits.maxEventBytes));
  if (m.cache && m.receivers != Receivers::Others && m.receivers != Receivers::All)
    return fail(c, op, ErrorCode::InvalidArgument, "only events to the others or to all can be kept in the room's cache");
  auto bytes = std::make_shared<const Bytes>(encode(Event{m.code, std::move(m.content), c.actor}));
  if (m.cache && (r.cache.size() >= settings_.maxCachedEvents || r.cacheBytes + bytes->size() > settings_.maxCachedBytes))
    return fail(c, op, ErrorCode::CacheFull,
                "the event cache of room " + quoted(r.name) + " is full (" + std::to_string(r.cache.size()) +
                    " events, " + std::to_string(r.cacheBytes) + " bytes)");
  stats_.eventsRaised++;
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
      std::set<int32_t> targets(m.targetActors.begin(), m.targetActors.end());
      for (auto actor : targets) deliver(actor);
      break;
    }
  }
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
  r.scene = m.scene;
  broadcast(r, SceneLoad{r.scene, c.actor}, c.actor);
}

void Engine::onRejoinRoom(Connection& c, RejoinRoom& m) {
  constexpr int op = RejoinRoom::kOp;
  if (!requireNoRoom(c, op)) return;
  auto it = rooms_.find(roomKey(c.gameVersion, m.name));
  Member* member = nullptr;
  if (it != rooms_.end()) {
    auto mit = it->second->members.find(m.actor);
    if (mit != it->second->members.end() && mit->second.inactive && mit->second.rejoinToken == m.token)
      member = &mit->second;
  }
  if (!member)
    return fail(c, op, ErrorCode::RejoinRefused,
                "room " + quoted(m.name) + " has no inactive player " + std::to_string(m.actor) + " with that token");
  Room& r = *it->second;
  member->inactive = false;
  member->connection = c.id;
  if (!c.nickname.empty()) member->nickname = c.nickname;
  seat(c, r, *member, false);
}

void Engine::tickRooms(int64_t t) {
  if (roomsWithDeadlines_.empty()) return;
  std::vector<Room*> rooms(roomsWithDeadlines_.begin(), roomsWithDeadlines_.end());
  for (Room* r : rooms) {
    std::vector<int32_t> expired;
    bool waiting = false;  // a time to live still running
    for (auto& [actor, m] : r->members) {
      if (!m.inactive) continue;
      if (t - m.inactiveSinceMs >= r->playerTtlMs)
        expired.push_back(actor);
      else
        waiting = true;
    }
    bool destroyed = false;
    for (size_t i = 0; i < expired.size() && !destroyed; ++i) destroyed = removeMember(*r, expired[i]);
    if (destroyed) continue;
    if (r->members.empty()) {
      if (t - r->emptySinceMs >= r->emptyRoomTtlMs) destroyRoom(*r);
    } else if (!waiting) {
      roomsWithDeadlines_.erase(r);
    }
  }
}

}  // namespace zx::server
