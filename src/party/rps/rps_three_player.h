#pragma once
// Rock-paper-scissors for three players online, the scene "RPSGameThreePlayer": the online game of
// rps_online_game.h with two opponents, remote 1 the player's next in the room and remote 2 the next's
// next. Each device sets all three scores to 0 when the game starts; a turn's result shows 1 s after the
// turn ends and the next turn begins 2 s later.
#include "party/rps/rps_online_game.h"

namespace zx {

class RPSGameThreePlayer : public RpsOnlineGame {
 public:
  static Setup threePlayers();
  RPSGameThreePlayer() : RpsOnlineGame(threePlayers()) {}

  // The names this scene's objects and the game's wiring know.
  Ref<GameObject> WinOrLossImage;
  Ref<ui::Text>& RemotePlayer1NameText = opponent(0).nameText;
  Ref<ui::Text>& RemotePlayer1ScoreText = opponent(0).scoreText;
  Ref<ui::Text>& RemotePlayer2NameText = opponent(1).nameText;
  Ref<ui::Text>& RemotePlayer2ScoreText = opponent(1).scoreText;
  Ref<ui::Image>& remote1SelectionImage = opponent(0).selectionImage;
  Hand& remote1Selection = opponent(0).selection;
  Ref<ui::Image>& remote2SelectionImage = opponent(1).selectionImage;
  Hand& remote2Selection = opponent(1).selection;
  Ref<GameObject>& Remote_1_Player_Rounds = opponent(0).rounds;
  Ref<GameObject>& Remote_2_Player_Rounds = opponent(1).rounds;

  GameObject* resultPanel() const override { return WinOrLossImage.get(); }
};

}  // namespace zx
