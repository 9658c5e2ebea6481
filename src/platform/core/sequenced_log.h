#pragma once
// An append-only list of text lines with increasing sequence numbers, read back "since" a number. The
// app keeps one for its debug log, one for the sounds played and one for the analytics events.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace zx {

class SequencedLog {
 public:
  struct Line {
    uint64_t seq;
    std::string text;
  };
  explicit SequencedLog(size_t capacity = 20000) : capacity_(capacity) {}

  uint64_t add(std::string text) {
    lines_.push_back({++last_, std::move(text)});
    if (lines_.size() > capacity_) lines_.pop_front();
    return last_;
  }
  // Lines with a sequence number above `seq` (0: all that are kept).
  std::vector<Line> since(uint64_t seq) const {
    std::vector<Line> out;
    for (auto& l : lines_)
      if (l.seq > seq) out.push_back(l);
    return out;
  }
  bool contains(const std::string& text) const {
    for (auto& l : lines_)
      if (l.text == text) return true;
    return false;
  }
  uint64_t lastSeq() const { return last_; }
  const std::deque<Line>& lines() const { return lines_; }

 private:
  std::deque<Line> lines_;
  uint64_t last_ = 0;
  size_t capacity_;
};

}  // namespace zx
