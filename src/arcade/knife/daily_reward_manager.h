#pragma once
// Quillmoor::DailyRewardManager: when the knife game's next daily reward is due, on the device's clock
// (headless: the app's virtual clock, set with --clock). The moment is stored under
// "QUILLMOORGAMES_DAILY_REWARD_TIME" as the decimal text of a 64-bit date-time: 100-nanosecond ticks since
// 0001-01-01 in the low 62 bits and the kind (local) in the top two. Before the first reward, one is due.
#include <cstdint>
#include <string>

#include "platform/core/object.h"

namespace zx {
class Random;
}

namespace zx::Quillmoor {

// The stored form of a local date-time given as seconds since 1970-01-01 (local calendar), and back; a
// text that is not such a number reads as nothing.
std::string serialiseLocalTime(int64_t localSeconds);
bool parseSerialisedTime(const std::string& text, int64_t& localSeconds);

class DailyRewardManager : public Component {
 public:
  static constexpr const char* NextRewardTimePPK = "QUILLMOORGAMES_DAILY_REWARD_TIME";
  static DailyRewardManager* Instance();

  int rewardHours = 6, rewardMinutes = 0, rewardSeconds = 0;
  int minRewardValue = 50, maxRewardValue = 100;

  // Local seconds since 1970 of the next reward (now when none is stored).
  int64_t NextRewardTime() const;
  // Seconds until then (zero or less: due).
  int64_t TimeUntilNextReward() const;
  bool CanRewardNow() const { return TimeUntilNextReward() <= 0; }
  int GetRandomReward();
  void ResetNextRewardTime();

  void awake() override;
};

}  // namespace zx::Quillmoor
