/*
 * Runs one solo game: start deals and shuffles the faces, and a click passes through OnCardClicked
 * to PickCard, which opens the first and then the second card. The second pick starts CheckMatch
 * or, for the same card twice, TurnBackSameCard. Until that coroutine ends, firstGuess and
 * secondGuess both stay set and lock out further picks. CheckMatch scores the pair or turns it
 * back, and after the last pair CheckGameFinished stores the score and starts FinishGame, which
 * loads the results screen.
 */
#include "party/memory/memory_game_single_player.h"

#include <algorithm>

#include "online/dummy_player.h"
#include "party/memory/memory_board.h"
#include "party/memory/memory_card.h"
#include "party/memory/memory_effects.h"
#include "party/memory/memory_rules.h"
#include "party/memory/score_management.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
// CheckMatch waits three of these, so a pair blocks the board for about 0.9 s; the same card
// tapped twice blocks it for one, 0.3 s.
constexpr double kStep = 0.3;        // each step of the match check
constexpr double kResultDelay = 1.0;  // from the last pair to the results screen
}  // namespace

void MemoryGameSinglePlayer::start() {
  Prefs& prefs = app().prefs();
  prefs.setInt("PlayedMemory", 1);
  // The running total lives in ScoreManagement, outside this component, so it has to be cleared
  // for each new game.
  ScoreManagement::scorevalue(app()) = 0;

  // The card buttons by their tag, each at the position its name gives, all face down.
  btns = collectCardButtons(world());
  for (int k = 0; k < int(btns.size()); ++k) {
    if (!btns[size_t(k)]) continue;
    show(k, bgImg);
    GameObject* o = &btns[size_t(k)]->gameObject();
    // The name is read at the click, not here, so the index comes from the button's name and not
    // from k.
    btns[size_t(k)]->onClick.subscribe([this, o] { OnCardClicked(o->name()); });
  }

  memory::DealResult dealt = memory::deal(memory, app().random());
  if (!dealt.error.empty()) {
    logError(dealt.error);
  } else {
    gameMemory = std::move(dealt.cards);
    memory::shuffle(gameMemory, app().random());
    if (gameMemory.size() != btns.size())
      logError("memory: " + std::to_string(gameMemory.size()) + " cards dealt onto " + std::to_string(btns.size()) +
               " buttons");
  }
  // Thirty cards make 15 pairs. After a failed deal this is 0, and the game cannot end because
  // PickCard turns down every card.
  gameGuess = int(gameMemory.size()) / 2;
  showStats();

  bool dummy = dummyOpponent(app()).active();
  if (dummy) {
    if (auto* profile = PlayerFabManager::instance(app())) profile->deductEntryFreeCoins();
  }
  if (dummyPlayerCard) dummyPlayerCard->setActive(dummy);
  logAnalyticsEvent(app(), "Memory_SinglePlayer");
}

void MemoryGameSinglePlayer::showStats() {
  if (pairsText) pairsText->text = std::to_string(countCorrectGuess) + "/" + std::to_string(gameGuess);
  if (missesText) missesText->text = std::to_string(countGuess);
  if (nextPairText) {
    // Worked out from the misses so far, as CheckMatch does for a match, so the number shown is
    // the one the next pair earns. to_string brings its own minus sign; only the plus has to be
    // added, and 0 reads "+0".
    int worth = memory::pairWorth(countGuess);
    nextPairText->text = "next pair " + std::string(worth >= 0 ? "+" : "") + std::to_string(worth);
  }
}

void MemoryGameSinglePlayer::OnCardClicked(const std::string& buttonName) {
  if (auto* audio = AudioManager::instance(app())) audio->Play("MemoryAlphabetTap");
  auto k = memory::cardIndex(buttonName);
  if (!k) return;
  PickCard(*k);
}

void MemoryGameSinglePlayer::PickCard(int k) {
  // A card with no face (a board that could not be dealt) cannot be turned.
  if (k < 0 || k >= int(gameMemory.size()) || k >= int(btns.size())) return;
  if (!firstGuess) {
    firstGuess = true;
    firstGuessIndex = k;
    firstGuessMemory = gameMemory[size_t(k)];
    show(k, gameMemory[size_t(k)]);
    return;
  }
  if (secondGuess) return;  // a pair is being checked
  // Set before the coroutine starts, so a third click during the check falls out at the test
  // above.
  secondGuess = true;
  secondGuessIndex = k;
  secontGuessMemory = gameMemory[size_t(k)];
  show(k, gameMemory[size_t(k)]);
  if (k != firstGuessIndex)
    startRoutine(CheckMatch());
  else
    startRoutine(TurnBackSameCard(k));
}

Routine MemoryGameSinglePlayer::TurnBackSameCard(int k) {
  // The open card tapped again: it turns back, and that is no miss.
  co_await waitSeconds(kStep);
  show(k, bgImg);
  firstGuess = false;
  secondGuess = false;
}

Routine MemoryGameSinglePlayer::CheckMatch() {
  const int a = firstGuessIndex, b = secondGuessIndex;
  co_await waitSeconds(kStep);
  const bool match = firstGuessMemory == secontGuessMemory;
  int& running = ScoreManagement::scorevalue(app());
  if (match) {
    int worth = memory::pairWorth(countGuess);
    running += worth;
    // The total itself may go below 0 and later pairs add to that; only the score handed over is
    // floored.
    score = memory::handedOverScore(running);
    if (btns[size_t(a)] && btns[size_t(b)])
      showPairFound(effects.get(), btns[size_t(a)]->gameObject(), btns[size_t(b)]->gameObject(), worth);
    if (auto* audio = AudioManager::instance(app())) audio->Play("Match");
  } else {
    // Counted before showStats, so the next pair's worth on screen already includes this miss.
    ++countGuess;
    showStats();
    if (auto* c = cardView(a)) c->shake();
    if (auto* c = cardView(b)) c->shake();
  }
  co_await waitSeconds(kStep);
  if (match) {
    // A found pair must not be clickable again, or picking it a second time would score and count
    // it twice.
    for (int k : {a, b})
      if (btns[size_t(k)]) btns[size_t(k)]->setInteractable(false);
    CheckGameFinished();
  } else {
    show(a, bgImg);
    show(b, bgImg);
  }
  // One more step with the picks still locked, after the cards have turned back or stayed open.
  co_await waitSeconds(kStep);
  firstGuess = false;
  secondGuess = false;
}

void MemoryGameSinglePlayer::CheckGameFinished() {
  ++countCorrectGuess;
  showStats();
  if (countCorrectGuess != gameGuess) return;
  // Stored before the scene changes, since the results are read from this preference and not from
  // the component.
  app().prefs().setInt("PlayerScore", score);
  startRoutine(FinishGame());
}

Routine MemoryGameSinglePlayer::FinishGame() {
  if (finalScoreText) finalScoreText->text = std::to_string(score);
  if (AllPairsPanel) AllPairsPanel->setActive(true);
  co_await waitSeconds(kResultDelay);
  app().scenes().load(scene::kWinnersSingle);
}

void MemoryGameSinglePlayer::OnHomeButtonClicked() {
  // Like the results screen's menu button: a game left early ends its dummy match too, so the next
  // game against the computer is not charged as one.
  dummyOpponent(app()).end();
  app().scenes().load(scene::kMainMenu);
}

void MemoryGameSinglePlayer::show(int k, const std::string& face) {
  if (k < 0 || k >= int(btns.size()) || !btns[size_t(k)]) return;
  if (auto* img = btns[size_t(k)]->gameObject().getComponent<ui::Image>()) img->sprite = face;
}

MemoryCard* MemoryGameSinglePlayer::cardView(int k) const {
  if (k < 0 || k >= int(btns.size()) || !btns[size_t(k)]) return nullptr;
  return btns[size_t(k)]->gameObject().getComponent<MemoryCard>();
}

}  // namespace zx
