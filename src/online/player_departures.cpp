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

std::string PlayerDepartures::nameOf(int actorNumber) const {
  auto it = roster_.find(actorNumber);
  return it == roster_.end() ? std::string() : it->second;
}

void PlayerDepartures::start() {
  // A new game: its fee has not been paid back.
  entryFeeRefunded(app()) = false;
  show(PlayerLeftBanner, false);
  show(EveryoneLeftPanel, false);
  const net::Room* room = app().rooms().currentRoom();
  if (!room) return;  // a game scene opened outside a room has nobody to lose
  for (auto& [actor, p] : room->players()) roster_[actor] = p.nickname;
  started_ = true;
}

void PlayerDepartures::onEnable() {
  net::RoomClient& rooms = app().rooms();
  subscriptions_.push_back(rooms.playerLeft.connect([this](const net::Player& p) { onPlayerLeft(p); }));
  subscriptions_.push_back(rooms.masterSwitched.connect([this](const net::Player& p) { onMasterSwitched(p); }));
  // A player who comes into the running game's room (a rejoin) is known by name from then on.
  subscriptions_.push_back(rooms.playerEntered.connect([this](const net::Player& p) {
    if (started_) roster_[p.actorNumber] = p.nickname;
  }));
}

void PlayerDepartures::onDisable() { subscriptions_.clear(); }

void PlayerDepartures::onPlayerLeft(const net::Player& player) {
  if (!started_ || player.inactive) return;  // a lost connection may still come back
  if (isGone(player.actorNumber)) return;
  std::string name = player.nickname.empty() ? nameOf(player.actorNumber) : player.nickname;
  gone_[player.actorNumber] = name;
  logLine("player gone: " + name + " (actor " + std::to_string(player.actorNumber) + ")");
  if (!leftAlone_) {
    bannerQueue_.push_back(bannerText(name));
    if (bannerUntil_ < 0) showNextBanner();
  }
  if (listener) listener->OnPlayerGone(player);
  checkAlone();
}

void PlayerDepartures::onMasterSwitched(const net::Player& master) {
  net::RoomClient& rooms = app().rooms();
  if (!started_ || leftAlone_ || master.actorNumber != rooms.localActorNumber()) return;
  logLine("master duties taken over");
  if (listener) listener->OnMasterDutiesTakenOver();
}

void PlayerDepartures::checkAlone() {
  if (leftAlone_ || over_) return;
  const net::Room* room = app().rooms().currentRoom();
  if (!room || room->playerCount() > 1) return;
  leftAlone_ = true;
  logLine("everyone else left the game");
  bannerQueue_.clear();
  bannerUntil_ = -1;
  show(PlayerLeftBanner, false);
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

void PlayerDepartures::update() {
  // Players who left while the scene was loading are already out of the list (the room was full when the
  // master started the load): looked at once every object of the scene has started.
  if (started_ && !lookedAtStart_) {
    lookedAtStart_ = true;
    const net::Room* room = app().rooms().currentRoom();
    if (room && room->maxPlayers() > 1) checkAlone();
  }
  if (bannerUntil_ >= 0 && app().time().unscaledTime() >= bannerUntil_) showNextBanner();
}

void PlayerDepartures::ClickOnMenuButton() {
  net::RoomClient& rooms = app().rooms();
  if (rooms.inRoom()) rooms.leaveRoom();
  if (rooms.isConnected()) rooms.disconnect();
  app().scenes().load(scene::kMainMenu);
}

}  // namespace zx
