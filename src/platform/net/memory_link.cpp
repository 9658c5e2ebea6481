// The client end of the in-memory transport: everything happens on the caller's thread.
#include "platform/net/wire/memory_link.h"

#include <utility>

#include "platform/net/link.h"

namespace zx::net {

namespace {

// Joins a link handler to a room service registered in the same process, and picks this transport
// or the WebSocket one by the URL's scheme. MemoryLink sends through its connection, while the
// service answers through the Peer, which passes messages and the end on to the handler. A Peer
// without a handler is silent, which is how closing, an ended connection and a flooded handler all
// stop reports.
class Peer : public wire::MemoryPeer {
 public:
  explicit Peer(std::shared_ptr<LinkHandler> handler) : handler_(std::move(handler)) {}
  void deliver(wire::SharedBytes message) override {
    if (!handler_) return;
    handler_->linkMessage(message->data(), message->size());
    // A handler that takes no more hears nothing more; the client closes the link at its next dispatch.
    if (!handler_->wantsMore()) handler_ = nullptr;
  }
  void closed(const std::string& reason) override {
    if (auto h = std::exchange(handler_, nullptr)) h->linkClosed(reason);
  }
  void forget() { handler_ = nullptr; }

 private:
  std::shared_ptr<LinkHandler> handler_;
};

class MemoryLink : public Link {
 public:
  MemoryLink(const std::string& name, std::shared_ptr<LinkHandler> handler) : peer_(std::make_shared<Peer>(handler)) {
    auto endpoint = wire::findMemoryEndpoint(name);
    if (!endpoint) {
      peer_->closed("no in-memory room service is registered as \"" + name + "\"");
      return;
    }
    // Opened is reported before connecting, so whatever the service delivers from inside connect()
    // comes after it.
    handler->linkOpened();
    connection_ = endpoint->connect(peer_);
  }
  ~MemoryLink() override { close(); }
  void send(std::vector<uint8_t> message) override {
    if (connection_) connection_->send(message);
  }
  void close() override {
    // The peer forgets its handler first, so an end reported while the connection closes goes
    // unheard. The connection is moved out, which makes the destructor's second close() harmless.
    peer_->forget();
    if (auto c = std::move(connection_)) c->close();
  }
  bool finished() const override { return true; }

 private:
  std::shared_ptr<Peer> peer_;
  std::unique_ptr<wire::MemoryConnection> connection_;
};

}  // namespace

std::unique_ptr<Link> openMemoryLink(const std::string& name, std::shared_ptr<LinkHandler> handler) {
  return std::make_unique<MemoryLink>(name, std::move(handler));
}

std::unique_ptr<Link> openLink(const ServiceUrl& url, const LinkOptions& options, std::shared_ptr<LinkHandler> handler) {
  if (url.scheme == ServiceUrl::Scheme::Memory) return openMemoryLink(url.host, std::move(handler));
  return openWebSocketLink(url, options, std::move(handler));
}

}  // namespace zx::net
