// The arena played through the automation commands: reached from the menu's seventh arcade card, the
// player-count choice, the countdown, joysticks taken by several fingers at once, computer balls that
// wander, the chaser's announcement and entry, removal on touch (one ball per chaser), the win text, the
// restart, and a seeded whole game to its winner and back to the menu that repeats exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "arcade/arcade_table.h"
#include "arcade/arena/arena_look.h"
#include "arcade/arena/arena_module.h"
#include "arcade/arena/enemy.h"
#include "arcade/arena/enemy_manager.h"
#include "arcade/arena/game_manager_pc.h"
#include "arcade/arena/joystick.h"
#include "arcade/arena/player_movement.h"
#include "platform/physics2d/physics2d.h"
#include "platform/ui/layout.h"
#include "shell/menu_state.h"

namespace zx::arena {
namespace {

using physics2d::worldPosition;

class ArenaTable : public test::ArcadeTable {
 public:
  explicit ArenaTable(uint32_t seed = 1) : ArcadeTable("ClickOnArena", scene::kArena, seed) {}

  GameManager_PC& gm() { return find<GameManager_PC>(); }
  EnemyManager& em() { return find<EnemyManager>(); }
  PlayerMovement& ball(int i) { return *em().ball(i); }
  Vec2 at(int i) { return worldPosition(ball(i).gameObject()); }
  // The middle of joystick `n` (1..4), reference pixels.
  Vec2 stick(int n) {
    GameObject* o = h.app().world().findAll("Joystick" + std::to_string(n)).front();
    return ui::rectOf(*o).center();
  }
  // Chooses the players and lets the countdown run out.
  void begin(int players) {
    h.tap("SelectionPlayer(" + std::to_string(players) + ")");
    h.advance(3);
    ASSERT_EQ(gm().gameState, GameState_PC::Play);
  }
  Enemy* chaser() { return em().enemy.get(); }
};

TEST(Arena, TheMenusSeventhCardLeadsHereWithoutAFlag) {
  ArenaTable t;
  auto events = t.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "Arena");
  MenuChoice& c = menuChoice(t.h.app());
  EXPECT_FALSE(c.isFly || c.isJumpBall || c.iscolorHelix || c.isattackBall || c.isStackBall || c.isKnifeShoot);
  EXPECT_TRUE(t.h.active("SelectionPanel"));
  EXPECT_FALSE(t.h.active("PlayPanel"));
  EXPECT_FALSE(t.h.active("WinPanel"));
}

TEST(Arena, OnePlayerSteersBallZeroAndTheOthersWanderOnceTheCountdownEnds) {
  ArenaTable t;
  Vec2 before = t.at(4);
  t.h.tap("SelectionPlayer(1)");
  EXPECT_TRUE(t.h.active("PlayPanel"));
  EXPECT_FALSE(t.h.active("SelectionPanel"));
  EXPECT_TRUE(t.h.active("Joystick1"));
  EXPECT_FALSE(t.h.active("Joystick2"));
  EXPECT_EQ(t.ball(0).whoisState, WhoisState::Player);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(t.ball(i).whoisState, WhoisState::Ai) << i;
  EXPECT_TRUE(t.h.active("Countdown"));
  t.h.advance(1);
  EXPECT_EQ(t.gm().gameState, GameState_PC::PlayerSelection) << "still counting down";
  EXPECT_EQ(t.at(4).x, before.x) << "nothing moves before the game is played";
  t.h.advance(2);
  EXPECT_EQ(t.gm().gameState, GameState_PC::Play);
  EXPECT_FALSE(t.h.active("Countdown"));
  t.h.advance(1);
  EXPECT_GT(physics2d::length(t.at(4) - before), 0.5f) << "a computer ball rolls towards its target";
  std::vector<std::string> heard = t.h.sounds();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Countdown"), 3);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "ArenaGo"), 1);
}

TEST(Arena, TwoFingersSteerTwoBallsAtOnceAndLettingGoStopsThem) {
  ArenaTable t;
  t.begin(2);
  Vec2 a0 = t.at(0), b0 = t.at(1);
  Vec2 s1 = t.stick(1), s2 = t.stick(2);
  // Player one pushes up, player two pushes left, at the same time.
  t.press(s1.x, s1.y, 0);
  t.press(s2.x, s2.y, 3);
  t.move(s1.x, s1.y - 100, 0);
  t.move(s2.x - 100, s2.y, 3);
  t.h.advance(0.5);
  Vec2 a1 = t.at(0), b1 = t.at(1);
  EXPECT_GT(a1.y - a0.y, 0.8f) << "player one's ball goes up";
  EXPECT_NEAR(a1.x, a0.x, 0.3f);
  EXPECT_LT(b1.x - b0.x, -0.8f) << "player two's ball goes left";
  EXPECT_NEAR(b1.y, b0.y, 0.3f);
  // Held to its speed before each step (the step's own push comes on top, as the rule has it).
  EXPECT_LE(physics2d::length(t.ball(0).myBody->velocity()), t.ball(0).PlayerSpeed + 0.5f);
  t.release(s1.x, s1.y - 100, 0);
  t.frames(2);
  EXPECT_EQ(physics2d::length(t.ball(0).myBody->velocity()), 0) << "let go: it stops";
  EXPECT_GT(physics2d::length(t.ball(1).myBody->velocity()), 1) << "the other finger still steers";
  t.release(s2.x - 100, s2.y, 3);
}

TEST(Arena, TheSpawnPointsAnnounceTheTargetAndAChaserEntersAfterTheCountdown) {
  ArenaTable t;
  t.h.tap("SelectionPlayer(1)");
  while (t.gm().gameState != GameState_PC::Play) t.frames(1);
  EXPECT_EQ(t.chaser(), nullptr);
  t.frames(1);
  // The portals show the colour of the ball last announced.
  Color shown = t.em().spawnPlace[0]->getComponent<SpawnLook>()->color;
  EXPECT_EQ(shown, t.ball(t.em().Selecttargetnum).color);
  double playing = t.h.app().time().time();
  for (int i = 0; i < 60 * 4 && !t.chaser(); ++i) t.frames(1);
  Enemy* chaser = t.chaser();
  ASSERT_NE(chaser, nullptr);
  EXPECT_EQ(t.em().chasersSent, 1);
  EXPECT_NEAR(t.h.app().time().time() - playing, t.em().maxTime, 0.06) << "after the countdown of maxTime";
  Vec2 from = worldPosition(chaser->gameObject());
  float angle = chaser->transform().localEulerAngles.z;
  bool left = from.x < 0;
  EXPECT_EQ(from, worldPosition(*t.em().spawnPlace[left ? 0 : 1])) << "it enters at a portal";
  EXPECT_EQ(angle, left ? -90 : 90) << "facing into the arena";
  EXPECT_LT(chaser->targetnumber, t.em().ballsInPlay());
  EXPECT_TRUE(t.heard("Whoosh"));
}

TEST(Arena, AChaserTakesTheFirstBallItTouchesEvenIfNotItsTargetAndOnlyThatOne) {
  ArenaTable t;
  t.begin(1);
  t.h.advance(t.em().maxTime + 0.1);
  Enemy* chaser = t.chaser();
  ASSERT_NE(chaser, nullptr);
  int target = chaser->targetnumber;
  int other = (target + 1) % t.em().ballsInPlay();
  int third = (target + 2) % t.em().ballsInPlay();
  std::string otherName = t.ball(other).gameObject().name();
  std::string thirdName = t.ball(third).gameObject().name();
  // Two balls that are not its target, both on the chaser at once.
  Vec2 c = worldPosition(chaser->gameObject());
  physics2d::setWorldPosition(t.ball(other).gameObject(), c + Vec2{0.2f, 0});
  physics2d::setWorldPosition(t.ball(third).gameObject(), c + Vec2{-0.2f, 0});
  t.frames(3);
  EXPECT_EQ(t.em().ballsInPlay(), 4) << "one ball per chaser";
  EXPECT_EQ(t.chaser(), nullptr) << "the chaser goes with the ball it took";
  bool otherGone = t.h.app().world().findAll(otherName).empty(), thirdGone = t.h.app().world().findAll(thirdName).empty();
  EXPECT_NE(otherGone, thirdGone) << "exactly one of the two is out";
  EXPECT_TRUE(t.heard("ArenaOut"));
}

TEST(Arena, TheLastBallIsNamedInItsColour) {
  ArenaTable t;
  t.begin(2);
  // Take out all but the second player's ball, as chasers would.
  while (t.em().ballsInPlay() > 1) {
    PlayerMovement* victim = t.em().ball(0)->playerNumber == 2 ? t.em().ball(1) : t.em().ball(0);
    t.em().removeBall(victim);
    t.h.app().world().destroy(&victim->gameObject());
    t.frames(1);
  }
  ASSERT_EQ(t.em().ballsInPlay(), 1);
  EXPECT_EQ(t.gm().gameState, GameState_PC::Win);
  EXPECT_TRUE(t.h.active("WinPanel"));
  EXPECT_TRUE(t.h.active("PlayPanel"));
  EXPECT_FALSE(t.h.active("SelectionPanel"));
  auto name = t.h.get("WhoisWinTxt");
  EXPECT_EQ(name["text"], ballColors()[1].first);
  EXPECT_EQ(name["color"], "#36a2ffff") << "in the ball's colour";
  EXPECT_EQ(t.h.text("winDetail"), "Player 2 is the last ball rolling!");
  EXPECT_TRUE(t.h.active("Joystick1")) << "the first player's joystick stays, faded";
  EXPECT_TRUE(t.heard("Victory"));
  t.h.advance(3);
  EXPECT_EQ(t.em().chasersSent, 0) << "no chaser after the win";
  t.h.tap("RestartGame");
  t.frames(2);
  EXPECT_EQ(t.h.scene(), scene::kArena);
  EXPECT_TRUE(t.h.active("SelectionPanel")) << "its own restart: a fresh arena";
}

// One whole seeded game for one player, who circles the stick; the computer balls and the chasers do
// the rest until one ball is left; then home. Returns what the win panel said.
std::string wholeGame(uint32_t seed) {
  ArenaTable t(seed);
  t.begin(1);
  Vec2 s = t.stick(1);
  t.press(s.x, s.y);
  double t0 = t.h.app().time().unscaledTime();
  for (int i = 0; i < 60 * 180 && !t.h.active("WinPanel"); ++i) {
    double a = (t.h.app().time().unscaledTime() - t0) * 1.3;
    t.move(s.x + 100 * float(std::cos(a)), s.y + 100 * float(std::sin(a)));
  }
  t.release(s.x, s.y);
  EXPECT_TRUE(t.h.active("WinPanel")) << "seed " << seed;
  EXPECT_GE(t.em().chasersSent, 4) << "four balls are taken, one chaser each";
  std::string seen = t.h.text("WhoisWinTxt") + ": " + t.h.text("winDetail") + " after " +
                     std::to_string(t.em().chasersSent) + " chasers";
  t.h.tap("GoToMenu");
  t.frames(2);
  EXPECT_EQ(t.h.scene(), scene::kMainMenu);
  return seen;
}

TEST(Arena, ASeededWholeGameToItsWinnerAndTheMenuRepeatsExactly) {
  std::string first = wholeGame(3);
  EXPECT_EQ(wholeGame(3), first);
}

}  // namespace
}  // namespace zx::arena
