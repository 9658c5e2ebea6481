/*
 * Works out the game's decisions from its arguments and holds no state between calls. The
 * functions that draw take the Random by reference, so the order of their draws is part of the
 * result. chooseStage turns the stored counters into a list index through normalIndexFor and
 * bossIndexFor, and nextRotationSegment produces the turn that segmentAngle later samples through
 * the easing curves. A failed lookup comes back as -1, Kind::None or nullopt, which the caller has
 * to check.
 */
#include "arcade/knife/knife_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/app/app.h"
#include "platform/core/random.h"
#include "platform/physics2d/pose2d.h"

namespace zx::knife {

namespace {
// Indexed by the enum's value in both directions, so the order must match LerpType exactly.
constexpr const char* kLerpNames[kLerpTypeCount] = {
    "Liner", "EaseInQuad", "EaseOutQuad", "EaseInOutQuad", "EaseInCubic", "EaseOutCubic", "EaseInOutCubic",
    "EaseInQuart", "EaseOutQuart", "EaseInOutQuart", "EaseInQuint", "EaseOutQuint", "EaseInOutQuint"};
}  // namespace

const char* stateName(GameState_KS s) {
  static constexpr const char* names[] = {"Prepare", "Playing", "Revive", "GameOver", "FinishState"};
  return names[int(s)];
}

std::optional<LerpType> lerpTypeFromName(const std::string& name) {
  for (int i = 0; i < kLerpTypeCount; ++i)
    if (name == kLerpNames[i]) return LerpType(i);
  return std::nullopt;
}

const char* lerpTypeName(LerpType t) {
  int i = int(t);
  return i >= 0 && i < kLerpTypeCount ? kLerpNames[i] : kLerpNames[0];
}

namespace EasyType {
float MatchedLerpType(LerpType type, float t) {
  // u runs from -1 to 0, which mirrors the ease-in powers into ease-out: at t = 0.5 EaseOutCubic
  // gives -0.125 + 1 = 0.875. Even powers lose the sign, so the quartic subtracts instead.
  float u = t - 1;
  switch (type) {
    case LerpType::EaseInQuad: return t * t;
    case LerpType::EaseOutQuad: return t * (2 - t);
    case LerpType::EaseInOutQuad: return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1;
    case LerpType::EaseInCubic: return t * t * t;
    case LerpType::EaseOutCubic: return u * u * u + 1;
    case LerpType::EaseInOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case LerpType::EaseInQuart: return t * t * t * t;
    case LerpType::EaseOutQuart: return 1 - u * u * u * u;
    case LerpType::EaseInOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    case LerpType::EaseInQuint: return t * t * t * t * t;
    case LerpType::EaseOutQuint: return 1 + u * u * u * u * u;
    case LerpType::EaseInOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * u * u * u * u * u;
    case LerpType::Liner: break;
  }
  return t;
}
}  // namespace EasyType

// With MaxState exclusive, ranges can be laid end to end: given 1 to 5 and 5 to 10, stage 5 fails
// the first and returns index 1.
int normalIndexFor(int stage, const std::vector<NormalStateConfig>& normals) {
  for (size_t i = 0; i < normals.size(); ++i)
    if (normals[i].MinState <= stage && stage < normals[i].MaxState) return int(i);
  return -1;
}

int bossIndexFor(int finishedState, const std::vector<BossStateConfig>& bosses) {
  for (size_t i = 0; i < bosses.size(); ++i)
    if (bosses[i].FinishedState == finishedState) return int(i);
  return -1;
}

int nextBossMarker(int stored, const std::vector<BossStateConfig>& bosses) {
  for (const auto& b : bosses)
    if (b.FinishedState > stored) return b.FinishedState;
  return stored;
}

StageChoice chooseStage(const StageInputs& in, const std::vector<NormalStateConfig>& normals,
                        const std::vector<BossStateConfig>& bosses) {
  StageChoice c;
  c.counter = in.counter;
  auto normal = [&](int stage) {
    c.index = normalIndexFor(stage, normals);
    c.kind = c.index >= 0 ? StageChoice::Kind::Normal : StageChoice::Kind::None;
  };
  auto boss = [&](int finished) {
    c.index = bossIndexFor(finished, bosses);
    c.kind = c.index >= 0 ? StageChoice::Kind::Boss : StageChoice::Kind::None;
  };
  // Testing values outrank the stored progress, a normal stage before a boss.
  if (in.testingNormalState > 0) {
    c.advancedBy = in.testingNormalState;
    c.counter += c.advancedBy;
    normal(c.counter);
  } else if (in.testingBossState > 0) {
    boss(in.testingBossState);
  } else if (!bosses.empty() && in.counter == in.bossMarker) {
    boss(in.bossMarker);  // the counter stays: a lost boss stage is played again
  } else {
    // A run starting at counter 0 jumps to the saved point (0 to 11 when 11 is saved); later calls
    // step by one.
    c.advancedBy = in.counter != 0 ? 1 : in.savedPoint;
    c.counter += c.advancedBy;
    normal(c.counter);
  }
  return c;
}

RimCounts drawRimCounts(const NormalStateConfig& c, Random& random) {
  auto draw = [&](float frequency, int min, int max) {
    // The count is drawn only if the frequency test passes, so a stage makes three to six calls on
    // the generator.
    float u = random.value();
    return u <= frequency ? random.range(min, max) : 0;
  };
  RimCounts r;
  r.coins = draw(c.CoinFrequency, c.minCoinNumber, c.maxCoinNumber);
  r.staticKnives = draw(c.StaticKnifeFrequency, c.minStaticKnifeNumber, c.maxStaticKnifeNumber);
  r.obstacles = draw(c.ObstacleFrequency, c.minObstacleNumber, c.maxObstacleNumber);
  return r;
}

std::array<Vec2, kRimSlots> rimSlotDirections() {
  using physics2d::normalized;
  const Vec2 up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
  // The diagonals must be unit length before they are summed again: left + upLeft then bisects the
  // 45 degrees to 22.5, whereas left + (-1, 1) would give about 26.6.
  const Vec2 upLeft = normalized(up + left), upRight = normalized(up + right);
  const Vec2 downLeft = normalized(down + left), downRight = normalized(down + right);
  return {up, down, left, right, upLeft, upRight, downLeft, downRight,
          normalized(left + upLeft), normalized(up + upLeft), normalized(right + upRight), normalized(up + upRight),
          normalized(left + downLeft), normalized(down + downLeft), normalized(right + downRight),
          normalized(down + downRight)};
}

float rimAngle(Vec2 slot) {
  float z = physics2d::unsignedAngle({0, 1}, slot);
  return slot.x > 0 ? 360 - z : z;
}

RotationSegment nextRotationSegment(float current, float speed, const std::vector<LerpType>& curves, int minAngle,
                                    int maxAngle, Random& random) {
  RotationSegment s;
  int a = random.range(minAngle, maxAngle);
  float v = random.value();
  s.fromAngle = current;
  s.toAngle = v <= 0.5f ? current + float(a) : current - float(a);
  // 90 degrees at speed 60 take 1.5 seconds; a speed of zero or less gives duration 0.
  s.duration = speed > 0 ? float(a) / speed : 0;
  s.curve = curves.empty() ? LerpType::Liner : curves[size_t(random.range(0, int(curves.size())))];
  return s;
}

float segmentAngle(const RotationSegment& s, float elapsed) {
  // A zero duration counts as finished, which avoids the division and lands on toAngle.
  float t = s.duration > 0 ? elapsed / s.duration : 1;
  float f = std::clamp(EasyType::MatchedLerpType(s.curve, t), 0.0f, 1.0f);
  return s.fromAngle + (s.toAngle - s.fromAngle) * f;
}

Probe chooseProbe(ProbeHit left, ProbeHit right, ProbeHit centre) {
  if (left == ProbeHit::Blocker) return Probe::Left;
  if (right == ProbeHit::Blocker) return Probe::Right;
  (void)centre;
  return Probe::Centre;
}

Vec2 flyOffDirection(Vec2 centre, Vec2 knife, bool endedTheStage) {
  if (endedTheStage) return {0, 1};
  Vec2 d = physics2d::normalized(knife - centre);
  return d.x == 0 && d.y == 0 ? Vec2{0, 1} : d;
}

Vec2 fragmentImpulse(Vec2 centre, Vec2 fragment) {
  // A fragment lying towards (-0.6, -0.8) gets (-6, 8): the sideways part is kept and the downward
  // part flipped up.
  Vec2 d = physics2d::normalized(fragment - centre) * 10.0f;
  return {d.x, std::fabs(d.y)};
}

// The second modulo keeps the remainder non-negative, so negative amounts also round down: 68
// gives 65, and -3 gives -5.
int roundDownToFive(int amount) { return amount - ((amount % 5) + 5) % 5; }

int drawDailyReward(Random& random, int minValue, int maxValue) {
  return roundDownToFive(random.range(minValue, maxValue + 1));
}

// std::max keeps the upper bound from falling below 0, as std::clamp requires. With 8 icons and 5
// knives, 3 are used.
int usedKnifeIcons(int icons, int knifeCount) { return std::clamp(icons - knifeCount, 0, std::max(icons, 0)); }

}  // namespace zx::knife
