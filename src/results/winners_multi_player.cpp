/*
 * Collects the scores of everyone in the room, ranks them, and shows and pays the local player's
 * result. The local entry goes into the list at the start, remote ones arrive as events, and once
 * the list matches the room size it is sorted and written to the slots together with the actor
 * number behind each. The deciding routine then works from those slots: it reads the score texts
 * back and finds the local player by actor number. Games with a recorded outcome skip the ranking.
 * Once decided, departures no longer change the rows.
 */
#include "results/winners_multi_player.h"

#include <algorithm>

#include "online/player_departures.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/game_registry.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"
#include "shell/user_name.h"

namespace zx {

namespace {
constexpr Color kLocalTint = Color::hex(0xFFE066);

struct SceneFlag {
  bool active = false;
};
}  // namespace

bool& isWinnersMultiPlayerSceneActive(App& app) { return app.state<SceneFlag>().active; }

void sortWinners(std::vector<PlayerData>& list) {
  // The comparison must stay strict: with >= two equal scores would each come before the other,
  // which breaks the ordering std::stable_sort requires.
  std::stable_sort(list.begin(), list.end(), [](const PlayerData& a, const PlayerData& b) { return a.Score > b.Score; });
}

std::vector<std::string> distinctNames(const std::vector<PlayerData>& list) {
  std::vector<std::string> names;
  for (const PlayerData& p : list) {
    // Counting by actor number, not list position, keeps the suffix independent of ranking: if
    // actors 3 and 1 are both "Ann", actor 3 becomes "Ann (2)" even when listed first.
    int earlier = 0;  // players of the same name with a lower actor number
    for (const PlayerData& q : list)
      if (q.Name == p.Name && q.actor < p.actor) ++earlier;
    names.push_back(earlier == 0 ? p.Name : p.Name + " (" + std::to_string(earlier + 1) + ")");
  }
  return names;
}

// Expects the texts in rank order, since a tie is looked for only from the top down. Texts are
// compared as strings and a missing one reads as empty, so two empty ones count as equal.
Decision decideOnlineResults(const std::vector<std::string>& s, int n, int localSlot) {
  Decision d;
  auto at = [&](int i) { return i < int(s.size()) ? s[size_t(i)] : std::string(); };
  int tied = 0;  // how many slots share first place, per the tie rows
  if (n == 2 && at(0) == at(1)) tied = 2;
  if (n == 3) {
    // The longest tie is tested first; otherwise three equal scores would already match the
    // two-way test.
    if (at(0) == at(1) && at(1) == at(2)) tied = 3;
    else if (at(0) == at(1)) tied = 2;
  }
  if (n == 4) {
    if (at(0) == at(1) && at(1) == at(2) && at(2) == at(3)) tied = 4;
    else if (at(0) == at(1) && at(1) == at(2)) tied = 3;
    else if (at(0) == at(1)) tied = 2;
  }
  int pot = 500 * n;
  // The clamp keeps a negative count from turning into a huge size_t.
  d.slots.assign(size_t(std::max(n, 0)), SlotOutcome{});
  if (tied > 0) {
    d.draw = true;
    int share = pot / tied;  // whole coins: three of four tied get 666
    for (int i = 0; i < n; ++i) d.slots[size_t(i)] = i < tied ? SlotOutcome{true, share} : SlotOutcome{false, 0};
    bool localTied = localSlot >= 0 && localSlot < tied;
    // A tie of everyone is a "Draw" for all. A partial tie splits the pot among the top slots:
    // with scores 900, 900 and 400 the pot of 1500 gives the first two 750 each, and the third
    // player sees "You Lost".
    if (tied == n) {
      d.title = "Draw";
      d.winnerIcon = true;
    } else {
      d.title = localTied ? "Congratulations" : "You Lost";
      d.winnerIcon = localTied;
    }
    d.payout = localTied ? share : 0;
    return d;
  }
  if (localSlot < 0 || n < 1) return d;  // the local player is not listed: nothing to decide
  if (n == 1) {
    // Everybody else left before the decision: the one player still in the room gets their own fee back.
    d.slots[0] = SlotOutcome{true, pot};
    d.title = "Everyone else left";
    d.payout = pot;
    return d;
  }
  for (int i = 0; i < n; ++i) d.slots[size_t(i)] = i == 0 ? SlotOutcome{true, pot} : SlotOutcome{false, 0};
  if (localSlot == 0) {
    d.title = "Congratulations";
    d.winnerIcon = true;
    d.payout = pot;
  } else {
    d.title = "You Lost";
  }
  return d;
}

GameObject* WinnersMultiPlayer::slot(int index) const {
  const Ref<GameObject>* slots[] = {&Winner1, &Winner2, &Winner3, &Winner4};
  return index >= 0 && index < 4 ? slots[index]->get() : nullptr;
}

// Within a slot, child 0 is the name, child 1 the score and child 2 the coin label. A missing
// slot, child or text component reads as an empty string.
std::string WinnersMultiPlayer::slotText(int index, int child) const {
  GameObject* s = slot(index);
  GameObject* c = s ? s->child(size_t(child)) : nullptr;
  auto* t = c ? c->getComponent<ui::Text>() : nullptr;
  return t ? t->text : "";
}

void WinnersMultiPlayer::setSlotText(int index, int child, const std::string& text) {
  GameObject* s = slot(index);
  GameObject* c = s ? s->child(size_t(child)) : nullptr;
  if (auto* t = c ? c->getComponent<ui::Text>() : nullptr) t->text = text;
}

void WinnersMultiPlayer::highlight(int index) {
  if (GameObject* s = slot(index))
    if (auto* img = s->getComponent<ui::Image>()) img->color = kLocalTint;
}

// Losers reach this with 0 and stop at the guard.
void WinnersMultiPlayer::pay(int coins) {
  // A game whose entry fee was paid back when everyone else left pays nothing more.
  if (coins <= 0 || entryFeeRefunded(app())) return;
  if (auto* p = PlayerFabManager::instance(app())) p->SetCoins(coins, false);
}

void WinnersMultiPlayer::start() {
  isWinnersMultiPlayerSceneActive(app()) = true;
  Prefs& prefs = app().prefs();
  GameName = prefs.getString("GameName");
  PlayerScore = prefs.getInt("PlayerScore");
  PlayerName = app().rooms().nickname();
  LocalPlayerName = displayName(app());
  WinnersList.push_back({PlayerName, PlayerScore, app().rooms().localActorNumber()});
  // The routine announces PlayerName and PlayerScore, so both must be set before it is started.
  startRoutine(decideAfterScores());
  setGameIcons();
}

void WinnersMultiPlayer::onEnable() {
  eventSub_ = app().rooms().eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { OnEvent(code, content, sender); });
  // Only the players still in the room are ranked: one who leaves before the list is drawn drops out of
  // it (a lost connection may still come back and stays).
  leftSub_ = app().rooms().playerLeft.connect([this](const net::Player& p) {
    if (!p.inactive) dropPlayerWhoLeft(p.actorNumber);
  });
}

// The handlers capture this, so both subscriptions are given up as soon as the component is
// disabled.
void WinnersMultiPlayer::onDisable() {
  eventSub_.reset();
  leftSub_.reset();
}

void WinnersMultiPlayer::dropPlayerWhoLeft(int actor) {
  if (decided_) return;  // the decision stands on the slots as they were
  std::erase_if(WinnersList, [actor](const PlayerData& p) { return p.actor == actor; });
  const net::Room* room = app().rooms().currentRoom();
  // A departure can be what completes the list: with two scores in from a room of three, the third
  // player leaving makes the sizes match. This relies on the room count no longer including the
  // one who left.
  if (room && int(WinnersList.size()) == room->playerCount()) SortAndDisplayWinnersList();
}

void WinnersMultiPlayer::update() {
  bool offline = !app().internetReachable();
  // Compared with the previous frame's state, so an outage is logged once when it begins and not
  // on every update.
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  if (InternetIssue) InternetIssue->setActive(offline);
  // slotActors_ is filled when the list is first drawn, so an empty one means the screen is still
  // waiting.
  if (slotActors_.empty()) showWhoIsAwaited();
}

void WinnersMultiPlayer::showWhoIsAwaited() {
  const net::Room* room = app().rooms().currentRoom();
  if (!WaitingForScores || !room) return;
  // Packs both sizes into one number so the text is rebuilt only when one of them changes: 1 score
  // in a room of 3 gives 19, 2 scores give 35. The pairs stay distinct while a room has fewer than
  // 16 players.
  size_t key = WinnersList.size() * 16 + size_t(room->playerCount());
  if (key == awaitedShownFor_) return;
  awaitedShownFor_ = key;
  std::vector<std::string> names;
  for (auto& [actor, p] : room->players()) {
    bool listed = false;
    for (const PlayerData& d : WinnersList) listed |= d.actor == actor;
    if (!listed) names.push_back(p.nickname);
  }
  std::string text = "Waiting for the scores…";
  if (!names.empty()) {
    std::string who;
    // Joins the names as "A", "A and B" or "A, B and C"; the first-name test comes first so that a
    // single name gets no " and ".
    for (size_t i = 0; i < names.size(); ++i) who += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    text = "Your score: " + std::to_string(PlayerScore) + "\nWaiting for " + who + " to finish…";
  }
  WaitingForScores->text = text;
}

// Sent to the others only, because start() has already listed the local score. The [name, score]
// shape is what OnEvent checks for.
void WinnersMultiPlayer::SendPlayerScore() {
  net::RaiseEventOptions o;
  o.receivers = net::Receivers::Others;
  app().rooms().raiseEvent(SEND_PLAYER_SCORE_EVENT, net::Value(net::Array{net::Value(PlayerName), net::Value::int32(PlayerScore)}), o);
}

bool WinnersMultiPlayer::listComplete() const {
  const net::Room* room = app().rooms().currentRoom();
  // Having no room counts as complete, so the routine does not wait for scores that cannot arrive.
  return !room || int(WinnersList.size()) >= room->playerCount();
}

Routine WinnersMultiPlayer::decideAfterScores() {
  SendPlayerScore();
  co_await waitSeconds(2);
  const PartyGame* game = partyGameOrLog(GameName, "WinnersMultiPlayer");
  if (game && game->onlineOutcome) {
    // Set before the outcome is shown, so that a player leaving from here on no longer redraws the
    // rows.
    decided_ = true;
    TicTacToeWinnerStatus();
    co_return;
  }
  // Players who are still playing (a bingo line ends the game for its player alone) announce their
  // scores when they get here: the ranking is decided on the score of everyone still in the room, never
  // on a part of them.
  co_await waitUntil([this] { return listComplete(); });
  decided_ = true;
  // The tie check has to run first: it sets GameDraw, which makes the next call stop after the
  // highlight instead of showing a single winner and paying a second time.
  PlayersShowDraw();
  HighlightPlayerwinnerPanel();
}

void WinnersMultiPlayer::OnEvent(uint8_t code, const net::Value& content, int senderId) {
  if (code != SEND_PLAYER_SCORE_EVENT) return;
  // The size is tested before either element is read, so a short array is dropped and not indexed
  // past its end.
  if (!content.isArray() || content.size() < 2 || !content[size_t(0)].isString() || !content[size_t(1)].isInteger()) {
    logError("a score announcement that is not [name, score] was dropped");
    return;
  }
  std::string name = content[size_t(0)].asString();
  int score = int(content[size_t(1)].toInteger().value_or(0));
  logLine("Name : " + name + " and Score : " + std::to_string(score));
  // Scores count only from players of this room, once each; the room's own record names the sender.
  const net::Room* room = app().rooms().currentRoom();
  const net::Player* sender = room ? room->player(senderId) : nullptr;
  if (!sender) {
    logWarning("a score from actor " + std::to_string(senderId) + ", who is not in the room, was dropped");
    return;
  }
  // The first score of an actor stands. Stopping here also ends the exchange of replies: an answer
  // goes out only to a sender not yet listed, so two devices cannot keep answering each other.
  for (const PlayerData& p : WinnersList)
    if (p.actor == senderId) {
      // Two players who arrive together each answer the other's first score: the same score again.
      if (p.Score != score) logWarning("a second score from actor " + std::to_string(senderId) + " was dropped");
      return;
    }
  // A player who got here later than this device missed its announcement (it was still in the game,
  // where a score means nothing): it is told again, in person.
  net::RaiseEventOptions o;
  o.receivers = net::Receivers::Actors;
  o.targetActors = {senderId};
  app().rooms().raiseEvent(SEND_PLAYER_SCORE_EVENT,
                           net::Value(net::Array{net::Value(PlayerName), net::Value::int32(PlayerScore)}), o);
  // The name shown is the room's nickname for the sender; the one in the message is only logged.
  AddRemotePlayerToWinnersList(sender->nickname, score, senderId);
}

void WinnersMultiPlayer::AddRemotePlayerToWinnersList(const std::string& name, int score, int actor) {
  WinnersList.push_back({name, score, actor});
  const net::Room* room = app().rooms().currentRoom();
  if (room && int(WinnersList.size()) == room->playerCount()) SortAndDisplayWinnersList();
}

void WinnersMultiPlayer::SortAndDisplayWinnersList() {
  sortWinners(WinnersList);
  std::vector<std::string> names = distinctNames(WinnersList);
  // Rebuilt in the same order as the sorted list, because the list may be drawn again after a
  // departure and localSlot() relies on index i meaning the same player in both.
  slotActors_.clear();
  for (const PlayerData& p : WinnersList) slotActors_.push_back(p.actor);
  for (int i = 0; i < 4; ++i) {
    GameObject* s = slot(i);
    if (!s) continue;
    if (i < int(WinnersList.size())) {
      s->setActive(true);
      setSlotText(i, 0, names[size_t(i)]);
      setSlotText(i, 1, std::to_string(WinnersList[size_t(i)].Score));
    } else {
      s->setActive(false);
    }
  }
}

// Any status other than "Win" or "Lost" leaves the slot as it was. The coin icon is a child of the
// coin label and is hidden beside the word "Lost".
void WinnersMultiPlayer::ShowWinnerCoinsAndWinStatus(GameObject* s, int Coins, const std::string& WinStatus) {
  if (!s) return;
  GameObject* coinLabel = s->child(2);
  if (!coinLabel) return;
  auto* t = coinLabel->getComponent<ui::Text>();
  GameObject* icon = coinLabel->child(0);
  if (WinStatus == "Win") {
    if (icon) icon->setActive(true);
    if (t) t->text = std::to_string(Coins);
  } else if (WinStatus == "Lost") {
    if (icon) icon->setActive(false);
    if (t) t->text = "Lost";
  }
}

// Gives -1 until the list has been drawn, and also when the local player ranks below the fourth
// slot.
int WinnersMultiPlayer::localSlot() const {
  const int local = app().rooms().localActorNumber();
  for (int i = 0; i < int(slotActors_.size()) && i < 4; ++i)
    if (slot(i) && slotActors_[size_t(i)] == local) return i;
  return -1;
}

int WinnersMultiPlayer::playerCount() const {
  const net::Room* room = app().rooms().currentRoom();
  return room ? room->playerCount() : 1;
}

void WinnersMultiPlayer::showSlotOutcomes(const Decision& d) {
  for (int i = 0; i < int(d.slots.size()); ++i)
    ShowWinnerCoinsAndWinStatus(slot(i), d.slots[size_t(i)].coins, d.slots[size_t(i)].win ? "Win" : "Lost");
}

void WinnersMultiPlayer::PlayersShowDraw() {
  Player_1_Score = slotText(0, 1);
  Player_2_Score = slotText(1, 1);
  Player_3_Score = slotText(2, 1);
  Player_4_Score = slotText(3, 1);
  Decision d = decideOnlineResults({Player_1_Score, Player_2_Score, Player_3_Score, Player_4_Score}, playerCount(),
                                   localSlot());
  // Without a tie nothing is shown or paid here; HighlightPlayerwinnerPanel handles the single
  // winner.
  if (!d.draw) return;
  // Also set for a partial tie the local player has no share in, since that result is complete as
  // well.
  GameDraw = true;
  showSlotOutcomes(d);
  if (winnerTitleText) winnerTitleText->text = d.title;
  if (winnerIcon) winnerIcon->setActive(d.winnerIcon);
  pay(d.payout);
}

void WinnersMultiPlayer::HighlightPlayerwinnerPanel() {
  const int local = localSlot();
  if (local >= 0) highlight(local);
  if (GameDraw || local < 0) return;
  // Four different letters stand in for the scores: they cannot match, so the outcome depends on
  // rank alone. For two players that is 1000 for slot 0 and "Lost" for slot 1.
  Decision d = decideOnlineResults({"a", "b", "c", "d"}, playerCount(), local);  // no tie here: one winner on top
  showSlotOutcomes(d);
  if (winnerTitleText && !d.title.empty()) winnerTitleText->text = d.title;
  if (winnerIcon && d.winnerIcon) winnerIcon->setActive(true);
  pay(d.payout);
}

void WinnersMultiPlayer::TicTacToeWinnerStatus() {
  const PartyGame* game = games().findParty(GameName);
  if (!game || !game->onlineOutcome) return;
  const TwoPlayerOutcome o = game->onlineOutcome(app());
  net::RoomClient& rooms = app().rooms();
  const net::Player* next = rooms.nextPlayer(rooms.localActorNumber());
  // Two players of the same name are told apart on screen.
  std::vector<std::string> names = distinctNames(
      {{PlayerName, 0, rooms.localActorNumber()}, {next ? next->nickname : "", 0, next ? next->actorNumber : 0}});
  const std::string& me = names[0];
  const std::string& other = names[1];
  bool master = rooms.isMasterClient();
  for (int i = 0; i < 2; ++i)
    if (GameObject* s = slot(i))
      if (GameObject* score = s->child(1)) score->setActive(false);
  // The winner goes in the top row on both devices; 1000 is the two-player pot, 500 for each
  // player.
  auto localWins = [&] {
    setSlotText(0, 0, me);
    highlight(0);
    ShowWinnerCoinsAndWinStatus(slot(0), 1000, "Win");
    setSlotText(1, 0, other);
    ShowWinnerCoinsAndWinStatus(slot(1), 0, "Lost");
    if (winnerTitleText) winnerTitleText->text = "Cogratulations";  // the screen's own text, spelled as it always was
    if (winnerIcon) winnerIcon->setActive(true);
    pay(1000);
  };
  auto localLoses = [&] {
    setSlotText(0, 0, other);
    ShowWinnerCoinsAndWinStatus(slot(0), 1000, "Win");
    setSlotText(1, 0, me);
    ShowWinnerCoinsAndWinStatus(slot(1), 0, "Lost");
    if (winnerTitleText) winnerTitleText->text = "You Lost";
  };
  // The master client counts as the first player, so the same flags read on both devices give
  // opposite results: with firstPlayerWin set, the master wins and the other device loses.
  if (o.firstPlayerWin && !o.secondPlayerWin) {
    master ? localWins() : localLoses();
  } else if (o.secondPlayerWin && !o.firstPlayerWin) {
    master ? localLoses() : localWins();
  } else if (o.draw) {
    // Each device lists its own player first, and each side gets half the pot of 1000.
    GameDraw = true;
    setSlotText(0, 0, me);
    setSlotText(1, 0, other);
    ShowWinnerCoinsAndWinStatus(slot(0), 500, "Win");
    ShowWinnerCoinsAndWinStatus(slot(1), 500, "Win");
    if (winnerTitleText) winnerTitleText->text = "Draw";
    if (winnerIcon) winnerIcon->setActive(true);
    pay(500);
  }
}

void WinnersMultiPlayer::setGameIcons() {
  logLine("GameName" + GameName);
  for (auto& [key, icon] : gameIcons) show(icon, key == GameName);
}

void WinnersMultiPlayer::ClickOnMenuButton() {
  net::RoomClient& rooms = app().rooms();
  // The room is left while the connection is still up, then the connection is closed; each step is
  // skipped when it does not apply.
  if (rooms.inRoom()) rooms.leaveRoom();
  if (rooms.isConnected()) rooms.disconnect();
  app().scenes().load(scene::kMainMenu);
}

void WinnersMultiPlayer::OnPlayAgainButtonClicked() {
  // Stored before the menu scene is loaded; apart from this flag the button does the same as the
  // menu button.
  app().prefs().setInt("PlayAgain", 1);
  ClickOnMenuButton();
}

}  // namespace zx
