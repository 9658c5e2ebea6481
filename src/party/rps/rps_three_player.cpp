/*
 * Supplies the settings that the constructor hands to the shared online game; fields not set here
 * keep Setup's defaults.
 */
#include "party/rps/rps_three_player.h"

namespace zx {

RpsOnlineGame::Setup RPSGameThreePlayer::threePlayers() {
  Setup s;
  s.players = 3;
  s.analyticsEvent = "RPS_ThreePlayer";
  s.masterResetsTurn = false;
  s.resetsEveryScore = true;
  s.resultDelay = 1;
  s.nextTurnDelay = 2;
  return s;
}

}  // namespace zx
