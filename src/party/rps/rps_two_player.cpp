#include "party/rps/rps_two_player.h"

#include <cstdio>

#include "party/rps/rps_rules.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

ResultType judgeTurn(Hand local, Hand remote) {
  if (local == remote) return ResultType::Draw;
  if (local == Hand::None) return ResultType::LocalLoss;
  if (remote == Hand::None) return ResultType::LocalWin;
  // Two real hands: the common rules, whose picks carry the same numbers as the hands.
  return judgeTurn(GameChoices(local), GameChoices(remote)) == TurnOutcome::PlayerWins ? ResultType::LocalWin
                                                                                      : ResultType::LocalLoss;
}

namespace {
void play(App& app, const char* sound) {
  if (auto* a = AudioManager::instance(app)) a->Play(sound);
}
}  // namespace

std::string RPSGameTwoPlayer::SelectionToSprite(Hand h) const {
  switch (h) {
    case Hand::Rock: return SelectedRock;
    case Hand::Paper: return SelectedPaper;
    case Hand::Scissors: return SelectedScissors;
    case Hand::None: break;
  }
  return "";
}

void RPSGameTwoPlayer::start() {
  net::RoomClient& rooms = app().rooms();
  if (auto* p = PlayerFabManager::instance(app())) p->deductEntryFreeCoins();
  Turncounter = 0;
  logAnalyticsEvent(app(), "RPS_TwoPlayer");
  app().prefs().setInt("PlayedRPS", 1);
  if (PlayerName) PlayerName->text = rooms.nickname();
  if (OpponentName)
    if (const net::Player* next = rooms.nextPlayer(rooms.localActorNumber())) OpponentName->text = next->nickname;
  turnManager = gameObject().addComponent<TurnManager>();
  turnManager->TurnManagerListener = this;
  turnManager->TurnDuration = 20;
  if (rooms.isMasterClient())
    if (net::Room* room = rooms.currentRoom()) room->setCustomProperties({{"Turn", net::Value::int32(0)}});
  if (localSelectionImage) localSelectionImage->gameObject().setActive(false);
  if (remoteSelectionImage) remoteSelectionImage->gameObject().setActive(false);
  startRoutine(ProcessRandomHand());
  TotalTurns = 5;
  rooms.setPlayerCustomProperties(rooms.localActorNumber(), {{"score", net::Value::int32(0)}});
  const net::Room* room = rooms.currentRoom();
  if (room && room->playerCount() == 2 && rooms.isMasterClient() && turnManager->Turn() == 0) StartTurn();
}

void RPSGameTwoPlayer::setButtonsInteractable(bool on) {
  if (ButtonCanvasGroup) ButtonCanvasGroup->interactable = on;
}

void RPSGameTwoPlayer::resetFaces() {
  for (auto* face : {&Rock_Button_Image, &Paper_Button_Image, &Scissor_Button_Image})
    if (*face) (*face)->sprite = purple_button_Sprite;
}

void RPSGameTwoPlayer::StartTurn() {
  if (departures && departures->leftAlone()) return;
  // Until the next turn has begun here, the player's pick of the last one still stands.
  setButtonsInteractable(!turnManager->IsFinishedByMe());
  nextTurnDue_ = true;
  if (app().rooms().isMasterClient()) turnManager->BeginTurn();
}

void RPSGameTwoPlayer::OnMasterDutiesTakenOver() {
  // The master begins the turns and takes the room to the results; a turn it did not begin, or results
  // it did not load, are this device's to start now.
  if (finished_) {
    app().rooms().loadLevel(scene::kWinnersMulti);
  } else if (turnManager && (turnManager->Turn() == 0 || nextTurnDue_)) {
    turnManager->BeginTurn();
  }
}

void RPSGameTwoPlayer::OnLeftAlone() {
  setButtonsInteractable(false);
  stopAllRoutines();
  if (turnManager) turnManager->setEnabled(false);
}

void RPSGameTwoPlayer::OnTurnBegins(int turn) {
  logLine("OnTurnBegins() turn: " + std::to_string(turn));
  nextTurnDue_ = false;
  localSelection = remoteSelection = Hand::None;
  show(WinOrLoss, false);
  if (localSelectionImage) localSelectionImage->gameObject().setActive(false);
  if (remoteSelectionImage) remoteSelectionImage->gameObject().setActive(true);
  IsShowingResults = false;
  setButtonsInteractable(true);
  resetFaces();
}

void RPSGameTwoPlayer::pick(Hand hand, const Ref<ui::Image>& face) {
  play(app(), "RPSTap");
  if (face) face->sprite = Pink_button_Sprite;
  MakeTurn(hand);
}

void RPSGameTwoPlayer::MakeTurn(Hand hand) {
  setButtonsInteractable(false);
  turnManager->SendMove(net::Value::byte(uint8_t(hand)), true);
}

void RPSGameTwoPlayer::OnPlayerFinished(int player, int, const net::Value& move) {
  Hand h = Hand(move.toInteger().value_or(0));
  if (h < Hand::None || h > Hand::Scissors) h = Hand::None;
  if (player == app().rooms().localActorNumber())
    localSelection = h;
  else
    remoteSelection = h;
}

void RPSGameTwoPlayer::OnPlayerMove(int player, int turn, const net::Value&) {
  logError("rock-paper-scissors got a move that does not finish a turn (player " + std::to_string(player) +
           ", turn " + std::to_string(turn) + ")");
}

void RPSGameTwoPlayer::OnTurnTimeEnds(int) {
  if (IsShowingResults) return;
  logLine("OnTurnTimeEnds: Calling OnTurnCompleted");
  OnTurnCompleted(-1);
}

void RPSGameTwoPlayer::OnTurnCompleted(int turn) {
  // Once per turn, whether it ended by both picks or by its time running out.
  if (IsShowingResults || completedTurn_ == turnManager->Turn()) return;
  completedTurn_ = turnManager->Turn();
  logLine("TurnCounter : " + std::to_string(Turncounter));
  logLine("OnTurnCompleted: " + std::to_string(turn));
  CalculateWinAndLoss();
  for (auto* row : {&LocalPlayer_Rounds, &RemotePlayer_Rounds})
    if (*row)
      if (GameObject* marker = (*row)->child(size_t(Turncounter)))
        if (auto* img = marker->getComponent<ui::Image>()) img->sprite = Round_Complete_Sprite;
  Turncounter += 1;
  UpdateScores();
  startRoutine(ShowResultsBeginNextTurnCoroutine());
}

void RPSGameTwoPlayer::CalculateWinAndLoss() { result = judgeTurn(localSelection, remoteSelection); }

int RPSGameTwoPlayer::scoreOf(int actor) const {
  const net::Room* room = app().rooms().currentRoom();
  const net::Player* p = room ? room->player(actor) : nullptr;
  if (!p) return 0;
  auto it = p->properties.find("score");
  return it == p->properties.end() ? 0 : int(it->second.toInteger().value_or(0));
}

void RPSGameTwoPlayer::UpdateScores() {
  if (result != ResultType::LocalWin) return;
  net::RoomClient& rooms = app().rooms();
  int actor = rooms.localActorNumber();
  rooms.setPlayerCustomProperties(actor, {{"score", net::Value::int32(scoreOf(actor) + 100)}});
}

Routine RPSGameTwoPlayer::ShowResultsBeginNextTurnCoroutine() {
  setButtonsInteractable(false);
  IsShowingResults = true;
  const char* text = "Draw";
  if (result == ResultType::Draw) {
    play(app(), "RPSDraw");
  } else if (result == ResultType::LocalWin) {
    play(app(), "RPSWin");
    text = "You Win";
  } else if (result == ResultType::LocalLoss) {
    play(app(), "RPSLoose");
    text = "You Lose";
  }
  if (WinOrLoss) {
    if (GameObject* label = WinOrLoss->child(0))
      if (auto* t = label->getComponent<ui::Text>()) t->text = text;
    WinOrLoss->setActive(true);
  }
  co_await waitSeconds(2);
  net::RoomClient& rooms = app().rooms();
  if (turnManager->Turn() >= TotalTurns) {
    app().prefs().setInt("PlayerScore", scoreOf(rooms.localActorNumber()));
    finished_ = true;
    if (rooms.isMasterClient()) rooms.loadLevel(scene::kWinnersMulti);
  } else {
    StartTurn();
  }
}

Routine RPSGameTwoPlayer::ProcessRandomHand() {
  for (;;) {
    co_await waitSeconds(1);
    randomHand = Hand(app().random().range(1, 4));
  }
}

void RPSGameTwoPlayer::UpdatePlayerTexts() {
  net::RoomClient& rooms = app().rooms();
  int local = rooms.localActorNumber();
  const net::Player* next = rooms.nextPlayer(local);
  if (next && next->actorNumber != local) {  // alone in the room, the next player is oneself
    if (RemotePlayerNameText) RemotePlayerNameText->text = next->nickname;
    if (RemotePlayerScoreText) RemotePlayerScoreText->text = std::to_string(scoreOf(next->actorNumber));
  }
  if (MyPlayerNameText) MyPlayerNameText->text = rooms.nickname();
  if (MyPlayerScoreText) MyPlayerScoreText->text = std::to_string(scoreOf(local));
}

void RPSGameTwoPlayer::update() {
  bool offline = !app().internetReachable();
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  show(InternetIssue, offline);

  net::RoomClient& rooms = app().rooms();
  const net::Room* room = rooms.currentRoom();
  int players = room ? room->playerCount() : 0;
  int turn = turnManager ? turnManager->Turn() : 0;
  if (players > 1) {
    if (TurnText) TurnText->text = std::to_string(turn);
    if (turn > 0 && !IsShowingResults) {
      float remaining = turnManager->RemainingSecondsInTurn();
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f SECONDS", remaining);
      if (TimeText) TimeText->text = buf;
      // The bar fills as the time runs out.
      if (TimerFillImage) TimerFillImage->transform().rect.anchorMax.x = 1.0f - remaining / turnManager->TurnDuration;
    }
  }
  UpdatePlayerTexts();
  if (localSelection != Hand::None && localSelectionImage) {
    localSelectionImage->gameObject().setActive(true);
    localSelectionImage->sprite = SelectionToSprite(localSelection);
  }
  if (!turnManager) return;
  if (turnManager->IsCompletedByAll()) {
    if (remoteSelectionImage) {
      remoteSelectionImage->sprite = SelectionToSprite(remoteSelection);
      remoteSelectionImage->color.a = 255;
    }
    return;
  }
  // Picks are taken only during a turn, once per turn and player.
  setButtonsInteractable(players > 1 && turn > 0 && !IsShowingResults && !turnManager->IsFinishedByMe());
  if (players < 2) {
    if (remoteSelectionImage) remoteSelectionImage->color.a = 0;
    return;
  }
  if (turn > 0 && remoteSelectionImage) {
    const net::Player* next = rooms.nextPlayer(rooms.localActorNumber());
    remoteSelectionImage->sprite = SelectionToSprite(randomHand);
    float alpha = 0.5f;
    if (next && next->inactive) alpha = 0.1f;
    else if (next && turnManager->GetPlayerFinished(next->actorNumber)) alpha = 1.0f;
    remoteSelectionImage->color.a = uint8_t(alpha * 255);
  }
}

}  // namespace zx
