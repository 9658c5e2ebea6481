#pragma once
// The knife game advertising layer's rules: what a rewarded video that reported back leads to, and the
// coins of the free-coins reward.
namespace zx {
class Random;
}

namespace zx::Quillmoor {

enum class RewardedOutcome { Continue, Coins, GameOver, Nothing };
// A finished video continues the stage or pays coins (as the player asked); a video asked for a continue
// that did not finish ends the game; one asked for coins that did not finish changes nothing.
RewardedOutcome decideRewarded(bool isRewarded, bool wantsContinue);
// Uniform in [min, max - 1], cut down to a multiple of 5 (40, 45, …, 75 with the defaults).
int drawRewardedCoins(Random& random, int minCoins = 40, int maxCoins = 80);

}  // namespace zx::Quillmoor
