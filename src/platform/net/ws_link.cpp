// The client end of the WebSocket transport (Boost.Beast), plain or TLS, on a worker thread of its own.
// One MessagePack message per binary frame.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <thread>

#include "platform/net/frame_watch.h"
#include "platform/net/link.h"

namespace zx::net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;

// Concrete executor types (the link has one io context on one thread): less code to compile and run than
// the type-erased defaults.
using Executor = asio::io_context::executor_type;
using TcpStream = beast::basic_stream<tcp, Executor>;
using Resolver = asio::ip::basic_resolver<tcp, Executor>;

// The stream under the WebSocket layer: passes everything through and shows what it reads to a
// FrameWatch, so a refused frame can be named exactly.
template <class Next>
class Watched {
 public:
  using executor_type = typename Next::executor_type;
  using next_layer_type = Next;
  template <class... Args>
  explicit Watched(Args&&... args) : next_(std::forward<Args>(args)...) {}
  executor_type get_executor() noexcept { return next_.get_executor(); }
  Next& next_layer() noexcept { return next_; }
  const Next& next_layer() const noexcept { return next_; }
  FrameWatch* watch = nullptr;
  std::function<void()> onEnded;  // once, when the watch sees the service end the connection

  template <class MutableBuffers, class Handler>
  void async_read_some(const MutableBuffers& buffers, Handler&& handler) {
    next_.async_read_some(buffers, [this, buffers, h = std::forward<Handler>(handler)](error_code ec, size_t n) mutable {
      bool endedBefore = watch && watch->ended();
      size_t left = n;
      for (auto it = asio::buffer_sequence_begin(buffers); watch && left > 0 && it != asio::buffer_sequence_end(buffers); ++it) {
        asio::mutable_buffer b = *it;
        size_t k = std::min(left, b.size());
        watch->feed(static_cast<const uint8_t*>(b.data()), k);
        left -= k;
      }
      bool endedNow = watch && watch->ended() && !endedBefore;
      std::move(h)(ec, n);
      if (endedNow && onEnded) onEnded();
    });
  }
  template <class ConstBuffers, class Handler>
  void async_write_some(const ConstBuffers& buffers, Handler&& handler) {
    next_.async_write_some(buffers, std::forward<Handler>(handler));
  }

 private:
  Next next_;
};

// The WebSocket layer ends a connection through the stream beneath; found by argument-dependent lookup.
template <class Next, class Handler>
void async_teardown(beast::role_type role, Watched<Next>& stream, Handler&& handler) {
  using websocket::async_teardown;
  async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}
template <class Next>
void teardown(beast::role_type role, Watched<Next>& stream, error_code& ec) {
  using websocket::teardown;
  teardown(role, stream.next_layer(), ec);
}

template <bool Tls>
using WsStream = std::conditional_t<Tls, websocket::stream<Watched<beast::ssl_stream<TcpStream>>>,
                                    websocket::stream<Watched<TcpStream>>>;

// Runs on the link's io thread only.
template <bool Tls>
class Session : public std::enable_shared_from_this<Session<Tls>> {
 public:
  Session(asio::io_context& io, asio::ssl::context* tls, ServiceUrl url, LinkOptions options,
          std::shared_ptr<LinkHandler> handler)
      : io_(io), resolver_(io.get_executor()), ws_(makeStream(io, tls)), url_(std::move(url)), options_(std::move(options)),
        handler_(std::move(handler)), welcomeTimer_(io.get_executor()), cutTimer_(io.get_executor()),
        frames_(options_.maxIncomingBytes) {
    ws_.next_layer().watch = &frames_;
  }

  // Wires what needs the session's own handle (not yet there in the constructor).
  void watchTheEnd() {
    // The service ended the connection (a close, or a frame the client refuses): the WebSocket layer
    // answers and waits for the service to hang up; one that does not is cut off after a moment.
    ws_.next_layer().onEnded = [weak = this->weak_from_this()] {
      auto self = weak.lock();
      if (!self) return;
      self->cutTimer_.expires_after(std::chrono::milliseconds(500));
      self->cutTimer_.async_wait([self](error_code e) {
        if (!e && !self->closing_ && self->handler_) self->finish(self->describeReadError({}));
      });
    };
  }

  void start() {
    resolver_.async_resolve(url_.host, std::to_string(url_.port),
                            [self = this->shared_from_this()](error_code ec, Resolver::results_type results) {
                              self->onResolve(ec, std::move(results));
                            });
  }

  void queue(std::vector<uint8_t> message) {
    if (closing_) return;
    outbox_.push_back(std::move(message));
    if (open_ && !writing_) writeNext();
  }

  void close() {
    if (closing_) return;
    closing_ = true;
    handler_ = nullptr;
    welcomeTimer_.cancel();
    cutTimer_.cancel();
    if (open_) {
      ws_.async_close(websocket::close_code::normal, [self = this->shared_from_this()](error_code) {
        self->shutdownSocket();
      });
    } else {
      resolver_.cancel();
      shutdownSocket();
    }
  }

 private:
  static WsStream<Tls> makeStream(asio::io_context& io, asio::ssl::context* tls) {
    if constexpr (Tls)
      return WsStream<Tls>(io.get_executor(), *tls);
    else
      return WsStream<Tls>(io.get_executor());
  }

  void shutdownSocket() {
    error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
  }

  void finish(const std::string& reason) {
    open_ = false;
    welcomeTimer_.cancel();
    cutTimer_.cancel();
    shutdownSocket();
    if (auto h = std::exchange(handler_, nullptr)) h->linkClosed(reason);
  }

  void onResolve(error_code ec, Resolver::results_type results) {
    if (closing_) return;
    if (ec) return finish("could not resolve " + url_.host + ": " + ec.message());
    endpoints_ = std::move(results);
    connect();
  }

  void connect() {
    auto& tcpStream = beast::get_lowest_layer(ws_);
    tcpStream.expires_after(std::chrono::seconds(5));
    tcpStream.async_connect(endpoints_, [self = this->shared_from_this()](error_code ec, const tcp::endpoint&) {
      self->onConnect(ec);
    });
  }

  void onConnect(error_code ec) {
    if (closing_) return;
    if (ec == asio::error::connection_refused && options_.startEmbedded && !triedEmbedded_) {
      triedEmbedded_ = true;
      std::string error;
      if (!options_.startEmbedded(url_.host, url_.port, error)) embeddedError_ = error;
      // Either the service now runs in this process, or another process won the race for the port.
      beast::get_lowest_layer(ws_).close();
      return connect();
    }
    if (ec == beast::error::timeout) return finish("timed out connecting to " + url_.text());
    if (ec == asio::error::connection_refused) {
      std::string reason = "nothing listens at " + url_.text() + " (connection refused)";
      if (!embeddedError_.empty()) reason += "; the embedded room service could not start: " + embeddedError_;
      return finish(reason);
    }
    if (ec) return finish("could not connect to " + url_.text() + ": " + ec.message());
    error_code ignored;
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);  // small messages, sent at once
    if constexpr (Tls) {
      auto& ssl = ws_.next_layer().next_layer();
      if (!SSL_set_tlsext_host_name(ssl.native_handle(), url_.host.c_str()))
        return finish("could not set the TLS server name " + url_.host);
      ssl.set_verify_mode(asio::ssl::verify_peer);
      ssl.set_verify_callback(asio::ssl::host_name_verification(url_.host));
      ssl.async_handshake(asio::ssl::stream_base::client, [self = this->shared_from_this()](error_code ec2) {
        if (self->closing_) return;
        if (ec2) return self->finish("TLS handshake with " + self->url_.host + " failed: " + ec2.message());
        self->handshake();
      });
    } else {
      handshake();
    }
  }

  void handshake() {
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout t;
    t.handshake_timeout = std::chrono::seconds(5);
    // A connection that has gone silent (no message, no answer to the keep-alive pings sent after half
    // this time) is given up.
    t.idle_timeout = std::chrono::milliseconds(options_.silenceTimeoutMs);
    t.keep_alive_pings = true;
    ws_.set_option(t);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "zarnimix-room-client"); }));
    ws_.binary(true);
    ws_.read_message_max(options_.maxIncomingBytes);
    std::string host = url_.host;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    ws_.async_handshake(host + ":" + std::to_string(url_.port), url_.path,
                        [self = this->shared_from_this()](error_code ec) { self->onHandshake(ec); });
  }

  void onHandshake(error_code ec) {
    if (closing_) return;
    if (ec) return finish("WebSocket handshake with " + url_.text() + " failed: " + ec.message());
    open_ = true;
    // From now on the time limit is that of a closing handshake: a service that does not answer the
    // client's close (after a refused frame, say) is cut off soon.
    websocket::stream_base::timeout t;
    ws_.get_option(t);
    t.handshake_timeout = std::chrono::seconds(2);
    ws_.set_option(t);
    if (handler_) handler_->linkOpened();
    // A service that took the upgrade owes its first message (the welcome) soon.
    welcomeTimer_.expires_after(std::chrono::milliseconds(options_.welcomeTimeoutMs));
    welcomeTimer_.async_wait([self = this->shared_from_this()](error_code e) {
      if (e || self->closing_ || self->heardFirst_ || !self->open_) return;
      self->finish("the room service at " + self->url_.text() + " took the connection but sent no welcome within " +
                   seconds(self->options_.welcomeTimeoutMs) + " s");
    });
    read();
    if (!outbox_.empty() && !writing_) writeNext();
  }

  void read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](error_code ec, size_t) { self->onRead(ec); });
  }

  void onRead(error_code ec) {
    if (closing_) return;
    if (ec) return finish(describeReadError(ec));
    if (!heardFirst_) {
      heardFirst_ = true;
      welcomeTimer_.cancel();
    }
    auto data = buffer_.cdata();
    if (handler_) handler_->linkMessage(static_cast<const uint8_t*>(data.data()), data.size());
    buffer_.consume(buffer_.size());
    if (buffer_.capacity() > 64 * 1024) buffer_.shrink_to_fit();
    if (handler_ && !handler_->wantsMore()) return refuse("flooded");
    read();
  }

  // Ends the connection on the client's own account; the handler has said why already.
  void refuse(const char* why) {
    closing_ = true;
    handler_ = nullptr;
    welcomeTimer_.cancel();
    ws_.async_close(websocket::close_reason(websocket::close_code::policy_error, why),
                    [self = this->shared_from_this()](error_code) { self->shutdownSocket(); });
    // A flooding service keeps sending while the close waits for its answer: cut it off soon.
    cutTimer_.expires_after(std::chrono::milliseconds(500));
    cutTimer_.async_wait([self = this->shared_from_this()](error_code e) {
      if (!e) self->shutdownSocket();
    });
  }

  std::string describeReadError(error_code ec) {
    using we = websocket::error;
    // A frame the client refuses, or the service's close: the watch knows exactly what came.
    if (!frames_.problem().empty()) return "the room service " + frames_.problem() + "; the client closed the connection";
    if (frames_.closeReceived()) {
      if (frames_.closeCode() == 1005) return "the server closed the connection (without a code)";
      std::string reason = "the server closed the connection (code " + std::to_string(frames_.closeCode());
      if (!frames_.closeReason().empty()) reason += ": " + printable(frames_.closeReason());
      return reason + ")";
    }
    if (ec == beast::error::timeout)
      return "the connection to " + url_.text() + " timed out (nothing heard for " + seconds(options_.silenceTimeoutMs) + " s)";
    if (ec == we::message_too_big)
      return "the room service sent a message over the client's limit of " + std::to_string(options_.maxIncomingBytes) +
             " bytes; the client closed the connection";
    if (ec == we::bad_close_code) return "the room service closed the connection with an invalid close code";
    if (ec == we::bad_close_size) return "the room service closed the connection with a malformed close frame";
    if (ec == we::bad_close_payload) return "the room service closed the connection with a close reason that is not UTF-8 text";
    if (ec.category() == websocket::make_error_code(we::closed).category())  // every other WebSocket protocol error
      return "the room service broke the WebSocket protocol (" + ec.message() + "); the client closed the connection";
    return "the connection to " + url_.text() + " was lost: " + ec.message();
  }

  static std::string seconds(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(ms) / 1000.0);
    return text;
  }

  // A reason the service gave, fit for a log line: control characters become spaces.
  static std::string printable(std::string text) {
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
  }

  void writeNext() {
    writing_ = true;
    ws_.async_write(asio::buffer(outbox_.front()), [self = this->shared_from_this()](error_code ec, size_t) {
      self->writing_ = false;
      if (self->closing_) return;
      if (ec) return self->finish("sending to " + self->url_.text() + " failed: " + ec.message());
      self->outbox_.pop_front();
      if (!self->outbox_.empty()) self->writeNext();
    });
  }

  asio::io_context& io_;
  Resolver resolver_;
  Resolver::results_type endpoints_;
  WsStream<Tls> ws_;
  ServiceUrl url_;
  LinkOptions options_;
  std::shared_ptr<LinkHandler> handler_;
  beast::flat_buffer buffer_;
  std::deque<std::vector<uint8_t>> outbox_;
  asio::steady_timer welcomeTimer_, cutTimer_;
  FrameWatch frames_;
  bool open_ = false, writing_ = false, closing_ = false, triedEmbedded_ = false, heardFirst_ = false;
  std::string embeddedError_;
};

class WebSocketLink : public Link {
 public:
  WebSocketLink(const ServiceUrl& url, const LinkOptions& options, std::shared_ptr<LinkHandler> handler)
      : tls_(asio::ssl::context::tls_client) {
    bool secure = url.scheme == ServiceUrl::Scheme::SecureWebSocket;
    if (secure) {
      error_code ec;
      tls_.set_default_verify_paths(ec);
      if (!options.tlsCaFile.empty()) tls_.load_verify_file(options.tlsCaFile, ec);
      if (ec) {
        handler->linkClosed("could not load the trusted certificates: " + ec.message());
        finished_ = true;
        return;
      }
      startSession<true>(&tls_, url, options, std::move(handler));
    } else {
      startSession<false>(nullptr, url, options, std::move(handler));
    }
    thread_ = std::thread([this] {
      io_.run();
      finished_ = true;
    });
  }

  ~WebSocketLink() override {
    close();
    if (thread_.joinable()) {
      // A close that the server does not answer must not hold the app: give it half a second.
      auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      while (!finished_ && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      io_.stop();
      thread_.join();
    }
  }

  void send(std::vector<uint8_t> message) override {
    if (!send_) return;
    asio::post(io_, [f = send_, m = std::move(message)]() mutable { f(std::move(m)); });
  }

  void close() override {
    if (closed_ || !close_) return;
    closed_ = true;
    asio::post(io_, close_);
  }

  bool finished() const override { return finished_; }

 private:
  template <bool Tls>
  void startSession(asio::ssl::context* tls, const ServiceUrl& url, const LinkOptions& options,
                    std::shared_ptr<LinkHandler> handler) {
    auto s = std::make_shared<Session<Tls>>(io_, tls, url, options, std::move(handler));
    s->watchTheEnd();
    send_ = [s](std::vector<uint8_t> m) { s->queue(std::move(m)); };
    close_ = [s] { s->close(); };
    asio::post(io_, [s] { s->start(); });
  }

  asio::io_context io_;
  asio::ssl::context tls_;
  std::function<void(std::vector<uint8_t>)> send_;
  std::function<void()> close_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<Link> openWebSocketLink(const ServiceUrl& url, const LinkOptions& options,
                                        std::shared_ptr<LinkHandler> handler) {
  return std::make_unique<WebSocketLink>(url, options, std::move(handler));
}

}  // namespace zx::net
