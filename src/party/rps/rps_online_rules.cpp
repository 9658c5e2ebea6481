#include "party/rps/rps_online_rules.h"

#include <algorithm>
#include <set>

namespace zx {

namespace {
// The hand that beats `h` (rock is beaten by paper, paper by scissors, scissors by rock).
Hand beatenBy(Hand h) {
  switch (h) {
    case Hand::Rock: return Hand::Paper;
    case Hand::Paper: return Hand::Scissors;
    case Hand::Scissors: return Hand::Rock;
    case Hand::None: break;
  }
  return Hand::None;
}
}  // namespace

Hand handFromByte(int64_t value) { return value >= 1 && value <= 3 ? Hand(int32_t(value)) : Hand::None; }

ResultType judgeTurn(Hand local, Hand remote) { return judgeTurnAmong(local, {remote}); }

ResultType judgeTurnAmong(Hand local, const std::vector<Hand>& opponents) {
  std::set<Hand> values(opponents.begin(), opponents.end());
  values.insert(local);
  if (values.size() != 2) return ResultType::Draw;  // all alike, or three different values
  if (local == Hand::None) return ResultType::LocalLoss;
  bool othersPicked = std::any_of(opponents.begin(), opponents.end(), [](Hand h) { return h != Hand::None; });
  if (!othersPicked) return ResultType::LocalWin;
  bool beaten = std::find(opponents.begin(), opponents.end(), beatenBy(local)) != opponents.end();
  return beaten ? ResultType::LocalLoss : ResultType::LocalWin;
}

}  // namespace zx
