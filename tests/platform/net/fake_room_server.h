#pragma once
// A room service that misbehaves on purpose, on a loopback port: it takes one client's WebSocket upgrade
// (Boost.Beast, blocking, on the test's own thread or one it starts) and then does exactly what the test
// says: nothing at all, a flood, or bytes that no sound server would send.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/wire/codec.h"

namespace zx::test {

class FakeRoomServer {
  using tcp = boost::asio::ip::tcp;
  template <class S>
  using WebSocket = boost::beast::websocket::stream<S>;

 public:
  FakeRoomServer() : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {}
  ~FakeRoomServer() {
    stop_ = true;
    boost::system::error_code ignored;
    if (ws_) ws_->next_layer().close(ignored);
    if (flooder_.joinable()) flooder_.join();
  }

  std::string url() const { return "ws://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/rooms"; }

  // Takes the client's connection and upgrade, and reads its first message (Hello). False when no
  // client came within `ms`.
  bool acceptUpgrade(int ms = 5000) {
    acceptor_.non_blocking(true);
    tcp::socket socket(io_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    boost::system::error_code ec;
    while (acceptor_.accept(socket, ec), ec == boost::asio::error::would_block) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (ec) return false;
    ws_ = std::make_unique<WebSocket<tcp::socket>>(std::move(socket));
    ws_->accept(ec);
    if (ec) return false;
    ws_->binary(true);
    boost::beast::flat_buffer hello;
    ws_->read(hello, ec);
    return !ec;
  }

  bool send(const wire::ServerMessage& m) {
    auto bytes = wire::encode(m);
    boost::system::error_code ec;
    ws_->write(boost::asio::buffer(bytes), ec);
    return !ec;
  }
  void welcome() { send(wire::Welcome{1000, "test", wire::Limits{}}); }

  // Bytes straight onto the connection, framing and all.
  bool sendRaw(const std::vector<uint8_t>& bytes) {
    boost::system::error_code ec;
    boost::asio::write(ws_->next_layer(), boost::asio::buffer(bytes), ec);
    return !ec;
  }

  // Sends `m` over and over on a thread of its own until the client stops taking it.
  void flood(const wire::ServerMessage& m) {
    auto bytes = std::make_shared<std::vector<uint8_t>>(wire::encode(m));
    flooder_ = std::thread([this, bytes] {
      boost::system::error_code ec;
      while (!stop_ && !ec) {
        ws_->write(boost::asio::buffer(*bytes), ec);
        if (!ec) sent_++;
      }
      floodEnded_ = true;
    });
  }
  bool floodEnded() const { return floodEnded_; }
  long sent() const { return sent_; }

  // True when the client ends the connection (or cuts it) within `ms`; everything it sends meanwhile is
  // read and dropped.
  bool clientGone(int ms) {
    auto& socket = ws_->next_layer();
    socket.non_blocking(true);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[4096];
    while (std::chrono::steady_clock::now() < deadline) {
      boost::system::error_code ec;
      socket.read_some(boost::asio::buffer(buf), ec);
      if (ec && ec != boost::asio::error::would_block) return true;
      if (ec) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  boost::asio::io_context io_;
  tcp::acceptor acceptor_;
  std::unique_ptr<WebSocket<tcp::socket>> ws_;
  std::thread flooder_;
  std::atomic<bool> stop_{false}, floodEnded_{false};
  std::atomic<long> sent_{0};
};

}  // namespace zx::test
