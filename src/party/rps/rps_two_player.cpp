/*
 * Supplies the two-player settings for the shared online game and, once that game's own start has
 * run, writes both players' names into the "who plays whom" line.
 */
#include "party/rps/rps_two_player.h"

#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/ui/text.h"

namespace zx {

RpsOnlineGame::Setup RPSGameTwoPlayer::twoPlayers() {
  Setup s;
  s.players = 2;
  s.analyticsEvent = "RPS_TwoPlayer";
  s.masterResetsTurn = true;
  s.resultDelay = 0;
  s.nextTurnDelay = 2;
  return s;
}

void RPSGameTwoPlayer::start() {
  RpsOnlineGame::start();
  net::RoomClient& rooms = app().rooms();
  // Either label may be missing; its name is then skipped.
  if (PlayerName) PlayerName->text = rooms.nickname();
  if (OpponentName) OpponentName->text = nameOf(opponent(0));
}

}  // namespace zx
