/*
 * Stores the moment the next reward is due as text and measures the time left against the clock.
 * ResetNextRewardTime() writes that moment and NextRewardTime() reads it back. GetRandomReward()
 * draws an amount and nothing more, so whoever pays it out must also reset the time, or a reward
 * stays due.
 */
#include "arcade/knife/daily_reward_manager.h"

#include <charconv>

#include "arcade/knife/knife_rules.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"

namespace zx::Quillmoor {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsFrom0001To1970 = 62'135'596'800;
constexpr uint64_t kLocalKind = uint64_t(2) << 62;
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
}  // namespace

std::string serialiseLocalTime(int64_t localSeconds) {
  uint64_t ticks = uint64_t((localSeconds + kSecondsFrom0001To1970) * kTicksPerSecond);
  // The kind sets the top bit, so the text is a negative number: second 0 gives 621355968000000000
  // ticks and is written as -8602016068854775808.
  return std::to_string(int64_t(ticks | kLocalKind));
}

bool parseSerialisedTime(const std::string& text, int64_t& localSeconds) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Characters left over after the number make the whole text invalid, and localSeconds then keeps
  // the caller's value.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  // Masking as unsigned drops the kind and, with it, the sign.
  int64_t ticks = int64_t(uint64_t(v) & kTicksMask);
  localSeconds = ticks / kTicksPerSecond - kSecondsFrom0001To1970;
  return true;
}

DailyRewardManager* DailyRewardManager::Instance() { return currentInstance<DailyRewardManager>(); }

void DailyRewardManager::awake() { claimSingleInstance(this, true); }

int64_t DailyRewardManager::NextRewardTime() const {
  int64_t now = app().clock().nowLocalSeconds();
  std::string text = app().prefs().getString(NextRewardTimePPK);
  if (text.empty()) return now;
  int64_t at = now;
  if (!parseSerialisedTime(text, at)) {
    app().log("daily reward: the stored time \"" + text + "\" is not a date-time; a reward is due");
    return now;
  }
  return at;
}

int64_t DailyRewardManager::TimeUntilNextReward() const { return NextRewardTime() - app().clock().nowLocalSeconds(); }

int DailyRewardManager::GetRandomReward() { return knife::drawDailyReward(app().random(), minRewardValue, maxRewardValue); }

void DailyRewardManager::ResetNextRewardTime() {
  // Hours and minutes are widened before multiplying; the default 6 hours add 21600 seconds.
  int64_t next = app().clock().nowLocalSeconds() + int64_t(rewardHours) * 3600 + int64_t(rewardMinutes) * 60 + rewardSeconds;
  app().prefs().setString(NextRewardTimePPK, serialiseLocalTime(next));
}

}  // namespace zx::Quillmoor
