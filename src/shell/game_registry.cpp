/*
 * Keeps the registered games in two lists, party and arcade, and answers lookups by scanning them
 * in registration order, so the first match wins. Lookups return pointers into these lists, or
 * nullptr when nothing matches. Adding a game can move the stored ones, so such a pointer must not
 * be kept across a later add.
 */
#include "shell/game_registry.h"

#include <string>

#include "platform/core/log.h"

namespace zx {

std::vector<int> PartyGame::onlineCounts() const {
  std::vector<int> counts;
  for (auto& [n, scene] : onlineScenes) counts.push_back(n);
  return counts;
}

// The result points into this game's own list and is valid only as long as that list is unchanged.
const std::string* PartyGame::onlineScene(int players) const {
  for (auto& [n, scene] : onlineScenes)
    if (n == players) return &scene;
  return nullptr;
}

OnlineScreenNames twoToFourPlayerScreens(const std::string& prefix, int firstRoomCode) {
  OnlineScreenNames n;
  // The lists run in parallel: index 0 is two players, 1 is three, 2 is four. With prefix "Quiz"
  // and firstRoomCode 5, index 1 gives "QuizThreePlayerMode", "QuizSarchingfor_3_PlayerTimer" and
  // room-code display 6.
  n.searching = {prefix + "TwoPlayerMode", prefix + "ThreePlayerMode", prefix + "FourPlayerMode"};
  n.timers = {prefix + "Sarchingfor_2_PlayerTimer", prefix + "Sarchingfor_3_PlayerTimer",
              prefix + "Sarchingfor_4_PlayerTimer"};
  n.friendWaiting = {prefix + "TwoPlaywithfriendMode", prefix + "ThreePlaywithfriendMode",
                     prefix + "FourePlaywithfriendMode"};
  n.roomCodeIndex = {firstRoomCode, firstRoomCode + 1, firstRoomCode + 2};
  return n;
}

void GameRegistry::add(PartyGame game) {
  // Keys are unique within one list only; a party game and an arcade game may share one.
  if (findParty(game.key)) {
    logError("game registry: the party game \"" + game.key + "\" is registered twice; the second is ignored");
    return;
  }
  party_.push_back(std::move(game));
}

void GameRegistry::add(ArcadeGame game) {
  if (findArcade(game.key)) {
    logError("game registry: the arcade game \"" + game.key + "\" is registered twice; the second is ignored");
    return;
  }
  arcade_.push_back(std::move(game));
}

const PartyGame* GameRegistry::findParty(std::string_view key) const {
  for (auto& g : party_)
    if (g.key == key) return &g;
  return nullptr;
}

const ArcadeGame* GameRegistry::findArcade(std::string_view key) const {
  for (auto& g : arcade_)
    if (g.key == key) return &g;
  return nullptr;
}

const PartyGame* GameRegistry::findBot(std::string_view name) const {
  // A game without a move rule is passed over even if its name matches, so a caller can call
  // botMove on the result.
  for (auto& g : party_)
    if (g.botMove && g.botName == name) return &g;
  return nullptr;
}

const ArcadeGame* GameRegistry::arcadeByNumber(int singlePlayerNumber) const {
  // Games without a number store 0, so without this check asking for 0 would return the first of
  // them.
  if (singlePlayerNumber <= 0) return nullptr;
  for (auto& g : arcade_)
    if (g.singlePlayerNumber == singlePlayerNumber) return &g;
  return nullptr;
}

const ArcadeGame* GameRegistry::chosenArcade(const MenuChoice& choice) const {
  // The flags first, in menu order: a flag set on the menu wins over a key left from an earlier choice.
  for (auto& g : arcade_)
    if (g.flag && choice.*g.flag) return &g;
  // No flag and no key means no arcade choice; routeFor then goes on to the party game.
  if (choice.arcadeGame.empty()) return nullptr;
  return findArcade(choice.arcadeGame);
}

GameRegistry& gameRegistry() {
  // Built on the first call, so games can register during program start whatever the order in
  // which files are initialised.
  static GameRegistry registry;
  return registry;
}

const PartyGame* partyGameOrLog(std::string_view key, std::string_view where) {
  const PartyGame* g = games().findParty(key);
  if (!g)
    logError(std::string(where) + ": no party game is registered under the key \"" + std::string(key) +
             "\" (the stored GameName); nothing is shown for it");
  return g;
}

}  // namespace zx
