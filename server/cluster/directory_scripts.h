#pragma once
// The room directory in Redis, as Lua scripts that each change it atomically. Every key starts with the
// prefix (ARGV[1], "zx:"):
//   nodes                    set of node ids
//   node:ID                  hash url, started_ms, connections, rooms, players, draining; expires
//                            unless the node's heartbeat renews it
//   node-rooms:ID            set of the room keys the node holds
//   room:KEY                 hash node, serial, version, name, open, visible, players, max, capacity,
//                            joinable, props, group (KEY is the game version, a newline, the name)
//   serial                   counter: creation order across the cluster (random joins take the oldest)
//   groups:VERSION           hash group id -> description (maximum and lobby-listed values) of the
//                            groups that have rooms a random join can take
//   group:VERSION:GROUP      sorted set of those rooms by serial
// A room whose node has no node:ID key any more belongs to a dead node: it is never offered, and the
// next heartbeat of any node sweeps it away.
namespace zx::server::cluster::scripts {

// Shared by every script: taking a room out of its random-join group, dropping a room or a node.
inline constexpr const char* kPrelude = R"lua(
local p = ARGV[1]
local function unindex(rk, key)
  local g = redis.call('HGET', rk, 'group')
  if not g then return end
  local v = redis.call('HGET', rk, 'version')
  local zk = p .. 'group:' .. v .. ':' .. g
  redis.call('ZREM', zk, key)
  if redis.call('ZCARD', zk) == 0 then redis.call('HDEL', p .. 'groups:' .. v, g) end
  redis.call('HDEL', rk, 'group')
end
local function drop(key)
  local rk = p .. 'room:' .. key
  unindex(rk, key)
  redis.call('DEL', rk)
end
local function alive(node) return redis.call('EXISTS', p .. 'node:' .. node) == 1 end
-- The node leaves the directory with the rooms it still holds; returns how many rooms went.
local function dropNode(node)
  local nr = p .. 'node-rooms:' .. node
  local rooms = 0
  for _, key in ipairs(redis.call('SMEMBERS', nr)) do
    if redis.call('HGET', p .. 'room:' .. key, 'node') == node then
      drop(key)
      rooms = rooms + 1
    end
  end
  redis.call('DEL', nr)
  redis.call('SREM', p .. 'nodes', node)
  return rooms
end
)lua";

// ARGV: prefix, node, url, ttl_ms, started_ms, connections, rooms, players, draining.
// Returns 1 when the node was registered already, 0 when it is new (or was lost: its rooms must be
// listed again).
inline constexpr const char* kHeartbeat = R"lua(
local nk = p .. 'node:' .. ARGV[2]
local existed = redis.call('EXISTS', nk)
redis.call('HSET', nk, 'url', ARGV[3], 'started_ms', ARGV[5], 'connections', ARGV[6], 'rooms', ARGV[7],
           'players', ARGV[8], 'draining', ARGV[9])
redis.call('PEXPIRE', nk, ARGV[4])
redis.call('SADD', p .. 'nodes', ARGV[2])
return existed
)lua";

// ARGV: prefix. Removes nodes whose heartbeat ran out, with their rooms; returns {nodes, rooms} swept.
inline constexpr const char* kSweep = R"lua(
local nodes, rooms = 0, 0
for _, node in ipairs(redis.call('SMEMBERS', p .. 'nodes')) do
  if not alive(node) then
    rooms = rooms + dropNode(node)
    nodes = nodes + 1
  end
end
return {nodes, rooms}
)lua";

// ARGV: prefix, node. A graceful stop: the node and its rooms leave the directory.
inline constexpr const char* kDeregister = R"lua(
local node = ARGV[2]
redis.call('DEL', p .. 'node:' .. node)
return dropNode(node)
)lua";

// ARGV: prefix, key, node. Claims the room name for the node: the serial (> 0) when claimed, 0 when a
// live node holds it, -1 when this node is not registered (its claims would not be kept).
inline constexpr const char* kClaim = R"lua(
local key, node = ARGV[2], ARGV[3]
if not alive(node) then return -1 end
local rk = p .. 'room:' .. key
local holder = redis.call('HGET', rk, 'node')
if holder and holder ~= node then
  if alive(holder) then return 0 end
  redis.call('SREM', p .. 'node-rooms:' .. holder, key)
end
drop(key)
local serial = redis.call('INCR', p .. 'serial')
redis.call('HSET', rk, 'node', node, 'serial', serial)
redis.call('SADD', p .. 'node-rooms:' .. node, key)
return serial
)lua";

// ARGV: prefix, key, node, version, name, open, visible, players, max, capacity, joinable, props, group
// description. Lists the room as it is now; 0 when the room is not the node's (any more).
inline constexpr const char* kList = R"lua(
local key, node = ARGV[2], ARGV[3]
local rk = p .. 'room:' .. key
if redis.call('HGET', rk, 'node') ~= node then return 0 end
unindex(rk, key)
local v = ARGV[4]
redis.call('HSET', rk, 'version', v, 'name', ARGV[5], 'open', ARGV[6], 'visible', ARGV[7], 'players', ARGV[8],
           'max', ARGV[9], 'capacity', ARGV[10], 'joinable', ARGV[11], 'props', ARGV[12])
if ARGV[11] == '1' then
  local desc = ARGV[13]
  local g = redis.sha1hex(desc)
  redis.call('ZADD', p .. 'group:' .. v .. ':' .. g, redis.call('HGET', rk, 'serial'), key)
  redis.call('HSET', p .. 'groups:' .. v, g, desc)
  redis.call('HSET', rk, 'group', g)
end
return 1
)lua";

// ARGV: prefix, key, node. The room goes (if it is the node's).
inline constexpr const char* kRelease = R"lua(
local key, node = ARGV[2], ARGV[3]
if redis.call('HGET', p .. 'room:' .. key, 'node') ~= node then return 0 end
drop(key)
redis.call('SREM', p .. 'node-rooms:' .. node, key)
return 1
)lua";

// ARGV: prefix, key, node. {holder, url} when a live node other than this one holds the room, else nil.
inline constexpr const char* kLocate = R"lua(
local holder = redis.call('HGET', p .. 'room:' .. ARGV[2], 'node')
if not holder or holder == ARGV[3] or not alive(holder) then return nil end
return {holder, redis.call('HGET', p .. 'node:' .. holder, 'url')}
)lua";

// ARGV: prefix, version, node, expected maximum (0: any), then pairs of expected key and canonical
// value. The oldest room a random join can take on another live node: {holder, url, key}, or nil. A
// group's description is "MAX|" and then, for each listed key in order, "LEN:KEY" "LEN:CANONICAL". The
// cost grows with the groups of the version, not with its rooms.
inline constexpr const char* kFindRandom = R"lua(
local v, self, wantMax = ARGV[2], ARGV[3], tonumber(ARGV[4])
local function parse(desc)
  local bar = string.find(desc, '|', 1, true)
  local max = tonumber(string.sub(desc, 1, bar - 1))
  local entries, pos, k = {}, bar + 1, nil
  while pos <= #desc do
    local colon = string.find(desc, ':', pos, true)
    local len = tonumber(string.sub(desc, pos, colon - 1))
    local s = string.sub(desc, colon + 1, colon + len)
    pos = colon + len + 1
    if k == nil then k = s else entries[k] = s; k = nil end
  end
  return max, entries
end
local groups = redis.call('HGETALL', p .. 'groups:' .. v)
local bestKey, bestScore, bestNode = nil, nil, nil
for i = 1, #groups, 2 do
  local max, entries = parse(groups[i + 1])
  local fits = wantMax == 0 or max == wantMax
  for j = 5, #ARGV, 2 do
    if fits and entries[ARGV[j]] ~= ARGV[j + 1] then fits = false end
  end
  if fits then
    local first = redis.call('ZRANGE', p .. 'group:' .. v .. ':' .. groups[i], 0, 15, 'WITHSCORES')
    for k = 1, #first, 2 do
      local score = tonumber(first[k + 1])
      if bestScore and score >= bestScore then break end
      local holder = redis.call('HGET', p .. 'room:' .. first[k], 'node')
      if holder and holder ~= self and alive(holder) then
        bestKey, bestScore, bestNode = first[k], score, holder
        break
      end
    end
  end
end
if not bestKey then return nil end
return {bestNode, redis.call('HGET', p .. 'node:' .. bestNode, 'url'), bestKey}
)lua";

// ARGV: prefix, node. {id, url} of the live node other than this one, not draining, with the fewest
// players; nil when there is none.
inline constexpr const char* kPickNode = R"lua(
local best, bestPlayers = nil, nil
for _, node in ipairs(redis.call('SMEMBERS', p .. 'nodes')) do
  if node ~= ARGV[2] then
    local f = redis.call('HMGET', p .. 'node:' .. node, 'players', 'draining')
    if f[1] and f[2] ~= '1' then
      local n = tonumber(f[1])
      if not bestPlayers or n < bestPlayers then best, bestPlayers = node, n end
    end
  end
end
if not best then return nil end
return {best, redis.call('HGET', p .. 'node:' .. best, 'url')}
)lua";

// ARGV: prefix. {live nodes, rooms, players, connections} over the cluster, from the heartbeats.
inline constexpr const char* kSummary = R"lua(
local nodes, rooms, players, connections = 0, 0, 0, 0
for _, node in ipairs(redis.call('SMEMBERS', p .. 'nodes')) do
  local f = redis.call('HMGET', p .. 'node:' .. node, 'rooms', 'players', 'connections')
  if f[1] then
    nodes = nodes + 1
    rooms = rooms + tonumber(f[1])
    players = players + tonumber(f[2])
    connections = connections + tonumber(f[3])
  end
end
return {nodes, rooms, players, connections}
)lua";

}  // namespace zx::server::cluster::scripts
