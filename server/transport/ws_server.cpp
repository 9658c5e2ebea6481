// The WebSocket transport (Boost.Beast). The only server translation unit that includes Beast.
#include "server/transport/ws_server.h"

#include <spdlog/spdlog.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "server/engine/text_checks.h"
#include "server/transport/metrics.h"

namespace zx::server {

namespace {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;
// One io context per thread, and concrete executor types: no strands, no type-erased executors and no
// shared handler queue between the threads (which is where a single multi-threaded context spends its
// time under load).
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using PlainStream = beast::basic_stream<tcp, Executor>;
using TlsStream = beast::ssl_stream<PlainStream>;

websocket::close_code closeCodeFor(wire::ErrorCode code) {
  switch (code) {
    case wire::ErrorCode::ServerShutdown: return websocket::close_code::going_away;
    case wire::ErrorCode::MessageTooLarge: return websocket::close_code::too_big;
    case wire::ErrorCode::IdleTimeout: return websocket::close_code::normal;
    case wire::ErrorCode::TooSlow:
    case wire::ErrorCode::ConnectionLimit: return websocket::close_code::try_again_later;
    default: return websocket::close_code::policy_error;
  }
}

// A session whose writer must be started once the engine's lock is released: posting to a strand is
// the costly part of a send, and doing it outside the lock keeps the engine's critical section short.
// The message itself is queued under the lock, so the order of the engine is kept.
class Kickable {
 public:
  virtual ~Kickable() = default;
  virtual void kick() = 0;
};
thread_local std::vector<std::shared_ptr<Kickable>> pendingKicks;

void runPendingKicks() {
  if (pendingKicks.empty()) return;
  auto kicks = std::move(pendingKicks);
  pendingKicks.clear();
  for (auto& k : kicks) k->kick();
}

// The engine's lock. Its critical sections are a few microseconds, and with many threads wanting it a
// plain mutex puts the losers to sleep and hands over through the scheduler, which under load costs far
// more than the work itself. This one spins a little before it sleeps.
class EngineMutex {
 public:
  EngineMutex() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&m_, &attr);
    pthread_mutexattr_destroy(&attr);
  }
  ~EngineMutex() { pthread_mutex_destroy(&m_); }
  void lock() { pthread_mutex_lock(&m_); }
  void unlock() { pthread_mutex_unlock(&m_); }

 private:
  pthread_mutex_t m_;
};

std::string peerName(const Socket& socket) {
  error_code ec;
  auto ep = socket.remote_endpoint(ec);
  if (ec) return "unknown";
  return ep.address().to_string() + ":" + std::to_string(ep.port());
}

}  // namespace

class WsServer::Impl {
 public:
  Impl(WsServerOptions options, EngineSettings settings, std::shared_ptr<spdlog::logger> log)
      : options_(std::move(options)),
        log_(std::move(log)),
        started_(std::chrono::steady_clock::now()),
        engine_(std::move(settings), [this] { return uptimeMs(); }, log_),
        tls_(asio::ssl::context::tls_server),
        acceptor_(io_),
        tickTimer_(io_),
        stopTimer_(io_),
        retryTimer_(io_),
        signals_(io_) {}

  ~Impl() {
    // The engine still holds the sinks of connections an abrupt stop left behind; they must go while
    // the io context they belong to exists.
    {
      std::lock_guard lock(engineMutex_);
      if (engine_.connectionCount()) engine_.shutdown("the server is shutting down");
      pendingKicks.clear();  // the io context is stopped: nobody would write
    }
    // The cancelled accept may still wait in io_'s queue holding a socket of another thread's context,
    // which goes first: let it finish now, while every context exists.
    if (threadsJoined()) {
      io_.restart();
      io_.poll();
    }
  }
  bool threadsJoined() const {
    for (auto& t : threads_)
      if (t.joinable()) return false;
    return true;
  }

  int64_t uptimeMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - started_).count();
  }

  template <class F>
  auto withEngine(F&& f) {
    struct Kicks {
      ~Kicks() { runPendingKicks(); }
    } afterUnlock;  // destroyed after the lock below
    std::lock_guard lock(engineMutex_);
    return f(engine_);
  }

  bool start(std::string& error);
  void requestStop(const std::string& reason);
  void wait() {
    for (auto& t : threads_)
      if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
  }
  std::string metrics() {
    TransportCounters t{httpRequests_.load(), upgrades_.load(), droppedUnreliable_.load()};
    std::string out = withEngine([&](Engine& e) { return prometheusMetrics(e, t, double(uptimeMs()) / 1000.0); });
    if (options_.http) out += options_.http->metrics();
    return out;
  }
  size_t bodyLimit() const { return options_.http ? std::max<size_t>(4 * 1024, options_.http->maxBodyBytes()) : 4 * 1024; }
  void stopOnSignals() {
    signals_.add(SIGTERM);
    signals_.add(SIGINT);
    signals_.async_wait([this](error_code ec, int sig) {
      if (!ec) requestStop("the server is shutting down (signal " + std::to_string(sig) + ")");
    });
  }
  uint16_t port() const { return boundPort_; }
  bool running() const { return !threads_.empty(); }

  template <class Stream>
  class HttpSession;
  template <class Stream>
  class WsSession;

  void accept();
  void tick();
  void pollStop();

  WsServerOptions options_;
  std::shared_ptr<spdlog::logger> log_;
  std::chrono::steady_clock::time_point started_;
  EngineMutex engineMutex_;
  Engine engine_;
  bool useTls_ = false;
  std::atomic<uint64_t> httpRequests_{0}, upgrades_{0}, droppedUnreliable_{0};
  std::atomic<int> liveWebSockets_{0};
  std::atomic<bool> stopping_{false};
  std::chrono::steady_clock::time_point stopDeadline_;
  uint16_t boundPort_ = 0;
  std::vector<std::thread> threads_;
  // Declared last, destroyed first: pending handlers (and the sessions they hold) go before the rest.
  asio::io_context io_;
  asio::ssl::context tls_;
  tcp::acceptor acceptor_;
  asio::steady_timer tickTimer_, stopTimer_, retryTimer_;
  asio::signal_set signals_;
  std::vector<asio::executor_work_guard<Executor>> work_;
  // The contexts of the other threads (sessions are spread over io_ and these). Declared last: their
  // pending handlers hold sessions, which must go first.
  std::vector<std::unique_ptr<asio::io_context>> extra_;
  size_t nextContext_ = 0;
  asio::io_context& nextContext() {
    size_t i = nextContext_++ % (extra_.size() + 1);
    return i == 0 ? io_ : *extra_[i - 1];
  }
};

// ---------------------------------------------------------------- WebSocket session

template <class Stream>
class WsServer::Impl::WsSession : public Sink, public Kickable, public std::enable_shared_from_this<WsSession<Stream>> {
 public:
  WsSession(Impl& server, Stream&& stream, std::string peer)
      : server_(server), ws_(std::move(stream)), peer_(std::move(peer)) {
    server_.liveWebSockets_++;
  }
  ~WsSession() override { server_.liveWebSockets_--; }

  void run(http::request<http::string_body> req) {
    // Silent connections are closed by the engine (no message within its idle time-out). Beast's own
    // idle timer would be re-armed on every read, which costs more than the read itself under load.
    websocket::stream_base::timeout t;
    t.handshake_timeout = std::chrono::milliseconds(server_.options_.httpTimeoutMs);
    t.idle_timeout = websocket::stream_base::none();
    t.keep_alive_pings = false;
    ws_.set_option(t);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(http::field::server, "zarnimix-server"); }));
    ws_.binary(true);
    // The engine answers messages up to twice its limit with a clear reason; beyond, Beast cuts at once.
    ws_.read_message_max(2 * size_t(server_.engine_.settings().limits.maxMessageBytes));
    ws_.async_accept(req, [self = this->shared_from_this()](error_code ec) { self->onAccept(ec); });
  }

  // Sink: called under the engine's lock, from any thread.
  void send(const SharedBytes& message, bool reliable) override {
    std::lock_guard lock(mutex_);
    if (closeRequested_ || dead_) return;
    if (queuedBytes_ + message->size() > server_.options_.maxQueuedBytes) {
      if (!reliable) {
        server_.droppedUnreliable_++;
        return;
      }
      if (!tooSlow_) {
        tooSlow_ = true;
        asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->kickTooSlow(); });
      }
      return;
    }
    queue_.push_back(message);
    queuedBytes_ += message->size();
    if (!writing_) {
      writing_ = true;
      pendingKicks.push_back(this->shared_from_this());
    }
  }

  void kick() override {
    asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->writeNext(); });
  }

  void close(wire::ErrorCode code, const std::string& reason) override {
    std::lock_guard lock(mutex_);
    if (closeRequested_) return;
    closeRequested_ = true;
    closeCode_ = code;
    closeReason_ = reason.substr(0, 120);  // a close frame carries at most 123 bytes of reason
    if (tooSlow_) {
      asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->hardClose(); });
    } else if (!writing_) {
      writing_ = true;
      pendingKicks.push_back(this->shared_from_this());
    }
  }

 private:
  void onAccept(error_code ec) {
    if (ec) return;  // a failed handshake never reached the engine
    server_.upgrades_++;
    id_ = server_.withEngine([&](Engine& e) { return e.open(this->shared_from_this(), peer_); });
    read();
  }

  void read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](error_code ec, size_t n) { self->onRead(ec, n); });
  }

  void onRead(error_code ec, size_t n) {
    if (ec) return lost(ec);
    if (!ws_.got_binary()) {
      server_.withEngine([&](Engine& e) {
        e.close(id_, wire::ErrorCode::ProtocolError,
                "text frames are not accepted; send each MessagePack message in one binary frame");
      });
    } else if (id_) {
      auto data = buffer_.cdata();
      server_.withEngine([&](Engine& e) {
        e.receive(id_, std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()));
      });
    }
    buffer_.consume(n);
    if (buffer_.capacity() > 16 * 1024) buffer_.shrink_to_fit();
    read();
  }

  void lost(error_code ec) {
    {
      std::lock_guard lock(mutex_);
      dead_ = true;
      queue_.clear();
      queuedBytes_ = 0;
    }
    if (!id_) return;
    std::string reason;
    if (ec == websocket::error::closed)
      reason = "the client closed the connection";
    else if (ec == websocket::error::message_too_big)
      reason = "message over the limit of the transport";
    else
      reason = "connection lost: " + ec.message();
    if (ec == websocket::error::message_too_big)
      server_.withEngine([&](Engine& e) { e.close(id_, wire::ErrorCode::MessageTooLarge, reason); });
    else
      server_.withEngine([&](Engine& e) { e.lost(id_, reason); });
  }

  void writeNext() {
    SharedBytes next;
    {
      std::lock_guard lock(mutex_);
      if (dead_) return;
      if (queue_.empty()) {
        writing_ = false;
        if (closeRequested_ && !closing_) {
          closing_ = true;
          websocket::close_reason why(closeCodeFor(closeCode_), closeReason_);
          ws_.async_close(why, [self = this->shared_from_this()](error_code) {});
        }
        return;
      }
      next = queue_.front();
    }
    ws_.async_write(asio::buffer(*next), [self = this->shared_from_this(), next](error_code ec, size_t) {
      {
        std::lock_guard lock(self->mutex_);
        if (!self->queue_.empty()) {
          self->queuedBytes_ -= self->queue_.front()->size();
          self->queue_.pop_front();
        }
      }
      if (ec) return;  // the read side reports the loss
      self->writeNext();
    });
  }

  void kickTooSlow() {
    server_.withEngine([&](Engine& e) {
      e.close(id_, wire::ErrorCode::TooSlow,
              "the connection did not take its messages fast enough (over " +
                  std::to_string(server_.options_.maxQueuedBytes) + " bytes waiting)");
    });
  }

  void hardClose() {
    error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).close();
  }

  Impl& server_;
  websocket::stream<Stream> ws_;
  std::string peer_;
  beast::flat_buffer buffer_;
  ConnectionId id_ = 0;
  std::mutex mutex_;
  std::deque<SharedBytes> queue_;
  size_t queuedBytes_ = 0;
  bool writing_ = false, closeRequested_ = false, closing_ = false, tooSlow_ = false, dead_ = false;
  wire::ErrorCode closeCode_ = wire::ErrorCode::ServerShutdown;
  std::string closeReason_;
};

// ---------------------------------------------------------------- HTTP session

template <class Stream>
class WsServer::Impl::HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(Impl& server, Stream&& stream, std::string peer)
      : server_(server), stream_(std::move(stream)), peer_(std::move(peer)) {}

  void run() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      beast::get_lowest_layer(stream_).expires_after(std::chrono::milliseconds(server_.options_.httpTimeoutMs));
      stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](error_code ec) {
        if (!ec) self->read();
      });
    } else {
      read();
    }
  }

 private:
  void read() {
    parser_.emplace();
    parser_->header_limit(8 * 1024);
    parser_->body_limit(server_.bodyLimit());
    beast::get_lowest_layer(stream_).expires_after(std::chrono::milliseconds(server_.options_.httpTimeoutMs));
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](error_code ec, size_t) { self->onRead(ec); });
  }

  void onRead(error_code ec) {
    if (ec == http::error::body_limit && parser_->is_header_done()) {
      auto req = parser_->release();
      req.keep_alive(false);
      return respond(req, http::status::payload_too_large, "text/plain", "request body too large\n");
    }
    if (ec) return shutdown();
    server_.httpRequests_++;
    auto req = parser_->release();
    std::string_view target(req.target().data(), req.target().size());
    auto path = target.substr(0, target.find('?'));
    if (websocket::is_upgrade(req)) {
      if (path == server_.options_.path && !server_.stopping_) {
        beast::get_lowest_layer(stream_).expires_never();
        std::make_shared<WsSession<Stream>>(server_, std::move(stream_), peer_)->run(std::move(req));
        return;
      }
      return respond(req, http::status::not_found, "text/plain", "no room service at this path\n");
    }
    if (server_.options_.http && path != "/healthz" && path != "/metrics") return handOff(std::move(req), target);
    if (req.method() != http::verb::get && req.method() != http::verb::head)
      return respond(req, http::status::method_not_allowed, "text/plain", "only GET is served\n");
    if (path == "/healthz") {
      if (server_.stopping_) return respond(req, http::status::service_unavailable, "text/plain", "stopping\n");
      return respond(req, http::status::ok, "text/plain", "ok\n");
    }
    if (path == "/metrics") return respond(req, http::status::ok, "text/plain; version=0.0.4", server_.metrics());
    respond(req, http::status::not_found, "text/plain", "not found\n");
  }

  // The web service's requests: answered whenever the handler replies, on this session's thread.
  void handOff(http::request<http::string_body> req, std::string_view target) {
    HttpRequest r;
    r.method = std::string(req.method_string());
    size_t q = target.find('?');
    r.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) r.query = std::string(target.substr(q + 1));
    for (auto& f : req) {
      std::string name(f.name_string());
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      r.headers[name] = std::string(f.value());
    }
    r.body = std::move(req.body());
    r.peer = peer_;
    req.body().clear();
    auto self = this->shared_from_this();
    auto head = std::make_shared<http::request<http::string_body>>(std::move(req));
    server_.options_.http->handle(std::move(r), [self, head](HttpAnswer a) {
      asio::post(self->stream_.get_executor(), [self, head, a = std::move(a)]() mutable {
        self->respond(*head, http::status(a.status), a.contentType.c_str(), std::move(a.body), &a.headers);
      });
    });
  }

  void respond(const http::request<http::string_body>& req, http::status status, const char* type, std::string body,
               const std::map<std::string, std::string>* headers = nullptr) {
    auto res = std::make_shared<http::response<http::string_body>>(status, req.version());
    res->set(http::field::server, "zarnimix-server");
    res->set(http::field::content_type, type);
    if (headers)
      for (auto& [name, value] : *headers) res->set(name, value);
    res->keep_alive(req.keep_alive() && !server_.stopping_);
    if (req.method() != http::verb::head) res->body() = std::move(body);
    res->prepare_payload();
    http::async_write(stream_, *res, [self = this->shared_from_this(), res](error_code ec, size_t) {
      if (ec || !res->keep_alive()) return self->shutdown();
      self->read();
    });
  }

  void shutdown() {
    error_code ignored;
    beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  Impl& server_;
  Stream stream_;
  std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

// ---------------------------------------------------------------- the server

bool WsServer::Impl::start(std::string& error) {
  error_code ec;
  useTls_ = !options_.tlsCertFile.empty() || !options_.tlsKeyFile.empty();
  if (useTls_) {
    if (options_.tlsCertFile.empty() || options_.tlsKeyFile.empty()) {
      error = "TLS needs both a certificate file and a key file";
      return false;
    }
    tls_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                     asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    tls_.use_certificate_chain_file(options_.tlsCertFile, ec);
    if (ec) {
      error = "cannot use the TLS certificate " + options_.tlsCertFile + ": " + ec.message();
      return false;
    }
    tls_.use_private_key_file(options_.tlsKeyFile, asio::ssl::context::pem, ec);
    if (ec) {
      error = "cannot use the TLS key " + options_.tlsKeyFile + ": " + ec.message();
      return false;
    }
    SSL_CTX_set_mode(tls_.native_handle(), SSL_MODE_RELEASE_BUFFERS);
  }
  auto address = asio::ip::make_address(options_.bind, ec);
  if (ec) {
    error = "cannot bind to \"" + options_.bind + "\": not an IP address";
    return false;
  }
  tcp::endpoint endpoint(address, options_.port);
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port) + ": " + ec.message();
    error_code ignored;
    acceptor_.close(ignored);
    return false;
  }
  boundPort_ = acceptor_.local_endpoint().port();
  int threads = options_.threads > 0 ? options_.threads : std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
  for (int i = 1; i < threads; ++i) extra_.push_back(std::make_unique<asio::io_context>(1));
  work_.push_back(asio::make_work_guard(io_.get_executor()));
  for (auto& c : extra_) work_.push_back(asio::make_work_guard(c->get_executor()));
  accept();
  tick();
  threads_.emplace_back([this] { io_.run(); });
  for (auto& c : extra_) threads_.emplace_back([ctx = c.get()] { ctx->run(); });
  if (log_)
    log_->info("event=listening address={} port={} path={} tls={} threads={}", options_.bind, boundPort_,
               quoted(options_.path), useTls_, threads);
  return true;
}

void WsServer::Impl::accept() {
  acceptor_.async_accept(nextContext().get_executor(), [this](error_code ec, Socket socket) {
    if (stopping_ || !acceptor_.is_open()) return;
    if (ec) {
      // Out of file descriptors and the like: wait a moment instead of spinning.
      if (log_) log_->warn("event=accept_failed reason={}", quoted(ec.message()));
      retryTimer_.expires_after(std::chrono::milliseconds(100));
      retryTimer_.async_wait([this](error_code) { accept(); });
      return;
    }
    error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    std::string peer = peerName(socket);
    if (useTls_)
      std::make_shared<HttpSession<TlsStream>>(*this, TlsStream(std::move(socket), tls_), std::move(peer))->run();
    else
      std::make_shared<HttpSession<PlainStream>>(*this, PlainStream(std::move(socket)), std::move(peer))->run();
    accept();
  });
}

void WsServer::Impl::tick() {
  withEngine([](Engine& e) { e.tick(); });
  tickTimer_.expires_after(std::chrono::milliseconds(options_.tickIntervalMs));
  tickTimer_.async_wait([this](error_code ec) {
    if (!ec && !stopping_) tick();
  });
}

void WsServer::Impl::requestStop(const std::string& reason) {
  if (!running()) return;
  asio::post(io_, [this, reason] {
    if (stopping_.exchange(true)) return;
    error_code ignored;
    acceptor_.close(ignored);
    tickTimer_.cancel();
    signals_.cancel();
    withEngine([&](Engine& e) { e.shutdown(reason); });
    stopDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.shutdownGraceMs);
    pollStop();
  });
}

void WsServer::Impl::pollStop() {
  if (liveWebSockets_ == 0 || std::chrono::steady_clock::now() >= stopDeadline_) {
    if (log_) log_->info("event=stopped open_websockets={}", liveWebSockets_.load());
    work_.clear();
    io_.stop();
    for (auto& c : extra_) c->stop();
    return;
  }
  stopTimer_.expires_after(std::chrono::milliseconds(20));
  stopTimer_.async_wait([this](error_code) { pollStop(); });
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
void WsServer::wait() { impl_->wait(); }
std::string WsServer::metrics() { return impl_->metrics(); }

}  // namespace zx::server
