#pragma once
// Latencies in 10-microsecond steps up to one second (longer ones count as one second).
#include <cstdint>
#include <vector>

namespace zx::load {

class Histogram {
 public:
  static constexpr int64_t kStepUs = 10;
  static constexpr size_t kBuckets = 100000;
  Histogram() : counts_(kBuckets + 1, 0) {}
  void add(int64_t micros) {
    size_t b = micros <= 0 ? 0 : size_t(micros / kStepUs);
    counts_[b > kBuckets ? kBuckets : b]++;
    total_++;
    if (micros > max_) max_ = micros;
  }
  void merge(const Histogram& o) {
    for (size_t i = 0; i < counts_.size(); ++i) counts_[i] += o.counts_[i];
    total_ += o.total_;
    if (o.max_ > max_) max_ = o.max_;
  }
  void clear() {
    std::fill(counts_.begin(), counts_.end(), 0);
    total_ = 0;
    max_ = 0;
  }
  uint64_t count() const { return total_; }
  int64_t maxUs() const { return max_; }
  // The upper edge of the bucket holding quantile q (0..1), in microseconds.
  int64_t quantileUs(double q) const {
    if (total_ == 0) return 0;
    uint64_t want = uint64_t(q * double(total_ - 1)) + 1, seen = 0;
    for (size_t i = 0; i < counts_.size(); ++i) {
      seen += counts_[i];
      if (seen >= want) return int64_t(i + 1) * kStepUs;
    }
    return max_;
  }

 private:
  std::vector<uint64_t> counts_;
  uint64_t total_ = 0;
  int64_t max_ = 0;
};

}  // namespace zx::load
