#pragma once
// The room client's inbox: what its link reports, decoded, waiting for the next dispatch. Filled on the
// link's thread (or the caller's, in memory), emptied on the main thread.
//
// What waits is bounded, by bytes and by count: an app that runs no frame for a while (automation
// waiting for its next command) holds at most that much, and a service that sends more is flooding the
// client, which then closes the connection (see docs/protocol.md, "The client's limits").
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/net/wire/messages.h"

namespace zx::net {

struct InboxLimits {
  // The service's own limit for what it queues for one connection: the client holds no more waiting.
  size_t maxBytes = size_t(1) << 20;
  // The most a room's peers can send one client at the service's rate limit in the 30 s before the
  // service drops a client that stopped answering.
  size_t maxMessages = 10000;
};

struct InboxItem {
  enum class Kind { Opened, Message, Malformed, Closed, Local };
  uint64_t generation = 0;  // the connection it belongs to; items of an older one are dropped
  Kind kind = Kind::Local;
  std::optional<wire::ServerMessage> message;
  std::string text;            // Closed: the reason; Malformed: what was wrong
  std::function<void()> local;  // Local: a notice the client itself produced (a refused operation)
  size_t bytes = 0;             // Message: its size on the wire, counted against the limits until delivered
};

class Inbox {
 public:
  explicit Inbox(InboxLimits limits = {}) : limits_(limits) {}
  const InboxLimits& limits() const { return limits_; }

  // Notices (opened, closed, malformed, local) are always taken.
  void push(InboxItem item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  // A message is taken only while what waits stays within the limits; false (and nothing taken) when
  // it would not.
  bool pushMessage(InboxItem item) {
    std::lock_guard lock(mutex_);
    if (waitingMessages_ + 1 > limits_.maxMessages || waitingBytes_ + item.bytes > limits_.maxBytes) return false;
    waitingMessages_ += 1;
    waitingBytes_ += item.bytes;
    items_.push_back(std::move(item));
    return true;
  }
  void takeAll(std::deque<InboxItem>& into) {
    std::lock_guard lock(mutex_);
    for (auto& i : items_) into.push_back(std::move(i));
    items_.clear();
  }
  // The main thread has handled (or dropped) a taken item: its room is free again.
  void delivered(const InboxItem& item) {
    if (item.kind != InboxItem::Kind::Message) return;
    std::lock_guard lock(mutex_);
    waitingMessages_ -= 1;
    waitingBytes_ -= item.bytes;
  }
  size_t waitingMessages() const {
    std::lock_guard lock(mutex_);
    return waitingMessages_;
  }

 private:
  const InboxLimits limits_;
  mutable std::mutex mutex_;
  std::deque<InboxItem> items_;
  size_t waitingMessages_ = 0, waitingBytes_ = 0;
};

}  // namespace zx::net
