#include "server/transport/io_ring.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zx::server {

namespace {
// Receive buffers: a receive takes one and the loop gives it back once the bytes are handled, so
// this many receives can wait unhandled before a socket's receive stops (-ENOBUFS) and is asked again.
constexpr unsigned kBuffers = 512;
constexpr unsigned kBufferBytes = 4096;
constexpr unsigned kBufferGroup = 0;
constexpr unsigned kSubmissions = 1024;
constexpr unsigned kCompletions = 8192;
constexpr unsigned kBatch = 256;
// A batch wait ends early once this many completions are in.
constexpr unsigned kBatchWaitCompletions = 1024;
// The kernel's minimum wait of a batch (the element after sigmask_sz in the wait's arguments).
constexpr unsigned kFeatureMinTimeout = 1U << 15;
}  // namespace

void IoRing::close() {
  if (!open_) return;
  open_ = false;
  io_uring_unregister_buf_ring(&ring_, kBufferGroup);
  io_uring_queue_exit(&ring_);
  munmap(buffers_, ringBytes_);
  memory_ = {};
}

bool IoRing::open(std::string& why) {
  io_uring_params params{};
  // One thread submits, and completions are only made ready when it waits: the kernel does not
  // interrupt the loop with work of its own between waits.
  params.flags = IORING_SETUP_CQSIZE | IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN;
  params.cq_entries = kCompletions;
  int r = io_uring_queue_init_params(kSubmissions, &ring_, &params);
  if (r == -EINVAL) {  // an older kernel: without the single-thread flags
    params = {};
    params.flags = IORING_SETUP_CQSIZE;
    params.cq_entries = kCompletions;
    r = io_uring_queue_init_params(kSubmissions, &ring_, &params);
  }
  if (r < 0) {
    why = std::strerror(-r);
    return false;
  }
  batchWait_ = (params.features & kFeatureMinTimeout) != 0;
  ringBytes_ = kBuffers * sizeof(io_uring_buf);
  void* mem = mmap(nullptr, ringBytes_, PROT_READ | PROT_WRITE, MAP_ANONYMOUS | MAP_PRIVATE, -1, 0);
  if (mem == MAP_FAILED) {
    why = std::strerror(errno);
    io_uring_queue_exit(&ring_);
    return false;
  }
  buffers_ = static_cast<io_uring_buf_ring*>(mem);
  io_uring_buf_reg reg{};
  reg.ring_addr = reinterpret_cast<uint64_t>(mem);
  reg.ring_entries = kBuffers;
  reg.bgid = kBufferGroup;
  r = io_uring_register_buf_ring(&ring_, &reg, 0);
  if (r < 0) {
    why = std::string("no ring of receive buffers: ") + std::strerror(-r);
    io_uring_queue_exit(&ring_);
    munmap(mem, ringBytes_);
    return false;
  }
  io_uring_buf_ring_init(buffers_);
  memory_.resize(size_t(kBuffers) * kBufferBytes);
  for (unsigned i = 0; i < kBuffers; ++i) giveBack(int(i));
  io_uring_buf_ring_advance(buffers_, int(returned_));
  returned_ = 0;
  taken_.resize(kBatch);
  takenBuffers_.resize(kBatch);
  open_ = true;
  return true;
}

io_uring_sqe* IoRing::nextSqe() {
  io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
  if (!sqe) {  // the submission queue is full: what is in it goes now
    io_uring_submit(&ring_);
    sqe = io_uring_get_sqe(&ring_);
  }
  return sqe;
}

void IoRing::receive(int fd, uint64_t tag) {
  io_uring_sqe* sqe = nextSqe();
  io_uring_prep_recv_multishot(sqe, fd, nullptr, 0, 0);
  sqe->flags |= IOSQE_BUFFER_SELECT;
  sqe->buf_group = kBufferGroup;
  io_uring_sqe_set_data64(sqe, tag);
}

void IoRing::send(int fd, const msghdr* message, uint64_t tag) {
  io_uring_sqe* sqe = nextSqe();
  io_uring_prep_sendmsg(sqe, fd, message, MSG_NOSIGNAL);
  io_uring_sqe_set_data64(sqe, tag);
}

void IoRing::watchReadable(int fd, uint64_t tag) {
  io_uring_sqe* sqe = nextSqe();
  io_uring_prep_poll_multishot(sqe, fd, POLLIN);
  io_uring_sqe_set_data64(sqe, tag);
}

void IoRing::cancel(int fd) {
  io_uring_sqe* sqe = nextSqe();
  io_uring_prep_cancel_fd(sqe, fd, IORING_ASYNC_CANCEL_ALL);
  io_uring_sqe_set_data64(sqe, kIgnored);
}

void IoRing::submitAndWait(int timeoutMs, int batchUs) {
  __kernel_timespec ts{};
  ts.tv_sec = timeoutMs / 1000;
  ts.tv_nsec = (timeoutMs % 1000) * 1000000LL;
  if (batchUs <= 0 || !batchWait_) {
    io_uring_cqe* cqe = nullptr;
    io_uring_submit_and_wait_timeout(&ring_, &cqe, 1, &ts, nullptr);  // -ETIME and -EINTR end the wait alike
    return;
  }
  // The kernel waits up to batchUs for a batch; when nothing came by then, it goes on waiting for the
  // first completion and returns with it, so an idle loop answers at once.
  auto& sq = ring_.sq;
  unsigned tail = sq.sqe_tail;
  if (sq.sqe_head != tail) {
    sq.sqe_head = tail;
    __atomic_store_n(sq.ktail, tail, __ATOMIC_RELEASE);
  }
  unsigned submit = tail - __atomic_load_n(sq.khead, __ATOMIC_ACQUIRE);
  io_uring_getevents_arg arg{};
  arg.sigmask_sz = _NSIG / 8;
  arg.pad = unsigned(batchUs);
  arg.ts = reinterpret_cast<uint64_t>(&ts);
  syscall(__NR_io_uring_enter, ring_.ring_fd, submit, kBatchWaitCompletions,
          IORING_ENTER_GETEVENTS | IORING_ENTER_EXT_ARG, &arg, sizeof arg);
}

void IoRing::submit() { io_uring_submit(&ring_); }

size_t IoRing::take() {
  io_uring_cqe* cqes[kBatch];
  unsigned n = io_uring_peek_batch_cqe(&ring_, cqes, kBatch);
  for (unsigned i = 0; i < n; ++i) {
    auto* cqe = cqes[i];
    auto& c = taken_[i];
    c.tag = cqe->user_data;
    c.res = cqe->res;
    c.more = (cqe->flags & IORING_CQE_F_MORE) != 0;
    c.data = nullptr;
    takenBuffers_[i] = -1;
    if (cqe->flags & IORING_CQE_F_BUFFER) {
      int id = int(cqe->flags >> IORING_CQE_BUFFER_SHIFT);
      takenBuffers_[i] = id;
      c.data = memory_.data() + size_t(id) * kBufferBytes;
    }
  }
  io_uring_cq_advance(&ring_, n);
  return n;
}

void IoRing::giveBack(int id) {
  io_uring_buf_ring_add(buffers_, memory_.data() + size_t(id) * kBufferBytes, kBufferBytes, uint16_t(id),
                        io_uring_buf_ring_mask(kBuffers), int(returned_++));
}

}  // namespace zx::server
