// The knife game's rules as tables: easing curves, the choice of the next stage with checkpoints and
// bosses, the rim draws and slots, the hit test's probe, fly-off directions, reward amounts, the revive
// rule of the advertising layer and the shipped stage records.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "ads/knife_ad_rules.h"
#include "arcade/knife/knife_rules.h"
#include "arcade/knife/stage_records.h"
#include "platform/core/random.h"

namespace zx::knife {
namespace {

TEST(KnifeEasing, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMiddle) {
  struct Case {
    LerpType type;
    // An ease-in of power n is t^n, its ease-out is 1 - (1 - t)^n, and an in-out runs the ease-in
    // over the first half at half height. Cubic at 0.25 thus gives 0.015625, 1 - 0.421875 =
    // 0.578125 and 0.5^3 / 2 = 0.0625.
    float atQuarter, atHalf;
  };
  const Case cases[] = {
      {LerpType::Liner, 0.25f, 0.5f},          {LerpType::EaseInQuad, 0.0625f, 0.25f},
      {LerpType::EaseOutQuad, 0.4375f, 0.75f}, {LerpType::EaseInOutQuad, 0.125f, 0.5f},
      {LerpType::EaseInCubic, 0.015625f, 0.125f}, {LerpType::EaseOutCubic, 0.578125f, 0.875f},
      {LerpType::EaseInOutCubic, 0.0625f, 0.5f}, {LerpType::EaseInQuart, 0.00390625f, 0.0625f},
      {LerpType::EaseOutQuart, 0.68359375f, 0.9375f}, {LerpType::EaseInOutQuart, 0.03125f, 0.5f},
      {LerpType::EaseInQuint, 0.0009765625f, 0.03125f}, {LerpType::EaseOutQuint, 0.7626953f, 0.96875f},
      {LerpType::EaseInOutQuint, 0.015625f, 0.5f},
  };
  for (const auto& c : cases) {
    const char* name = lerpTypeName(c.type);
    EXPECT_NEAR(EasyType::MatchedLerpType(c.type, 0), 0, 1e-6) << name;
    EXPECT_NEAR(EasyType::MatchedLerpType(c.type, 1), 1, 1e-6) << name;
    EXPECT_NEAR(EasyType::MatchedLerpType(c.type, 0.25f), c.atQuarter, 1e-5) << name;
    EXPECT_NEAR(EasyType::MatchedLerpType(c.type, 0.5f), c.atHalf, 1e-5) << name;
    // Stage records name their curves as text, so each name must lead back to the same curve.
    EXPECT_EQ(lerpTypeFromName(name), c.type);
  }
  EXPECT_NEAR(EasyType::MatchedLerpType(LerpType(99), 0.3f), 0.3f, 1e-6) << "an unknown curve is linear";
  // The record parser's unknown curve error, tested at the end, depends on this name being
  // refused.
  EXPECT_FALSE(lerpTypeFromName("Linear")) << "the curve is spelled Liner";
}

TEST(KnifeRotation, ATurnTakesItsAngleOverTheSpeedAndIsClampedAtItsEnd) {
  // From 10 to 369 is 359 degrees, which at 100 per second takes 3.59 s.
  RotationSegment s{10, 369, 3.59f, LerpType::EaseInOutCubic};
  EXPECT_FLOAT_EQ(segmentAngle(s, 0), 10);
  // Half the duration puts the in-out curve at 0.5, so the angle is 10 + 359 / 2 = 189.5.
  EXPECT_FLOAT_EQ(segmentAngle(s, 1.795f), 189.5f);
  EXPECT_FLOAT_EQ(segmentAngle(s, 5), 369) << "a last frame past the end lands on the end";
  Random r(3);
  for (int i = 0; i < 200; ++i) {
    RotationSegment n = nextRotationSegment(0, 100, {LerpType::EaseInQuad}, 50, 360, r);
    // The absolute value is taken because only the size of the turn is bounded here, not its
    // direction.
    float a = std::fabs(n.toAngle - n.fromAngle);
    EXPECT_GE(a, 50);
    // The upper bound 360 is excluded from the draw, so 359 is the largest turn.
    EXPECT_LE(a, 359);
    EXPECT_NEAR(n.duration, a / 100, 1e-5) << "359 degrees at 100 per second last 3.59 s";
    EXPECT_EQ(n.curve, LerpType::EaseInQuad);
  }
}

// MaxState is excluded, so the first nine entries hold one stage each and stage s sits at index s
// - 1. The last entry, index 9, holds stages 10 to 999, which is why stage 1000 finds nothing in
// the table below.
std::vector<NormalStateConfig> ranges() {
  std::vector<NormalStateConfig> out;
  for (int s = 1; s <= 9; ++s) {
    NormalStateConfig c;
    c.MinState = s;
    c.MaxState = s + 1;
    out.push_back(c);
  }
  NormalStateConfig rest;
  rest.MinState = 10;
  rest.MaxState = 1000;
  out.push_back(rest);
  return out;
}

// FinishedState is the counter value at which a boss is met, the value the boss marker is compared
// with.
std::vector<BossStateConfig> bosses() {
  BossStateConfig a, b;
  a.BossName = "Old Oak";
  a.FinishedState = 5;
  b.BossName = "Iron Wheel";
  b.FinishedState = 10;
  return {a, b};
}

TEST(KnifeStages, TheNextStageFollowsTheCounterTheCheckpointAndTheBossMarker) {
  struct Case {
    const char* why;
    // In order: the stage counter, the boss marker, the stored checkpoint, then a testing stage
    // and a testing boss, both 0 when left out.
    StageInputs in;
    StageChoice::Kind kind;
    // -1 when nothing is built.
    int index;    // into the normal or boss list
    // A normal stage moves the counter on, a boss leaves it. At 5 with the marker at 5 the boss is
    // played and the counter stays 5; once the marker is 10, the same 5 leads to stage 6. A stage
    // that no range holds still advances it, 999 to 1000.
    int counter;  // after the choice
  };
  using K = StageChoice::Kind;
  const Case cases[] = {
      {"first run ever: the checkpoint reads 1", {0, 5, 1}, K::Normal, 0, 1},
      {"the counter at 0 starts from a stored checkpoint", {0, 5, 6}, K::Normal, 5, 6},
      {"a checkpoint counts only while the counter is 0", {3, 5, 6}, K::Normal, 3, 4},
      {"after a lost stage 7 comes stage 8", {7, 10, 1}, K::Normal, 7, 8},
      {"the counter at the boss marker plays the boss without advancing", {5, 5, 1}, K::Boss, 0, 5},
      {"after the boss is beaten the marker has moved and stage 6 follows", {5, 10, 1}, K::Normal, 5, 6},
      {"the last boss beaten leaves the marker, so it is met again", {10, 10, 1}, K::Boss, 1, 10},
      {"stages past the single ranges fall in the open range", {40, 10, 1}, K::Normal, 9, 41},
      {"a marker without a boss builds nothing", {7, 7, 1}, K::None, -1, 7},
      {"a testing stage advances by its number", {2, 5, 1, 3, 0}, K::Normal, 4, 5},
      {"a testing boss is built whatever the counter", {2, 5, 1, 0, 10}, K::Boss, 1, 2},
      {"no range holds the stage: nothing is built", {999, 5, 1}, K::None, -1, 1000},
  };
  for (const auto& c : cases) {
    StageChoice got = chooseStage(c.in, ranges(), bosses());
    EXPECT_EQ(got.kind, c.kind) << c.why;
    EXPECT_EQ(got.index, c.index) << c.why;
    EXPECT_EQ(got.counter, c.counter) << c.why;
  }
  // Counter and marker are both 0, an equality that otherwise means a boss. Taken that way with an
  // empty list, a new game would have no stage to play.
  StageChoice noBosses = chooseStage({0, 0, 1}, ranges(), {});
  EXPECT_EQ(noBosses.kind, K::Normal) << "without bosses the first stage is still built";
  EXPECT_EQ(noBosses.counter, 1);
}

TEST(KnifeStages, TheBossMarkerMovesToTheNextBossInListOrder) {
  auto b = bosses();
  EXPECT_EQ(nextBossMarker(5, b), 10);
  // Keeping the marker at 10 is what makes chooseStage meet the last boss again while the counter
  // stays at 10.
  EXPECT_EQ(nextBossMarker(10, b), 10) << "no entry is greater: the marker stays";
  EXPECT_EQ(nextBossMarker(0, b), 5);
}

TEST(KnifeStages, RimCountsComeFromThreeDrawsAgainstTheirFrequencies) {
  NormalStateConfig c;
  // A frequency of 1 makes the group certain, so the loop below checks the counts alone.
  c.CoinFrequency = 1;
  c.minCoinNumber = 3;
  c.maxCoinNumber = 4;
  c.StaticKnifeFrequency = 0;
  c.minStaticKnifeNumber = 2;
  c.maxStaticKnifeNumber = 5;
  c.ObstacleFrequency = 1;
  c.minObstacleNumber = 2;
  // With the maximum excluded, equal bounds would leave nothing to draw from, so this case has to
  // yield the minimum itself.
  c.maxObstacleNumber = 2;
  Random r(11);
  for (int i = 0; i < 300; ++i) {
    RimCounts n = drawRimCounts(c, r);
    EXPECT_EQ(n.coins, 3) << "3 to 4 (excluded) is always 3";
    EXPECT_EQ(n.staticKnives, 0) << "a frequency of 0 gives none unless the draw is exactly 0";
    EXPECT_EQ(n.obstacles, 2) << "equal minimum and maximum give that value";
  }
  // The same seed draws the same rim.
  Random a(5), b(5);
  // At one half, groups are sometimes present and sometimes absent. Both generators must still use
  // up the same draws on every call, or the rims would drift apart within the 20 rounds.
  NormalStateConfig half = c;
  half.CoinFrequency = half.StaticKnifeFrequency = half.ObstacleFrequency = 0.5f;
  for (int i = 0; i < 20; ++i) {
    RimCounts x = drawRimCounts(half, a), y = drawRimCounts(half, b);
    EXPECT_EQ(x.coins, y.coins);
    EXPECT_EQ(x.staticKnives, y.staticKnives);
  }
}

TEST(KnifeTarget, SixteenSlotsInTheBuildersOrderTurnedToPointAwayFromTheCentre) {
  auto slots = rimSlotDirections();
  struct Case {
    int slot;
    // The angle runs counter-clockwise from straight up, so the left slot is at 90 and the right
    // one at 270.
    float x, y, angle;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {{0, 0, 1, 0},   {1, 0, -1, 180}, {2, -1, 0, 90},  {3, 1, 0, 270},
                        {4, -d, d, 45}, {5, d, d, 315},  {6, -d, -d, 135}, {7, d, -d, 225}};
  // Only the first eight slots have their order pinned: top, bottom, left, right, then the
  // diagonals. The other eight are checked as a set below.
  for (const auto& c : cases) {
    EXPECT_NEAR(slots[size_t(c.slot)].x, c.x, 1e-5) << c.slot;
    EXPECT_NEAR(slots[size_t(c.slot)].y, c.y, 1e-5) << c.slot;
    EXPECT_NEAR(rimAngle(slots[size_t(c.slot)]), c.angle, 1e-3) << c.slot;
  }
  std::set<int> angles;
  for (Vec2 s : slots) {
    EXPECT_NEAR(std::hypot(s.x, s.y), 1, 1e-5);
    // Ten times the angle keeps the half degree of 22.5 in a whole number, and rounding absorbs
    // float noise. Two slots at one angle would merge and leave fewer than 16 entries.
    angles.insert(int(std::lround(rimAngle(s) * 10)));
  }
  EXPECT_EQ(angles.size(), 16u) << "one slot every 22.5 degrees";
  EXPECT_TRUE(angles.count(225)) << "the in-between slots lie at 22.5, 67.5, ... degrees";
}

TEST(KnifeThrow, TheEdgeProbesWinWhenTheyMeetABlocker) {
  using P = ProbeHit;
  struct Case {
    const char* why;
    P left, right, centre;
    // The answer is which probe to follow, not whether the run ends; that depends on what the
    // chosen probe met. In the last case the centre is chosen and its hit is a blocker.
    Probe chosen;
  };
  const Case cases[] = {
      {"a blocker only under the left edge ends the run", P::Blocker, P::Target, P::Target, Probe::Left},
      {"a blocker only under the right edge ends the run", P::Target, P::Blocker, P::Target, Probe::Right},
      {"both edges on blockers: the left one is taken", P::Blocker, P::Blocker, P::Target, Probe::Left},
      {"a clear path goes by the centre", P::Target, P::Target, P::Target, Probe::Centre},
      {"the centre is taken whatever it met", P::Target, P::Nothing, P::Blocker, Probe::Centre},
  };
  // Without the edge probes, a blocker slightly off the middle would be missed by the centre line
  // while the knife's side ran into it.
  for (const auto& c : cases) EXPECT_EQ(chooseProbe(c.left, c.right, c.centre), c.chosen) << c.why;
}

TEST(KnifeStageEnd, TheLastKnifeFliesUpTheOthersOutwardAndFragmentsNeverDown) {
  struct Case {
    const char* why;
    Vec2 knife;
    bool last;
    Vec2 expected;
  };
  const Case cases[] = {
      {"the knife that ended the stage flies straight up", {0, -2}, true, {0, 1}},
      {"a stuck knife below the centre flies down and out", {0, -2}, false, {0, -1}},
      {"one at the right flies right", {3, 1}, false, {1, 0}},
      {"one on the centre goes up", {0, 1}, false, {0, 1}},
  };
  for (const auto& c : cases) {
    // The direction is the unit vector from the target's centre to the knife: from {0, 1} to {3,
    // 1} is {3, 0}, which becomes {1, 0}. A knife right on the centre has no direction to
    // normalise, so it gets up instead.
    Vec2 d = flyOffDirection({0, 1}, c.knife, c.last);
    EXPECT_NEAR(d.x, c.expected.x, 1e-5) << c.why;
    EXPECT_NEAR(d.y, c.expected.y, 1e-5) << c.why;
  }
  // The fragment lies 5 from the centre and its impulse has length 10. The sideways sign is kept
  // while the downward part is turned up.
  Vec2 f = fragmentImpulse({0, 0}, {-3, -4});
  EXPECT_NEAR(f.x, -6, 1e-4);
  EXPECT_NEAR(f.y, 8, 1e-4) << "a lower fragment is thrown upward";
}

TEST(KnifeCoins, RewardsAreMultiplesOfFiveInTheirRanges) {
  Random r(9);
  std::set<int> daily, video;
  // The sets are compared whole, so every multiple, both ends included, must turn up; 4000 draws
  // leave room for the rare ones, and the fixed seed makes the outcome repeat.
  for (int i = 0; i < 4000; ++i) {
    daily.insert(drawDailyReward(r));
    video.insert(Quillmoor::drawRewardedCoins(r));
  }
  EXPECT_EQ(daily, (std::set<int>{50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
  EXPECT_EQ(video, (std::set<int>{40, 45, 50, 55, 60, 65, 70, 75}));
  // Rounding goes down, not to the nearest: 99 gives 95, and a multiple of five stays as it is.
  EXPECT_EQ(roundDownToFive(99), 95);
  EXPECT_EQ(roundDownToFive(100), 100);
  // Six icons with four knives left means two are used. With seven left the difference is -1,
  // which is held at 0.
  EXPECT_EQ(usedKnifeIcons(6, 4), 2);
  EXPECT_EQ(usedKnifeIcons(6, 7), 0) << "a knife more than icons uses none";
}

TEST(KnifeAds, AFinishedVideoContinuesOrPaysAndAnUnfinishedContinueEndsTheGame) {
  using Quillmoor::RewardedOutcome;
  struct Case {
    // The two flags make four combinations, all listed below. An unfinished video matters only
    // when the player wanted to continue, because then the game has to end.
    bool rewarded, continueWanted;
    RewardedOutcome outcome;
  };
  for (const Case c : {Case{true, true, RewardedOutcome::Continue}, Case{true, false, RewardedOutcome::Coins},
                       Case{false, true, RewardedOutcome::GameOver}, Case{false, false, RewardedOutcome::Nothing}})
    EXPECT_EQ(Quillmoor::decideRewarded(c.rewarded, c.continueWanted), c.outcome) << c.rewarded << c.continueWanted;
}

TEST(KnifeRecords, TheShippedRecordsHoldThirtyRangesAndFiveNamedBosses) {
  std::ifstream in(std::string(ZX_ASSET_DIR) + "/knife/stages.json");
  // The parse below needs the text, so a missing asset stops the test here.
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  StageRecords r;
  std::string error;
  ASSERT_TRUE(parseStageRecords(ss.str(), r, error)) << error;
  // Lower bounds, so stages and bosses can be added to the asset without touching this test.
  EXPECT_GE(r.normals.size(), 30u);
  ASSERT_GE(r.bosses.size(), 5u);
  for (auto& b : r.bosses) EXPECT_FALSE(b.BossName.empty());
  // Every stage a player can reach has a record.
  for (int s = 1; s < 500; ++s) EXPECT_GE(normalIndexFor(s, r.normals), 0) << s;
  // The parser accepts a text with normalStages alone, as the last test shows, so a shipped asset
  // without checkpoints would load without complaint.
  EXPECT_FALSE(r.checkpoints.empty());
}

TEST(KnifeRecords, ABadRecordIsRefusedWithWhereAndWhy) {
  // A valid record that each case spoils in one place, so the error can only come from that
  // change.
  const std::string good =
      R"({"MinState":1,"MaxState":2,"MinKnifeNumber":3,"MaxKnifeNumber":4,"MinTargetRotatingSpeed":50,
          "MaxTargetRotatingSpeed":60,"CoinFrequency":0.5,"minCoinNumber":1,"maxCoinNumber":2,
          "StaticKnifeFrequency":0,"minStaticKnifeNumber":0,"maxStaticKnifeNumber":0,"ObstacleFrequency":0,
          "minObstacleNumber":0,"maxObstacleNumber":0,"LerpTypes":["Liner"]})";
  struct Case {
    std::string text, error;
  };
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    // The piece to replace must occur in the record, since replace throws when find comes back
    // with npos. Two empty strings replace nothing at position 0 and give the good record
    // unchanged.
    s.replace(s.find(from), from.size(), to);
    return R"({"normalStages":[)" + s + "]}";
  };
  // The refused ranges follow from the excluded maximum: MinState 1 with MaxState 1 holds no
  // stage, and a coin maximum of 18 allows 17 coins, one more than the 16 rim slots.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"normalStages":[]})", "normalStages: must list at least one stage range"},
      {with(R"("Liner")", R"("Linear")"), "normalStages[0]: unknown curve \"Linear\" in LerpTypes"},
      {with(R"("MaxState":2)", R"("MaxState":1)"), "normalStages[0]: MaxState must be above MinState"},
      {with(R"("CoinFrequency":0.5)", R"("CoinFrequency":2)"), "normalStages[0]: CoinFrequency must lie between 0 and 1"},
      {with(R"("maxCoinNumber":2)", R"("maxCoinNumber":18)"), "normalStages[0]: more than 16 objects could be drawn for the rim"},
      {with(R"("MinKnifeNumber":3)", R"("MinKnifeNumber":"3")"), "normalStages[0]: MinKnifeNumber must be a whole number"},
  };
  for (const auto& c : cases) {
    StageRecords r;
    std::string error;
    EXPECT_FALSE(parseStageRecords(c.text, r, error)) << c.text;
    // The whole message is compared, including the entry's index, so rewording an error in the
    // parser breaks this table.
    EXPECT_EQ(error, c.error);
  }
  StageRecords r;
  std::string error;
  // The control case: the untouched record parses, which shows that the refusals above come from
  // the edits.
  EXPECT_TRUE(parseStageRecords(with("", ""), r, error)) << error;
}

}  // namespace
}  // namespace zx::knife
