/*
 * Keeps one server node's rooms listed in a room directory shared through Redis, and answers
 * questions about rooms elsewhere. Public calls only put a request into a queue; a single worker
 * thread takes the queue in batches, sends each batch as one pipeline and runs the callbacks
 * itself. That thread also renews the node's registration and reconnects after a failure. It keeps
 * its own record of this node's rooms, mine_, from which the directory is filled again after every
 * new registration. While Redis is away, questions are answered as unavailable at once and the
 * record goes on being updated.
 */
#include "server/cluster/cluster_node.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>

#include "server/cluster/directory_scripts.h"
#include "server/engine/directory.h"
#include "server/engine/secure_random.h"
#include "server/engine/text_checks.h"

namespace zx::server::cluster {

namespace {

// Used for all deadlines, because setting the system clock does not move it.
int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Used only for the start time sent to the directory: steady clock readings have no common origin
// between machines.
int64_t wallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Eight hexadecimal digits, new at every start: a restarted node never mistakes its predecessor's
// leftovers for its own.
std::string randomNodeId() { return secureRandomHex(4); }

// The length in front makes joined strings unambiguous: "a" and "bc" give 1:a2:bc, while "ab" and
// "c" give 2:ab1:c.
std::string sized(const std::string& s) { return std::to_string(s.size()) + ":" + s; }

// Every script passed to eval() has to be listed here, since only these are loaded into Redis and
// get a digest.
const char* const kScripts[] = {scripts::kHeartbeat, scripts::kSweep,    scripts::kDeregister,
                                scripts::kClaim,     scripts::kList,     scripts::kRelease,
                                scripts::kLocate,    scripts::kFindRandom, scripts::kPickNode,
                                scripts::kSummary};

// {node, url, …} from a question's reply; false for nil.
bool nodeOf(const RedisReply& r, NodeAddress& out) {
  // Expects at least two elements and ignores the rest. Error replies are filtered out by
  // process() before they get here.
  if (r.type != RedisReply::Type::Array || r.elements.size() < 2) return false;
  out.node = r.elements[0].str;
  out.url = r.elements[1].str;
  return true;
}

}  // namespace

// Makes one text from the player limit and the listed properties, so that rooms with equal ones
// get equal text. Sorting by key removes the influence of their order, and must come before
// unique(), which only drops neighbours. With 4 players and keys b and a, the result starts with
// 4|1:a, followed by a's value.
std::string groupDescription(const ClusterListing& l) {
  auto listed = l.listed;
  std::sort(listed.begin(), listed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  listed.erase(std::unique(listed.begin(), listed.end(), [](auto& a, auto& b) { return a.first == b.first; }),
               listed.end());
  std::string d = std::to_string(l.maxPlayers) + "|";
  for (auto& [k, v] : listed) d += sized(k) + sized(canonicalValue(v));
  return d;
}

ClusterNode::ClusterNode(ClusterSettings settings, std::shared_ptr<spdlog::logger> log)
    : settings_(std::move(settings)), log_(std::move(log)), nodeId_(randomNodeId()), startedMs_(wallMs()) {}

// Joins the worker before the members it uses are destroyed.
ClusterNode::~ClusterNode() { stop(); }

// The first connection is tried on the caller's thread, before the worker exists, so the Redis
// connection is never used by two threads at once. A failure here is only logged, as the worker
// tries again.
void ClusterNode::start(const std::string& publicUrl) {
  publicUrl_ = publicUrl;
  if (log_)
    log_->info("event=cluster_node node={} url={} directory={}", nodeId_, quoted(publicUrl_), settings_.redis.text());
  if (!ensureConnected() && log_)
    log_->warn("event=cluster_unavailable node={} reason={} (serving this node's rooms; trying again)", nodeId_,
               quoted(lastError_));
  nextHeartbeatMs_ = steadyMs() + settings_.heartbeatMs;
  thread_ = std::thread([this] { run(); });
}

// May be called more than once; later calls return at the flag. The join happens outside the lock
// because the worker needs the mutex to wake up and see the flag. It must not be called from a
// callback, which runs on the worker and would be joining itself.
void ClusterNode::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  available_ = false;
}

void ClusterNode::enqueue(Request r) {
  {
    std::lock_guard lock(mutex_);
    // Once stopping, a request is dropped and its callback is not called.
    if (stopping_) return;
    queue_.push_back(std::move(r));
  }
  wake_.notify_one();
}

// Returns at once. The answer arrives later on the worker thread, so a callback that blocks holds
// up all requests after it, and the heartbeat too.
void ClusterNode::claim(const std::string& key, std::function<void(ClusterAnswer)> done) {
  questions_++;
  enqueue(Claim{key, std::move(done)});
}

void ClusterNode::locate(const std::string& key, Found done) {
  questions_++;
  enqueue(Question{scripts::kLocate, {key, nodeId_}, std::move(done)});
}

void ClusterNode::findRandom(const std::string& gameVersion, const wire::Table& expected, int32_t expectedMaxPlayers,
                             Found done) {
  questions_++;
  // The script gets a flat list: version, node id, player limit, then key and value in turns.
  // Values go through canonicalValue(), as in groupDescription(), so that both sides write a value
  // in the same way.
  std::vector<std::string> args{gameVersion, nodeId_, std::to_string(expectedMaxPlayers)};
  for (auto& [k, v] : expected) {
    args.push_back(k);
    args.push_back(canonicalValue(v));
  }
  enqueue(Question{scripts::kFindRandom, std::move(args), std::move(done)});
}

void ClusterNode::pickNode(Found done) {
  questions_++;
  enqueue(Question{scripts::kPickNode, {nodeId_}, std::move(done)});
}

void ClusterNode::publish(ClusterListing listing) { enqueue(Publish{std::move(listing)}); }

void ClusterNode::release(const std::string& key) { enqueue(Release{key}); }

RedisCommand ClusterNode::eval(const char* script, std::vector<std::string> args) const {
  // The "0" says that no Redis keys are passed, so the prefix becomes the script's first argument
  // and args follow it. at() throws for a script without a digest, so this may be called only
  // after the scripts were loaded.
  RedisCommand cmd{"EVALSHA", sha_.at(script), "0", settings_.prefix};
  for (auto& a : args) cmd.push_back(std::move(a));
  return cmd;
}

RedisCommand ClusterNode::listCommand(const ClusterListing& l) const {
  wire::Table props;
  for (auto& [k, v] : l.listed) props[k] = v;
  // The script reads these by position, so their order has to match it. Flags travel as "1" or
  // "0", since Redis arguments are text.
  return eval(scripts::kList, {l.key, nodeId_, l.gameVersion, l.name, l.open ? "1" : "0", l.visible ? "1" : "0",
                               std::to_string(l.players), std::to_string(l.maxPlayers), std::to_string(l.capacity),
                               l.joinable ? "1" : "0", wire::toString(props), groupDescription(l)});
}

// ---------------------------------------------------------------- the thread

void ClusterNode::run() {
  while (true) {
    std::deque<Request> batch;
    {
      std::unique_lock lock(mutex_);
      // Sleeps until the next heartbeat or, while unavailable, the next connection attempt if that
      // is sooner: 800 ms and 300 ms give 300. An overdue time gives 0. A new request ends the
      // sleep early.
      int64_t wait = std::max<int64_t>(0, nextHeartbeatMs_ - steadyMs());
      if (!available_) wait = std::min<int64_t>(wait, std::max<int64_t>(0, nextConnectMs_ - steadyMs()));
      wake_.wait_for(lock, std::chrono::milliseconds(wait), [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      // Takes the whole queue in one step, so the lock is free during the network calls below and
      // enqueue() does not wait for Redis.
      batch.swap(queue_);
    }
    if (!ensureConnected()) {
      failQuestions(batch);
      continue;
    }
    if (!batch.empty()) process(batch);
    // Processing the batch may have lost the connection, so it is checked again.
    if (steadyMs() >= nextHeartbeatMs_ && redis_.connected()) heartbeat();
  }
  // Signing off removes the node now instead of leaving its entries until the registration runs
  // out.
  if (redis_.connected()) {
    RedisReply r;
    std::string error;
    if (redis_.command(eval(scripts::kDeregister, {nodeId_}), r, error) && log_)
      log_->info("event=cluster_deregistered node={} rooms={}", nodeId_, r.integer);
  }
  redis_.disconnect();
}

// Brings the node to the state "connected, registered, listed", and returns true at once if it is
// already there. Attempts are at least 500 ms apart; calls in between return false without
// touching the network, so questions are not held up by repeated timeouts.
bool ClusterNode::ensureConnected() {
  if (redis_.connected() && registered_) return true;
  int64_t now = steadyMs();
  if (now < nextConnectMs_) return false;
  nextConnectMs_ = now + 500;
  std::string error;
  if (!redis_.connected()) {
    if (!redis_.connect(settings_.redis, settings_.timeoutMs, error)) {
      lastError_ = error;
      return false;
    }
    // A new connection may be to a restarted Redis: the scripts are loaded again.
    std::vector<RedisCommand> loads;
    // The digest covers the prelude and the script together, so the one Redis returns is kept for
    // eval().
    for (auto* s : kScripts) loads.push_back({"SCRIPT", "LOAD", std::string(scripts::kPrelude) + s});
    std::vector<RedisReply> digests;
    if (!redis_.pipeline(loads, digests, error)) {
      lastError_ = error;
      return false;
    }
    for (size_t i = 0; i < digests.size(); ++i) {
      if (digests[i].isError()) {
        lastError_ = "Redis refused the directory's scripts: " + digests[i].str;
        // Without this the next attempt would find an open connection, skip the loading and go on
        // without digests.
        redis_.disconnect();
        return false;
      }
      sha_[kScripts[i]] = digests[i].str;
    }
  }
  bool wasKnown = false;
  if (!registerNode(wasKnown)) return false;
  relistAll();
  // relistAll() returns nothing; a failure in it shows only through lost(), which closes the
  // connection. The node counts as available only after its rooms are listed.
  if (!redis_.connected()) return false;
  reconnects_++;
  available_ = true;
  nextHeartbeatMs_ = steadyMs() + settings_.heartbeatMs;
  if (log_)
    log_->info("event=cluster_registered node={} url={} rooms={} directory={}", nodeId_, quoted(publicUrl_),
               mine_.size(), settings_.redis.text());
  return true;
}

bool ClusterNode::registerNode(bool& wasKnown) {
  // Without a figures callback the node reports zeros.
  ServerFigures f = figures_ ? figures_() : ServerFigures{};
  RedisReply r;
  std::string error;
  if (!redis_.command(eval(scripts::kHeartbeat, {nodeId_, publicUrl_, std::to_string(settings_.nodeTtlMs),
                                                  std::to_string(startedMs_), std::to_string(f.connections),
                                                  std::to_string(f.rooms), std::to_string(f.players),
                                                  f.draining ? "1" : "0"}),
                      r, error) ||
      r.isError()) {
    lost(r.isError() ? r.str : error);
    return false;
  }
  // The script answers 1 when the directory still had this node's registration; heartbeat() takes
  // 0 as the sign that it had run out.
  wasKnown = r.integer == 1;
  registered_ = true;
  return true;
}

// After a (re)registration: the directory holds exactly this node's rooms, as they are now.
void ClusterNode::relistAll() {
  std::string error;
  RedisReply known;
  if (!redis_.command({"SMEMBERS", settings_.prefix + "node-rooms:" + nodeId_}, known, error)) return lost(error);
  std::vector<RedisCommand> cmds;
  for (auto& e : known.elements)
    if (!mine_.count(e.str)) cmds.push_back(eval(scripts::kRelease, {e.str, nodeId_}));  // a claim nobody awaits
  // Replies come back in the order of the commands, so those of the releases fill the places
  // before this index.
  size_t firstClaim = cmds.size();
  std::vector<const ClusterListing*> order;
  for (auto& [key, l] : mine_) {
    order.push_back(&l);
    cmds.push_back(eval(scripts::kClaim, {key, nodeId_}));
    // A room that was claimed but not yet published has only its key in mine_, so it is claimed
    // again without a listing.
    if (!l.gameVersion.empty() || !l.name.empty()) cmds.push_back(listCommand(l));
  }
  std::vector<RedisReply> replies;
  if (!redis_.pipeline(cmds, replies, error)) return lost(error);
  size_t at = firstClaim;
  for (auto* l : order) {
    if (replies[at].integer == 0) {
      nameConflicts_++;
      if (log_)
        log_->warn("event=cluster_name_conflict node={} room={} (another node took the name while this one was "
                   "away: the room stays on this node, out of the directory)",
                   nodeId_, quoted(l->name));
    }
    // Steps over one reply for the claim and one more if a listing was sent, so the condition must
    // stay the same as in the loop above. With 3 releases the first room is at 3; if it was
    // listed, the next one is at 5.
    at += (!l->gameVersion.empty() || !l->name.empty()) ? 2 : 1;
  }
  listingUpdates_ += cmds.size();
}

void ClusterNode::heartbeat() {
  // Set before the call, so that a failed heartbeat is not repeated immediately.
  nextHeartbeatMs_ = steadyMs() + settings_.heartbeatMs;
  ServerFigures f = figures_ ? figures_() : ServerFigures{};
  std::vector<RedisCommand> cmds{
      eval(scripts::kHeartbeat, {nodeId_, publicUrl_, std::to_string(settings_.nodeTtlMs), std::to_string(startedMs_),
                                 std::to_string(f.connections), std::to_string(f.rooms), std::to_string(f.players),
                                 f.draining ? "1" : "0"}),
      eval(scripts::kSweep, {}), eval(scripts::kSummary, {})};
  std::vector<RedisReply> r;
  std::string error;
  if (!redis_.pipeline(cmds, r, error)) return lost(error);
  // An error reply is treated like a lost connection, because reconnecting loads the scripts again
  // and that cures a Redis that no longer knows them.
  for (auto& reply : r)
    if (reply.isError()) return lost(reply.str);
  if (r[0].integer == 0) {
    // The node's registration ran out (the heartbeat came too late, or Redis forgot it): its rooms may
    // have been swept, so they are listed again.
    if (log_) log_->warn("event=cluster_registration_lost node={} rooms={}", nodeId_, mine_.size());
    relistAll();
  }
  if (r[1].elements.size() == 2 && r[1].elements[0].integer > 0) {
    swept_ += uint64_t(r[1].elements[0].integer);
    if (log_)
      log_->info("event=cluster_nodes_swept nodes={} rooms={}", r[1].elements[0].integer, r[1].elements[1].integer);
  }
  if (r[2].elements.size() == 4) {
    // Other threads read these through figures(), hence the separate mutex, held only for the
    // copying.
    std::lock_guard lock(figuresMutex_);
    figuresSeen_.nodes = uint64_t(r[2].elements[0].integer);
    figuresSeen_.rooms = uint64_t(r[2].elements[1].integer);
    figuresSeen_.players = uint64_t(r[2].elements[2].integer);
    figuresSeen_.connections = uint64_t(r[2].elements[3].integer);
  }
}

void ClusterNode::lost(const std::string& why) {
  redis_.disconnect();
  registered_ = false;
  errors_++;
  lastError_ = why;
  // exchange() returns the former state, so the warning is logged once when the directory goes
  // away and not at each failed attempt.
  if (available_.exchange(false) && log_)
    log_->warn("event=cluster_unavailable node={} reason={} (serving this node's rooms; trying again)", nodeId_,
               quoted(why));
}

// Redis is away: questions are answered at once, and what the node lists is kept for its return.
void ClusterNode::failQuestions(std::deque<Request>& batch) {
  for (auto& req : batch) {
    if (auto* c = std::get_if<Claim>(&req)) c->done(ClusterAnswer::Unavailable);
    else if (auto* q = std::get_if<Question>(&req)) q->done(ClusterAnswer::Unavailable, {});
    else if (auto* p = std::get_if<Publish>(&req)) mine_[p->listing.key] = std::move(p->listing);
    else if (auto* r = std::get_if<Release>(&req)) mine_.erase(r->key);
  }
}

void ClusterNode::process(std::deque<Request>& batch) {
  // Of several listings of one room only the last is sent (unless a claim or release lies between).
  std::vector<bool> skip(batch.size(), false);
  std::set<std::string> later;
  // Goes backwards, so the first listing met for a key is the last one in the batch. For publish,
  // publish, claim, publish of one room, the final one is sent, the claim clears the key, the
  // second is sent and the first is skipped.
  for (size_t i = batch.size(); i-- > 0;) {
    if (auto* p = std::get_if<Publish>(&batch[i])) {
      if (!later.insert(p->listing.key).second) skip[i] = true;
    } else if (auto* c = std::get_if<Claim>(&batch[i])) {
      later.erase(c->key);
    } else if (auto* r = std::get_if<Release>(&batch[i])) {
      later.erase(r->key);
    }
  }
  std::vector<RedisCommand> cmds;
  for (size_t i = 0; i < batch.size(); ++i) {
    auto& req = batch[i];
    if (auto* c = std::get_if<Claim>(&req)) cmds.push_back(eval(scripts::kClaim, {c->key, nodeId_}));
    else if (auto* q = std::get_if<Question>(&req)) cmds.push_back(eval(q->script, q->args));
    else if (auto* p = std::get_if<Publish>(&req)) {
      if (!skip[i]) cmds.push_back(listCommand(p->listing));
    } else if (auto* r = std::get_if<Release>(&req)) cmds.push_back(eval(scripts::kRelease, {r->key, nodeId_}));
  }
  std::vector<RedisReply> replies;
  std::string error;
  bool ok = redis_.pipeline(cmds, replies, error);
  if (!ok) lost(error);
  size_t at = 0;
  for (size_t i = 0; i < batch.size(); ++i) {
    auto& req = batch[i];
    // Has to mirror the choice made when the commands were built, or the index would drift and
    // requests would receive each other's replies.
    bool sent = !std::holds_alternative<Publish>(req) || !skip[i];
    const RedisReply* reply = ok && sent ? &replies[at] : nullptr;
    if (sent) at++;
    if (reply && reply->isError()) {
      errors_++;
      if (log_) log_->warn("event=cluster_error node={} reason={}", nodeId_, quoted(reply->str));
      // From here on a refused request is handled like one without a reply; the others in the
      // batch keep their own results.
      reply = nullptr;
    }
    if (auto* c = std::get_if<Claim>(&req)) {
      if (!reply || reply->integer < 0) {
        if (reply) registered_ = false;  // registered again (and everything listed) before the next question
        c->done(ClusterAnswer::Unavailable);
      } else if (reply->integer == 0) {
        c->done(ClusterAnswer::No);
      } else {
        // Recorded before the callback runs. emplace() does not overwrite, so claiming a room that
        // is already listed keeps its details.
        mine_.emplace(c->key, ClusterListing{c->key});
        c->done(ClusterAnswer::Yes);
      }
    } else if (auto* q = std::get_if<Question>(&req)) {
      NodeAddress at;
      if (!reply) q->done(ClusterAnswer::Unavailable, {});
      else if (nodeOf(*reply, at)) q->done(ClusterAnswer::Yes, at);
      else q->done(ClusterAnswer::No, {});
    } else if (auto* p = std::get_if<Publish>(&req)) {
      if (sent) listingUpdates_++;
      // Done for skipped and failed listings too, so that mine_ holds the latest state for the
      // next relistAll().
      mine_[p->listing.key] = std::move(p->listing);
    } else if (auto* r = std::get_if<Release>(&req)) {
      listingUpdates_++;
      mine_.erase(r->key);
    }
  }
  if (!registered_ && redis_.connected()) {
    available_ = false;
    // The connection works but the directory does not know the node, so the 500 ms pause is lifted
    // and the next turn registers at once. After a lost connection the pause stays.
    nextConnectMs_ = 0;
  }
}

// Mixes two sources: totals of the whole cluster, as old as the last successful heartbeat, and
// this node's own counters as they are now.
DirectoryFigures ClusterNode::figures() const {
  DirectoryFigures f;
  {
    std::lock_guard lock(figuresMutex_);
    f = figuresSeen_;
  }
  f.up = available();
  f.questions = questions_;
  f.listingUpdates = listingUpdates_;
  f.errors = errors_;
  f.reconnects = reconnects_;
  f.nameConflicts = nameConflicts_;
  f.swept = swept_;
  return f;
}

// Writes the Prometheus text format: for each metric a HELP line, a TYPE line and the sample, such
// as "zarnimix_cluster_up 1".
std::string ClusterNode::metrics() const {
  auto f = figures();
  std::ostringstream out;
  auto metric = [&](const char* name, const char* type, const char* help, auto value) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n' << name << ' ' << value << '\n';
  };
  metric("zarnimix_cluster_up", "gauge", "1 while the room directory in Redis answers this node.", f.up ? 1 : 0);
  metric("zarnimix_cluster_nodes", "gauge", "Live nodes in the directory (at the last heartbeat).", f.nodes);
  metric("zarnimix_cluster_rooms", "gauge", "Rooms of all live nodes (from their heartbeats).", f.rooms);
  metric("zarnimix_cluster_players", "gauge", "Players of all live nodes (from their heartbeats).", f.players);
  metric("zarnimix_cluster_connections", "gauge", "Connections of all live nodes (from their heartbeats).",
         f.connections);
  metric("zarnimix_cluster_questions_total", "counter", "Claims and look-ups this node asked the directory.",
         f.questions);
  metric("zarnimix_cluster_listing_updates_total", "counter", "Room listings this node wrote to the directory.",
         f.listingUpdates);
  metric("zarnimix_cluster_errors_total", "counter", "Directory calls that failed (Redis away or refusing).", f.errors);
  metric("zarnimix_cluster_registrations_total", "counter", "Times this node registered (again) with the directory.",
         f.reconnects);
  metric("zarnimix_cluster_name_conflicts_total", "counter",
         "Rooms of this node whose name another node took while this one was away.", f.nameConflicts);
  metric("zarnimix_cluster_nodes_swept_total", "counter", "Nodes this node removed after their heartbeat ran out.",
         f.swept);
  // The value is a constant 1 and the information is in the label. The id consists of hexadecimal
  // digits, so it needs no escaping.
  out << "# HELP zarnimix_cluster_node_info This node's id in the cluster.\n# TYPE zarnimix_cluster_node_info gauge\n"
      << "zarnimix_cluster_node_info{node=\"" << nodeId_ << "\"} 1\n";
  return out.str();
}

}  // namespace zx::server::cluster
