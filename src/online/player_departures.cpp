#include "online/player_departures.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/ui/text.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
struct RefundFlag {
  bool refunded = false;
};
}  // namespace

bool& entryFeeRefunded(App& app) { return app.state<RefundFlag>().refunded; }

std::string PlayerDepartures::waitingText(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return "Waiting for " + list + "…";
}

std::string PlayerDepartures::placeKeptText(int64_t msLeft) {
  int64_t seconds = (std::max<int64_t>(0, msLeft) + 999) / 1000;
  return "Your place is kept for " + std::to_string(seconds) + " s";
}

std::string PlayerDepartures::nameOf(int actorNumber) const {
  auto it = roster_.find(actorNumber);
  return it == roster_.end() ? std::string() : it->second;
}

void PlayerDepartures::remember(const net::Player& player) {
  known_[player.actorNumber] = player;
  if (!player.nickname.empty()) roster_[player.actorNumber] = player.nickname;
}

void PlayerDepartures::start() {
  // A new game: its fee has not been paid back.
  entryFeeRefunded(app()) = false;
  show(PlayerLeftBanner, false);
  show(EveryoneLeftPanel, false);
  show(WaitingForPlayerBanner, false);
  show(ReconnectingPanel, false);
  show(ConnectionLostPanel, false);
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return;  // a game scene opened outside a room has nobody to lose
  for (auto& [actor, p] : room->players()) {
    remember(p);
    if (p.inactive && !p.isLocal) away_.insert(actor);
  }
  started_ = true;
  showWaiting();
}

void PlayerDepartures::onEnable() {
  net::RoomClient& rooms = app().rooms();
  subscriptions_.push_back(rooms.playerLeft.connect([this](const net::Player& p) { onPlayerLeft(p); }));
  subscriptions_.push_back(rooms.masterSwitched.connect([this](const net::Player& p) { onMasterSwitched(p); }));
  subscriptions_.push_back(rooms.playerEntered.connect([this](const net::Player& p) { onPlayerEntered(p); }));
  subscriptions_.push_back(rooms.playerPropertiesUpdated.connect([this](const net::Player& p, const net::Table&) {
    if (started_) remember(p);
  }));
  subscriptions_.push_back(rooms.connectionLost.connect([this](const std::string& r) { onConnectionLost(r); }));
  subscriptions_.push_back(rooms.rejoined.connect([this] { onRejoined(); }));
  subscriptions_.push_back(rooms.rejoinFailed.connect([this](const net::Failure& f) { giveUp(f.reason); }));
  subscriptions_.push_back(rooms.disconnected.connect([this](const std::string& r) { onDisconnected(r); }));
}

void PlayerDepartures::onDisable() { subscriptions_.clear(); }

void PlayerDepartures::onPlayerLeft(const net::Player& player) {
  if (!started_ || isGone(player.actorNumber)) return;
  if (player.inactive) {
    // A lost connection may still come back: wait for them.
    if (player.isLocal || isAway(player.actorNumber)) return;
    known_[player.actorNumber].inactive = true;
    away_.insert(player.actorNumber);
    logLine("player away: " + nameOf(player.actorNumber) + " (actor " + std::to_string(player.actorNumber) + ")");
    showWaiting();
    if (listener) listener->OnPlayerAway(player);
    return;
  }
  markGone(player);
  if (listener) listener->OnPlayerGone(player);
  checkAlone();
}

void PlayerDepartures::markGone(const net::Player& player) {
  std::string name = player.nickname.empty() ? nameOf(player.actorNumber) : player.nickname;
  gone_[player.actorNumber] = name;
  known_.erase(player.actorNumber);
  away_.erase(player.actorNumber);
  showWaiting();
  logLine("player gone: " + name + " (actor " + std::to_string(player.actorNumber) + ")");
  if (!leftAlone_ && !givenUp_) {
    bannerQueue_.push_back(bannerText(name));
    if (bannerUntil_ < 0) showNextBanner();
  }
}

void PlayerDepartures::onPlayerEntered(const net::Player& player) {
  if (!started_) return;
  // A player who was in the game and comes into its room again is back from a lost connection (the
  // service may tell it without having told the loss first).
  bool back = known_.count(player.actorNumber) > 0 && !isGone(player.actorNumber);
  remember(player);
  if (!back) return;
  away_.erase(player.actorNumber);
  showWaiting();
  logLine("player back: " + nameOf(player.actorNumber) + " (actor " + std::to_string(player.actorNumber) + ")");
  if (listener && !halted()) listener->OnPlayerBack(player);
}

void PlayerDepartures::onMasterSwitched(const net::Player& master) {
  net::RoomClient& rooms = app().rooms();
  if (!started_ || halted() || master.actorNumber != rooms.localActorNumber()) return;
  logLine("master duties taken over");
  if (listener) listener->OnMasterDutiesTakenOver();
}

void PlayerDepartures::onConnectionLost(const std::string& reason) {
  if (!started_ || halted()) return;
  reconnecting_ = true;
  logLine("connection lost in the game (" + reason + "): reconnecting");
  show(ReconnectingPanel, true);
  if (ReconnectingTimeText) ReconnectingTimeText->text = placeKeptText(app().rooms().rejoinTimeLeftMs());
  if (listener) listener->OnConnectionLost();
}

void PlayerDepartures::onRejoined() {
  if (!started_ || !reconnecting_) return;
  reconnecting_ = false;
  show(ReconnectingPanel, false);
  net::RoomClient& rooms = app().rooms();
  const net::Room* room = rooms.currentRoom();
  if (!room) return;
  logLine("back in the game");
  // Who went, who is away and who came back while this device was away: the room says so now.
  std::vector<net::Player> wentMeanwhile;
  for (auto& [actor, p] : known_)
    if (actor != rooms.localActorNumber() && !room->player(actor)) wentMeanwhile.push_back(p);
  for (auto& p : wentMeanwhile) markGone(p);
  away_.clear();
  for (auto& [actor, p] : room->players()) {
    remember(p);
    if (p.inactive && !p.isLocal) away_.insert(actor);
  }
  showWaiting();
  if (listener) listener->OnRejoined();
  for (auto& p : wentMeanwhile)
    if (listener) listener->OnPlayerGone(p);
  checkAlone();
  if (!halted() && rooms.isMasterClient()) {
    logLine("master duties taken over");
    if (listener) listener->OnMasterDutiesTakenOver();
  }
}

void PlayerDepartures::onDisconnected(const std::string& reason) {
  // After a failed rejoin (given up already), or the app leaving the game itself (its scene load is
  // under way), there is nothing to tell. Otherwise the service closed the connection for good.
  if (!started_ || givenUp_ || leftAlone_ || app().scenes().loadPending()) return;
  giveUp(reason);
}

void PlayerDepartures::giveUp(const std::string& reason) {
  if (!started_ || givenUp_ || leftAlone_) return;
  givenUp_ = true;
  reconnecting_ = false;
  logLine("the place in the game is lost: " + reason);
  bannerQueue_.clear();
  bannerUntil_ = -1;
  show(PlayerLeftBanner, false);
  show(WaitingForPlayerBanner, false);
  show(ReconnectingPanel, false);
  refundOnce();
  show(ConnectionLostPanel, true);
  if (listener) listener->OnConnectionGivenUp();
}

void PlayerDepartures::checkAlone() {
  if (leftAlone_ || over_ || givenUp_) return;
  const net::Room* room = app().rooms().currentRoom();
  if (!room || room->playerCount() > 1) return;
  leftAlone_ = true;
  logLine("everyone else left the game");
  bannerQueue_.clear();
  bannerUntil_ = -1;
  show(PlayerLeftBanner, false);
  show(WaitingForPlayerBanner, false);
  refundOnce();
  show(EveryoneLeftPanel, true);
  if (listener) listener->OnLeftAlone();
}

void PlayerDepartures::refundOnce() {
  bool& refunded = entryFeeRefunded(app());
  if (refunded) return;
  refunded = true;
  if (auto* profile = PlayerFabManager::instance(app())) profile->SetCoins(kRefund, false);
  logLine("entry fee refunded: " + std::to_string(kRefund));
}

void PlayerDepartures::showNextBanner() {
  if (bannerQueue_.empty()) {
    bannerUntil_ = -1;
    show(PlayerLeftBanner, false);
    return;
  }
  if (PlayerLeftBannerText) PlayerLeftBannerText->text = bannerQueue_.front();
  bannerQueue_.erase(bannerQueue_.begin());
  bannerUntil_ = app().time().unscaledTime() + kBannerSeconds;
  // Shown again from hidden, so its entrance plays for each name.
  show(PlayerLeftBanner, false);
  show(PlayerLeftBanner, true);
}

void PlayerDepartures::showWaiting() {
  std::vector<std::string> names;
  for (int actor : away_) names.push_back(nameOf(actor));
  bool on = !names.empty() && !halted();
  if (on && WaitingForPlayerText) WaitingForPlayerText->text = waitingText(names);
  // Shown from hidden only, so its entrance plays once while the same players are awaited.
  if (on != (WaitingForPlayerBanner && WaitingForPlayerBanner->activeSelf())) show(WaitingForPlayerBanner, on);
}

void PlayerDepartures::update() {
  // Players who left while the scene was loading are already out of the list (the room was full when the
  // master started the load): looked at once every object of the scene has started.
  if (started_ && !lookedAtStart_) {
    lookedAtStart_ = true;
    const net::Room* room = app().rooms().currentRoom();
    if (room && room->maxPlayers() > 1) checkAlone();
  }
  if (bannerUntil_ >= 0 && app().time().unscaledTime() >= bannerUntil_) showNextBanner();
  if (reconnecting_ && ReconnectingTimeText)
    ReconnectingTimeText->text = placeKeptText(app().rooms().rejoinTimeLeftMs());
}

void PlayerDepartures::ClickOnMenuButton() {
  net::RoomClient& rooms = app().rooms();
  if (rooms.inRoom() || rooms.isReconnecting()) rooms.leaveRoom();
  if (rooms.isConnected()) rooms.disconnect();
  app().scenes().load(scene::kMainMenu);
}

}  // namespace zx
