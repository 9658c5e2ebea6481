#pragma once
// One io_uring for one event loop: its sockets' receives (multishot, into buffers the ring owns) and
// sends are asked for here and all go to the kernel with the loop's wait, so a turn of the loop costs
// one system call however many sockets it reads and writes. Used only from the thread that opened it.
#include <liburing.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zx::server {

class IoRing {
 public:
  // What came back for one request. `data` holds the received bytes of a receive (res of them).
  struct Completion {
    uint64_t tag = 0;
    int res = 0;
    bool more = false;  // a multishot request goes on after this one
    uint8_t* data = nullptr;
  };

  IoRing() = default;
  ~IoRing() { close(); }
  IoRing(const IoRing&) = delete;
  IoRing& operator=(const IoRing&) = delete;

  // False with the reason when this kernel or its settings refuse io_uring (then the loop uses epoll).
  bool open(std::string& why);
  bool isOpen() const { return open_; }
  void close();

  // Receives on `fd` until cancelled, an error or the end; a completion per arrival.
  void receive(int fd, uint64_t tag);
  // Sends the message (its iovecs and bytes must stay untouched until the completion).
  void send(int fd, const msghdr* message, uint64_t tag);
  // A completion each time `fd` becomes readable, until cancelled.
  void watchReadable(int fd, uint64_t tag);
  // Ends every request on `fd` (each completes with -ECANCELED unless already done).
  void cancel(int fd);

  // Submits what was asked for and waits up to `timeoutMs` for at least one completion; with
  // `batchUs`, for up to that long for more (where the kernel can: batchWaits()).
  void submitAndWait(int timeoutMs, int batchUs = 0);
  bool batchWaits() const { return batchWait_; }
  void submit();
  // The completions that are there, each handed to `handle`; receive buffers go back to the ring after.
  template <class F>
  size_t drain(F&& handle) {
    size_t count = take();
    for (size_t i = 0; i < count; ++i) {
      handle(taken_[i]);
      if (takenBuffers_[i] >= 0) giveBack(takenBuffers_[i]);
    }
    if (count) io_uring_buf_ring_advance(buffers_, int(returned_));
    returned_ = 0;
    return count;
  }

  static constexpr uint64_t kIgnored = 0;  // the tag of cancellations

 private:
  io_uring_sqe* nextSqe();
  size_t take();
  void giveBack(int id);

  io_uring ring_{};
  bool open_ = false, batchWait_ = false;
  io_uring_buf_ring* buffers_ = nullptr;
  size_t ringBytes_ = 0;
  std::vector<uint8_t> memory_;
  std::vector<Completion> taken_;
  std::vector<int> takenBuffers_;
  unsigned returned_ = 0;
};

}  // namespace zx::server
