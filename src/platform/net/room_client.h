#pragma once
// Client of the room-based realtime multiplayer service, one per app. Everything it reports (callbacks,
// received events) is delivered on the app's main thread in dispatch(), which the app calls once a frame,
// in the order it arrived. Socket work happens on a worker thread; the in-memory transport (memory://NAME)
// runs on the caller's thread and is deterministic.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/signal.h"
#include "platform/net/inbox.h"
#include "platform/net/room_types.h"
#include "platform/net/wire/messages.h"

namespace zx {
class MainThreadQueue;
}

namespace zx::net {

class Link;

// Where the embedded room service should listen, for RoomClientContext::startEmbeddedService.
struct EmbeddedServiceRequest {
  std::string host;
  uint16_t port = 0;
  std::string appId;
  std::string region;
};

// What the client needs of the app that owns it.
struct RoomClientContext {
  MainThreadQueue* mainQueue = nullptr;                 // not needed: the client has its own inbox
  std::function<int64_t()> nowMs;                        // the app's clock (virtual when headless)
  std::function<bool(const std::string&)> loadScene;     // local scene load by name
  // Whether the room's master may move this device from scene `current` to scene `target` (a
  // room-synchronised load); empty: any move is taken.
  std::function<bool(const std::string& current, const std::string& target)> acceptSyncLoad;
  std::function<void(const std::string&)> log;           // debug log
  std::function<bool()> internetReachable;
  std::string serverUrl;                                 // empty: the embedded default
  // The scene now loaded or about to load; lets a room-synchronised load skip a scene the app is
  // already in (optional).
  std::function<std::string()> activeScene;
  // Settings: the application identity (a service of another identity refuses the client) and the
  // region (empty: whatever the service serves).
  std::string appId = wire::kDefaultAppId;
  std::string region;
  // The embedded default: with an empty serverUrl the client connects here, and when nothing listens
  // it starts the room service inside the process through startEmbeddedService, then connects.
  std::string embeddedUrl = "ws://127.0.0.1:7750/rooms";
  std::function<bool(const EmbeddedServiceRequest&, std::string& error)> startEmbeddedService;
  std::string tlsCaFile;  // an extra certificate authority to trust for wss:// (empty: the system's)
  int64_t pingIntervalMs = 2000;
  // A service that takes the connection but sends no welcome within this time (real time) is given up.
  int64_t welcomeTimeoutMs = 5000;
  // What may wait undelivered (and the largest single message): more closes the connection.
  InboxLimits incoming;
  // A connection on which nothing is heard this long (real time; pings go out after half of it) is lost.
  int64_t silenceTimeoutMs = 10000;
  // Waits between attempts to take a lost place back: the first attempt at once, then these, the last
  // one repeated (the app's clock).
  std::vector<int64_t> reconnectBackoffMs = {500, 1000, 2000, 4000};
};

class RoomClient {
 public:
  explicit RoomClient(RoomClientContext context);
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  // Delivers what arrived since the last call. Called by the app once a frame, after the late update.
  void dispatch();

  // ---- connection
  // Connects to context.serverUrl with a game version (players of other versions never meet).
  // connectedToMaster follows once the service has welcomed the client.
  bool connect(const std::string& gameVersion);
  // Connects again after a lost connection and takes the old place in the old room back (it must be
  // within the room's player time to live). joinedRoom or joinRoomFailed follows.
  bool reconnectAndRejoin();
  void disconnect();
  // From connect() until the connection is gone (connecting included).
  bool isConnected() const;
  // Welcomed by the service and no room operation under way.
  bool isConnectedAndReady() const;
  const std::string& gameVersion() const { return gameVersion_; }

  // ---- a connection lost in a room
  // A connection lost while in a room whose player time to live is above 0 is taken up again on its
  // own: connectionLost tells at once, the client reconnects with back-off (reconnectBackoffMs) and takes
  // its place in the room back while the time to live lasts (by the app's clock; an attempt under way
  // when it runs out is let finish). rejoined tells it is back, with the room as the service holds it
  // now (the room's scene is followed when the scene sync is on); rejoinFailed tells it is not (the room
  // is gone, the time ran out), and disconnected follows. A connection the app closed, or one the
  // service refused for good (another identity, region or protocol version, a protocol error, a message
  // too large, too many messages), is not taken up again; leaveRoom() or disconnect() end the attempts.
  bool isReconnecting() const { return recovery_.active; }
  // Milliseconds left for taking the place back (0 when not reconnecting).
  int64_t rejoinTimeLeftMs() const;
  // The room being rejoined while reconnecting (empty otherwise).
  const std::string& roomBeingRejoined() const { return recovery_.room; }

  // ---- lobby and rooms
  bool joinLobby();
  bool inLobby() const { return inLobby_; }
  // Joins the oldest visible, open, non-full room whose lobby-listed properties match `expected`
  // and (unless 0) whose maximum is `expectedMaxPlayers`. joinedRoom or joinRandomFailed follows.
  bool joinRandomRoom(const Table& expected = {}, int expectedMaxPlayers = 0);
  bool createRoom(const std::string& name, const RoomOptions& options = {});
  bool joinRoom(const std::string& name);
  // Leaves the room (or the room being joined). inRoom() is false at once; leftRoom follows.
  bool leaveRoom();
  bool inRoom() const { return room_.has_value(); }
  Room* currentRoom() { return room_ ? &*room_ : nullptr; }
  const Room* currentRoom() const { return room_ ? &*room_ : nullptr; }

  // ---- players
  int localActorNumber() const { return room_ ? localActor_ : 0; }
  const Player* localPlayer() const;
  const std::string& nickname() const { return nickname_; }
  // Sent to the service only when it changes (games set it every frame). A name over the service's
  // limit (64 bytes) is shortened, control characters dropped: nickname() is what the others see.
  void setNickname(const std::string& nickname);
  // Any member may set any member's properties (a null value removes a key).
  bool setPlayerCustomProperties(int actorNumber, const Table& changes);
  bool isMasterClient() const;
  int masterActorNumber() const { return room_ ? room_->masterActor_ : 0; }
  const Player* nextPlayer(int actorNumber) const { return room_ ? room_->nextPlayer(actorNumber) : nullptr; }

  // ---- events
  bool raiseEvent(uint8_t code, const Value& content, const RaiseEventOptions& options = {});

  // ---- time
  // The service's clock in milliseconds, estimated from round trips (0 before the first welcome).
  int64_t serverTimeMs() const;
  // The same as a 32-bit tick count that wraps; store it in int properties and subtract with elapsedMs.
  int32_t serverTimestamp() const { return int32_t(uint32_t(uint64_t(serverTimeMs()))); }
  static int32_t elapsedMs(int32_t now, int32_t then) { return int32_t(uint32_t(now) - uint32_t(then)); }
  // The best recent round trip in milliseconds (-1 before the first).
  int64_t roundTripMs() const { return bestRtt_; }

  // ---- room-synchronised scene load
  // When on, the master's loadLevel takes every member of the room (with the sync on) along.
  bool automaticallySyncScene = false;
  // Loads `scene` for this device and, on the master with the sync on, for the whole room. Messages
  // that arrive meanwhile wait until the new scene's objects have started. Not in a room: logs an
  // error and changes nothing (returns false).
  bool loadLevel(const std::string& scene);

  // ---- callbacks, all delivered inside dispatch()
  Signal<> connectedToMaster;
  Signal<> joinedLobby;
  Signal<> createdRoom;  // before joinedRoom, for the creator
  Signal<> joinedRoom;
  Signal<const Failure&> joinRandomFailed;
  Signal<const Failure&> createRoomFailed;
  Signal<const Failure&> joinRoomFailed;
  Signal<> leftRoom;
  Signal<const std::string&> disconnected;  // the reason
  Signal<const Player&> playerEntered;
  Signal<const Player&> playerLeft;  // player.inactive: the connection was lost, the player stays listed
  Signal<const Player&> masterSwitched;
  Signal<const Table&> roomPropertiesUpdated;
  Signal<const Player&, const Table&> playerPropertiesUpdated;
  Signal<uint8_t, const Value&, int> eventReceived;  // code, content, sender's actor number
  Signal<const Failure&> operationFailed;            // any other refused operation
  Signal<const std::string&> connectionLost;          // the reason; the client is reconnecting
  Signal<> rejoined;                                  // back in the room after connectionLost
  Signal<const Failure&> rejoinFailed;                // the place could not be taken back; disconnected follows

 private:
  friend class Room;
  enum class Phase { Disconnected, Connecting, Welcomed };
  enum class RoomOp { None, Creating, Joining, JoiningRandom, Rejoining, Leaving };

  bool startConnection(const std::string& gameVersion, bool rejoin);
  bool openLinkTo(const std::string& urlText);
  void followRedirect(const wire::Redirect& m);
  void send(const wire::ClientMessage& m);
  bool sendChecked(const wire::ClientMessage& m, const char* what);
  void failLater(Signal<const Failure&>& signal, int code, std::string reason);
  void logLine(const std::string& line) const;
  std::string fitNickname(const std::string& name) const;
  int64_t localNow() const;
  bool readyFor(const char* what, Signal<const Failure&>& failSignal);
  bool checkProperties(const Table& changes, const Table& current, int32_t limit, const char* what);
  void handle(InboxItem& item);
  void handleMessage(wire::ServerMessage& m);
  void onClosed(const std::string& reason);
  void onOperationFailed(const wire::OperationFailed& m);
  void onJoined(wire::JoinedRoom& m);
  void syncLoad(const std::string& scene);
  void sendPingIfDue();
  void serverSample(int64_t sentLocal, int64_t receivedLocal, int64_t serverMs);
  void retireLink();
  bool recoverable(const std::string& reason) const;
  void startRecovery(const std::string& reason, int ttlMs);
  void driveRecovery();
  void attemptRejoin();
  void scheduleNextAttempt(const std::string& why);
  void failRecovery();
  void endRecovery();

  RoomClientContext context_;
  std::shared_ptr<Inbox> inbox_;
  std::deque<InboxItem> pending_;
  std::unique_ptr<Link> link_;
  std::vector<std::unique_ptr<Link>> retired_;
  uint64_t generation_ = 0;
  uint64_t lastClosedGeneration_ = 0;
  Phase phase_ = Phase::Disconnected;
  std::string gameVersion_;
  std::string nickname_;
  std::string sentNickname_;
  std::string closingReason_;
  std::optional<wire::ErrorCode> closingCode_;
  bool inLobby_ = false;
  RoomOp roomOp_ = RoomOp::None;
  bool leaveWhenJoined_ = false;
  bool rejoinWhenWelcomed_ = false;
  std::optional<Room> room_;
  int localActor_ = 0;
  // A cluster's node may send a room operation to the node holding the room (Redirect): the client
  // connects there, says hello and sends the operation again, unseen by the app. The node it ends up on
  // is where a lost connection is taken up again.
  std::string nodeUrl_;                           // empty: the service's own address
  std::optional<wire::ClientMessage> roomOpSent_;  // the operation under way, as sent
  bool resendWhenWelcomed_ = false;
  int redirects_ = 0;
  struct Rejoin {
    std::string room;
    int actor = 0;
    std::string token;
  } rejoin_;
  wire::Limits limits_;
  // taking a lost place back
  struct Recovery {
    bool active = false;
    std::string room;
    int64_t lostAtMs = 0, deadlineMs = 0, nextAttemptMs = 0;
    int ttlMs = 0;
    int attempts = 0;
    std::string lastReason;
  } recovery_;
  // room-synchronised load
  bool holdNextDispatch_ = false;
  bool inDispatch_ = false;
  bool loadedDuringDispatch_ = false;
  std::string lastLevel_;
  // server clock
  int64_t connectStartMs_ = 0;
  int64_t lastPingMs_ = 0;
  bool havePinged_ = false;
  struct Sample {
    int64_t rtt, offset;
  };
  std::deque<Sample> samples_;
  int64_t bestRtt_ = -1;
  int64_t offset_ = 0;
  bool haveClock_ = false;
};

}  // namespace zx::net
