#pragma once
// Shuffling a list into a new one: elements are taken one by one from uniformly random positions of a
// shrinking copy. Every call uses a generator of its own, seeded from the generator it is given (the
// app's), so one frame's shuffles are independent of each other and a seeded run repeats.
#include <vector>

#include "platform/core/random.h"

namespace zx {

class ShuffleList {
 public:
  // A new list holding the elements of `inputList` in random order; `inputList` is left unchanged.
  template <class T>
  static std::vector<T> ShuffleListItems(const std::vector<T>& inputList, Random& seedSource) {
    Random random(seedSource.next());
    std::vector<T> remaining = inputList;
    std::vector<T> shuffled;
    shuffled.reserve(remaining.size());
    while (!remaining.empty()) {
      int at = random.range(0, int(remaining.size()));
      shuffled.push_back(std::move(remaining[size_t(at)]));
      remaining.erase(remaining.begin() + at);
    }
    return shuffled;
  }
};

}  // namespace zx
