/*
 * Runs one game against the computer, from the entry fee to the results screen. start() settles
 * the fee, deals the card, builds the pool of numbers around it and starts the calling routine,
 * which draws a number after each pause. A complete line or the twentieth call leads to
 * onGameOver(), which shows the outcome and starts a second routine that stores the score and
 * changes the scene. The card has to be dealt before the pool is built, as the pool takes in the
 * card's numbers.
 */
#include "party/bingo/bingo_game_single_player.h"

#include "online/dummy_player.h"
#include "party/bingo/bingo_board.h"
#include "party/bingo/shuffle_list.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

void BingoGameSinglePlayer::start() {
  // May be null: then no balance is checked, no fee is taken and the game still starts.
  PlayerFabManager* profile = PlayerFabManager::instance(app());
  bool standsInForOnline = dummyOpponent(app()).active();
  // A game standing in for an online match costs its entry fee; a balance that cannot pay it (a rematch
  // after the coins ran low) gets the not-enough-coins panel rather than going below zero.
  if (standsInForOnline && profile && profile->GetCoins() < PlayerFabManager::kEntryFee) {
    logLine("Bingo: not enough coins for the entry fee (" + std::to_string(profile->GetCoins()) + ")");
    // The panel sits under this canvas, so the canvas has to be active too. bingoUI stays hidden,
    // and no card is dealt or number called.
    if (bingoCanvas) bingoCanvas->setActive(true);
    if (NotenoughcoinsPanel) NotenoughcoinsPanel->setActive(true);
    return;
  }

  app().prefs().setInt("PlayedBingo", 1);
  if (standsInForOnline && profile) profile->deductEntryFreeCoins();
  logAnalyticsEvent(app(), "Bingo_SinglePlayer");
  if (bingoCanvas) bingoCanvas->setActive(true);
  if (bingoUI) bingoUI->setActive(true);

  dealCard();
  buildCallPool();
  showScore();
  startRoutine(CallNumbers());
}

void BingoGameSinglePlayer::buildCallPool() { randomGeneratedNum = bingo::buildCallPool(addNumToAllBtns, app().random()); }

Routine BingoGameSinglePlayer::CallNumbers() {
  std::vector<int> remaining = ShuffleList::ShuffleListItems(randomGeneratedNum, app().random());
  callsMade = 0;
  if (callerView) callerView->countDown(kCallSeconds);
  co_await waitSeconds(kCallSeconds);
  // Tested again after each wait, so a line completed during the pause stops the calling before
  // another number is drawn.
  while (!gameEnded() && !remaining.empty()) {
    int at = app().random().range(0, int(remaining.size()));
    int number = remaining[size_t(at)];
    remaining.erase(remaining.begin() + at);
    ++callsMade;
    showCall(number, callsMade);
    // The twentieth call ends the game without a further pause. As a pause comes before each call,
    // that is about 20 x 3.5 = 70 s after the start.
    if (callsMade >= kTotalCalls) {
      endGame(false);
      co_return;
    }
    if (callerView) callerView->countDown(kCallSeconds);
    co_await waitSeconds(kCallSeconds);
  }
}

void BingoGameSinglePlayer::onGameOver(bool byLine) {
  if (callerView) callerView->finish(byLine ? "Bingo!" : "All 20 called");
  if (cardView) {
    if (byLine)
      cardView->showBanner("BINGO!", "Line complete: +100 points");
    else
      cardView->showBanner("Time's up!", "20 numbers called");
  }
  startRoutine(GameOver());
}

Routine BingoGameSinglePlayer::GameOver() {
  // Stored before the pause, so the score is in the prefs by the time the results scene loads.
  app().prefs().setInt("PlayerScore", score);
  co_await waitSeconds(kResultsDelaySeconds);
  app().scenes().load(scene::kWinnersSingle);
}

void BingoGameSinglePlayer::OpenRuleInfoPopUpPanel() {
  if (RuleInfoPopUpPanel) RuleInfoPopUpPanel->setActive(true);
}

void BingoGameSinglePlayer::CloseRuleInfoPopUpPanel() {
  if (RuleInfoPopUpPanel) RuleInfoPopUpPanel->setActive(false);
}

void BingoGameSinglePlayer::ClickOnMenuButton() {
  dummyOpponent(app()).end();
  app().scenes().load(scene::kMainMenu);
}

}  // namespace zx
