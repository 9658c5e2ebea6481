#pragma once
// Rock-paper-scissors for two players online, the scene "RPSGameTwoPlayer" (also replayed by a rematch
// in the same room): the online game of rps_online_game.h with one opponent, the player's next in the
// room. The master resets the room's turn when the game starts, and a turn's result shows at once.
#include "party/rps/rps_online_game.h"

namespace zx {

class RPSGameTwoPlayer : public RpsOnlineGame {
 public:
  static Setup twoPlayers();
  RPSGameTwoPlayer() : RpsOnlineGame(twoPlayers()) {}

  // The names this scene's objects and the game's wiring know.
  Ref<GameObject> WinOrLoss;
  Ref<ui::Image>& remoteSelectionImage = opponent(0).selectionImage;
  Hand& remoteSelection = opponent(0).selection;
  Ref<ui::Text>& RemotePlayerNameText = opponent(0).nameText;
  Ref<ui::Text>& RemotePlayerScoreText = opponent(0).scoreText;
  Ref<GameObject>& RemotePlayer_Rounds = opponent(0).rounds;
  Ref<ui::Text> PlayerName, OpponentName;  // "you versus them", written when the game starts

  GameObject* resultPanel() const override { return WinOrLoss.get(); }
  void start() override;
};

}  // namespace zx
