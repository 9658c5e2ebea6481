#include "server/cluster/redis_client.h"

#include <hiredis/hiredis.h>

#include <cerrno>
#include <charconv>

namespace zx::server::cluster {

namespace {

// Splits into whole seconds and the remaining microseconds: 1500 ms gives 1 s and 500000 us.
timeval toTimeval(int ms) { return timeval{ms / 1000, (ms % 1000) * 1000}; }

// Copies by length, so strings may hold zero bytes, and recurses for nested arrays. The result
// stays valid after the hiredis reply is freed.
RedisReply convert(const redisReply* r) {
  RedisReply out;
  switch (r->type) {
    case REDIS_REPLY_INTEGER:
      out.type = RedisReply::Type::Integer;
      out.integer = r->integer;
      break;
    case REDIS_REPLY_STRING:
      out.type = RedisReply::Type::String;
      out.str.assign(r->str, r->len);
      break;
    case REDIS_REPLY_STATUS:
      out.type = RedisReply::Type::Status;
      out.str.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ERROR:
      out.type = RedisReply::Type::Error;
      out.str.assign(r->str, r->len);
      break;
    case REDIS_REPLY_ARRAY:
      out.type = RedisReply::Type::Array;
      for (size_t i = 0; i < r->elements; ++i) out.elements.push_back(convert(r->element[i]));
      break;
    default: break;  // nil
  }
  return out;
}

}  // namespace

// Leaves out user and password, which keeps them out of the error messages built from it.
std::string RedisUrl::text() const {
  return "redis://" + host + ":" + std::to_string(port) + "/" + std::to_string(db);
}

std::optional<RedisUrl> parseRedisUrl(const std::string& text, std::string& error) {
  const std::string scheme = "redis://";
  if (text.rfind(scheme, 0) != 0) {
    error = "the cluster's directory must be a redis://HOST:PORT/N address, not \"" + text + "\"";
    return std::nullopt;
  }
  RedisUrl url;
  std::string rest = text.substr(scheme.size());
  // The last '@' ends the credentials and the first ':' splits them, so a password may contain
  // both: "u:a@b:c@host" gives user "u", password "a@b:c" and host "host". Without a colon the
  // whole part is the password.
  if (auto at = rest.rfind('@'); at != std::string::npos) {
    std::string credentials = rest.substr(0, at);
    rest = rest.substr(at + 1);
    auto colon = credentials.find(':');
    if (colon == std::string::npos) {
      url.password = credentials;
    } else {
      url.user = credentials.substr(0, colon);
      url.password = credentials.substr(colon + 1);
    }
  }
  std::string hostPort = rest, db;
  if (auto slash = rest.find('/'); slash != std::string::npos) {
    hostPort = rest.substr(0, slash);
    db = rest.substr(slash + 1);
  }
  // The whole string must be digits in range: "63x" stops early and fails, as does an empty
  // string.
  auto number = [](const std::string& s, long lo, long hi, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= lo && out <= hi;
  };
  if (auto colon = hostPort.rfind(':'); colon != std::string::npos && hostPort.find(']') == std::string::npos) {
    long port = 0;
    if (!number(hostPort.substr(colon + 1), 1, 65535, port)) {
      error = "the port of the cluster's directory " + url.text() + " must be 1 to 65535";
      return std::nullopt;
    }
    url.port = uint16_t(port);
    hostPort = hostPort.substr(0, colon);
  }
  // An empty host or database keeps the default from RedisUrl.
  if (!hostPort.empty()) url.host = hostPort;
  if (!db.empty()) {
    long n = 0;
    if (!number(db, 0, 1 << 20, n)) {
      error = "the database of the cluster's directory must be a number, not \"" + db + "\"";
      return std::nullopt;
    }
    url.db = int(n);
  }
  return url;
}

RedisClient::~RedisClient() { disconnect(); }

void RedisClient::disconnect() {
  if (ctx_) redisFree(ctx_);
  ctx_ = nullptr;
}

bool RedisClient::connect(const RedisUrl& url, int timeoutMs, std::string& error) {
  disconnect();
  redisContext* c = redisConnectWithTimeout(url.host.c_str(), url.port, toTimeval(timeoutMs));
  if (!c || c->err) {
    error = "cannot connect to " + url.text() + ": " + (c ? std::string(c->errstr) : "out of memory");
    if (c) redisFree(c);
    return false;
  }
  redisSetTimeout(c, toTimeval(timeoutMs));
  redisEnableKeepAlive(c);
  // Must be set before the setup commands, since pipeline() talks through ctx_.
  ctx_ = c;
  std::vector<RedisCommand> setup;
  // AUTH goes first because a server that requires a password refuses SELECT until then.
  if (!url.password.empty())
    setup.push_back(url.user.empty() ? RedisCommand{"AUTH", url.password} : RedisCommand{"AUTH", url.user, url.password});
  setup.push_back({"SELECT", std::to_string(url.db)});
  std::vector<RedisReply> replies;
  // On failure pipeline() has already closed the connection.
  if (!pipeline(setup, replies, error)) return false;
  for (auto& r : replies)
    if (r.isError()) {
      error = url.text() + " refused the connection: " + r.str;
      disconnect();
      return false;
    }
  return true;
}

// True means every command got an answer, in order; an answer may still be a Redis error, which
// the caller checks. On false, replies may hold the answers that came before the failure.
bool RedisClient::pipeline(const std::vector<RedisCommand>& commands, std::vector<RedisReply>& replies,
                           std::string& error) {
  replies.clear();
  if (!ctx_) {
    error = "not connected";
    return false;
  }
  std::vector<const char*> argv;
  std::vector<size_t> lens;
  for (auto& cmd : commands) {
    argv.clear();
    lens.clear();
    for (auto& a : cmd) {
      argv.push_back(a.data());
      lens.push_back(a.size());
    }
    // Only appends to hiredis's output buffer; the first redisGetReply below sends the whole
    // batch.
    redisAppendCommandArgv(ctx_, int(argv.size()), argv.data(), lens.data());
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    void* raw = nullptr;
    if (redisGetReply(ctx_, &raw) != REDIS_OK || !raw) {
      // Read errno and errstr before disconnect(), which frees the context.
      error = ctx_->err == REDIS_ERR_IO && (errno == EAGAIN || errno == EWOULDBLOCK)
                  ? std::string("no answer in time")
                  : std::string(ctx_->errstr[0] ? ctx_->errstr : "connection lost");
      // A late answer left on the connection would be taken for the reply to the next command, so
      // it cannot be reused.
      disconnect();
      return false;
    }
    auto* reply = static_cast<redisReply*>(raw);
    replies.push_back(convert(reply));
    freeReplyObject(reply);
  }
  return true;
}

bool RedisClient::command(const RedisCommand& cmd, RedisReply& reply, std::string& error) {
  std::vector<RedisReply> replies;
  if (!pipeline({cmd}, replies, error)) return false;
  // Success guarantees one reply per command, so front() exists.
  reply = std::move(replies.front());
  return true;
}

}  // namespace zx::server::cluster
