#pragma once
// A small blocking Redis client over hiredis for the cluster's directory thread: one connection, every
// call bounded by a time-out, commands sent in pipelines (all of a batch written at once, then their
// replies read in order). Not thread-safe: one thread owns it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace zx::server::cluster {

// redis://[[USER]:PASSWORD@]HOST[:PORT][/DB]
struct RedisUrl {
  std::string host = "127.0.0.1";
  uint16_t port = 6379;
  int db = 0;
  std::string user, password;
  // The address without the password, for logs.
  std::string text() const;
};
std::optional<RedisUrl> parseRedisUrl(const std::string& text, std::string& error);

struct RedisReply {
  enum class Type { Nil, Integer, String, Array, Status, Error } type = Type::Nil;
  int64_t integer = 0;
  std::string str;  // string, status or error text
  std::vector<RedisReply> elements;
  bool isError() const { return type == Type::Error; }
};

using RedisCommand = std::vector<std::string>;

class RedisClient {
 public:
  RedisClient() = default;
  ~RedisClient();
  RedisClient(const RedisClient&) = delete;
  RedisClient& operator=(const RedisClient&) = delete;

  // Connects (and authenticates and selects the database); false with the reason.
  bool connect(const RedisUrl& url, int timeoutMs, std::string& error);
  void disconnect();
  bool connected() const { return ctx_ != nullptr; }
  // Replies in the order of the commands (a command Redis refused has an Error reply). False when the
  // connection failed or timed out: it is closed then, and `error` says why.
  bool pipeline(const std::vector<RedisCommand>& commands, std::vector<RedisReply>& replies, std::string& error);
  bool command(const RedisCommand& command, RedisReply& reply, std::string& error);

 private:
  redisContext* ctx_ = nullptr;
};

}  // namespace zx::server::cluster
