#pragma once
// The results screen after an online game: every device announces its name and score to the others
// (event 0), the list is ranked, the winner, a tie on top or (for a game that hands over an outcome
// instead of a score, see game_registry.h) the recorded outcome is decided 2 s after the start, and the
// local share of the pot is paid. A device that arrives while others still play (bingo) waits for their
// scores before it decides; whoever arrives later is sent the scores it missed.
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {

namespace ui {
class Text;
class Image;
}  // namespace ui

struct PlayerData {
  std::string Name;
  int Score = 0;
  int actor = 0;  // who it is: decisions and payouts go by actor number, the name is only shown
};

// Ranks by score, highest first; equal scores keep their order of arrival.
void sortWinners(std::vector<PlayerData>& list);

// The names to show for a list of players: two players with the same name are told apart by a number
// after the name of the later one in actor order ("Guest7877 (2)"), the same on every device.
std::vector<std::string> distinctNames(const std::vector<PlayerData>& list);

// What a slot shows after the decision: an amount won, or "Lost".
struct SlotOutcome {
  bool win = false;
  int coins = 0;
};
// The tie rows and the single-winner rule on the slots' score texts (in rank order) for n players:
// the coins each slot shows, the title for the local player and its payout. `localSlot` is the local
// player's slot (0-based, -1 when not listed).
struct Decision {
  bool draw = false;  // a tie for first place
  std::vector<SlotOutcome> slots;
  std::string title;
  bool winnerIcon = false;
  int payout = 0;
};
Decision decideOnlineResults(const std::vector<std::string>& scoreTexts, int players, int localSlot);

class WinnersMultiPlayer : public Component {
 public:
  static constexpr uint8_t SEND_PLAYER_SCORE_EVENT = 0;

  Ref<GameObject> InternetIssue;
  std::string GameName;
  int PlayerScore = 0;
  std::string PlayerName;       // the local network nickname
  std::string LocalPlayerName;  // the display name
  Ref<GameObject> Winner1, Winner2, Winner3, Winner4;
  std::string Player_1_Score, Player_2_Score, Player_3_Score, Player_4_Score;
  // The icon of each game ("RPSGameIcon", …), by game key: the one played is shown.
  std::map<std::string, Ref<GameObject>> gameIcons;
  Ref<GameObject> winnerIcon;
  Ref<ui::Text> winnerTitleText;
  bool GameDraw = false;
  std::vector<PlayerData> WinnersList;
  // While the list is not drawn: who the screen still waits for (players still in their game).
  Ref<ui::Text> WaitingForScores;

  void SendPlayerScore();
  void OnEvent(uint8_t code, const net::Value& content, int senderId);
  void AddRemotePlayerToWinnersList(const std::string& name, int score, int actor = 0);
  void SortAndDisplayWinnersList();
  void TicTacToeWinnerStatus();
  void PlayersShowDraw();
  void HighlightPlayerwinnerPanel();
  void ShowWinnerCoinsAndWinStatus(GameObject* slot, int Coins, const std::string& WinStatus);
  void setGameIcons();
  void ClickOnMenuButton();
  void OnPlayAgainButtonClicked();

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  Routine decideAfterScores();
  GameObject* slot(int index) const;
  std::string slotText(int index, int child) const;
  void setSlotText(int index, int child, const std::string& text);
  void highlight(int index);
  // The slot of the local player (by actor number), or -1.
  int localSlot() const;
  // The players in the room (1 when there is none).
  int playerCount() const;
  // Each slot's coins won or "Lost", as decided.
  void showSlotOutcomes(const Decision& d);
  void pay(int coins);
  void dropPlayerWhoLeft(int actor);
  // Every player still in the room has a score in the list.
  bool listComplete() const;
  void showWhoIsAwaited();
  Subscription eventSub_, leftSub_;
  bool decided_ = false;
  size_t awaitedShownFor_ = size_t(-1);  // list size + room size the waiting line was written for
  std::vector<int> slotActors_;  // the actor number shown in each slot
  bool internetWasMissing_ = false;
};

// Set while a results screen after an online game is on (read by other screens).
bool& isWinnersMultiPlayerSceneActive(App& app);

}  // namespace zx
