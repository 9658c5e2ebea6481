// One whole seeded run of the knife game through the automation commands: from the menu into the game,
// five stages won, the boss met, a revive asked for with key O and continued after the video, a failed
// throw, the game-over screen with its picture, the daily reward, and home. The same seed plays the same
// run again, to the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/game_manager_ks.h"
#include "support/harness.h"
#include "support/knife_autopilot.h"

namespace zx::test {
namespace {

using knife::GameState_KS;
using knife::ProbeHit;

constexpr double kFrame = 1.0 / 60;

struct KnifeRunner {
  explicit KnifeRunner(uint32_t seed) : h(HarnessOptions{seed}) {}
  Harness h;
  std::vector<std::string> trace;

  knife::GameManager_KS* gm() {
    CurrentAppScope s(h.app());
    return knife::GameManager_KS::Instance();
  }
  int coins() {
    CurrentAppScope s(h.app());
    auto* c = Quillmoor::CoinManager_KS::Instance();
    return c ? c->Coins() : -1;
  }
  void frame() { h.advance(kFrame); }
  void throwKnife() {
    h.ok({{"cmd", "press"}, {"x", 540}, {"y", 1500}});
    h.ok({{"cmd", "release"}, {"x", 540}, {"y", 1500}});
    frame();
  }
  void note(const std::string& what) {
    knife::GameManager_KS* g = gm();
    trace.push_back(what + " frame=" + std::to_string(h.app().time().frameCount()) +
                    (g ? " stage=" + std::to_string(g->stage) + " knives=" + std::to_string(g->knifeCount) +
                             " boss=" + std::to_string(g->IsBossState)
                       : ""));
  }
  // Waits (frame by frame, up to `seconds`) until the condition holds.
  template <class Pred>
  bool waitFor(Pred pred, double seconds) {
    for (int i = 0; i < int(seconds / kFrame); ++i) {
      if (pred()) return true;
      frame();
    }
    return pred();
  }
  // Throws the stage's knives whenever the way to the wood is clear, until the next stage is under way.
  bool winStage() {
    Ref<knife::GameManager_KS> playing(gm());
    int stage = playing->stage;
    bool boss = playing->IsBossState;
    for (int i = 0; i < 60 * 120; ++i) {
      knife::GameManager_KS* g = gm();
      if (g && (g->stage != stage || g->IsBossState != boss) && knifeState(h.app()) == GameState_KS::Playing) return true;
      if (g && playing.get() == g && g->gameState() == GameState_KS::GameOver) {
        std::string log;
        for (auto& l : h.app().debugLog().since(0)) log += l.text + "\n";
        ADD_FAILURE() << "lost stage " << stage << " after frame " << i << "\n" << log;
        return false;
      }
      auto meets = knifeWouldMeet(h.app(), 3);
      if (meets && *meets == ProbeHit::Target) throwKnife();
      else frame();
    }
    ADD_FAILURE() << "stage " << stage << " not over: state " << knife::stateName(knifeState(h.app())) << " knives "
                  << (gm() ? gm()->knifeCount : -1) << " scene " << h.scene();
    return false;
  }
};

void playWholeRun(KnifeRunner& r) {
  Harness& h = r.h;
  h.closeRatePanel();
  h.tap("SelectYourMood(2)");
  h.tap("ClickOnSinglePlayerGame(2)");
  ASSERT_TRUE(r.waitFor([&] { return h.scene() == "KnifeShoot"; }, 10)) << "the loading screen leads into the game";
  h.advance(0.5);
  EXPECT_TRUE(h.active("playBtn")) << "the title screen waits for the play button";
  EXPECT_FALSE(h.active("restartBtn"));
  int coinsAtStart = r.coins();
  h.tap("playBtn");
  r.note("play");
  for (int stage = 1; stage <= 5; ++stage) {
    ASSERT_TRUE(r.winStage()) << "stage " << stage << " is won by throwing only when the way is clear";
    r.note("won");
  }
  knife::GameManager_KS* gm = r.gm();
  ASSERT_TRUE(gm->IsBossState) << "after stage 5 the first boss comes";
  EXPECT_EQ(gm->stage, 5) << "the boss stage does not advance the counter";
  EXPECT_TRUE(h.active("bossFightUI"));
  EXPECT_EQ(h.text("bossNameTxt"), "OLD OAK");
  EXPECT_FALSE(h.active("coinUI"));
  EXPECT_GT(r.coins(), coinsAtStart - 1);

  // Key O during play asks for the revive offer; the video is watched and play continues.
  ASSERT_TRUE(r.waitFor([&] { return knifeWouldMeet(h.app()).has_value(); }, 5));
  int knivesBefore = r.gm()->knifeCount;
  h.ok({{"cmd", "key"}, {"key", "O"}, {"action", "tap"}});
  r.frame();
  EXPECT_EQ(knifeState(h.app()), GameState_KS::Revive);
  h.advance(0.6);
  ASSERT_TRUE(h.active("reviveUI")) << "the offer shows half a second later";
  h.tap("ReviveBtn");
  EXPECT_FALSE(h.active("reviveUI"));
  ASSERT_TRUE(r.waitFor([&] { return knifeState(h.app()) == GameState_KS::Playing; }, 4)) << "the video ends in a continue";
  EXPECT_TRUE(r.gm()->IsRevived);
  EXPECT_EQ(r.gm()->knifeCount, knivesBefore + 1) << "the continue gives one knife more";
  r.note("continued");

  // A throw into a knife already in the wood ends the run once the knife has fallen out of view.
  bool thrown = false;
  for (int i = 0; i < 60 * 60 && !thrown; ++i) {
    auto meets = knifeWouldMeet(h.app());
    if (meets && *meets == ProbeHit::Blocker) {
      r.throwKnife();
      thrown = true;
    } else if (meets && *meets == ProbeHit::Target && knifeWouldMeet(h.app(), 3) == ProbeHit::Target &&
               r.gm()->knifeCount > 2 && r.gm()->listDynamicKnifeControl.size() - size_t(r.gm()->knifeCount) < 2) {
      r.throwKnife();  // a knife of its own in the wood to fail on later
    } else {
      r.frame();
    }
  }
  ASSERT_TRUE(thrown) << "a blocker came round to the bottom";
  r.frame();
  EXPECT_NE(knifeState(h.app()), GameState_KS::GameOver) << "the game over waits until the knife has fallen away";
  ASSERT_TRUE(r.waitFor([&] { return knifeState(h.app()) == GameState_KS::GameOver; }, 4));
  r.note("failed");
  h.advance(0.6);
  EXPECT_TRUE(h.active("restartBtn"));
  EXPECT_TRUE(h.active("dailyRewardBtn"));
  EXPECT_FALSE(h.active("playBtn"));
  auto shot = h.get("shareImage");
  EXPECT_TRUE(shot.value("active", false));
  EXPECT_EQ(shot.value("sprite", "").rfind("knife_screenshot_", 0), 0u) << shot.dump();

  // The daily reward pays 50 to 100 coins with a shower of coins, and starts the six hours.
  int before = r.coins();
  h.tap("dailyRewardBtn");
  EXPECT_FALSE(h.active("gameOverUI")) << "the screen steps aside while the coins fly";
  h.advance(3.5);
  int paid = r.coins() - before;
  EXPECT_GE(paid, 50);
  EXPECT_LE(paid, 100);
  EXPECT_EQ(paid % 5, 0);
  EXPECT_TRUE(h.active("gameOverUI"));
  EXPECT_EQ(h.ok({{"cmd", "pref"}, {"key", "QUILLMOORGAMES_DAILY_REWARD_TIME"}})["type"], "string");
  r.note("rewarded coins=" + std::to_string(r.coins()));

  h.tap("ClickOnHome");
  r.frame();
  EXPECT_EQ(h.scene(), "MainMenu 1");
  auto events = h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
  int knifeEvents = 0;
  for (auto& e : events) knifeEvents += e["text"] == "KnifeShoot" ? 1 : 0;
  EXPECT_GE(knifeEvents, 7) << "the menu's choice and every start of play";
}

TEST(KnifeRun, MenuToStagesBossReviveFailRewardAndHomeRepeatWithTheSeed) {
  KnifeRunner first(7);
  playWholeRun(first);
  if (HasFatalFailure()) return;
  KnifeRunner second(7);
  playWholeRun(second);
  EXPECT_EQ(first.trace, second.trace);
}

}  // namespace
}  // namespace zx::test
