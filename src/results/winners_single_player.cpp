#include "results/winners_single_player.h"

#include "party/tictactoe/outcome_flags.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "shell/audio_manager.h"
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
  if (gameName == "RPS") return scene::kRpsSingle;
  if (gameName == "Memory") return scene::kMemorySingle;
  if (gameName == "Tic Tac Toe") return scene::kTicTacToeSingle;
  if (gameName == "Quiz") return scene::kQuizSingle;
  if (gameName == "Bingo") return scene::kBingoSingle;
  return "";
}

void WinnersSinglePlayer::start() { startRoutine(ShowWinnersSinglePlayer()); }

void WinnersSinglePlayer::showCoins(int amount) {
  if (!WinningCoinsText_1) return;
  WinningCoinsText_1->setActive(true);
  if (auto* label = WinningCoinsText_1->getComponentInChildren<ui::Text>(true)) label->text = std::to_string(amount);
}

void WinnersSinglePlayer::pay(int amount) {
  showCoins(amount);
  if (auto* profile = PlayerFabManager::instance()) profile->SetCoins(amount, false);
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
  if (GameName == "Quiz") TotalQuestions = prefs.getInt("TotalQuestions");

  // The opponent: the dummy who stood in for an online player, else the computer. A dummy game whose
  // scene drew no dummy falls back to the computer rather than showing an empty slot.
  AudioManager* audio = AudioManager::instance();
  const bool dummy = audio && audio->isCreateDummyOnlinePlayer;
  const bool namedDummy = dummy && !audio->dummyTempPlayerName.empty();
  auto opponentName = [&](bool listedFirst) -> std::string {
    if (namedDummy) return audio->dummyTempPlayerName;
    return listedFirst ? "Computer" : "computer";
  };
  const std::string opponentPicture = namedDummy && !audio->dummyTempPlayerPic.empty() ? audio->dummyTempPlayerPic : CPU_Sprite;
  auto payDraw = [&] {
    if (dummy) pay(kDrawCoins);
  };
  auto title = [&](const std::string& t) { setText(winnerTitleText, t); };

  if (GameName == "RPS") {
    const int p = prefs.getInt("RPSPlayerScore");
    const int c = prefs.getInt("RPSCPUScore");
    show(RPSGameIcon, true);
    if (p < c) {
      setText(Winner1NameText, opponentName(true));
      setPicture(Player_Image, opponentPicture);
      setText(Winner1ScoreText, ScoreText + std::to_string(c));
      setText(Winner2NameText, PlayerName);
      setPicture(CPU_Image, Player_Sprite);
      setText(Winner2ScoreText, ScoreText + std::to_string(p));
      show(winIcon, false);
      title("You Lost");
    } else {
      setText(Winner1NameText, PlayerName);
      setText(Winner1ScoreText, ScoreText + std::to_string(p));
      show(winIcon, true);
      if (p == c) {
        title("Draw");
        setText(WinningText_2, "");
        payDraw();
      } else {
        title("Congratulations");
        if (dummy) AddCoins();
      }
      setText(Winner2NameText, opponentName(false));
      setText(Winner2ScoreText, ScoreText + std::to_string(c));
      setPicture(CPU_Image, opponentPicture);
    }
  } else if (GameName == "Quiz" || GameName == "Memory" || GameName == "Bingo") {
    show(GameName == "Quiz" ? QuizGameIcon : GameName == "Memory" ? MemoryGameIcon : BingoGameIcon, true);
    std::string name = PlayerName;
    if (GameName == "Quiz")
      name += " (" + std::to_string(PlayerScore / 100) + "/" + std::to_string(TotalQuestions) + ")";
    setText(Winner1NameText, name);
    setText(Winner1ScoreText, ScoreText + std::to_string(PlayerScore));
    if (PlayerScore != 0) {
      title("Congratulations");
      if (dummy) AddCoins();
    } else {
      title("Better luck next time");
    }
    show(winIcon, true);
    setText(Winner2NameText, "");
    setText(Winner2ScoreText, "");
    show(CPU_Panel, false);
  } else if (GameName == "Tic Tac Toe") {
    const TicTacToeSingleOutcome& outcome = ticTacToeSingleOutcome(a);
    show(TicTacToeGameIcon, true);
    showLabel(Winner1ScoreText, false);
    showLabel(Winner2ScoreText, false);
    if (outcome.CPU_Win) {
      if (dummy) setText(Winner1NameText, opponentName(true));
      setPicture(Player_Image, opponentPicture);
      setPicture(CPU_Image, Player_Sprite);
      setText(Winner2NameText, PlayerName);
      show(winIcon, false);
      title("You Lost");
    } else if (outcome.Player_Win) {
      setText(Winner1NameText, PlayerName);
      setText(Winner2NameText, opponentName(false));
      setPicture(CPU_Image, opponentPicture);
      show(winIcon, true);
      title("Congratulations");
      if (dummy) AddCoins();
    } else if (outcome.Draw) {
      setText(WinningText_1, "");
      setText(WinningText_2, "");
      setText(Winner1NameText, PlayerName);
      setText(Winner2NameText, opponentName(false));
      setPicture(CPU_Image, opponentPicture);
      show(winIcon, true);
      title("Tie");
      payDraw();
    } else {
      logLine("WinnersSinglePlayer: the tic-tac-toe game handed over no outcome");
    }
  } else {
    logLine("WinnersSinglePlayer: no results for the game \"" + GameName + "\"");
  }

  if (dummy) {
    show(ReplayBtn, false);
    show(ReMatchBtn, true);
  }
  show(Confetti, winnerTitleText && winnerTitleText->text == "Congratulations");
}

void WinnersSinglePlayer::ClickMemuButton() {
  app().scenes().load(scene::kMainMenu);
  if (auto* audio = AudioManager::instance()) audio->isCreateDummyOnlinePlayer = false;
}

void WinnersSinglePlayer::playAgain() {
  // A game against the dummy charges the entry fee when it starts: with too few coins for it the
  // player is told so instead of going into debt.
  AudioManager* audio = AudioManager::instance();
  PlayerFabManager* profile = PlayerFabManager::instance();
  if (audio && audio->isCreateDummyOnlinePlayer && profile && profile->GetCoins() < PlayerFabManager::kEntryFee) {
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
