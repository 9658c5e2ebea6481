#pragma once
// A client's connection to the room service, over a WebSocket (worker thread) or in memory (the
// caller's thread). The link reports to its handler; the room client turns those reports into the
// items its dispatch delivers. Internal to the client; tests use it to speak raw bytes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/url.h"

namespace zx::net {

class LinkHandler {
 public:
  virtual ~LinkHandler() = default;
  virtual void linkOpened() = 0;
  virtual void linkMessage(const uint8_t* data, size_t size) = 0;
  virtual void linkClosed(const std::string& reason) = 0;  // the last report of a link
  // False once the handler takes nothing more from this link (it was flooded and has said so itself):
  // the link then closes at once, with no further report.
  virtual bool wantsMore() const { return true; }
};

class Link {
 public:
  virtual ~Link() = default;
  // Queues one message; messages given before the link opened go out once it has.
  virtual void send(std::vector<uint8_t> message) = 0;
  // Closes; the handler hears nothing more from this link.
  virtual void close() = 0;
  // The link has no more work on any thread and can be destroyed without waiting.
  virtual bool finished() const = 0;
};

// Starts the room service inside the process on host:port (the embedded default). False with a
// reason in `error` when it cannot.
using StartEmbeddedService = std::function<bool(const std::string& host, uint16_t port, std::string& error)>;

struct LinkOptions {
  std::string tlsCaFile;                // extra certificate authority to trust for wss (empty: the system's)
  StartEmbeddedService startEmbedded;   // when set: called once if nothing listens at the URL, then retried
  size_t maxIncomingBytes = size_t(1) << 20;  // one message; a larger one closes the link
  int64_t welcomeTimeoutMs = 5000;  // the first message must come this soon after the upgrade
  int64_t silenceTimeoutMs = 10000;  // nothing heard (not even an answer to a ping) this long: gone
};

std::unique_ptr<Link> openLink(const ServiceUrl& url, const LinkOptions& options, std::shared_ptr<LinkHandler> handler);
std::unique_ptr<Link> openMemoryLink(const std::string& name, std::shared_ptr<LinkHandler> handler);
std::unique_ptr<Link> openWebSocketLink(const ServiceUrl& url, const LinkOptions& options,
                                        std::shared_ptr<LinkHandler> handler);

}  // namespace zx::net
