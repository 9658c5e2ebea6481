#pragma once
// The room client's inbox: what its link reports, decoded, waiting for the next dispatch. Filled on the
// link's thread (or the caller's, in memory), emptied on the main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/net/wire/messages.h"

namespace zx::net {

struct InboxItem {
  enum class Kind { Opened, Message, Malformed, Closed, Local };
  uint64_t generation = 0;  // the connection it belongs to; items of an older one are dropped
  Kind kind = Kind::Local;
  std::optional<wire::ServerMessage> message;
  std::string text;            // Closed: the reason; Malformed: what was wrong
  std::function<void()> local;  // Local: a notice the client itself produced (a refused operation)
};

class Inbox {
 public:
  void push(InboxItem item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  void takeAll(std::deque<InboxItem>& into) {
    std::lock_guard lock(mutex_);
    for (auto& i : items_) into.push_back(std::move(i));
    items_.clear();
  }

 private:
  std::mutex mutex_;
  std::deque<InboxItem> items_;
};

}  // namespace zx::net
