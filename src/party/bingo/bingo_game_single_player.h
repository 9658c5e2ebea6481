#pragma once
// Bingo against the computer: the computer calls 20 numbers, one every 3.5 s, from a pool of the card's
// 24 numbers and 20 decoys; the player crosses called numbers off the card. The first complete line, or
// the twentieth call, ends the game, and the score goes to the results screen.
#include <string>

#include "party/bingo/bingo_card_controller.h"
#include "platform/core/routine.h"

namespace zx {

class BingoGameSinglePlayer : public BingoCardController {
 public:
  static constexpr int kTotalCalls = 20;
  static constexpr double kCallSeconds = 3.5;
  static constexpr double kResultsDelaySeconds = 2;

  Ref<GameObject> RuleInfoPopUpPanel;
  // Shown instead of the game when a game standing in for an online match cannot pay its entry fee.
  Ref<GameObject> NotenoughcoinsPanel;

  int callsMade = 0;

  void start() override;

  void OpenRuleInfoPopUpPanel();
  void CloseRuleInfoPopUpPanel();
  // The way out of the not-enough-coins panel: the menu, no longer standing in for an online match.
  void ClickOnMenuButton();

 protected:
  void onGameOver(bool byLine) override;

 private:
  void buildCallPool();
  Routine CallNumbers();
  Routine GameOver();
};

}  // namespace zx
