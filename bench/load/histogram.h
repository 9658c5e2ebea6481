#pragma once
// Latencies up to 60 s: 10-microsecond steps below 100 ms, 1-millisecond steps from there to 60 s
// (longer ones count as 60 s), so an overloaded run still tells its p99.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace zx::load {

class Histogram {
 public:
  static constexpr int64_t kFineStepUs = 10, kFineUpToUs = 100000;
  static constexpr int64_t kCoarseStepUs = 1000, kMaxUs = 60000000;
  static constexpr size_t kFine = size_t(kFineUpToUs / kFineStepUs);
  static constexpr size_t kBuckets = kFine + size_t((kMaxUs - kFineUpToUs) / kCoarseStepUs);
  Histogram() : counts_(kBuckets + 1, 0) {}
  void add(int64_t micros) {
    counts_[bucket(micros)]++;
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
      if (seen >= want) return std::min(upperEdge(i), std::max<int64_t>(max_, 1));
    }
    return max_;
  }

 private:
  static size_t bucket(int64_t us) {
    if (us <= 0) return 0;
    if (us < kFineUpToUs) return size_t(us / kFineStepUs);
    if (us >= kMaxUs) return kBuckets;
    return kFine + size_t((us - kFineUpToUs) / kCoarseStepUs);
  }
  static int64_t upperEdge(size_t i) {
    if (i < kFine) return int64_t(i + 1) * kFineStepUs;
    return kFineUpToUs + int64_t(i - kFine + 1) * kCoarseStepUs;
  }
  std::vector<uint64_t> counts_;
  uint64_t total_ = 0;
  int64_t max_ = 0;
};

}  // namespace zx::load
