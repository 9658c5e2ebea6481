/*
 * Maps a rewarded video's report to an outcome and draws the coin reward.
 */
#include "ads/knife_ad_rules.h"

#include "platform/app/app.h"
#include "platform/core/random.h"

namespace zx::Quillmoor {

RewardedOutcome decideRewarded(bool isRewarded, bool wantsContinue) {
  if (isRewarded) return wantsContinue ? RewardedOutcome::Continue : RewardedOutcome::Coins;
  return wantsContinue ? RewardedOutcome::GameOver : RewardedOutcome::Nothing;
}

int drawRewardedCoins(Random& random, int minCoins, int maxCoins) {
  int v = random.range(minCoins, maxCoins);
  // Rounds down to a multiple of 5: 67 has remainder 2 and gives 65. The added 5 keeps the
  // remainder non-negative for negative values.
  return v - ((v % 5) + 5) % 5;
}

}  // namespace zx::Quillmoor
