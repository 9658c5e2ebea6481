// The load generator's connections (Boost.Beast, one io context per thread).
#include "bench/load/load_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <iostream>
#include <mutex>
#include <random>
#include <unordered_map>
#include <thread>

#include "platform/net/wire/codec.h"

namespace zx::load {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = beast::error_code;
using Clock = std::chrono::steady_clock;

namespace {
int64_t nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }
}  // namespace

// One thread with the io context it runs. The histograms are kept per thread, so threads recording
// latencies do not wait for each other, only for a reader that merges them.
struct Worker {
  asio::io_context io;
  // Keeps io.run() from returning while no connection has anything pending, as before the first
  // connect.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::mutex mutex;  // guards the histograms
  Histogram events, joins, creates, window;
  std::thread thread;
};

class LoadPool::Impl {
 public:
  class Conn;
  explicit Impl(LoadSettings s) : settings(std::move(s)), workers(size_t(std::max(1, settings.threads))) {
    for (auto& w : workers) {
      w = std::make_unique<Worker>();
      w->work.emplace(w->io.get_executor());
      w->thread = std::thread([&io = w->io] { io.run(); });
    }
    tcp::resolver resolver(workers[0]->io);
    if (settings.ports.empty()) settings.ports = {settings.port};
    for (auto port : settings.ports) endpoints.push_back(resolver.resolve(settings.host, std::to_string(port)));
  }
  ~Impl();

  // Gives back one connecting slot and starts the next connection in line. With maxConnecting 256
  // and 1,000 connections, the 257th starts when one of the first 256 is welcomed or fails.
  void connectFinished() {
    std::lock_guard lock(connectMutex);
    connecting--;
    startPending();
  }
  void startPending();

  // Must stay declared before workers: members are initialised in this order, and the number of
  // workers is read from it.
  LoadSettings settings;
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<tcp::resolver::results_type> endpoints;  // by node
  Counters counters;
  std::vector<std::shared_ptr<Conn>> conns;
  // Guards nextToConnect, connecting and the growth of conns, because startPending runs on the
  // worker threads as well as under connect().
  std::mutex connectMutex;
  size_t nextToConnect = 0;
  int connecting = 0;
  std::atomic<int> reasonsShown{0};
};

// One client. After start(), its handlers, its timers and the calls posted by the pool run on the
// strand of ws_, so its fields need no lock. Each pending handler holds a shared_ptr, which keeps
// the connection alive until the handler has run.
class LoadPool::Impl::Conn : public std::enable_shared_from_this<Conn> {
 public:
  Conn(Impl& pool, Worker& worker, size_t index, size_t node)
      : pool_(pool), worker_(worker), ws_(asio::make_strand(worker.io)), eventTimer_(ws_.get_executor()),
        pingTimer_(ws_.get_executor()), random_(uint32_t(index * 2654435761u)), node_(node) {}

  void start() {
    beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(20));
    beast::get_lowest_layer(ws_).async_connect(pool_.endpoints[node_], [self = shared_from_this()](error_code ec, auto) {
      if (ec) return self->fail("connect: " + ec.message());
      self->pool_.counters.connected++;
      error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ignored);
      // The websocket stream has timeouts of its own from here on. The 20 s deadline of the TCP
      // connect, left running, would cut off a working connection.
      beast::get_lowest_layer(self->ws_).expires_never();
      self->ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
      self->ws_.binary(true);
      self->ws_.async_handshake(self->pool_.settings.host + ":" + std::to_string(self->pool_.settings.ports[self->node_]),
                                self->pool_.settings.path, [self](error_code ec2) {
                                  if (ec2) return self->fail("handshake: " + ec2.message());
                                  // Set before send, which only queues while this is false. A
                                  // message sent earlier would wait in outbox_ ahead of Hello, so
                                  // main waits for the welcomes before it creates or joins rooms.
                                  self->open_ = true;
                                  self->send(wire::Hello{wire::kProtocolVersion, wire::kDefaultAppId, "load", "",
                                                         "load"});
                                  self->read();
                                  // The first ping at a random point of the period: real clients are not in step.
                                  std::uniform_int_distribution<int> first(1000, 10000);
                                  self->schedulePing(std::chrono::milliseconds(first(self->random_)));
                                });
    });
  }

  // The way in for calls from other threads: f runs on the connection's strand and so never
  // alongside its handlers.
  void post(std::function<void(Conn&)> f) {
    asio::post(ws_.get_executor(), [self = shared_from_this(), f = std::move(f)] { f(*self); });
  }

  void create(const std::string& name, int maxPlayers) {
    // JoinedRoom answers a create and a join alike. onMessage uses this time and creating_ to
    // choose the histogram, so a connection can have one request under way at a time.
    askedAtNs_ = nowNs();
    creating_ = true;
    wire::RoomOptions o;
    o.maxPlayers = maxPlayers;
    send(wire::CreateRoom{name, o});
  }
  void join(const std::string& name) {
    askedAtNs_ = nowNs();
    creating_ = false;
    send(wire::JoinRoom{name});
  }
  // A leave that overtakes the answer to a join is only remembered, and onMessage calls this again
  // on JoinedRoom. With no join before it, the flag would end the next join at once.
  void leave() {
    if (!inRoom_) {
      leaveWhenJoined_ = true;  // the join is still under way
      return;
    }
    inRoom_ = false;
    pool_.counters.inRoom--;
    send(wire::LeaveRoom{});
  }
  // May come before the room is joined: playing_ is kept, and onMessage calls play(true) on
  // JoinedRoom. The cancel lets a repeated call replace the pending wait.
  void play(bool on) {
    playing_ = on;
    eventTimer_.cancel();
    if (on && inRoom_) {
      // Start at a random point of the period, so the connections do not raise in step.
      std::uniform_real_distribution<double> phase(0, 1);
      // At 10 events a second the period is 100 ms, so a phase of 0.3 puts the first event 30 ms
      // from now.
      next_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(period() * phase(random_));
      scheduleEvent();
    }
  }
  void close() {
    playing_ = false;
    eventTimer_.cancel();
    pingTimer_.cancel();
    if (open_) {
      // Cleared before the close, so the read that ends because of it is not counted as a lost
      // connection.
      open_ = false;
      ws_.async_close(websocket::close_code::normal, [self = shared_from_this()](error_code) {});
    }
  }

 private:
  // 3.4 events a second give about 294 ms. The lower bound turns a rate of 0 or less into one
  // event in 1,000 s instead of a division by zero.
  std::chrono::nanoseconds period() const {
    return std::chrono::nanoseconds(int64_t(1e9 / std::max(0.001, pool_.settings.eventsPerSecond)));
  }

  void fail(const std::string& why) {
    pool_.counters.failures++;
    if (pool_.reasonsShown++ < 5) std::cerr << "load: connection failed: " << why << "\n";
    // A connection that fails before its welcome must hand back its slot too; otherwise
    // maxConnecting such failures would leave startPending nothing to start with.
    if (!welcomed_) pool_.connectFinished();
    welcomed_ = true;  // counted once
  }

  // Beast allows one write at a time on a stream, so messages queue in outbox_ and writing_ marks
  // the one under way. Each finished write starts the next.
  void send(const wire::ClientMessage& m) {
    outbox_.push_back(std::make_shared<wire::Bytes>(wire::encode(m)));
    if (!writing_ && open_) writeNext();
  }
  void writeNext() {
    writing_ = true;
    auto next = outbox_.front();
    // The handler holds `next` because the buffer must outlive the asynchronous write.
    ws_.async_write(asio::buffer(*next), [self = shared_from_this(), next](error_code ec, size_t) {
      self->outbox_.pop_front();
      self->writing_ = false;
      if (ec) return;
      if (!self->outbox_.empty() && self->open_) self->writeNext();
    });
  }

  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](error_code ec, size_t) {
      if (ec) {
        if (self->open_) {
          self->pool_.counters.closed++;
          if (self->pool_.reasonsShown++ < 5) std::cerr << "load: connection lost: " << ec.message() << "\n";
        }
        self->open_ = false;
        self->eventTimer_.cancel();
        self->pingTimer_.cancel();
        return;
      }
      auto data = self->buffer_.cdata();
      // The span points into buffer_, so the message must be handled before consume() drops its
      // bytes, and the next read starts only after that.
      self->onMessage(std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()));
      self->buffer_.consume(self->buffer_.size());
      self->read();
    });
  }

  void onMessage(std::span<const uint8_t> bytes) {
    auto d = wire::decodeServerMessage(bytes, {size_t(1) << 22});
    if (!d) return;
    auto& m = *d.message;
    if (auto* e = std::get_if<wire::Event>(&m)) {
      // Stamped by scheduleEvent with the steady clock of this same process, so the difference is
      // the whole way, including any wait in the sender's outbox_.
      int64_t sent = e->content[0].asInt64();
      // Each sender numbers its events: every one must come, in order.
      auto seq = uint32_t(e->content[1].toInteger().value_or(0));
      // The first event seen from a sender only sets the starting point. After 5, an 8 adds 2 to
      // missing (6 and 7); a 6 that comes later adds 1 to outOfOrder, and the last number stays 8.
      // A repeated number counts as out of order.
      auto [last, first] = lastSeq_.try_emplace(e->senderActor, seq);
      if (!first) {
        if (seq <= last->second) pool_.counters.outOfOrder++;
        else pool_.counters.missing += seq - last->second - 1;
        last->second = std::max(last->second, seq);
      }
      std::lock_guard lock(worker_.mutex);
      worker_.events.add((nowNs() - sent) / 1000);
      // Kept apart from events because takeWindow empties this one for each progress line, while
      // events runs on until resetFigures.
      worker_.window.add((nowNs() - sent) / 1000);
      pool_.counters.deliveries++;
    } else if (std::get_if<wire::Welcome>(&m)) {
      welcomed_ = true;
      pool_.counters.welcomed++;
      pool_.connectFinished();
    } else if (std::get_if<wire::JoinedRoom>(&m)) {
      // Taken before the lock, so waiting for a reader of the histograms does not add to the time.
      int64_t took = (nowNs() - askedAtNs_) / 1000;
      {
        std::lock_guard lock(worker_.mutex);
        (creating_ ? worker_.creates : worker_.joins).add(took);
      }
      // Must precede the leave below, which would otherwise take the join as still under way and
      // only set its flag again.
      inRoom_ = true;
      pool_.counters.inRoom++;
      if (std::exchange(leaveWhenJoined_, false)) return leave();
      if (playing_) play(true);
    } else if (auto* f = std::get_if<wire::OperationFailed>(&m)) {
      pool_.counters.failures++;
      if (pool_.reasonsShown++ < 5) std::cerr << "load: operation failed: " << f->reason << "\n";
    } else if (auto* c = std::get_if<wire::Closing>(&m)) {
      if (pool_.reasonsShown++ < 5) std::cerr << "load: closed by the server: " << c->reason << "\n";
    }
  }

  void scheduleEvent() {
    eventTimer_.expires_at(next_);
    eventTimer_.async_wait([self = shared_from_this()](error_code ec) {
      // Ends the chain of events when play stops, the room is left or the connection closes. Only
      // play(true) starts it again.
      if (ec || !self->playing_ || !self->inRoom_ || !self->open_) return;
      auto receivers = self->pool_.settings.toAll ? wire::Receivers::All : wire::Receivers::Others;
      self->send(wire::RaiseEvent{1, wire::Array{wire::Value::int64(nowNs()), wire::Value(int(self->seq_++))},
                                  receivers, {}, false, true});
      self->pool_.counters.eventsSent++;
      // Counted from the planned time, not from now, so small delays do not lower the rate: with a
      // period of 100 ms, an event raised 30 ms late is followed by one 70 ms later.
      self->next_ += self->period();
      if (self->next_ < Clock::now()) self->next_ = Clock::now();  // fell behind: do not burst
      self->scheduleEvent();
    });
  }

  void schedulePing(std::chrono::milliseconds after = std::chrono::seconds(10)) {
    pingTimer_.expires_after(after);
    pingTimer_.async_wait([self = shared_from_this()](error_code ec) {
      if (ec || !self->open_) return;
      self->send(wire::Ping{nowNs() / 1000000});
      self->schedulePing();
    });
  }

  Impl& pool_;
  Worker& worker_;
  websocket::stream<beast::tcp_stream> ws_;
  asio::steady_timer eventTimer_, pingTimer_;
  beast::flat_buffer buffer_;
  std::deque<std::shared_ptr<wire::Bytes>> outbox_;
  bool open_ = false, writing_ = false, welcomed_ = false, inRoom_ = false, playing_ = false, creating_ = false,
       leaveWhenJoined_ = false;
  int64_t askedAtNs_ = 0;
  uint32_t seq_ = 0;
  Clock::time_point next_;
  std::mt19937 random_;
  size_t node_;
  std::unordered_map<int32_t, uint32_t> lastSeq_;  // by sender
};

// Call with connectMutex held. start() only begins the asynchronous connect, so no handler comes
// back into connectFinished from inside this loop.
void LoadPool::Impl::startPending() {
  while (connecting < settings.maxConnecting && nextToConnect < conns.size()) {
    connecting++;
    conns[nextToConnect++]->start();
  }
}

// stop() is needed because open connections have reads and timers pending that would keep run()
// going. The threads are joined before conns is cleared, so no handler is running while
// connections are freed.
LoadPool::Impl::~Impl() {
  for (auto& w : workers) w->work.reset();
  for (auto& w : workers) w->io.stop();
  for (auto& w : workers) w->thread.join();
  conns.clear();
}

LoadPool::LoadPool(LoadSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
LoadPool::~LoadPool() = default;

void LoadPool::connect(size_t n, int node) {
  std::lock_guard lock(impl_->connectMutex);
  size_t nodes = impl_->endpoints.size();
  for (size_t k = 0; k < n; ++k) {
    size_t i = impl_->conns.size();
    auto& w = *impl_->workers[i % impl_->workers.size()];
    // With groups of 4 and two nodes, connections 0-3 go to the first node, 4-7 to the second and
    // 8-11 to the first again. A node given by the caller wraps round too.
    size_t to = node >= 0 ? size_t(node) % nodes : (i / std::max<size_t>(1, impl_->settings.groupSize)) % nodes;
    impl_->conns.push_back(std::make_shared<Impl::Conn>(*impl_, w, i, to));
  }
  impl_->startPending();
}

size_t LoadPool::size() const { return impl_->conns.size(); }

void LoadPool::create(size_t i, const std::string& name, int maxPlayers) {
  // at() throws for an index that connect() has not added. The request is only posted, so this
  // returns before the room exists.
  impl_->conns.at(i)->post([name, maxPlayers](Impl::Conn& c) { c.create(name, maxPlayers); });
}
void LoadPool::join(size_t i, const std::string& name) {
  impl_->conns.at(i)->post([name](Impl::Conn& c) { c.join(name); });
}
void LoadPool::leave(size_t i) {
  impl_->conns.at(i)->post([](Impl::Conn& c) { c.leave(); });
}
void LoadPool::play(bool on) {
  for (auto& c : impl_->conns) c->post([on](Impl::Conn& x) { x.play(on); });
}
void LoadPool::closeAll() {
  for (auto& c : impl_->conns) c->post([](Impl::Conn& x) { x.close(); });
}
Counters& LoadPool::counters() { return impl_->counters; }

// Leaves the window histograms and the counters alone; main empties the first with takeWindow and
// works with differences of the second.
void LoadPool::resetFigures() {
  for (auto& w : impl_->workers) {
    std::lock_guard lock(w->mutex);
    w->events.clear();
    w->joins.clear();
    w->creates.clear();
  }
}

namespace {
// One figure of every thread merged; `take` clears the threads' own.
Histogram merged(std::vector<std::unique_ptr<Worker>>& workers, Histogram Worker::*figure, bool take = false) {
  Histogram h;
  for (auto& w : workers) {
    // Merging and clearing under one lock means a latency recorded meanwhile lands in this result
    // or the next, never in neither. The threads are visited in turn, so the result is not of a
    // single instant.
    std::lock_guard lock(w->mutex);
    h.merge((*w).*figure);
    if (take) ((*w).*figure).clear();
  }
  return h;
}
}  // namespace

Histogram LoadPool::eventLatency() { return merged(impl_->workers, &Worker::events); }
Histogram LoadPool::takeWindow() { return merged(impl_->workers, &Worker::window, true); }
Histogram LoadPool::joinTimes() { return merged(impl_->workers, &Worker::joins); }
Histogram LoadPool::createTimes() { return merged(impl_->workers, &Worker::creates); }

}  // namespace zx::load
