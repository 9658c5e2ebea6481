// The room client's dispatch: applies what the service sent, in arrival order, and tells the app.
#include "platform/net/link.h"
#include "platform/net/room_client.h"

namespace zx::net {

using namespace wire;

namespace {
// Whether a player is local depends only on the actor number passed in. onJoined therefore passes
// yourActor from the message, as localActor_ still holds the previous number at that point.
Player toPlayer(const PlayerInfo& p, int localActor) {
  return Player{p.actor, p.nickname, p.inactive, p.properties, p.actor == localActor};
}
}  // namespace

// Handles items one by one until the queue is empty or a handler loads a scene; what is left stays
// in pending_ for a later call. Recovery and pings run after the items, on the same thread of
// control.
void RoomClient::dispatch() {
  // A retired link is destroyed only once it reports finished; until then retired_ keeps it alive.
  std::erase_if(retired_, [](const std::unique_ptr<Link>& l) { return l->finished(); });
  inbox_->takeAll(pending_);
  if (holdNextDispatch_) {
    // A scene load was asked for during this frame: its objects start before the next dispatch.
    holdNextDispatch_ = false;
    // Items already taken wait in pending_, and recovery and pings pause for this call as well.
    return;
  }
  inDispatch_ = true;
  loadedDuringDispatch_ = false;
  // With a SceneLoad followed by two events in the queue, a successful load ends the loop and both
  // events wait for a later call.
  while (!pending_.empty() && !loadedDuringDispatch_) {
    // The item is moved out and popped before it is handled, so it stays valid whatever a handler
    // does to pending_.
    InboxItem item = std::move(pending_.front());
    pending_.pop_front();
    inbox_->delivered(item);
    handle(item);
  }
  inDispatch_ = false;
  loadedDuringDispatch_ = false;
  // Runs after the items so that a loss handled above gets its first attempt in this same call:
  // startRecovery sets the next attempt to the present time.
  driveRecovery();
  sendPingIfDue();
}

// Local and Closed items are handled whatever the phase, Closed with its own generation check.
// Messages and malformed input count only for the current, live connection.
void RoomClient::handle(InboxItem& item) {
  switch (item.kind) {
    case InboxItem::Kind::Local:
      if (item.local) item.local();
      return;
    case InboxItem::Kind::Closed: {
      // A generation is closed at most once: after a Closed for generation 3, another for 3 or a
      // late one for 2 is dropped.
      if (item.generation <= lastClosedGeneration_) return;
      lastClosedGeneration_ = item.generation;
      // False when the client has already put itself in Disconnected, as after a malformed
      // message; such a closing is reported but never starts a recovery.
      bool lost = item.generation == generation_ && phase_ != Phase::Disconnected;
      // This and the time to live must be read before room_ and roomOp_ are reset below.
      bool wasInRoom = room_.has_value() && roomOp_ != RoomOp::Leaving;
      int ttlMs = room_ ? room_->playerTtlMs_ : 0;
      if (lost) {
        // Lost, refused or closed by the service: keep what a rejoin needs.
        phase_ = Phase::Disconnected;
        retireLink();
        room_.reset();
        roomOp_ = RoomOp::None;
        inLobby_ = false;
      }
      // The reason from the service's Closing message wins over the link's own text, but only for
      // the connection it was sent on.
      std::string reason = item.generation == generation_ && !closingReason_.empty() ? closingReason_ : item.text;
      // While recovering, a lost connection is just a failed attempt: disconnected is not raised
      // until recovery gives up.
      if (lost && recovery_.active) {
        nodeUrl_.clear();  // the node may be gone: the next attempt asks the service's own address
        return scheduleNextAttempt(reason);
      }
      // Recovery needs a place the service still holds. With a time to live of 0 the app gets
      // disconnected at once; with 60000 it gets connectionLost and rejoining goes on for up to 60
      // s.
      if (lost && wasInRoom && ttlMs > 0 && recoverable(reason)) return startRecovery(reason, ttlMs);
      logLine("room service: disconnected: " + reason);
      disconnected.emit(reason);
      return;
    }
    default: break;
  }
  // Items of an earlier connection can still be queued after a reconnect and must not touch the
  // new one's state.
  if (item.generation != generation_ || phase_ == Phase::Disconnected) return;
  if (item.kind == InboxItem::Kind::Malformed) {
    std::string reason = "malformed message from the room service: " + item.text;
    retireLink();
    // The app hears of this through the Closed case in a later dispatch. The item carries the
    // current generation, so a further Closed from the same link is then ignored as a repeat.
    inbox_->push({generation_, InboxItem::Kind::Closed, {}, reason, {}});
    phase_ = Phase::Disconnected;
    room_.reset();
    roomOp_ = RoomOp::None;
    return;
  }
  if (item.kind == InboxItem::Kind::Message) handleMessage(*item.message);
}

void RoomClient::handleMessage(ServerMessage& msg) {
  // Messages about a room reach a client that has left it (or not yet entered one) only in passing.
  auto roomMessage = [&]() { return room_.has_value(); };
  std::visit(
      [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, Welcome>) {
          phase_ = Phase::Welcomed;
          limits_ = m.limits;
          // Gives the same three times as a Pong does: when the client started, when the answer
          // came, and the server's clock.
          serverSample(connectStartMs_, localNow(), m.serverTimeMs);
          havePinged_ = false;
          logLine("room service: connected to master (region \"" + m.region + "\")");
          if (sentNickname_ != nickname_) setNickname(nickname_);
          if (rejoinWhenWelcomed_) {
            rejoinWhenWelcomed_ = false;
            // A copy stays in roomOpSent_, from which the request can be sent again after a
            // redirect.
            roomOpSent_ = RejoinRoom{rejoin_.room, rejoin_.actor, rejoin_.token};
            send(*roomOpSent_);
          }
          if (resendWhenWelcomed_) {
            // Sent on by another node: the operation goes on here, unseen by the app.
            resendWhenWelcomed_ = false;
            if (roomOpSent_) send(*roomOpSent_);
            return;
          }
          // Taking a lost place back is not a new start: the menu's "connected" steps do not run.
          if (!recovery_.active) connectedToMaster.emit();
        } else if constexpr (std::is_same_v<T, JoinedLobby>) {
          inLobby_ = true;
          joinedLobby.emit();
        } else if constexpr (std::is_same_v<T, JoinedRoom>) {
          onJoined(m);
        } else if constexpr (std::is_same_v<T, OperationFailed>) {
          onOperationFailed(m);
        } else if constexpr (std::is_same_v<T, LeftRoom>) {
          // Only an answer to our own leaving counts; a stray one must not clear another operation
          // under way.
          if (roomOp_ != RoomOp::Leaving) return;
          roomOp_ = RoomOp::None;
          logLine("room service: left the room");
          leftRoom.emit();
        } else if constexpr (std::is_same_v<T, PlayerJoined>) {
          if (!roomMessage()) return;
          // Adds or overwrites: a player who comes back under the same actor number replaces the
          // inactive entry.
          auto& p = room_->players_[m.player.actor];
          p = toPlayer(m.player, localActor_);
          // Handlers get a copy, since a reference into players_ would dangle if one of them made
          // the client drop the room.
          Player copy = p;
          playerEntered.emit(copy);
        } else if constexpr (std::is_same_v<T, PlayerLeft>) {
          if (!roomMessage()) return;
          auto it = room_->players_.find(m.actor);
          if (it == room_->players_.end()) return;
          Player copy = it->second;
          // Tells the handler which case it is: inactive players stay listed and may return, the
          // others are erased before the event.
          copy.inactive = m.inactive;
          if (m.inactive)
            it->second.inactive = true;
          else
            room_->players_.erase(it);
          playerLeft.emit(copy);
        } else if constexpr (std::is_same_v<T, MasterChanged>) {
          if (!roomMessage()) return;
          room_->masterActor_ = m.masterActor;
          // If the new master is not in the list, handlers still get a Player with the right actor
          // number and otherwise default fields.
          Player master;
          if (auto* p = room_->player(m.masterActor)) master = *p;
          master.actorNumber = m.masterActor;
          masterSwitched.emit(master);
        } else if constexpr (std::is_same_v<T, RoomPropertiesChanged>) {
          if (!roomMessage()) return;
          mergeProperties(room_->properties_, m.properties);
          roomPropertiesUpdated.emit(m.properties);
        } else if constexpr (std::is_same_v<T, RoomFlagsChanged>) {
          if (!roomMessage()) return;
          room_->open_ = m.open;
          room_->visible_ = m.visible;
        } else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>) {
          if (!roomMessage()) return;
          auto it = room_->players_.find(m.actor);
          if (it == room_->players_.end()) return;
          mergeProperties(it->second.properties, m.properties);
          Player copy = it->second;
          playerPropertiesUpdated.emit(copy, m.properties);
        } else if constexpr (std::is_same_v<T, NicknameChanged>) {
          if (!roomMessage()) return;
          if (auto it = room_->players_.find(m.actor); it != room_->players_.end()) it->second.nickname = m.nickname;
        } else if constexpr (std::is_same_v<T, Event>) {
          if (!roomMessage()) return;
          eventReceived.emit(m.code, m.content, m.senderActor);
        } else if constexpr (std::is_same_v<T, Pong>) {
          serverSample(m.clientTimeMs, localNow(), m.serverTimeMs);
        } else if constexpr (std::is_same_v<T, SceneLoad>) {
          if (!roomMessage()) return;
          // Recorded even when the client does not follow scene loads, so Room::scene() stays
          // current.
          room_->scene_ = m.scene;
          if (automaticallySyncScene) syncLoad(m.scene);
        } else if constexpr (std::is_same_v<T, Closing>) {
          // Kept for the Closed item that follows: the reason goes to the app, and the code
          // decides in recoverable() whether reconnecting makes sense.
          closingReason_ = m.reason;
          closingCode_ = m.code;
        } else if constexpr (std::is_same_v<T, Redirect>) {
          followRedirect(m);
        }
      },
      msg);
}

// Builds the whole Room aside and stores it only if the app still wants it, so a cancelled join
// never shows a room.
void RoomClient::onJoined(JoinedRoom& m) {
  bool cancelled = leaveWhenJoined_;
  leaveWhenJoined_ = false;
  Room room;
  room.client_ = this;
  room.name_ = m.room.name;
  room.maxPlayers_ = m.room.maxPlayers;
  room.open_ = m.room.open;
  room.visible_ = m.room.visible;
  room.properties_ = std::move(m.room.properties);
  room.lobbyProperties_ = std::move(m.room.lobbyProperties);
  room.masterActor_ = m.room.masterActor;
  room.scene_ = m.room.scene;
  room.playerTtlMs_ = m.room.playerTtlMs;
  room.emptyRoomTtlMs_ = m.room.emptyRoomTtlMs;
  for (auto& p : m.room.players) room.players_[p.actor] = toPlayer(p, m.yourActor);
  localActor_ = m.yourActor;
  inLobby_ = false;
  if (cancelled) {
    // The app left while the join was under way: leave at once and report only the leaving.
    roomOp_ = RoomOp::Leaving;
    send(LeaveRoom{});
    return;
  }
  roomOp_ = RoomOp::None;
  room_ = std::move(room);
  // Only the property tables were moved out of m.room, so its name is still intact here. The new
  // token replaces the one used for any earlier rejoin.
  rejoin_ = {m.room.name, m.yourActor, m.rejoinToken};
  logLine("room service: joined room \"" + room_->name_ + "\" as actor " + std::to_string(localActor_));
  if (recovery_.active) {
    logLine("room service: rejoined after " + std::to_string(localNow() - recovery_.lostAtMs) + " ms and " +
            std::to_string(recovery_.attempts) + (recovery_.attempts == 1 ? " attempt" : " attempts"));
    // Clears recovery_, so the log line above must come first; handlers of rejoined then find no
    // recovery active.
    endRecovery();
    rejoined.emit();
  } else {
    // The creator gets both events, createdRoom first.
    if (m.created) createdRoom.emit();
    joinedRoom.emit();
  }
  // Checks room_ again because a handler above may have left the room.
  if (room_ && automaticallySyncScene && !room_->scene_.empty()) syncLoad(room_->scene_);
}

void RoomClient::onOperationFailed(const OperationFailed& m) {
  Failure f{int(m.code), m.reason};
  logLine(std::string("room service: ") + opName(m.requestOp) + " failed: " + m.reason);
  bool roomOperation = m.requestOp == CreateRoom::kOp || m.requestOp == JoinRoom::kOp ||
                       m.requestOp == JoinRandomRoom::kOp || m.requestOp == RejoinRoom::kOp;
  if (roomOperation) {
    bool cancelled = leaveWhenJoined_;
    leaveWhenJoined_ = false;
    // Also frees driveRecovery, which makes no new attempt while roomOp_ is Rejoining.
    roomOp_ = RoomOp::None;
    if (cancelled) return;  // the app has left already; the failure means nothing to it
  }
  if (m.requestOp == RejoinRoom::kOp && recovery_.active) {
    // The service may not have seen the old connection go yet: ask again while the time lasts.
    recovery_.lastReason = m.reason;
    // A room that is gone cannot come back, so the remaining time is not waited out.
    if (m.code == ErrorCode::RoomNotFound) return failRecovery();
    return scheduleNextAttempt(m.reason);
  }
  switch (m.requestOp) {
    case CreateRoom::kOp: createRoomFailed.emit(f); break;
    case JoinRoom::kOp:
    // Outside a recovery, a refused rejoin reaches the app as a failed join.
    case RejoinRoom::kOp: joinRoomFailed.emit(f); break;
    case JoinRandomRoom::kOp: joinRandomFailed.emit(f); break;
    default: operationFailed.emit(f); break;
  }
}

void RoomClient::syncLoad(const std::string& scene) {
  std::string current = context_.activeScene ? context_.activeScene() : lastLevel_;
  if (current == scene) return;  // already there (this device loaded it itself)
  if (context_.acceptSyncLoad && !context_.acceptSyncLoad(current, scene)) {
    logLine("room-synchronised load of \"" + scene + "\" refused: the room's game does not go there from \"" + current +
            "\"");
    return;
  }
  // A load that is refused or fails leaves lastLevel_ alone and lets dispatch go on with the
  // remaining items.
  if (!context_.loadScene || !context_.loadScene(scene)) {
    logLine("room-synchronised load of \"" + scene + "\" failed");
    return;
  }
  logLine("room-synchronised load of \"" + scene + "\"");
  lastLevel_ = scene;
  // Ends the loop in dispatch after the current item.
  loadedDuringDispatch_ = true;
}

}  // namespace zx::net
