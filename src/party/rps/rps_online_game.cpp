#include "party/rps/rps_online_game.h"

#include <algorithm>
#include <cstdio>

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

namespace {
void play(App& app, const char* sound) {
  if (auto* a = AudioManager::instance(app)) a->Play(sound);
}

int playersInRoom(App& app) {
  const net::Room* room = app.rooms().currentRoom();
  return room ? room->playerCount() : 0;
}
}  // namespace

RpsOnlineGame::RpsOnlineGame(Setup setup) : setup_(setup) {}

bool RpsOnlineGame::isGone(const RpsOpponent& o) const {
  return o.actor == 0 || (departures && departures->isGone(o.actor));
}

std::string RpsOnlineGame::nameOf(const RpsOpponent& o) const {
  const net::Room* room = app().rooms().currentRoom();
  if (const net::Player* p = room ? room->player(o.actor) : nullptr) return p->nickname;
  return departures ? departures->nameOf(o.actor) : std::string();
}

std::string RpsOnlineGame::SelectionToSprite(Hand h) const {
  switch (h) {
    case Hand::Rock: return SelectedRock;
    case Hand::Paper: return SelectedPaper;
    case Hand::Scissors: return SelectedScissors;
    case Hand::None: break;
  }
  return "";
}

void RpsOnlineGame::placeOpponents() {
  net::RoomClient& rooms = app().rooms();
  const net::Room* room = rooms.currentRoom();
  if (!room) return;
  int local = rooms.localActorNumber();
  const net::Player* next = room->nextPlayer(local);
  for (int i = 0; i < opponentCount() && next && next->actorNumber != local; ++i) {
    opponents_[size_t(i)].actor = next->actorNumber;
    next = room->nextPlayer(next->actorNumber);
  }
}

void RpsOnlineGame::start() {
  net::RoomClient& rooms = app().rooms();
  Turncounter = 0;
  if (auto* p = PlayerFabManager::instance(app())) p->deductEntryFreeCoins();
  app().prefs().setInt("PlayedRPS", 1);
  logAnalyticsEvent(app(), setup_.analyticsEvent);
  placeOpponents();

  turnManager = gameObject().addComponent<TurnManager>();
  turnManager->TurnManagerListener = this;
  turnManager->TurnDuration = 20;
  if (setup_.masterResetsTurn && rooms.isMasterClient()) turnManager->BeginGame();
  if (localSelectionImage) localSelectionImage->gameObject().setActive(false);
  for (int i = 0; i < opponentCount(); ++i)
    if (auto& img = opponent(i).selectionImage) img->gameObject().setActive(false);
  startRoutine(ProcessRandomHand());
  TotalTurns = 5;

  keepScore(0);  // a score of an earlier game never reaches these results
  if (setup_.resetsEveryScore)
    for (int i = 0; i < opponentCount(); ++i)
      if (opponent(i).actor) rooms.setPlayerCustomProperties(opponent(i).actor, {{"score", net::Value::int32(0)}});

  // The room was full when the master started the load; fewer players means some left meanwhile, and
  // the game goes on among those who remain (a device left alone gets the departures panel instead).
  int players = playersInRoom(app());
  if (players < setup_.players) logLine("Waiting for another player");
  if (players >= 2 && turnManager->Turn() == 0) StartTurn();
}

void RpsOnlineGame::setButtonsInteractable(bool on) {
  if (ButtonCanvasGroup) ButtonCanvasGroup->interactable = on;
}

void RpsOnlineGame::resetFaces() {
  for (auto* face : {&Rock_Button_Image, &Paper_Button_Image, &Scissor_Button_Image})
    if (*face) (*face)->sprite = purple_button_Sprite;
}

void RpsOnlineGame::StartTurn() {
  if (departures && departures->halted()) return;
  // Until the next turn has begun here, the player's pick of the last one still stands.
  setButtonsInteractable(!turnManager->IsFinishedByMe());
  nextTurnDue_ = true;
  // The master's duty is done once its change is out (a master that takes over later begins it otherwise).
  if (app().rooms().isMasterClient() && turnManager->BeginTurn()) nextTurnDue_ = false;
}

void RpsOnlineGame::OnTurnBegins(int turn) {
  logLine("OnTurnBegins() turn: " + std::to_string(turn));
  nextTurnDue_ = false;
  localSelection = Hand::None;
  for (auto& o : opponents_) o.selection = Hand::None;
  show(Ref<GameObject>(resultPanel()), false);
  if (localSelectionImage) localSelectionImage->gameObject().setActive(false);
  for (int i = 0; i < opponentCount(); ++i)
    if (auto& img = opponent(i).selectionImage) img->gameObject().setActive(true);
  IsShowingResults = false;
  setButtonsInteractable(true);
  resetFaces();
}

void RpsOnlineGame::pick(Hand hand, const Ref<ui::Image>& face) {
  play(app(), "RPSTap");
  if (face) face->sprite = Pink_button_Sprite;
  MakeTurn(hand);
}

void RpsOnlineGame::MakeTurn(Hand hand) {
  setButtonsInteractable(false);
  turnManager->SendMove(net::Value::byte(uint8_t(hand)), true);
}

void RpsOnlineGame::OnPlayerFinished(int player, int turn, const net::Value& move) {
  Hand h = handFromByte(move.toInteger().value_or(0));
  logLine("OnTurnFinished: " + std::to_string(player) + " turn: " + std::to_string(turn) +
          " action: " + std::to_string(int(h)));
  if (player == app().rooms().localActorNumber()) {
    localSelection = h;
    return;
  }
  for (auto& o : opponents_)
    if (o.actor == player) o.selection = h;
}

void RpsOnlineGame::OnPlayerMove(int player, int turn, const net::Value&) {
  logError("rock-paper-scissors got a move that does not finish a turn (player " + std::to_string(player) +
           ", turn " + std::to_string(turn) + ")");
}

void RpsOnlineGame::OnTurnTimeEnds(int) {
  if (IsShowingResults) return;
  logLine("OnTurnTimeEnds: Calling OnTurnCompleted");
  OnTurnCompleted(-1);
}

void RpsOnlineGame::markRound() {
  std::vector<GameObject*> rows{LocalPlayer_Rounds.get()};
  for (int i = 0; i < opponentCount(); ++i) rows.push_back(opponent(i).rounds.get());
  for (GameObject* row : rows)
    if (row)
      if (GameObject* marker = row->child(size_t(Turncounter)))
        if (auto* img = marker->getComponent<ui::Image>()) img->sprite = Round_Complete_Sprite;
}

void RpsOnlineGame::OnTurnCompleted(int turn) {
  // Once per turn, whether it ended by everybody's picks or by its time running out.
  if (IsShowingResults || completedTurn_ == turnManager->Turn()) return;
  if (departures && departures->halted()) return;
  completedTurn_ = turnManager->Turn();
  judgeMissedTurns();
  logLine("OnTurnCompleted: " + std::to_string(turn));
  CalculateWinAndLoss();
  logLine("TurnCounter : " + std::to_string(Turncounter));
  markRound();
  Turncounter += 1;
  UpdateScores();
  startRoutine(ShowResultsBeginNextTurnCoroutine());
}

void RpsOnlineGame::CalculateWinAndLoss() {
  std::vector<Hand> others;
  for (int i = 0; i < opponentCount(); ++i)
    if (!isGone(opponent(i))) others.push_back(opponent(i).selection);
  result = judgeTurnAmong(localSelection, others);
}

int RpsOnlineGame::scoreOf(int actor) const {
  const net::Room* room = app().rooms().currentRoom();
  const net::Player* p = room ? room->player(actor) : nullptr;
  if (!p) return 0;
  auto it = p->properties.find("score");
  return it == p->properties.end() ? 0 : int(it->second.toInteger().value_or(0));
}

void RpsOnlineGame::judgeMissedTurns() {
  const int local = app().rooms().localActorNumber();
  auto handOf = [&](int turn, int actor) {
    const net::Value* move = turnManager->FinalMove(turn, actor);
    return move ? handFromByte(move->toInteger().value_or(0)) : Hand::None;
  };
  for (int turn : missedTurns_) {
    std::vector<Hand> others;
    for (int i = 0; i < opponentCount(); ++i)
      if (!isGone(opponent(i))) others.push_back(handOf(turn, opponent(i).actor));
    ResultType r = judgeTurnAmong(handOf(turn, local), others);
    logLine("turn " + std::to_string(turn) + ", which ended while the connection was lost: result " +
            std::to_string(int(r)));
    if (r == ResultType::LocalWin) myScore_ += 100;
  }
  if (!missedTurns_.empty()) keepScore(myScore_);
  missedTurns_.clear();
}

void RpsOnlineGame::UpdateScores() {
  if (result == ResultType::LocalWin) keepScore(myScore_ + 100);
}

void RpsOnlineGame::keepScore(int points) {
  net::RoomClient& rooms = app().rooms();
  myScore_ = points;
  // Handed over at once: the master takes the room to the results when its own last turn is shown,
  // which may come before this device's own display of it has ended.
  app().prefs().setInt("PlayerScore", myScore_);
  rooms.setPlayerCustomProperties(rooms.localActorNumber(), {{"score", net::Value::int32(myScore_)}});
}

Routine RpsOnlineGame::ShowResultsBeginNextTurnCoroutine() {
  // The turn these results are for: the master may begin the next one before this device's wait ends.
  const int turn = turnManager->Turn();
  setButtonsInteractable(false);
  IsShowingResults = true;
  logLine("ShowResultsBeginNextTurnCoroutine: turn " + std::to_string(turn) + " result " +
          std::to_string(int(result)));
  if (setup_.resultDelay > 0) co_await waitSeconds(setup_.resultDelay);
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
  if (GameObject* panel = resultPanel()) {
    if (GameObject* label = panel->child(0))
      if (auto* t = label->getComponent<ui::Text>()) t->text = text;
    panel->setActive(true);
  }
  co_await waitSeconds(setup_.nextTurnDelay);
  NextTurnOrResults(turn);
}

void RpsOnlineGame::NextTurnOrResults(int turn) {
  net::RoomClient& rooms = app().rooms();
  if (turn >= TotalTurns) {
    logLine("the last turn is over: score " + std::to_string(myScore_));
    app().prefs().setInt("PlayerScore", myScore_);
    finished_ = true;
    if (rooms.isMasterClient()) rooms.loadLevel(scene::kWinnersMulti);
  } else if (turnManager->Turn() == turn) {
    StartTurn();
  }
}

Routine RpsOnlineGame::ProcessRandomHand() {
  for (;;) {
    co_await waitSeconds(1);
    randomHand = Hand(app().random().range(1, 4));
  }
}

void RpsOnlineGame::OnPlayerGone(const net::Player& player) {
  for (auto& o : opponents_)
    if (o.actor == player.actorNumber) {
      auto it = player.properties.find("score");
      if (it != player.properties.end()) o.lastScore = int(it->second.toInteger().value_or(o.lastScore));
    }
  // A turn that every remaining player has finished is over now.
  if (turnManager) turnManager->CheckCompletion();
}

void RpsOnlineGame::OnMasterDutiesTakenOver() {
  // The master begins the turns and takes the room to the results: a turn it did not begin, or results
  // it did not load, are this device's to start now.
  if (finished_) {
    app().rooms().loadLevel(scene::kWinnersMulti);
  } else if (turnManager && (turnManager->Turn() == 0 || nextTurnDue_)) {
    if (turnManager->BeginTurn()) nextTurnDue_ = false;
  }
}

void RpsOnlineGame::stop() {
  setButtonsInteractable(false);
  stopAllRoutines();
  if (turnManager) turnManager->setEnabled(false);
}

void RpsOnlineGame::OnLeftAlone() { stop(); }
void RpsOnlineGame::OnConnectionGivenUp() { stop(); }

void RpsOnlineGame::OnConnectionLost() {
  // Nothing is judged or begun while the room cannot be read; a turn's results under way are taken up
  // again on coming back.
  resultsPending_ = IsShowingResults;
  setButtonsInteractable(false);
  stopAllRoutines();
}

void RpsOnlineGame::OnRejoined() {
  net::RoomClient& rooms = app().rooms();
  const net::Room* room = rooms.currentRoom();
  const int local = rooms.localActorNumber();
  startRoutine(ProcessRandomHand());
  // A change of the own score sent just before the loss may never have arrived.
  if (scoreOf(local) != myScore_) rooms.setPlayerCustomProperties(local, {{"score", net::Value::int32(myScore_)}});
  if (room && room->scene() == scene::kWinnersMulti) {
    // The game ended meanwhile, and the room follows the master to its results.
    app().prefs().setInt("PlayerScore", myScore_);
    finished_ = true;
    return;
  }
  // The current turn's picks come again with the room's cached moves, this device's own among them; a
  // pick that never arrived may be made again while the turn lasts.
  localSelection = Hand::None;
  for (auto& o : opponents_) o.selection = Hand::None;
  if (localSelectionImage) localSelectionImage->gameObject().setActive(false);
  turnManager->Rejoined();
  const int turn = turnManager->Turn();
  // Turns that ended while this device was away are judged from their cached moves once the current
  // one is (the moves come after this call).
  for (int missed = std::max(completedTurn_, 0) + 1; missed < turn; ++missed) {
    markRound();
    Turncounter += 1;
    missedTurns_.push_back(missed);
  }
  completedTurn_ = std::max(completedTurn_, turn - 1);
  if (resultsPending_ && turn == completedTurn_) NextTurnOrResults(turn);
  resultsPending_ = false;
}

void RpsOnlineGame::UpdatePlayerTexts() {
  net::RoomClient& rooms = app().rooms();
  for (auto& o : opponents_) {
    if (!o.actor) continue;
    if (!isGone(o)) o.lastScore = scoreOf(o.actor);
    if (o.nameText) o.nameText->text = nameOf(o);
    if (o.scoreText) o.scoreText->text = std::to_string(o.lastScore);
  }
  if (MyPlayerNameText) MyPlayerNameText->text = rooms.nickname();
  if (MyPlayerScoreText) MyPlayerScoreText->text = std::to_string(scoreOf(rooms.localActorNumber()));
}

void RpsOnlineGame::showOpponentHand(RpsOpponent& o, bool revealed, int players, int turn) {
  ui::Image* img = o.selectionImage.get();
  if (!img) return;
  if (isGone(o) || players < 2) {
    img->color.a = 0;
    return;
  }
  if (revealed) {
    img->sprite = SelectionToSprite(o.selection);
    img->color.a = o.selection == Hand::None ? 0 : 255;
    return;
  }
  if (turn <= 0) return;
  // While they think, their hand flickers between random hands: solid once they have picked, faint while
  // their connection is lost.
  const net::Room* room = app().rooms().currentRoom();
  const net::Player* p = room ? room->player(o.actor) : nullptr;
  img->sprite = SelectionToSprite(randomHand);
  float alpha = 0.5f;
  if (p && p->inactive) alpha = 0.1f;
  else if (turnManager->GetPlayerFinished(o.actor)) alpha = 1.0f;
  img->color.a = uint8_t(alpha * 255);
}

void RpsOnlineGame::update() {
  if (roomUnreadable()) return;
  bool offline = !app().internetReachable();
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  show(InternetIssue, offline);

  int players = playersInRoom(app());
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
  // The picks are revealed together: once everybody has picked, and while a turn's result is shown.
  bool revealed = turn > 0 && (turnManager->IsCompletedByAll() || IsShowingResults);
  for (int i = 0; i < opponentCount(); ++i) showOpponentHand(opponent(i), revealed, players, turn);
  if (revealed) return;
  // Picks are taken only during a turn, once per turn and player, and only with somebody to play.
  bool alone = departures && departures->halted();
  setButtonsInteractable(!alone && players > 1 && turn > 0 && !IsShowingResults && !turnManager->IsFinishedByMe());
}

}  // namespace zx
