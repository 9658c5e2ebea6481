/*
 * Keeps the bookkeeping that the engines of a server meet over: room keys claimed per shard,
 * connection counts, rooms created per address and the index for random joins. The connection
 * count is an atomic, while the functions here that touch rooms, the index or the address windows
 * take one mutex. The index nests game version, then the set of listed keys, then groups of rooms
 * with equal canonical values, each ordered by serial. list() and unlistLocked() derive the same
 * signature and group key from a listing, which is how an entry is found again for removal.
 * findRandom() compares only the oldest room of each matching group.
 */
#include "server/engine/directory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zx::server {

using wire::Value;

namespace {

// Each piece carries a type tag and either a length, a count or a terminator, so that concatenated
// values cannot run into each other. The array ["ab", 7] becomes a2[s2:abi7;]. Integers are
// handled before the switch, since their width must not show in the text.
void appendCanonical(std::string& out, const Value& v) {
  auto sized = [&](char tag, std::string_view s) {
    out += tag;
    out += std::to_string(s.size());
    out += ':';
    out.append(s);
  };
  if (v.isInteger()) {
    out += 'i';
    out += std::to_string(*v.toInteger());
    out += ';';
    return;
  }
  switch (v.type()) {
    case Value::Type::Null: out += 'n'; return;
    case Value::Type::Bool: out += v.asBool() ? "b1" : "b0"; return;
    case Value::Type::Float:
    case Value::Type::Double: {
      double d = *v.toNumber();
      if (d == 0) d = 0;  // -0 equals 0
      char buf[40];
      // Hexadecimal notation writes the double exactly, and floats were widened to double above,
      // so a float 0.5 and a double 0.5 give the same text.
      std::snprintf(buf, sizeof buf, "d%a;", d);
      out += buf;
      return;
    }
    case Value::Type::String: sized('s', v.asString()); return;
    case Value::Type::Bytes: {
      auto& b = v.asBytes();
      sized('x', std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
      return;
    }
    case Value::Type::Array:
      out += 'a' + std::to_string(v.asArray().size()) + '[';
      for (auto& e : v.asArray()) appendCanonical(out, e);
      out += ']';
      return;
    case Value::Type::Table:
      out += 't' + std::to_string(v.asTable().size()) + '{';
      for (auto& [k, e] : v.asTable()) {
        sized('k', k);
        appendCanonical(out, e);
      }
      out += '}';
      return;
    default: return;  // integers above
  }
}

// The length before each key keeps different sets apart: "map" and "mode" give 3:map4:mode, while
// "ab","c" and "a","bc" differ. The caller must pass the keys sorted, or one set would get several
// signatures.
std::string keySignature(const std::vector<std::pair<std::string, Value>>& listed) {
  std::string sig;
  for (auto& [k, v] : listed) sig += std::to_string(k.size()) + ':' + k;
  return sig;
}

}  // namespace

std::string canonicalValue(const Value& v) {
  std::string out;
  appendCanonical(out, v);
  return out;
}

bool Directory::addConnection() {
  // Adds first and checks afterwards, so two threads cannot both take the last place. The counter
  // may stand above the maximum for a moment until the refused caller takes its one back.
  size_t n = connections_.fetch_add(1, std::memory_order_relaxed);
  if (n < maxConnections_) return true;
  connections_.fetch_sub(1, std::memory_order_relaxed);
  return false;
}

Directory::Claim Directory::claimRoom(const std::string& key, int shard) {
  std::lock_guard lock(mutex_);
  // The check and the insertion share one lock, so of two engines claiming the same key exactly
  // one gets Claimed. Taken is reported ahead of Full.
  if (rooms_.count(key)) return Claim::Taken;
  if (rooms_.size() >= maxRooms_) return Claim::Full;
  rooms_.emplace(key, shard);
  if (size_t(shard) < roomsPerShard_.size()) roomsPerShard_[size_t(shard)]++;
  return Claim::Claimed;
}

int Directory::placeRoom(int shard) const {
  std::lock_guard lock(mutex_);
  if (size_t(shard) >= roomsPerShard_.size()) return shard;
  // Starting from the caller's own shard with a strict comparison keeps ties at home. The margin
  // below avoids moving for a difference of one: with 5 rooms here and 4 on the best shard the
  // room stays, with 6 and 4 it goes there.
  size_t best = size_t(shard);
  for (size_t i = 0; i < roomsPerShard_.size(); ++i)
    if (roomsPerShard_[i] < roomsPerShard_[best]) best = i;
  return roomsPerShard_[size_t(shard)] > roomsPerShard_[best] + 1 ? int(best) : shard;
}

void Directory::releaseRoom(const std::string& key) {
  std::lock_guard lock(mutex_);
  // Calls the Locked form because the mutex is already held and is not recursive. Releasing an
  // unknown key does nothing.
  unlistLocked(key);
  auto it = rooms_.find(key);
  if (it == rooms_.end()) return;
  if (size_t(it->second) < roomsPerShard_.size()) roomsPerShard_[size_t(it->second)]--;
  rooms_.erase(it);
}

std::optional<int> Directory::shardOf(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(key);
  if (it == rooms_.end()) return std::nullopt;
  return it->second;
}

size_t Directory::roomCount() const {
  std::lock_guard lock(mutex_);
  return rooms_.size();
}

namespace {
// Canonical values delimit themselves, so plain concatenation is unambiguous. With byMax a limit
// of 4 adds #4, which splits rooms of equal values by their player limit.
std::string groupKey(const std::vector<std::string>& values, int32_t maxPlayers, bool byMax) {
  std::string k;
  for (auto& v : values) k += v;
  if (byMax) k += '#' + std::to_string(maxPlayers);
  return k;
}
}  // namespace

// The index keeps its own copy of the listing, so the engines never share room objects.
void Directory::list(RoomListing listing) {
  // Sorting gives one signature per key set, lines the values up with KeySet::keys and allows the
  // binary search in findRandom(). A key listed twice keeps one entry.
  std::sort(listing.listed.begin(), listing.listed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  listing.listed.erase(std::unique(listing.listed.begin(), listing.listed.end(),
                                   [](auto& a, auto& b) { return a.first == b.first; }),
                       listing.listed.end());
  std::lock_guard lock(mutex_);
  // Replaces an earlier listing of the room. It has to come before the references into index_ are
  // taken, because it may erase the very version or key set they would point to.
  unlistLocked(listing.key);
  auto& version = index_[listing.gameVersion];
  auto& keySet = version[keySignature(listing.listed)];
  std::vector<std::string> values;
  for (auto& [k, v] : listing.listed) values.push_back(canonicalValue(v));
  for (bool byMax : {false, true}) {
    auto& groups = byMax ? keySet.byMax : keySet.any;
    auto& g = groups[groupKey(values, listing.maxPlayers, byMax)];
    g.values = values;
    g.maxPlayers = listing.maxPlayers;
    g.rooms.emplace(listing.serial, listing.key);
  }
  if (keySet.keys.empty())
    for (auto& [k, v] : listing.listed) keySet.keys.push_back(k);
  // Moved last, since the steps above still read the listing. The stored copy is what
  // unlistLocked() later recomputes the index keys from.
  listed_[listing.key] = std::move(listing);
}

void Directory::unlist(const std::string& key) {
  std::lock_guard lock(mutex_);
  unlistLocked(key);
}

void Directory::unlistLocked(const std::string& key) {
  auto it = listed_.find(key);
  if (it == listed_.end()) return;
  auto& l = it->second;
  auto version = index_.find(l.gameVersion);
  if (version != index_.end()) {
    auto sig = keySignature(l.listed);
    auto keySet = version->second.find(sig);
    if (keySet != version->second.end()) {
      std::vector<std::string> values;
      for (auto& [k, v] : l.listed) values.push_back(canonicalValue(v));
      for (bool byMax : {false, true}) {
        auto& groups = byMax ? keySet->second.byMax : keySet->second.any;
        auto g = groups.find(groupKey(values, l.maxPlayers, byMax));
        if (g == groups.end()) continue;
        g->second.rooms.erase(l.serial);
        if (g->second.rooms.empty()) groups.erase(g);
      }
      // Every room sits in both maps, so when one is empty the other is too. Empty levels are
      // removed so that old key sets do not lengthen the scan in findRandom().
      if (keySet->second.any.empty()) version->second.erase(keySet);
    }
    if (version->second.empty()) index_.erase(version);
  }
  // Erased last because `l` refers into this entry.
  listed_.erase(it);
}

std::optional<RandomMatch> Directory::findRandom(const std::string& gameVersion, const wire::Table& expected,
                                                 int32_t expectedMaxPlayers) const {
  std::lock_guard lock(mutex_);
  auto version = index_.find(gameVersion);
  if (version == index_.end()) return std::nullopt;
  std::vector<std::string> wanted;  // canonical expected values, by key (the table is sorted)
  for (auto& [k, v] : expected) wanted.push_back(canonicalValue(v));
  const std::string* best = nullptr;
  uint64_t bestSerial = 0;
  // Rooms of a group are ordered by serial, so its first is its oldest; a group whose first is no
  // older than the best so far is skipped. The pointer kept in `best` stays valid while the lock
  // is held.
  auto consider = [&](const Group& g) {
    auto first = g.rooms.begin();
    if (first == g.rooms.end() || (best && first->first >= bestSerial)) return;
    // Confirm on the listing itself (the canonical form is an index, the rule is sameContent).
    auto& l = listed_.at(first->second);
    for (auto& entry : expected) {
      const std::string& key = entry.first;
      auto at = std::find_if(l.listed.begin(), l.listed.end(), [&](auto& p) { return p.first == key; });
      if (at == l.listed.end() || !Value::sameContent(at->second, entry.second)) return;
    }
    best = &first->second;
    bestSerial = first->first;
  };
  for (auto& [sig, keySet] : version->second) {
    // Where each expected key sits among the room's listed keys; a key it does not list rules it out.
    std::vector<size_t> at;
    for (auto& [k, v] : expected) {
      auto it = std::lower_bound(keySet.keys.begin(), keySet.keys.end(), k);
      if (it == keySet.keys.end() || *it != k) break;
      at.push_back(size_t(it - keySet.keys.begin()));
    }
    if (at.size() != expected.size()) continue;
    auto& groups = expectedMaxPlayers == 0 ? keySet.any : keySet.byMax;
    if (at.size() == keySet.keys.size()) {  // the expected keys are exactly the listed ones: one look-up
      auto g = groups.find(groupKey(wanted, expectedMaxPlayers, expectedMaxPlayers != 0));
      if (g != groups.end()) consider(g->second);
      continue;
    }
    // Only some of the listed keys are expected, so the groups are scanned. With listed keys map
    // and mode and only mode expected, `at` is {1} and values[1] is compared with wanted[0]. With
    // nothing expected, each group of the right player limit matches.
    for (auto& [gk, g] : groups) {
      if (expectedMaxPlayers != 0 && g.maxPlayers != expectedMaxPlayers) continue;
      bool same = true;
      for (size_t i = 0; i < at.size() && same; ++i) same = g.values[at[i]] == wanted[i];
      if (same) consider(g);
    }
  }
  if (!best) return std::nullopt;
  return RandomMatch{*best, listed_.at(*best).shard};
}

bool Directory::countRoomCreated(const std::string& address, int64_t nowMs, int perMinute) {
  std::lock_guard lock(mutex_);
  // Drops expired windows at most about once a minute, so addresses that stopped creating rooms do
  // not pile up.
  if (nowMs - lastAddressSweepMs_ > 60000) {
    lastAddressSweepMs_ = nowMs;
    std::erase_if(createdByAddress_, [&](auto& e) { return nowMs - e.second.startMs >= 60000; });
  }
  auto& w = createdByAddress_[address];
  // A fixed window that begins with the first attempt after the previous one expired. With
  // perMinute 3 and a first room at 100000 ms, two more pass, and further ones are refused until
  // 160000. Refusals do not raise the count.
  if (nowMs - w.startMs >= 60000) w = {nowMs, 0};
  if (w.count >= perMinute) return false;
  w.count++;
  return true;
}

}  // namespace zx::server
