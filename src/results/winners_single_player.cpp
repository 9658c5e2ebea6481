#include "results/winners_single_player.h"

#include "online/dummy_player.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "results/results_view.h"
#include "results/single_player_decision.h"
#include "shell/audio_manager.h"
#include "shell/game_registry.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"
#include "shell/user_name.h"

namespace zx {

namespace {

struct WinnersStatics {
  bool isWinnersSinglePlayerSceneActive = false;
};

void setText(const Ref<ui::Text>& t, const std::string& text) {
  if (t) t->text = text;
}

// Faces are full-colour pictures; the computer's robot is a white glyph that needs a tint to stand out
// on the slot's white disc.
void setPicture(const Ref<ui::Image>& img, const std::string& sprite) {
  if (!img) return;
  img->sprite = sprite;
  img->color = sprite.starts_with("glyph_") ? theme::kPurple : Color(255, 255, 255);
}

void showLabel(const Ref<ui::Text>& t, bool on) {
  if (t) t->gameObject().setActive(on);
}

}  // namespace

bool& WinnersSinglePlayer::isWinnersSinglePlayerSceneActive(App& app) {
  return app.state<WinnersStatics>().isWinnersSinglePlayerSceneActive;
}

std::string singlePlayerSceneFor(const std::string& gameName) {
  const PartyGame* game = partyGameOrLog(gameName, "WinnersSinglePlayer");
  return game ? game->singlePlayerScene : "";
}

void WinnersSinglePlayer::start() { startRoutine(ShowWinnersSinglePlayer()); }

void WinnersSinglePlayer::showCoins(int amount) {
  if (!WinningCoinsText_1) return;
  WinningCoinsText_1->setActive(true);
  if (auto* label = WinningCoinsText_1->getComponentInChildren<ui::Text>(true)) label->text = std::to_string(amount);
}

void WinnersSinglePlayer::pay(int amount) {
  showCoins(amount);
  if (auto* profile = PlayerFabManager::instance(app())) profile->SetCoins(amount, false);
}

void WinnersSinglePlayer::AddCoins() { pay(kWinCoins); }

Routine WinnersSinglePlayer::ShowWinnersSinglePlayer() {
  co_await waitSeconds(2);
  App& a = app();
  Prefs& prefs = a.prefs();
  show(winIcon, false);
  isWinnersSinglePlayerSceneActive(a) = true;
  ScoreText = prefs.getInt("lang") == 1 ? "Punkte: " : "Score: ";
  GameName = prefs.getString("GameName");
  PlayerName = displayName(a);
  PlayerScore = prefs.getInt("PlayerScore");

  // The opponent: the dummy who stood in for an online player, else the computer. A dummy game whose
  // scene drew no dummy falls back to the computer rather than showing an empty slot.
  DummyOpponent dummy = dummyOpponent(a);
  SinglePlayerSides sides;
  sides.dummy = dummy.active();
  const bool namedDummy = sides.dummy && !dummy.name().empty();
  sides.playerName = PlayerName;
  sides.playerPicture = Player_Sprite;
  sides.opponentName = namedDummy ? dummy.name() : "";
  sides.opponentPicture = namedDummy && !dummy.picture().empty() ? dummy.picture() : CPU_Sprite;
  sides.scorePrefix = ScoreText;

  for (auto& [key, icon] : gameIcons) show(icon, key == GameName);
  const PartyGame* game = games().findParty(GameName);
  if (!game || !game->singlePlayerResult) {
    logLine("WinnersSinglePlayer: no results for the game \"" + GameName + "\"");
  } else {
    SinglePlayerResult result = game->singlePlayerResult(a);
    if (result.countsQuestions) TotalQuestions = result.totalQuestions;
    SinglePlayerDecision d = decideSinglePlayerResults(result, sides);
    if (d.handedOver) present(d);
    else logLine("WinnersSinglePlayer: the game \"" + GameName + "\" handed over no outcome");
  }

  if (sides.dummy) {
    show(ReplayBtn, false);
    show(ReMatchBtn, true);
  }
  show(Confetti, winnerTitleText && winnerTitleText->text == "Congratulations");
}

void WinnersSinglePlayer::present(const SinglePlayerDecision& d) {
  setText(Winner1NameText, d.first.name);
  setText(Winner2NameText, d.second.name);
  if (d.scoresShown) {
    setText(Winner1ScoreText, d.first.score);
    setText(Winner2ScoreText, d.second.score);
  } else {
    showLabel(Winner1ScoreText, false);
    showLabel(Winner2ScoreText, false);
  }
  setPicture(Player_Image, d.first.picture);
  if (d.secondShown) setPicture(CPU_Image, d.second.picture);
  show(CPU_Panel, d.secondShown);
  // A place medal shows only beside a place that was really taken (it follows its rank label).
  setText(WinningText_1, d.first.rank);
  setText(WinningText_2, d.second.rank);
  if (winPicture && !d.winPicture.empty()) winPicture->sprite = d.winPicture;
  show(winIcon, d.winIcon);
  if (layout) layout->arrange(d);
  setText(winnerTitleText, d.title);
  if (d.payout > 0) pay(d.payout);
}

void WinnersSinglePlayer::ClickMemuButton() {
  app().scenes().load(scene::kMainMenu);
  dummyOpponent(app()).end();
}

void WinnersSinglePlayer::playAgain() {
  // A game against the dummy charges the entry fee when it starts: with too few coins for it the
  // player is told so instead of going into debt.
  PlayerFabManager* profile = PlayerFabManager::instance(app());
  if (dummyOpponent(app()).active() && profile && profile->GetCoins() < PlayerFabManager::kEntryFee) {
    show(RematchInvitationPanel, false);
    show(NotEnoughCoinsPanel, true);
    return;
  }
  std::string name = GameName.empty() ? app().prefs().getString("GameName") : GameName;
  std::string sceneName = singlePlayerSceneFor(name);
  if (sceneName.empty()) {
    logLine("WinnersSinglePlayer: no game to play again (\"" + name + "\")");
    return;
  }
  app().scenes().load(sceneName);
}

void WinnersSinglePlayer::OnPlayAgainButtonClicked() { playAgain(); }

void WinnersSinglePlayer::RematchDummy() { playAgain(); }

void WinnersSinglePlayer::LoadRematchPanel() { show(RematchInvitationPanel, true); }

}  // namespace zx
