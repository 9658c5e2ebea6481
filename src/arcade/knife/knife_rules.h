#pragma once
// The knife game's rules as pure functions: the game states, the easing curves of the target's turns,
// the stage records and the choice of the next stage (checkpoints and bosses), the rim slots, the hit
// test's choice of probe, the fly-off directions at a stage's end, and the coin amounts of the rewards.
// The components (game_manager_ks.h and its neighbours) decide through these and then act and draw.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace zx {
class Random;
}

namespace zx::knife {

enum class GameState_KS { Prepare = 0, Playing = 1, Revive = 2, GameOver = 3, FinishState = 4 };
const char* stateName(GameState_KS s);

// `Liner` is spelled so: the stage records and the automation know the curves by these names.
enum class LerpType {
  Liner = 0, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInQuart, EaseOutQuart, EaseInOutQuart, EaseInQuint, EaseOutQuint, EaseInOutQuint,
};
constexpr int kLerpTypeCount = 13;
// The curve named so ("EaseOutQuad"), if any.
std::optional<LerpType> lerpTypeFromName(const std::string& name);
const char* lerpTypeName(LerpType t);

// The easing set: t is the elapsed share of a movement (it may pass 1 on its last frame; the caller
// clamps the result). The in-out curves switch formula at t = 0.5.
namespace EasyType {
float MatchedLerpType(LerpType lerpType, float t);
}

struct NormalStateConfig {
  int MinState = 0, MaxState = 0;  // stages s with MinState <= s < MaxState
  int MinKnifeNumber = 1, MaxKnifeNumber = 2;
  int MinTargetRotatingSpeed = 50, MaxTargetRotatingSpeed = 51;
  float CoinFrequency = 0;
  int minCoinNumber = 0, maxCoinNumber = 0;
  float StaticKnifeFrequency = 0;
  int minStaticKnifeNumber = 0, maxStaticKnifeNumber = 0;
  float ObstacleFrequency = 0;
  int minObstacleNumber = 0, maxObstacleNumber = 0;
  std::vector<LerpType> LerpTypes;
};

struct BossStateConfig {
  std::string BossSprite;  // picture shown instead of the target's
  std::string BossName;
  int FinishedState = 0;   // played when the stage counter equals this, after normal stage FinishedState
  int KnifeNumber = 1;
  int MinRotatingSpeed = 50, MaxRotatingSpeed = 51;
  int CoinNumber = 0, StaticKnifeNumber = 0, ObstacleNumber = 0;
  std::vector<LerpType> LerpTypes;
};

// ---- stage selection ------------------------------------------------------------------------------------

// What the stage builder is to build, and the stage counter after the choice.
struct StageChoice {
  enum class Kind { None, Normal, Boss } kind = Kind::None;
  int index = -1;    // into the normal or the boss list
  int counter = 0;   // the stage counter once the choice is made (advanced or not)
  int advancedBy = 0;
};

struct StageInputs {
  int counter = 0;          // StateManager.CurrentState (after the reload a testing stage asks for)
  int bossMarker = 0;       // stored "BOSS_SAVED_STATE"
  int savedPoint = 1;       // stored "STATE_SAVED_POINT" (absent: 1)
  int testingNormalState = 0, testingBossState = 0;
};

StageChoice chooseStage(const StageInputs& in, const std::vector<NormalStateConfig>& normals,
                        const std::vector<BossStateConfig>& bosses);
// The first normal entry (list order) whose range holds the stage; -1 when none does.
int normalIndexFor(int stage, const std::vector<NormalStateConfig>& normals);
// The first boss entry whose FinishedState is `finishedState`; -1 when none is.
int bossIndexFor(int finishedState, const std::vector<BossStateConfig>& bosses);
// The boss marker after a boss is beaten: the FinishedState of the first entry (list order) greater than
// the stored marker; the marker stays when none is.
int nextBossMarker(int stored, const std::vector<BossStateConfig>& bosses);

// How many coins, stuck knives and obstacles a normal stage puts on the rim: for each kind a draw u in
// [0, 1], and a count in [min, max) when u <= its frequency (else 0); three draws, in this order.
struct RimCounts {
  int coins = 0, staticKnives = 0, obstacles = 0;
};
RimCounts drawRimCounts(const NormalStateConfig& c, Random& random);
// A stage puts at most this many objects on the rim (one per slot).
constexpr int kRimSlots = 16;

// ---- the target -----------------------------------------------------------------------------------------

// The sixteen rim slots as directions from the target's centre (unit length), one every 22.5 degrees, in
// the order the stage builder draws from: up, down, left, right; the four diagonals; the eight between.
std::array<Vec2, kRimSlots> rimSlotDirections();
// The turn (degrees, counter-clockwise) that makes an object at the slot point away from the centre:
// the unsigned angle from up to the slot, and 360 minus it for a slot right of the centre.
float rimAngle(Vec2 slotDirection);

// One turn of the target: from the current angle by `a` degrees (a uniform integer in [minAngle,
// maxAngle)), counter-clockwise when a draw v in [0, 1] is at most 0.5, taking a / speed seconds, eased
// by one curve drawn from the stage's list.
struct RotationSegment {
  float fromAngle = 0, toAngle = 0;
  float duration = 0;
  LerpType curve = LerpType::Liner;
};
RotationSegment nextRotationSegment(float currentAngle, float degreesPerSecond, const std::vector<LerpType>& curves,
                                    int minAngle, int maxAngle, Random& random);
// The target's angle `elapsed` seconds into a segment.
float segmentAngle(const RotationSegment& s, float elapsed);

// ---- throwing -------------------------------------------------------------------------------------------

// What each of the three upward probes of a throw met first: nothing, the target, or a blocker (an object
// tagged "Finish": a stuck knife or an obstacle).
enum class ProbeHit { Nothing, Target, Blocker };
enum class Probe { Left, Right, Centre };
// The probe a throw goes by: the left edge's if it met a blocker, else the right edge's if it did, else
// the centre's whatever it met.
Probe chooseProbe(ProbeHit left, ProbeHit right, ProbeHit centre);

// Where a knife flies at a stage's end: straight up for the knife that ended it, else outward from the
// target's centre (unit length; up when it sits on the centre).
Vec2 flyOffDirection(Vec2 targetCentre, Vec2 knifePosition, bool endedTheStage);
// The impulse that throws a fragment of a broken target: outward from the centre times 10, never downward.
Vec2 fragmentImpulse(Vec2 targetCentre, Vec2 fragmentPosition);

// ---- coins ----------------------------------------------------------------------------------------------

int roundDownToFive(int amount);
// The daily reward: a uniform integer in [min, max] (both included), cut down to a multiple of 5.
int drawDailyReward(Random& random, int minValue = 50, int maxValue = 100);
// The knife icons of the play screen: of `icons` icons the first icons - knifeCount are used up.
int usedKnifeIcons(int icons, int knifeCount);

}  // namespace zx::knife
