// The game registry the menu, routing, the online screens and the results read every game from.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/picture_library.h"
#include "shell/game_registry.h"
#include "support/harness.h"

namespace zx {
namespace {

// Every game must carry its own key, menu action and picture, and no two games may share a key or
// action.
TEST(GameRegistry, EveryGameIsCompleteAndUnique) {
  // The first two sets are filled by both loops, so a party game and an arcade game can't share a
  // key or a menu action either. insert().second turns false on the first repeat.
  std::set<std::string> keys, actions, pictures;
  for (const PartyGame& g : games().party()) {
    EXPECT_TRUE(keys.insert(g.key).second) << g.key;
    EXPECT_TRUE(actions.insert(g.menuAction).second) << g.menuAction;
    EXPECT_TRUE(hasPicture(g.icon)) << g.key << ": " << g.icon;
    EXPECT_FALSE(g.singlePlayerScene.empty()) << g.key;
    EXPECT_TRUE(g.singlePlayerResult) << g.key << " has no result for its results screen";
    for (auto& [count, scene] : g.onlineScenes) EXPECT_GE(count, 2) << g.key;
    // The four online lists need one entry for each online scene, so a game with two online scenes
    // needs two entries in each list.
    size_t n = g.onlineScenes.size();
    EXPECT_EQ(g.online.searching.size(), n) << g.key;
    EXPECT_EQ(g.online.timers.size(), n) << g.key;
    EXPECT_EQ(g.online.friendWaiting.size(), n) << g.key;
    EXPECT_EQ(g.online.roomCodeIndex.size(), n) << g.key;
  }
  for (const ArcadeGame& g : games().arcade()) {
    EXPECT_TRUE(keys.insert(g.key).second) << g.key;
    EXPECT_TRUE(actions.insert(g.menuAction).second) << g.menuAction;
    EXPECT_TRUE(hasPicture(g.icon)) << g.key << ": " << g.icon;
    EXPECT_TRUE(pictures.insert(g.loadingPicture).second) << g.loadingPicture;
    EXPECT_FALSE(g.scene.empty()) << g.key;
  }
  EXPECT_EQ(games().party().size(), 5u);
}

TEST(GameRegistry, AChoiceFindsItsArcadeGameByFlagOrKey) {
  MenuChoice c;
  EXPECT_EQ(games().chosenArcade(c), nullptr);
  c.isStackBall = true;
  // ASSERT ends the test here on null, before the next line dereferences the pointer.
  ASSERT_NE(games().chosenArcade(c), nullptr);
  EXPECT_EQ(games().chosenArcade(c)->key, "StackBall");
  MenuChoice byKey;
  byKey.arcadeGame = "FlyBird";
  ASSERT_NE(games().chosenArcade(byKey), nullptr);
  EXPECT_EQ(games().chosenArcade(byKey)->scene, "FlyBird");
  EXPECT_EQ(games().arcadeByNumber(2)->key, "KnifeShoot");
  EXPECT_EQ(games().arcadeByNumber(7), nullptr);
}

TEST(GameRegistry, AnUnknownStoredGameIsLoggedWithItsKey) {
  test::Harness h;
  // partyGameOrLog is given no app, so the scope makes h's app the current one, and the log read
  // below is the one written to.
  CurrentAppScope scope(h.app());
  EXPECT_EQ(partyGameOrLog("Chess", "results"), nullptr);
  EXPECT_TRUE(h.logged("error: results: no party game is registered under the key \"Chess\" (the stored GameName); nothing is shown for it"));
}

}  // namespace
}  // namespace zx
