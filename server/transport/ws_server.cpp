// The WebSocket transport: event loops, one per thread, each with an engine shard. The only server
// translation unit that touches sockets.
//
// Per turn of a loop on epoll (the default, and always for TLS connections): one epoll_wait; for each
// readable socket, reads of up to 256 KiB (until a short read, the socket is edge-triggered); then one
// sendmsg per connection that got anything, gathering all its queued messages. On io_uring (io =
// io_uring): one io_uring_enter that sends what the last turn queued and waits; every receive that came
// back is handled (the sockets receive continuously into the ring's buffers), then one gathered send per
// connection that got anything is queued for the next enter. A message for several receivers is
// encoded once and shared; only the two to ten bytes of frame header are per receiver. Nothing on this
// path takes a lock or wakes another thread: a connection that joins a room held by another shard is
// handed over to that thread once, with its socket, its unread bytes and its queue.
#include "server/transport/ws_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <spdlog/spdlog.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <atomic>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/wire/utf8.h"
#include "server/engine/text_checks.h"
#include "server/transport/io_ring.h"
#include "server/transport/metrics.h"
#include "server/transport/ws_frames.h"

namespace zx::server {

namespace {
namespace http = boost::beast::http;

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

uint16_t closeCodeFor(wire::ErrorCode code) {
  switch (code) {
    case wire::ErrorCode::ServerShutdown: return ws::kGoingAway;
    case wire::ErrorCode::MessageTooLarge: return ws::kTooBig;
    case wire::ErrorCode::IdleTimeout:
    case wire::ErrorCode::SeatTakenOver: return ws::kNormal;
    case wire::ErrorCode::TooSlow:
    case wire::ErrorCode::ConnectionLimit: return ws::kTryAgainLater;
    default: return ws::kPolicy;
  }
}

std::string acceptKey(const std::string& key) {
  std::string in = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(in.data()), in.size(), digest);
  unsigned char out[64];
  int n = EVP_EncodeBlock(out, digest, SHA_DIGEST_LENGTH);
  return std::string(reinterpret_cast<char*>(out), size_t(n));
}

std::string peerName(const sockaddr_storage& addr) {
  char host[INET6_ADDRSTRLEN] = "unknown";
  uint16_t port = 0;
  if (addr.ss_family == AF_INET) {
    auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, host, sizeof host);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, host, sizeof host);
    port = ntohs(a->sin6_port);
  }
  return std::string(host) + ":" + std::to_string(port);
}

std::atomic<int> gSignal{0};
std::atomic<int> gSignalWakeFd{-1};
void onSignal(int sig) {
  gSignal = sig;
  uint64_t one = 1;
  int fd = gSignalWakeFd.load();
  if (fd >= 0) (void)!::write(fd, &one, sizeof one);
}

std::string tlsError() {
  unsigned long e = ERR_get_error();
  ERR_clear_error();
  const char* why = e ? ERR_reason_error_string(e) : nullptr;
  return why ? why : "unreadable (" + std::string(std::strerror(errno)) + ")";
}

constexpr size_t kReadChunk = 256 * 1024;

// What a completion of the ring is for: the low bits of its tag (the rest is the connection).
constexpr uint64_t kReceiveTag = 1, kSendTag = 2, kTagBits = 3;
constexpr uint64_t kEpollTag = 3;  // the loop's epoll, for the listener, the wake-up and TLS sockets

// Ring sockets block: the ring waits for them itself (a non-blocking one could answer EAGAIN to it).
void setBlocking(int fd, bool blocking) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

// Something registered with a loop's epoll.
struct Pollable {
  virtual ~Pollable() = default;
  virtual void onEvents(uint32_t events) = 0;
};

}  // namespace

class WsServer::Impl {
 public:
  class Shard;
  class Conn;

  Impl(WsServerOptions options, EngineSettings settings, std::shared_ptr<spdlog::logger> log)
      : options_(std::move(options)), settings_(std::move(settings)), log_(std::move(log)), started_(steadyMs()) {}
  ~Impl();

  int64_t uptimeMs() const { return steadyMs() - started_; }
  bool start(std::string& error);
  void requestStop(const std::string& reason);
  void wait();
  std::string metrics();
  std::string health();
  void stopOnSignals();
  uint16_t port() const { return boundPort_; }
  bool running() const { return !shards_.empty() && !joined_; }

  WsServerOptions options_;
  EngineSettings settings_;
  std::shared_ptr<spdlog::logger> log_;
  int64_t started_;
  std::shared_ptr<Directory> directory_;
  std::vector<std::unique_ptr<Shard>> shards_;
  int listenFd_ = -1;
  uint16_t boundPort_ = 0;
  SSL_CTX* tls_ = nullptr;
  std::atomic<bool> stopping_{false};
  bool joined_ = false;
  std::atomic<uint64_t> httpRequests_{0}, upgrades_{0}, droppedUnreliable_{0};
  std::atomic<int64_t> pendingHandshakes_{0}, sockets_{0};
  size_t maxSockets_ = 0;
  std::atomic<size_t> nextShard_{0};  // accepted sockets beyond this are closed at once (the descriptors must last)
  std::atomic<int64_t> drainDeadline_{0};  // uptime at which a drain gives up waiting (0: not draining)
  std::string drainReason_;
  void requestDrain(const std::string& reason);
  ServerFigures figures() const;
  void checkDrain();
};

// ---------------------------------------------------------------- one event loop and its engine

class WsServer::Impl::Shard : public Pollable {
 public:
  Shard(Impl& server, int index) : server_(server), index_(index), readBuf_(kReadChunk), plainBuf_(kReadChunk) {
    ep_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.ptr = static_cast<Pollable*>(this);
    epoll_ctl(ep_, EPOLL_CTL_ADD, wakeFd_, &ev);
    engine_ = std::make_unique<Engine>(server.settings_, [&s = server] { return s.uptimeMs(); }, server.log_,
                                       server.directory_, index);
    heartbeat_ = steadyMs();
  }
  ~Shard() override;

  // From any thread: runs `f` on this loop's thread.
  void post(std::function<void()> f) {
    bool wake;
    {
      std::lock_guard lock(inboxMutex_);
      wake = inbox_.empty();
      inbox_.push_back(std::move(f));
    }
    if (wake) {
      uint64_t one = 1;
      (void)!::write(wakeFd_, &one, sizeof one);
    }
  }
  void listen(int fd) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLEXCLUSIVE;
    ev.data.ptr = &listenerTag_;
    epoll_ctl(ep_, EPOLL_CTL_ADD, fd, &ev);
  }
  void startThread() {
    thread_ = std::thread([this] { run(); });
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }

  void add(const std::shared_ptr<Conn>& c, int fd);
  void release(Conn* c, int fd);
  void markDirty(Conn* c);
  void markTooSlow(Conn* c) { tooSlow_.push_back(c); }
  void receiveAgain(Conn* c) { receiveAgain_.push_back(c); }
  void bury(Conn* c) { graves_.push_back(c); }
  void watchHttp(Conn* c) { http_.push_back(c); }
  void watchClosing(Conn* c) { closing_.push_back(c); }
  int wakeFdForSignals() const { return wakeFd_; }

  Impl& server_;
  int index_;
  std::unique_ptr<Engine> engine_;
  std::vector<uint8_t> readBuf_, plainBuf_;  // shared by this loop's connections
  std::atomic<int64_t> heartbeat_;
  int64_t nowMs_ = 0;
  bool stopping_ = false;
  int64_t stopDeadline_ = 0;

 private:
  void run();
  int epollTurn(int timeoutMs);
  int ringTurn(int timeoutMs);
  void pollEpoll();
  void onCompletion(const IoRing::Completion& c, bool& epollReady);
  void settleRing();
  void onEvents(uint32_t) override;  // the wake-up eventfd
  void accept();
  void tick();
  void endOfTurn();

  struct ListenerTag : Pollable {
    Shard* shard = nullptr;
    void onEvents(uint32_t) override { shard->accept(); }
  } listenerTag_;

  int ep_ = -1, wakeFd_ = -1;
  std::thread thread_;
  std::mutex inboxMutex_;
  std::vector<std::function<void()>> inbox_;
  std::unordered_map<Conn*, std::shared_ptr<Conn>> conns_;
  // Ended connections whose requests in the ring have not all come back: kept until they have.
  std::unordered_map<Conn*, std::shared_ptr<Conn>> leaving_;
  std::vector<Conn*> dirty_, tooSlow_, graves_, http_, closing_, receiveAgain_;
  int64_t nextTickMs_ = 0;
  std::chrono::steady_clock::time_point waitEnded_;  // when this turn's wait came back
  IoRing ring_;
  friend class Conn;
};

// ---------------------------------------------------------------- one client socket

class WsServer::Impl::Conn : public Sink, public Pollable, public std::enable_shared_from_this<Conn> {
 public:
  enum class State { Http, WebSocket, Closing, Dead };

  Conn(Shard& shard, int fd, std::string peer)
      : shard_(&shard), fd_(fd), peer_(std::move(peer)),
        frames_(2 * size_t(std::max(1, shard.server_.settings_.limits.maxMessageBytes))) {
    httpDeadline_ = steadyMs() + shard.server_.options_.httpTimeoutMs;
    if (auto* tls = shard.server_.tls_) {
      ssl_ = SSL_new(tls);
      rbio_ = BIO_new(BIO_s_mem());
      wbio_ = BIO_new(BIO_s_mem());
      SSL_set_bio(ssl_, rbio_, wbio_);
      SSL_set_accept_state(ssl_);
    }
  }
  ~Conn() override {
    if (ssl_) SSL_free(ssl_);
    if (fd_ >= 0) {
      ::close(fd_);
      shard_->server_.sockets_--;
    }
    shard_->server_.directory_->releaseMemory(queuedBytes_);
  }

  // ---- Sink: called by this shard's engine, on this thread.
  void send(const SharedBytes& message, bool reliable) override {
    if (state_ == State::Dead || closeQueued_) return;
    auto& server = shard_->server_;
    if (!shedding_) {
      bool over = queuedBytes_ + message->size() > server.options_.maxQueuedBytes;
      // Past the memory budget only a connection with little waiting may queue more.
      auto& dir = *server.directory_;
      if (!over && queuedBytes_ > 64 * 1024 && dir.memoryBudget() && dir.memoryUsed() > dir.memoryBudget()) over = true;
      if (over) {
        if (!reliable) {
          server.droppedUnreliable_++;
          return;
        }
        if (!tooSlow_) {
          tooSlow_ = true;
          shard_->markTooSlow(this);
        }
        return;
      }
    }
    if (tooSlow_ && !shedding_) return;
    Out o;
    o.payload = message;
    o.headLen = uint8_t(ws::writeHeader(o.head, ws::Opcode::Binary, message->size()));
    queue(std::move(o));
  }

  void close(wire::ErrorCode code, const std::string& reason) override {
    id_ = 0;
    closeAfter(closeCode_ ? closeCode_ : closeCodeFor(code), reason);
  }

  void migrate(int shard, Handoff handoff) override {
    moveTo_ = shard;
    handoff_ = std::make_unique<Handoff>(std::move(handoff));
    id_ = 0;
  }

  // A migration asked for outside a read (in the answer of the cluster's directory) is done now.
  void settle() override {
    if (state_ != State::Dead && moveTo_ >= 0) moveNow();
  }

  // ---- events from the loop
  void onEvents(uint32_t events) override {
    if (state_ == State::Dead) return;
    // A connection handed to another loop belongs to that loop from then on: not a field more here.
    if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) && readAll()) return;
    if (state_ != State::Dead && (events & EPOLLOUT)) {
      writable_ = true;
      if (!out_.empty() || !rawOut_.empty()) shard_->markDirty(this);
    }
  }

  void flush();
  void shed();
  void tick(int64_t now);
  void adopt(Shard& target);
  void moveNow();

  // ---- on a ring loop
  uint64_t tag(uint64_t kind) const { return reinterpret_cast<uint64_t>(this) | kind; }
  void startReceiving() {
    receiving_ = true;
    shard_->ring_.receive(fd_, tag(kReceiveTag));
  }
  void onReceived(const IoRing::Completion& c);
  void onSent(int res);
  bool ringIdle() const { return !receiving_ && !sending_; }
  // A move asked for while requests were in the ring happens once they have all come back.
  void finishMove() {
    moveTo_ = std::exchange(movingTo_, -1);
    moveNow();
  }
  bool hasTls() const { return ssl_ != nullptr; }

  int fd() const { return fd_; }
  bool dirty_ = false;
  State state_ = State::Http;
  bool onRing_ = false, receiving_ = false, sending_ = false;
  int movingTo_ = -1;
  std::string lostWhileMoving_;  // the end of the connection, seen during a move: told on arrival
  int moveTo_ = -1;

 private:
  struct Out {
    SharedBytes payload;  // shared by every receiver of the message
    std::vector<uint8_t> raw;  // or bytes of its own (HTTP answers, control frames)
    uint8_t head[10] = {};
    uint8_t headLen = 0;
    size_t sent = 0;
    size_t size() const { return headLen + (payload ? payload->size() : raw.size()); }
  };

  void queue(Out o) {
    size_t n = o.size();
    shard_->server_.directory_->addMemory(n);  // counted even past the budget: it is on its way out
    queuedBytes_ += n;
    out_.push_back(std::move(o));
    shard_->markDirty(this);
  }
  void queueRaw(std::vector<uint8_t> bytes) {
    Out o;
    o.raw = std::move(bytes);
    queue(std::move(o));
  }
  void queueRaw(const std::string& s) { queueRaw(std::vector<uint8_t>(s.begin(), s.end())); }

  bool readAll();  // true when the connection went to another loop
  void onBytes(uint8_t* data, size_t n);
  void onPlain(uint8_t* data, size_t n);
  void onHttp(uint8_t* data, size_t n);
  void onWebSocket(uint8_t* data, size_t n);
  void onClosingFrames(uint8_t* data, size_t n);
  bool frame(const ws::Frame& f);
  void handleRequest(http::request<http::string_body>& req);
  void respond(int status, const std::string& type, const std::string& body, bool keepAlive, bool head = false,
               const std::map<std::string, std::string>& extra = {});
  void upgrade(http::request<http::string_body>& req);
  void protocolViolation(uint16_t code, const std::string& why);
  void closeAfter(uint16_t code, const std::string& reason);
  void lost(const std::string& reason);
  void die();
  void sent(size_t n);
  size_t gather();
  void pumpTls();
  bool flushTls();

  Shard* shard_;
  int fd_;
  std::string peer_;
  ConnectionId id_ = 0;
  ws::FrameReader frames_;
  std::vector<uint8_t> pending_;  // bytes of an incomplete frame or request
  std::optional<http::request_parser<http::string_body>> parser_;
  int64_t httpDeadline_ = 0, closeDeadline_ = 0;
  bool awaitingAnswer_ = false, keepAlive_ = false;
  std::deque<Out> out_;
  size_t queuedBytes_ = 0;
  bool shutDown_ = false, clientClosed_ = false, webSocket_ = false;
  bool writable_ = true, closeQueued_ = false, tooSlow_ = false, shedding_ = false, countedHandshake_ = true;
  uint16_t closeCode_ = 0;
  std::unique_ptr<Handoff> handoff_;
  int64_t arrivedMs_ = 0;
  // TLS through memory buffers: what the socket brings goes into rbio_, what SSL writes comes out of wbio_.
  SSL* ssl_ = nullptr;
  BIO *rbio_ = nullptr, *wbio_ = nullptr;
  std::vector<uint8_t> rawOut_;  // encrypted bytes waiting for the socket
  size_t rawSent_ = 0;
  // The send in the ring (its iovecs must stay as they are until it comes back).
  std::vector<iovec> iov_;
  size_t gathered_ = 0;  // the queued messages it covers
  msghdr msg_{};
};

// ---------------------------------------------------------------- reading

bool WsServer::Impl::Conn::readAll() {
  auto& buf = shard_->readBuf_;
  while (state_ != State::Dead && moveTo_ < 0) {
    ssize_t n = ::recv(fd_, buf.data(), buf.size(), 0);
    if (n > 0) {
      arrivedMs_ = shard_->server_.uptimeMs();
      onBytes(buf.data(), size_t(n));
      if (size_t(n) < buf.size()) break;  // drained: the next edge tells of more
      continue;
    }
    if (n == 0) {
      lost("the client closed the connection");
      return false;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    lost(std::string("connection lost: ") + std::strerror(errno));
    return false;
  }
  if (moveTo_ < 0) return false;
  moveNow();
  return true;
}

// A receive of the ring came back: bytes, the end, or why it stopped.
void WsServer::Impl::Conn::onReceived(const IoRing::Completion& c) {
  if (!c.more) receiving_ = false;
  auto lose = [this](std::string reason) {
    if (movingTo_ >= 0)
      lostWhileMoving_ = std::move(reason);
    else
      lost(reason);
  };
  if (c.res > 0) {
    if (state_ == State::Dead) return;
    if (movingTo_ >= 0) {  // came before the cancel: the new loop takes it first
      pending_.insert(pending_.end(), c.data, c.data + c.res);
      return;
    }
    arrivedMs_ = shard_->server_.uptimeMs();
    onBytes(c.data, size_t(c.res));
    if (!receiving_ && state_ != State::Dead && moveTo_ < 0) startReceiving();
    return;
  }
  if (c.res == 0) return lose("the client closed the connection");
  if (c.res == -ECANCELED || state_ == State::Dead || movingTo_ >= 0) return;
  if (c.res == -ENOBUFS || c.res == -EINTR || c.res == -EAGAIN) {
    // The ring's buffers were all waiting to be handled: asked again once they are back.
    if (!receiving_) shard_->receiveAgain(this);
    return;
  }
  lose(std::string("connection lost: ") + std::strerror(-c.res));
}

void WsServer::Impl::Conn::onBytes(uint8_t* data, size_t n) {
  if (!ssl_) return onPlain(data, n);
  BIO_write(rbio_, data, int(n));
  auto& plain = shard_->plainBuf_;
  while (state_ != State::Dead && moveTo_ < 0) {
    int got = SSL_read(ssl_, plain.data(), int(plain.size()));
    if (got > 0) {
      onPlain(plain.data(), size_t(got));
      continue;
    }
    int err = SSL_get_error(ssl_, got);
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) break;
    if (err == SSL_ERROR_ZERO_RETURN) return lost("the client closed the connection");
    ERR_clear_error();
    return lost("TLS failed");  // a failed handshake never reached the engine
  }
  pumpTls();
}

void WsServer::Impl::Conn::onPlain(uint8_t* data, size_t n) {
  if (state_ == State::Http) return onHttp(data, n);
  if (state_ == State::WebSocket) return onWebSocket(data, n);
  if (state_ == State::Closing && webSocket_) onClosingFrames(data, n);
  // Else closing an HTTP connection: what the client still sends is not read any more.
}

// After our close frame only the client's close matters: with it the socket goes at once, as the
// server is the side that closes the TCP connection.
void WsServer::Impl::Conn::onClosingFrames(uint8_t* data, size_t n) {
  std::vector<uint8_t> joined;
  if (!pending_.empty()) {
    joined.swap(pending_);
    joined.insert(joined.end(), data, data + n);
    data = joined.data();
    n = joined.size();
  }
  size_t at = 0;
  while (at < n) {
    size_t used = 0;
    ws::Frame f;
    auto r = frames_.next(data + at, n - at, used, f);
    at += used;
    if (r == ws::FrameReader::Result::Error) {
      // Nothing more can be read from it: the deadline or its EOF ends it (closing now could turn
      // what it has not read yet, our Closing among it, into a reset).
      webSocket_ = false;
      pending_.clear();
      return;
    }
    if (r == ws::FrameReader::Result::NeedMore) break;
    if (f.opcode == ws::Opcode::Close) return die();
  }
  if (at < n && n - at < 64 * 1024) pending_.assign(data + at, data + n);
}

void WsServer::Impl::Conn::onHttp(uint8_t* data, size_t n) {
  pending_.insert(pending_.end(), data, data + n);
  while (state_ == State::Http && !awaitingAnswer_ && !pending_.empty()) {
    if (!parser_) {
      parser_.emplace();
      parser_->header_limit(8 * 1024);
      parser_->body_limit(shard_->server_.options_.httpHandler
                              ? shard_->server_.options_.httpHandler->maxBodyBytes()
                              : 4 * 1024);
      parser_->eager(true);
    }
    boost::beast::error_code ec;
    size_t used = parser_->put(boost::asio::buffer(pending_.data(), pending_.size()), ec);
    if (ec == http::error::need_more) ec = {};
    if (ec) {
      bool tooLarge = ec == http::error::body_limit;
      respond(tooLarge ? 413 : 400, "text/plain", tooLarge ? "request body too large\n" : "bad request\n", false);
      pending_.clear();
      return;
    }
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(used));
    if (!parser_->is_done()) {
      if (used == 0) return;
      continue;
    }
    auto req = parser_->release();
    parser_.reset();
    shard_->server_.httpRequests_++;
    handleRequest(req);
  }
  if (state_ == State::WebSocket && !pending_.empty()) {
    // A client may send its first messages in the same packet as the upgrade.
    std::vector<uint8_t> rest;
    rest.swap(pending_);
    onWebSocket(rest.data(), rest.size());
  }
}

void WsServer::Impl::Conn::onWebSocket(uint8_t* data, size_t n) {
  uint8_t* p = data;
  size_t size = n;
  std::vector<uint8_t> joined;
  if (!pending_.empty()) {
    joined.swap(pending_);
    joined.insert(joined.end(), data, data + n);
    p = joined.data();
    size = joined.size();
  }
  size_t at = 0;
  while (at < size && state_ == State::WebSocket && moveTo_ < 0) {
    size_t used = 0;
    ws::Frame f;
    auto r = frames_.next(p + at, size - at, used, f);
    at += used;
    if (r == ws::FrameReader::Result::NeedMore) break;
    if (r == ws::FrameReader::Result::Error) return protocolViolation(frames_.closeCode(), frames_.error());
    if (!frame(f)) break;  // closing: the rest is read for the client's close frame
  }
  if (at < size && state_ != State::Dead) {
    if (state_ == State::Closing && webSocket_) return onClosingFrames(p + at, size - at);
    pending_.assign(p + at, p + size);
  }
}

// One message or control frame; false when the connection ends with it.
bool WsServer::Impl::Conn::frame(const ws::Frame& f) {
  auto& engine = *shard_->engine_;
  switch (f.opcode) {
    case ws::Opcode::Binary:
      if (id_) engine.receive(id_, std::span<const uint8_t>(f.data, f.size), arrivedMs_);
      return state_ == State::WebSocket;
    case ws::Opcode::Text:
      if (!wire::validUtf8(std::string_view(reinterpret_cast<const char*>(f.data), f.size))) {
        protocolViolation(ws::kInvalidPayload, "a text message that is not UTF-8");
      } else {
        closeCode_ = ws::kPolicy;
        if (id_)
          engine.close(id_, wire::ErrorCode::ProtocolError,
                       "text frames are not accepted; send each MessagePack message in one binary frame");
      }
      return false;
    case ws::Opcode::Ping: {
      Out o;
      o.raw.assign(f.data, f.data + f.size);
      o.headLen = uint8_t(ws::writeHeader(o.head, ws::Opcode::Pong, f.size));
      queue(std::move(o));
      return true;
    }
    case ws::Opcode::Close: {
      // Answered with a close of the same code; then the socket goes once the client has taken it.
      uint16_t code = f.size >= 2 ? uint16_t((f.data[0] << 8) | f.data[1]) : uint16_t(ws::kNormal);
      if (id_) engine.lost(std::exchange(id_, 0), "the client closed the connection");
      closeAfter(code, "");
      clientClosed_ = true;
      return false;
    }
    default: return true;  // pong
  }
}

// A framing fault: the client is told with Closing (counted like every refusal), then the close code
// the WebSocket rules give for it.
void WsServer::Impl::Conn::protocolViolation(uint16_t code, const std::string& why) {
  closeCode_ = code;
  auto errorCode = code == ws::kTooBig ? wire::ErrorCode::MessageTooLarge : wire::ErrorCode::ProtocolError;
  std::string reason = code == ws::kTooBig ? "message over the limit of the transport" : "malformed frame: " + why;
  if (id_)
    shard_->engine_->close(id_, errorCode, reason);
  else
    closeAfter(code, reason);
}

void WsServer::Impl::Conn::lost(const std::string& reason) {
  if (state_ == State::Dead) return;
  if (id_) shard_->engine_->lost(std::exchange(id_, 0), reason);
  die();
}

void WsServer::Impl::Conn::die() {
  if (state_ == State::Dead) return;
  if (state_ == State::Http && countedHandshake_) shard_->server_.pendingHandshakes_--;
  state_ = State::Dead;
  shard_->bury(this);
}

// ---------------------------------------------------------------- HTTP

void WsServer::Impl::Conn::handleRequest(http::request<http::string_body>& req) {
  auto& server = shard_->server_;
  std::string_view target(req.target().data(), req.target().size());
  auto q = target.find('?');
  std::string path(target.substr(0, q));
  bool head = req.method() == http::verb::head;
  keepAlive_ = req.keep_alive() && !server.stopping_;
  if (boost::beast::websocket::is_upgrade(req)) {
    if (path == server.options_.path && !server.stopping_) return upgrade(req);
    return respond(404, "text/plain", "no room service at this path\n", keepAlive_);
  }
  if (path == "/healthz" && (req.method() == http::verb::get || head)) {
    if (server.stopping_) return respond(503, "text/plain", "stopping\n", keepAlive_, head);
    if (server.directory_->draining) return respond(503, "text/plain", "draining\n", keepAlive_, head);
    auto problem = server.health();
    if (!problem.empty()) return respond(503, "text/plain", problem + "\n", keepAlive_, head);
    return respond(200, "text/plain", "ok\n", keepAlive_, head);
  }
  if (path == "/metrics" && (req.method() == http::verb::get || head))
    return respond(200, "text/plain; version=0.0.4", server.metrics(), keepAlive_, head);
  if (auto handler = server.options_.httpHandler) {
    HttpRequest r;
    r.method = std::string(req.method_string());
    r.path = path;
    if (q != std::string_view::npos) r.query = std::string(target.substr(q + 1));
    for (auto& field : req) {
      std::string name(field.name_string());
      for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
      r.headers[name] = std::string(field.value());
    }
    r.body = std::move(req.body());
    r.peer = peer_;
    awaitingAnswer_ = true;
    std::weak_ptr<Conn> weak = shared_from_this();
    Shard* shard = shard_;
    handler->handle(std::move(r), [weak, shard, head](HttpAnswer a) {
      shard->post([weak, head, a = std::move(a)] {
        auto self = weak.lock();
        if (!self || self->state_ != State::Http) return;
        self->awaitingAnswer_ = false;
        self->respond(a.status, a.contentType, a.body, self->keepAlive_, head, a.headers);
        if (!self->pending_.empty() && self->state_ == State::Http) self->onHttp(nullptr, 0);
      });
    });
    return;
  }
  if (req.method() != http::verb::get && !head)
    return respond(405, "text/plain", "only GET is served\n", keepAlive_);
  respond(404, "text/plain", "not found\n", keepAlive_, head);
}

void WsServer::Impl::Conn::respond(int status, const std::string& type, const std::string& body, bool keepAlive,
                                   bool head, const std::map<std::string, std::string>& extra) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " +
                    std::string(http::obsolete_reason(http::status(status))) +
                    "\r\nServer: zarnimix-server\r\nContent-Type: " + type +
                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  for (auto& [k, v] : extra) out += k + ": " + v + "\r\n";
  out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (!head) out += body;
  queueRaw(out);
  if (!keepAlive) closeAfter(0, "");
}

void WsServer::Impl::Conn::upgrade(http::request<http::string_body>& req) {
  auto key = req[http::field::sec_websocket_key];
  if (key.empty() || req[http::field::sec_websocket_version] != "13")
    return respond(400, "text/plain", "a WebSocket upgrade needs Sec-WebSocket-Key and version 13\n", false);
  // No extension is offered (permessage-deflate included): every frame travels as it is.
  queueRaw("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
           acceptKey(std::string(key)) + "\r\nServer: zarnimix-server\r\n\r\n");
  state_ = State::WebSocket;
  webSocket_ = true;
  auto& server = shard_->server_;
  server.pendingHandshakes_--;
  countedHandshake_ = false;
  server.upgrades_++;
  id_ = shard_->engine_->open(shared_from_this(), peer_);
}

// ---------------------------------------------------------------- writing and closing

void WsServer::Impl::Conn::closeAfter(uint16_t code, const std::string& reason) {
  if (closeQueued_ || state_ == State::Dead) return;
  if (state_ == State::WebSocket && code) queueRaw(ws::closeFrame(code, reason));
  closeQueued_ = true;
  closeDeadline_ = steadyMs() + shard_->server_.options_.shutdownGraceMs;
  if (state_ == State::Http && countedHandshake_) {
    shard_->server_.pendingHandshakes_--;
    countedHandshake_ = false;
  }
  state_ = State::Closing;
  shard_->watchClosing(this);
  shard_->markDirty(this);
}

void WsServer::Impl::Conn::pumpTls() {
  char buf[16384];
  int n;
  while ((n = BIO_read(wbio_, buf, sizeof buf)) > 0) rawOut_.insert(rawOut_.end(), buf, buf + n);
  if (!rawOut_.empty()) shard_->markDirty(this);
}

// TLS: the queue goes through SSL into rawOut_, which goes to the socket.
bool WsServer::Impl::Conn::flushTls() {
  while (!out_.empty()) {
    auto& o = out_.front();
    std::vector<uint8_t> plain(o.head, o.head + o.headLen);
    if (o.payload)
      plain.insert(plain.end(), o.payload->begin(), o.payload->end());
    else
      plain.insert(plain.end(), o.raw.begin(), o.raw.end());
    if (SSL_write(ssl_, plain.data(), int(plain.size())) <= 0) {
      ERR_clear_error();
      break;
    }
    queuedBytes_ -= o.size();
    shard_->server_.directory_->releaseMemory(o.size());
    out_.pop_front();
  }
  pumpTls();
  while (rawSent_ < rawOut_.size()) {
    ssize_t n = ::send(fd_, rawOut_.data() + rawSent_, rawOut_.size() - rawSent_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) writable_ = false;
      return false;
    }
    rawSent_ += size_t(n);
  }
  rawOut_.clear();
  rawSent_ = 0;
  return out_.empty();
}

// The queue's unsent bytes as iovecs (at most 126 of them, the rest goes next time); their total.
size_t WsServer::Impl::Conn::gather() {
  iov_.clear();
  gathered_ = 0;
  size_t offered = 0;
  for (auto it = out_.begin(); it != out_.end() && iov_.size() < 126; ++it, ++gathered_) {
    size_t skip = it->sent;
    if (skip < it->headLen) {
      offered += it->headLen - skip;
      iov_.push_back({it->head + skip, size_t(it->headLen - skip)});
      skip = 0;
    } else {
      skip -= it->headLen;
    }
    const uint8_t* body = it->payload ? it->payload->data() : it->raw.data();
    size_t bodySize = it->payload ? it->payload->size() : it->raw.size();
    if (bodySize > skip) {
      offered += bodySize - skip;
      iov_.push_back({const_cast<uint8_t*>(body + skip), bodySize - skip});
    }
  }
  msg_ = {};
  msg_.msg_iov = iov_.data();
  msg_.msg_iovlen = iov_.size();
  return offered;
}

// The first n queued bytes have gone.
void WsServer::Impl::Conn::sent(size_t n) {
  while (n > 0 && !out_.empty()) {
    auto& o = out_.front();
    size_t rest = o.size() - o.sent;
    if (n < rest) {
      o.sent += n;
      return;
    }
    n -= rest;
    queuedBytes_ -= o.size();
    shard_->server_.directory_->releaseMemory(o.size());
    out_.pop_front();
  }
}

// The ring's send came back; what is left goes with the next turn (the ring waits for room itself).
void WsServer::Impl::Conn::onSent(int res) {
  sending_ = false;
  if (res > 0)
    sent(size_t(res));
  else if (res < 0 && res != -ECANCELED && res != -EINTR && res != -EAGAIN)
    out_.clear();  // the receive reports the loss
  if (state_ == State::Dead || movingTo_ >= 0) return;
  if (!out_.empty() || (closeQueued_ && !shutDown_)) shard_->markDirty(this);
}

void WsServer::Impl::Conn::flush() {
  dirty_ = false;
  if (state_ == State::Dead || !writable_) return;
  bool done;
  if (ssl_) {
    done = flushTls();
  } else if (onRing_) {
    if (sending_ || movingTo_ >= 0) return;  // its return (or the move) flushes again
    if (!out_.empty()) {
      gather();
      sending_ = true;
      shard_->ring_.send(fd_, &msg_, tag(kSendTag));
      return;
    }
    done = true;
  } else {
    done = true;
    while (!out_.empty()) {
      size_t offered = gather();
      ssize_t n = ::sendmsg(fd_, &msg_, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
          writable_ = false;
        } else {
          out_.clear();  // the read side reports the loss
        }
        done = false;
        break;
      }
      sent(size_t(n));
      if (size_t(n) < offered) {  // the socket took less than offered: wait for room
        writable_ = false;
        done = false;
        break;
      }
    }
  }
  if (done && closeQueued_ && state_ == State::Closing && out_.empty() && !shutDown_) {
    if (ssl_) {
      SSL_shutdown(ssl_);
      pumpTls();
      flushTls();
    }
    // The client answers with its close and EOF (then the socket goes, with nothing unread that
    // would turn into a reset); the deadline cuts those that do not.
    ::shutdown(fd_, SHUT_WR);
    shutDown_ = true;
    if (clientClosed_ || !webSocket_) die();
  }
}

// The receiver's queue passed its limit: what it has not started to receive is dropped, and it is
// told why (Closing too-slow) before the close.
void WsServer::Impl::Conn::shed() {
  if (state_ != State::WebSocket || !id_) return;
  // Kept: a message partly sent, and those a send in the ring is reading.
  size_t keep = sending_ ? gathered_ : (!out_.empty() && out_.front().sent ? 1u : 0u);
  while (!out_.empty() && out_.size() > keep) {
    auto& o = out_.back();
    queuedBytes_ -= o.size();
    shard_->server_.directory_->releaseMemory(o.size());
    out_.pop_back();
  }
  shedding_ = true;
  closeCode_ = ws::kTryAgainLater;
  shard_->engine_->close(id_, wire::ErrorCode::TooSlow,
                         "the connection did not take its messages fast enough (over " +
                             std::to_string(shard_->server_.options_.maxQueuedBytes) + " bytes waiting)");
  shedding_ = false;
}

void WsServer::Impl::Conn::tick(int64_t now) {
  if (state_ == State::Http && !awaitingAnswer_ && now >= httpDeadline_) return lost("no request in time");
  if (state_ == State::Closing && now >= closeDeadline_) die();
}

// ---------------------------------------------------------------- moving to another shard

void WsServer::Impl::Conn::moveNow() {
  int target = moveTo_;
  moveTo_ = -1;
  if (onRing_ && !ringIdle()) {  // its requests in this loop's ring end first (see finishMove)
    movingTo_ = target;
    shard_->ring_.cancel(fd_);
    return;
  }
  auto self = shared_from_this();
  Shard* from = shard_;
  Shard* to = from->server_.shards_[size_t(target)].get();
  from->release(this, fd_);
  to->post([self, to] { self->adopt(*to); });
}

void WsServer::Impl::Conn::adopt(Shard& target) {
  shard_ = &target;
  target.add(shared_from_this(), fd_);
  auto h = std::move(handoff_);
  id_ = h->state.id;
  target.engine_->adopt(shared_from_this(), std::move(*h));
  if (ssl_ && moveTo_ < 0) onBytes(target.readBuf_.data(), 0);  // records SSL had read ahead
  if (!out_.empty() || !rawOut_.empty()) target.markDirty(this);
  if (moveTo_ >= 0) return moveNow();  // a random join that looks further
  // What the client sent after the message that moved it, and anything that came meanwhile.
  if (!pending_.empty() && state_ == State::WebSocket) {
    std::vector<uint8_t> rest;
    rest.swap(pending_);
    onWebSocket(rest.data(), rest.size());
    if (moveTo_ >= 0) return moveNow();
  }
  if (!lostWhileMoving_.empty()) return lost(std::exchange(lostWhileMoving_, {}));
  if (!onRing_) readAll();  // a ring receives by itself
}

// ---------------------------------------------------------------- the loop

void WsServer::Impl::Shard::add(const std::shared_ptr<Conn>& c, int fd) {
  conns_[c.get()] = c;
  bool ring = ring_.isOpen() && !c->hasTls();
  if (ring != c->onRing_) setBlocking(fd, ring);  // accepted non-blocking, as epoll wants
  c->onRing_ = ring;
  if (c->onRing_) {
    if (c->lostWhileMoving_.empty()) c->startReceiving();
  } else {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    ev.data.ptr = static_cast<Pollable*>(c.get());
    epoll_ctl(ep_, EPOLL_CTL_ADD, fd, &ev);
  }
  if (c->state_ == Conn::State::Http) watchHttp(c.get());
  if (c->state_ == Conn::State::Closing) watchClosing(c.get());
}

void WsServer::Impl::Shard::release(Conn* c, int fd) {
  if (!c->onRing_) epoll_ctl(ep_, EPOLL_CTL_DEL, fd, nullptr);
  std::erase(dirty_, c);
  std::erase(tooSlow_, c);
  std::erase(receiveAgain_, c);
  std::erase(http_, c);
  std::erase(closing_, c);
  c->dirty_ = false;
  conns_.erase(c);
}

void WsServer::Impl::Shard::markDirty(Conn* c) {
  if (c->dirty_) return;
  c->dirty_ = true;
  dirty_.push_back(c);
}

void WsServer::Impl::Shard::onEvents(uint32_t) {
  uint64_t n;
  (void)!::read(wakeFd_, &n, sizeof n);
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(inboxMutex_);
    work.swap(inbox_);
  }
  for (auto& f : work) f();
  if (int sig = gSignal.exchange(0)) {
    std::string why = "the server is shutting down (signal " + std::to_string(sig) + ")";
    if (server_.options_.drainTimeoutMs > 0 && !server_.directory_->draining.load())
      server_.requestDrain(why);
    else
      server_.requestStop(why);
  }
}

void WsServer::Impl::Shard::accept() {
  while (!stopping_) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    int fd = accept4(server_.listenFd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK && server_.log_)
        server_.log_->warn("event=accept_failed reason={}", quoted(std::strerror(errno)));
      return;
    }
    if (size_t(server_.sockets_.load()) >= server_.maxSockets_) {
      ::close(fd);  // the descriptors kept for answering refusals are spent
      continue;
    }
    server_.sockets_++;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    server_.pendingHandshakes_++;
    // Connections are dealt round the loops (whichever loop woke for them), so the handshakes and the
    // rooms their creators make spread evenly.
    Shard* to = server_.shards_[server_.nextShard_.fetch_add(1, std::memory_order_relaxed) % server_.shards_.size()].get();
    auto c = std::make_shared<Conn>(*to, fd, peerName(addr));
    if (to == this)
      add(c, fd);
    else
      to->post([to, c, fd] { to->add(c, fd); });
  }
}

void WsServer::Impl::Shard::tick() {
  heartbeat_ = nowMs_;
  engine_->tick();
  if (index_ == 0) server_.checkDrain();
  std::erase_if(http_, [](Conn* c) { return c->state_ != Conn::State::Http; });
  for (auto* c : std::vector<Conn*>(http_)) c->tick(nowMs_);
  std::erase_if(closing_, [](Conn* c) { return c->state_ != Conn::State::Closing; });
  for (auto* c : std::vector<Conn*>(closing_)) c->tick(nowMs_);
}

void WsServer::Impl::Shard::endOfTurn() {
  for (size_t i = 0; i < tooSlow_.size(); ++i) tooSlow_[i]->shed();
  tooSlow_.clear();
  for (size_t i = 0; i < dirty_.size(); ++i) dirty_[i]->flush();
  dirty_.clear();
  for (auto* c : graves_) {
    if (c->onRing_) {
      if (!c->ringIdle()) {  // kept until the ring is done with it
        ring_.cancel(c->fd());
        leaving_[c] = conns_[c];
      }
    } else if (c->fd() >= 0) {
      epoll_ctl(ep_, EPOLL_CTL_DEL, c->fd(), nullptr);
    }
    std::erase(http_, c);
    std::erase(closing_, c);
    std::erase(receiveAgain_, c);
    conns_.erase(c);
  }
  graves_.clear();
}

// One turn on epoll: what is ready is handled; the number of ready sockets.
int WsServer::Impl::Shard::epollTurn(int timeoutMs) {
  epoll_event events[256];
  int n = epoll_wait(ep_, events, 256, timeoutMs);
  waitEnded_ = std::chrono::steady_clock::now();
  nowMs_ = steadyMs();
  heartbeat_ = nowMs_;
  for (int i = 0; i < n; ++i) static_cast<Pollable*>(events[i].data.ptr)->onEvents(events[i].events);
  return std::max(n, 0);
}

// What the loop's epoll holds (the listener, the wake-up, TLS sockets), without waiting.
void WsServer::Impl::Shard::pollEpoll() {
  epoll_event events[256];
  int n;
  do {
    n = epoll_wait(ep_, events, 256, 0);
    for (int i = 0; i < n; ++i) static_cast<Pollable*>(events[i].data.ptr)->onEvents(events[i].events);
  } while (n == 256);
}

// One turn on the ring: the sends the last turn queued go, and what came back is handled; the number
// of completions.
int WsServer::Impl::Shard::ringTurn(int timeoutMs) {
  ring_.submitAndWait(timeoutMs, server_.options_.batchUs);
  waitEnded_ = std::chrono::steady_clock::now();
  nowMs_ = steadyMs();
  heartbeat_ = nowMs_;
  bool epollReady = false;
  size_t total = 0, n;
  while ((n = ring_.drain([&](const IoRing::Completion& c) { onCompletion(c, epollReady); })) > 0) total += n;
  for (auto* c : receiveAgain_)
    if (c->state_ != Conn::State::Dead && !c->receiving_ && c->movingTo_ < 0) c->startReceiving();
  receiveAgain_.clear();
  // The tick looks at the epoll too: a wake-up it missed would otherwise wait for the next one.
  if (epollReady || nowMs_ >= nextTickMs_) pollEpoll();
  return int(total);
}

void WsServer::Impl::Shard::onCompletion(const IoRing::Completion& c, bool& epollReady) {
  if (c.tag == IoRing::kIgnored) return;
  if (c.tag == kEpollTag) {
    epollReady = true;
    if (!c.more) ring_.watchReadable(ep_, kEpollTag);
    return;
  }
  auto* conn = reinterpret_cast<Conn*>(c.tag & ~kTagBits);
  if ((c.tag & kTagBits) == kReceiveTag)
    conn->onReceived(c);
  else
    conn->onSent(c.res);
  // A connection that moves belongs to the other loop from then on: not a field more here.
  if (conn->state_ != Conn::State::Dead && conn->moveTo_ >= 0) return conn->moveNow();
  if (conn->movingTo_ >= 0) {
    if (conn->ringIdle()) conn->finishMove();
    return;
  }
  if (conn->state_ == Conn::State::Dead && conn->ringIdle()) leaving_.erase(conn);
}

// At the end: every request still in the ring is cancelled and waited for (for a moment), so no
// send reads a connection's memory after it is gone.
void WsServer::Impl::Shard::settleRing() {
  auto busy = [this] {
    for (auto& [p, c] : conns_)
      if (c->onRing_ && !c->ringIdle()) return true;
    for (auto& [p, c] : leaving_)
      if (!c->ringIdle()) return true;
    return false;
  };
  for (auto& [p, c] : conns_) {
    c->state_ = Conn::State::Dead;
    if (c->onRing_ && !c->ringIdle()) ring_.cancel(c->fd());
  }
  auto settle = [](const IoRing::Completion& c) {
    if (c.tag == IoRing::kIgnored || c.tag == kEpollTag) return;
    auto* conn = reinterpret_cast<Conn*>(c.tag & ~kTagBits);
    if ((c.tag & kTagBits) == kSendTag)
      conn->sending_ = false;
    else if (!c.more)
      conn->receiving_ = false;
  };
  auto until = steadyMs() + 1000;
  while (busy() && steadyMs() < until) {
    ring_.submitAndWait(50);
    while (ring_.drain(settle) > 0) {
    }
  }
  leaving_.clear();
  ring_.close();
}

void WsServer::Impl::Shard::run() {
  listenerTag_.shard = this;
  if (server_.options_.ioUring) {
    std::string why;
    if (ring_.open(why))
      ring_.watchReadable(ep_, kEpollTag);
    else if (server_.log_ && index_ == 0)
      server_.log_->warn("event=io_uring_unavailable reason={} using=epoll", quoted(why));
  }
  nextTickMs_ = steadyMs() + server_.options_.tickIntervalMs;
  while (true) {
    nowMs_ = steadyMs();
    if (stopping_ && ((conns_.empty() && leaving_.empty()) || nowMs_ >= stopDeadline_)) break;
    int timeout = int(std::max<int64_t>(0, nextTickMs_ - nowMs_));
    int n = ring_.isOpen() ? ringTurn(timeout) : epollTurn(timeout);
    if (nowMs_ >= nextTickMs_) {
      tick();
      nextTickMs_ = nowMs_ + server_.options_.tickIntervalMs;
    }
    endOfTurn();
    if (int batchUs = server_.options_.batchUs; batchUs > 0 && n > 0 && !ring_.batchWaits()) {
      auto until = waitEnded_ + std::chrono::microseconds(batchUs);
      if (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
    }
  }
  // Those that did not take their close in time.
  if (!conns_.empty() && server_.log_)
    for (auto& [p, c] : conns_) server_.log_->debug("event=left_open state={}", int(c->state_));
  if (ring_.isOpen()) settleRing();
  for (auto& [p, c] : conns_) c->state_ = Conn::State::Dead;
  conns_.clear();
}

WsServer::Impl::Shard::~Shard() {
  // Connections hold the engine's sinks and the engine holds connections: the engine goes first.
  engine_.reset();
  conns_.clear();
  if (ep_ >= 0) ::close(ep_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

// ---------------------------------------------------------------- the server

int eventLoopCount(const WsServerOptions& options) {
  return options.threads > 0 ? options.threads : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

bool WsServer::Impl::start(std::string& error) {
  bool useTls = !options_.tlsCertFile.empty() || !options_.tlsKeyFile.empty();
  if (useTls) {
    if (options_.tlsCertFile.empty() || options_.tlsKeyFile.empty()) {
      error = "TLS needs both a certificate file and a key file";
      return false;
    }
    tls_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(tls_, options_.tlsCertFile.c_str()) != 1) {
      error = "cannot use the TLS certificate " + options_.tlsCertFile + ": " + tlsError();
      return false;
    }
    if (SSL_CTX_use_PrivateKey_file(tls_, options_.tlsKeyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
      error = "cannot use the TLS key " + options_.tlsKeyFile + ": " + tlsError();
      return false;
    }
    SSL_CTX_set_mode(tls_, SSL_MODE_RELEASE_BUFFERS | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  }
  sockaddr_storage addr{};
  socklen_t addrLen = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
  if (inet_pton(AF_INET, options_.bind.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(options_.port);
    addrLen = sizeof *v4;
  } else if (inet_pton(AF_INET6, options_.bind.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(options_.port);
    addrLen = sizeof *v6;
  } else {
    error = "cannot bind to \"" + options_.bind + "\": not an IP address";
    return false;
  }
  listenFd_ = socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), addrLen) != 0 || ::listen(listenFd_, 4096) != 0) {
    error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port) + ": " + std::strerror(errno);
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  boundPort_ = ntohs(addr.ss_family == AF_INET ? v4->sin_port : v6->sin6_port);

  // Connections beyond the limit are still answered (Closing connection-limit): a few descriptors
  // more than the limit are allowed to be open.
  maxSockets_ = settings_.maxConnections + 256;
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur > 32)  // beyond the limit accept would fail
    maxSockets_ = std::min<size_t>(maxSockets_, size_t(files.rlim_cur) - 16);
  directory_ = std::make_shared<Directory>(settings_.maxRooms, settings_.maxConnections);
  directory_->setMemoryBudget(settings_.memoryBudgetBytes);
  int threads = eventLoopCount(options_);
  directory_->setShards(threads);
  for (int i = 0; i < threads; ++i) shards_.push_back(std::make_unique<Shard>(*this, i));
  if (options_.cluster)
    for (auto& s : shards_) {
      Shard* shard = s.get();
      shard->engine_->setCluster(options_.cluster, [shard](std::function<void()> f) { shard->post(std::move(f)); });
    }
  if (options_.ioUring) {  // a kernel or a container may refuse io_uring: then epoll, said once
    IoRing probe;
    std::string why;
    if (!probe.open(why)) {
      options_.ioUring = false;
      if (log_) log_->warn("event=io_uring_unavailable reason={} using=epoll", quoted(why));
    }
  }
  for (auto& s : shards_) s->listen(listenFd_);
  for (auto& s : shards_) s->startThread();
  if (log_)
    log_->info("event=listening address={} port={} path={} tls={} threads={} io={}", options_.bind, boundPort_,
               quoted(options_.path), tls_ != nullptr, threads, options_.ioUring ? "io_uring" : "epoll");
  return true;
}

void WsServer::Impl::stopOnSignals() {
  if (shards_.empty()) return;
  // The handler only wakes the first loop, which starts the stop.
  gSignalWakeFd = shards_[0]->wakeFdForSignals();
  struct sigaction sa{};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

void WsServer::Impl::requestStop(const std::string& reason) {
  if (shards_.empty() || stopping_.exchange(true)) return;
  int64_t deadline = steadyMs() + options_.shutdownGraceMs;
  for (auto& s : shards_) {
    Shard* shard = s.get();
    shard->post([this, shard, reason, deadline] {
      shard->stopping_ = true;
      shard->stopDeadline_ = deadline;
      shard->engine_->shutdown(reason);
      (void)this;
    });
  }
}

void WsServer::Impl::requestDrain(const std::string& reason) {
  if (shards_.empty() || stopping_ || directory_->draining.exchange(true)) return;
  drainReason_ = reason;
  drainDeadline_ = uptimeMs() + std::max(1, options_.drainTimeoutMs);
  if (log_) log_->info("event=drain_started timeout_ms={} players={}", options_.drainTimeoutMs, figures().players);
  for (auto& s : shards_) {
    Engine* engine = s->engine_.get();
    s->post([engine] { engine->startDrain(); });
  }
}

// On the first loop's tick: a draining server stops once no room has a player or its time is up.
void WsServer::Impl::checkDrain() {
  int64_t deadline = drainDeadline_.load();
  if (deadline == 0 || stopping_) return;
  size_t players = figures().players;
  if (players > 0 && uptimeMs() < deadline) return;
  if (log_) log_->info("event=drain_finished players={} timed_out={}", players, players > 0);
  requestStop(drainReason_);
}

ServerFigures WsServer::Impl::figures() const {
  ServerFigures f;
  for (auto& s : shards_) {
    f.connections += s->engine_->connectionCount();
    f.players += s->engine_->playerCount();
  }
  f.rooms = directory_ ? directory_->roomCount() : 0;
  f.draining = directory_ && directory_->draining.load();
  return f;
}

void WsServer::Impl::wait() {
  for (auto& s : shards_) s->join();
  if (!joined_ && log_) log_->info("event=stopped");
  joined_ = true;
}

std::string WsServer::Impl::metrics() {
  TransportCounters t{httpRequests_.load(), upgrades_.load(), droppedUnreliable_.load(),
                      uint64_t(std::max<int64_t>(0, pendingHandshakes_.load())), directory_->memoryUsed()};
  std::vector<const Engine*> engines;
  for (auto& s : shards_) engines.push_back(s->engine_.get());
  auto text = prometheusMetrics(engines, t, double(uptimeMs()) / 1000.0);
  text += "# HELP zarnimix_draining 1 while the server drains before stopping.\n# TYPE zarnimix_draining gauge\n"
          "zarnimix_draining " + std::string(directory_->draining.load() ? "1" : "0") + "\n";
  if (options_.moreMetrics) text += options_.moreMetrics();
  if (options_.httpHandler) text += options_.httpHandler->metrics();
  return text;
}

// Empty when every loop came round lately, else which did not.
std::string WsServer::Impl::health() {
  int64_t now = steadyMs();
  for (auto& s : shards_) {
    int64_t quiet = now - s->heartbeat_.load();
    if (quiet > options_.stallMs)
      return "stalled: event loop " + std::to_string(s->index_) + " has not come round for " + std::to_string(quiet) +
             " ms";
  }
  return "";
}

WsServer::Impl::~Impl() {
  if (gSignalWakeFd >= 0 && !shards_.empty() && gSignalWakeFd == shards_[0]->wakeFdForSignals()) gSignalWakeFd = -1;
  shards_.clear();
  if (listenFd_ >= 0) ::close(listenFd_);
  if (tls_) SSL_CTX_free(tls_);
}

// ---------------------------------------------------------------- public face

WsServer::WsServer(WsServerOptions options, EngineSettings engine, std::shared_ptr<spdlog::logger> log)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(engine), std::move(log))) {}

WsServer::~WsServer() {
  if (impl_->running()) stop();
}

bool WsServer::start(std::string& error) { return impl_->start(error); }
uint16_t WsServer::port() const { return impl_->port(); }
void WsServer::stopOnSignals() { impl_->stopOnSignals(); }
void WsServer::requestStop(const std::string& reason) { impl_->requestStop(reason); }
void WsServer::requestDrain(const std::string& reason) { impl_->requestDrain(reason); }
ServerFigures WsServer::figures() const { return impl_->figures(); }
void WsServer::wait() { impl_->wait(); }
std::string WsServer::metrics() { return impl_->metrics(); }

}  // namespace zx::server
