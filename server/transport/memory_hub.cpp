/*
 * Links clients in the same process to the engine without a socket. The hub registers an endpoint
 * under its name; connecting there opens an engine connection whose sink passes messages to the
 * client's peer, while the client's own messages go straight into the engine within the caller's
 * send. Connections share ownership of the endpoint and can outlive the hub, so they check its
 * engine pointer, which stopping clears, before each use.
 */
#include "server/transport/memory_hub.h"

#include <map>

#include "platform/net/wire/memory_link.h"

namespace zx::server {

namespace {

// Engine side of one in-memory connection: hands the engine's messages to the client's peer.
class PeerSink : public Sink {
 public:
  explicit PeerSink(std::shared_ptr<wire::MemoryPeer> peer) : peer_(std::move(peer)) {}
  void send(const SharedBytes& message, bool) override {
    if (auto p = peer_.lock()) p->deliver(message);
  }
  void close(wire::ErrorCode, const std::string& reason) override {
    if (auto p = peer_.lock()) p->closed(reason);
    peer_.reset();
  }
  void forget() { peer_.reset(); }

 private:
  // Weak, so an engine still holding the sink does not keep the client's peer alive.
  std::weak_ptr<wire::MemoryPeer> peer_;
};

}  // namespace

class MemoryHub::Endpoint : public wire::MemoryEndpoint, public std::enable_shared_from_this<Endpoint> {
 public:
  explicit Endpoint(Engine& engine) : engine_(&engine) {}

  class Connection : public wire::MemoryConnection {
   public:
    Connection(std::shared_ptr<Endpoint> endpoint, ConnectionId id, std::shared_ptr<PeerSink> sink)
        : endpoint_(std::move(endpoint)), id_(id), sink_(std::move(sink)) {}
    ~Connection() override { close(); }
    void send(std::span<const uint8_t> message) override {
      // An id of 0 means the engine opened no connection or this one is closed; the message is
      // then dropped.
      if (id_ && endpoint_->engine_) {
        endpoint_->engine_->tick();
        endpoint_->engine_->receive(id_, message);
      }
    }
    void close() override {
      if (!id_) return;
      // The sink lets go of the peer first, so nothing the engine sends while handling the loss
      // reaches a client that has already closed.
      sink_->forget();
      if (endpoint_->engine_) endpoint_->engine_->lost(id_, "the client closed the connection");
      // Makes a second close, such as the destructor's after an explicit one, do nothing.
      id_ = 0;
    }

   private:
    std::shared_ptr<Endpoint> endpoint_;
    ConnectionId id_;
    std::shared_ptr<PeerSink> sink_;
  };

  std::unique_ptr<wire::MemoryConnection> connect(std::shared_ptr<wire::MemoryPeer> peer) override {
    if (!engine_) {
      peer->closed("the in-memory room service has stopped");
      return nullptr;
    }
    auto sink = std::make_shared<PeerSink>(peer);
    ConnectionId id = engine_->open(sink, "memory");
    if (id) sinks_[id] = sink;
    return std::make_unique<Connection>(shared_from_this(), id, sink);
  }

  void stop() {
    for (auto& [id, sink] : sinks_)
      if (auto s = sink.lock()) s->close(wire::ErrorCode::ServerShutdown, "the in-memory room service has stopped");
    sinks_.clear();
    engine_ = nullptr;
  }

  Engine* engine_;
  std::map<ConnectionId, std::weak_ptr<PeerSink>> sinks_;
};

MemoryHub::MemoryHub(std::string name, Engine& engine)
    : name_(std::move(name)), endpoint_(std::make_shared<Endpoint>(engine)) {
  wire::registerMemoryEndpoint(name_, endpoint_);
}

MemoryHub::~MemoryHub() {
  // The name goes before the endpoint stops; a caller still holding the endpoint is then refused
  // by connect.
  wire::unregisterMemoryEndpoint(name_, endpoint_.get());
  endpoint_->stop();
}

void MemoryHub::tick() {
  if (endpoint_->engine_) endpoint_->engine_->tick();
}

}  // namespace zx::server
