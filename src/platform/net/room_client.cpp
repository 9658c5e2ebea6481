// The room client's operations: connecting, rooms, properties, events, time and the scene load.
// What comes back from the service is handled in room_client_inbound.cpp.
#include "platform/net/room_client.h"

#include <atomic>
#include <chrono>

#include "platform/net/link.h"
#include "platform/net/url.h"
#include "platform/net/wire/codec.h"
#include "platform/net/wire/utf8.h"

namespace zx::net {

using namespace wire;

namespace {

// Decodes on the link's thread and files the result, tagged with its connection, into the inbox. A
// message beyond the inbox's limits means the service floods the client: that is filed as the end of the
// connection, and the link is told to stop.
class InboxHandler : public LinkHandler {
 public:
  // The generation is fixed here, so late reports of a replaced link still carry the old
  // connection's number. The decoder and the inbox share one byte limit.
  InboxHandler(std::shared_ptr<Inbox> inbox, uint64_t generation) : inbox_(std::move(inbox)), generation_(generation) {
    limits_.maxMessageBytes = inbox_->limits().maxBytes;
  }
  void linkOpened() override { inbox_->push({generation_, InboxItem::Kind::Opened, {}, {}, {}}); }
  // A message that cannot be decoded is filed as Malformed with the decoder's error. That alone
  // does not stop the link: wantsMore() stays true until the inbox refuses a message.
  void linkMessage(const uint8_t* data, size_t size) override {
    if (flooded_) return;
    auto decoded = decodeServerMessage({data, size}, limits_);
    if (!decoded) {
      inbox_->push({generation_, InboxItem::Kind::Malformed, {}, decoded.error, {}});
      return;
    }
    if (inbox_->pushMessage({generation_, InboxItem::Kind::Message, std::move(decoded.message), {}, {}, size})) return;
    flooded_ = true;
    const InboxLimits& l = inbox_->limits();
    inbox_->push({generation_, InboxItem::Kind::Closed, {},
                  "the room service floods the client (more than " + std::to_string(l.maxMessages) + " messages or " +
                      std::to_string(l.maxBytes) + " bytes waiting for the app); the client closed the connection",
                  {}});
  }
  void linkClosed(const std::string& reason) override {
    if (flooded_) return;  // the flood is the reason, filed already
    inbox_->push({generation_, InboxItem::Kind::Closed, {}, reason, {}});
  }
  bool wantsMore() const override { return !flooded_; }

 private:
  std::shared_ptr<Inbox> inbox_;
  uint64_t generation_;
  DecodeLimits limits_;
  // Set once and never reset, so a flooded handler stays silent to its end; openLinkTo makes a new
  // handler for each connection.
  std::atomic<bool> flooded_{false};
};

}  // namespace

// ---------------------------------------------------------------- Room

const Player* Room::player(int actorNumber) const {
  auto it = players_.find(actorNumber);
  return it == players_.end() ? nullptr : &it->second;
}

// Goes round in actor order. With players 1, 3 and 5, the one after 3 is 5 and the one after 5 is
// 1; a number no longer in the room works too, so 4 gives 5. A player alone in the room is
// followed by itself.
const Player* Room::nextPlayer(int actorNumber) const {
  if (players_.empty()) return nullptr;
  auto it = players_.upper_bound(actorNumber);
  if (it == players_.end()) it = players_.begin();
  return &it->second;
}

// The message carries only the open flag and leaves visibility unset. The local value changes at
// once, without waiting for the service.
void Room::setOpen(bool open) {
  if (!client_) return;
  open_ = open;
  client_->sendChecked(SetRoomFlags{open, std::nullopt}, "closing or opening the room");
}

void Room::setVisible(bool visible) {
  if (!client_) return;
  visible_ = visible;
  client_->sendChecked(SetRoomFlags{std::nullopt, visible}, "hiding or showing the room");
}

// The local table is merged only once the message has gone to the link, so a change refused here
// leaves it as it was. True means sent, not accepted by the service.
bool Room::setCustomProperties(const Table& changes) {
  if (!client_ || !client_->checkProperties(changes, properties_, client_->limits_.maxRoomPropertyBytes, "room properties"))
    return false;
  if (!client_->sendChecked(SetRoomProperties{changes}, "setting room properties")) return false;
  mergeProperties(properties_, changes);
  return true;
}

// ---------------------------------------------------------------- RoomClient

RoomClient::RoomClient(RoomClientContext context)
    : context_(std::move(context)), inbox_(std::make_shared<Inbox>(context_.incoming)) {}

// The current link is closed before it is destroyed, so it reports nothing more. The retired ones
// were closed by retireLink and are destroyed here whether finished or not.
RoomClient::~RoomClient() {
  if (link_) link_->close();
  link_.reset();
  retired_.clear();
}

// Without an app clock this falls back to the steady clock, whose zero point is arbitrary: only
// differences between its values mean anything.
int64_t RoomClient::localNow() const {
  if (context_.nowMs) return context_.nowMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RoomClient::logLine(const std::string& line) const {
  if (context_.log) context_.log(line);
}

// Files the failure in the inbox instead of emitting it here, so the app's callback does not run
// inside the call that failed. The item keeps a reference to the signal, which must therefore
// outlive it (the callers pass members of the client), and its own copy of the failure.
void RoomClient::failLater(Signal<const Failure&>& signal, int code, std::string reason) {
  logLine("room service: " + reason);
  Failure f{code, std::move(reason)};
  inbox_->push({generation_, InboxItem::Kind::Local, {}, {}, [&signal, f] { signal.emit(f); }});
}

bool RoomClient::isConnected() const { return phase_ != Phase::Disconnected; }

bool RoomClient::isConnectedAndReady() const { return phase_ == Phase::Welcomed && roomOp_ == RoomOp::None; }

// The test for 0 keeps a client without an actor number from passing as master of a room whose
// master is also 0.
bool RoomClient::isMasterClient() const { return room_ && room_->masterActor_ == localActor_ && localActor_ != 0; }

const Player* RoomClient::localPlayer() const { return room_ ? room_->player(localActor_) : nullptr; }

// The node address is dropped only when disconnected, because a call that startConnection is going
// to ignore must not change where the live connection belongs.
bool RoomClient::connect(const std::string& gameVersion) {
  if (phase_ == Phase::Disconnected) nodeUrl_.clear();  // a new start goes to the service's own address
  return startConnection(gameVersion, false);
}

// Unlike connect(), this keeps nodeUrl_, so a client that was redirected goes back to the node it
// ended up on. It also reuses the last game version.
bool RoomClient::reconnectAndRejoin() {
  if (rejoin_.room.empty()) {
    failLater(joinRoomFailed, int(ErrorCode::RejoinRefused), "there is no room to rejoin");
    return false;
  }
  return startConnection(gameVersion_, true);
}

// Puts all state of the previous connection back to its start before a link is opened. The
// generation has to rise before openLinkTo, whose handler tags each report with it.
bool RoomClient::startConnection(const std::string& gameVersion, bool rejoin) {
  if (phase_ != Phase::Disconnected) {
    logLine("room service: connect ignored, the client is already connected or connecting");
    return false;
  }
  retireLink();
  ++generation_;
  gameVersion_ = gameVersion;
  closingReason_.clear();
  closingCode_.reset();
  inLobby_ = false;
  // A rejoin counts as under way from the start, so the client is not reported as ready between
  // the welcome and the answer.
  roomOp_ = rejoin ? RoomOp::Rejoining : RoomOp::None;
  rejoinWhenWelcomed_ = rejoin;
  leaveWhenJoined_ = false;
  room_.reset();
  samples_.clear();
  bestRtt_ = -1;
  haveClock_ = false;
  // Limits learned from an earlier service must not outlast its connection.
  limits_ = Limits{};
  resendWhenWelcomed_ = false;
  redirects_ = 0;
  // A node reached by redirect comes first, then the configured server, and the embedded default
  // only when no server is set.
  std::string entry = context_.serverUrl.empty() ? context_.embeddedUrl : context_.serverUrl;
  return openLinkTo(nodeUrl_.empty() ? entry : nodeUrl_);
}

// Every way out leaves phase_ at Connecting. For a bad URL the handler files the end itself, so
// the app hears of it through the inbox as it does for a link that failed, besides the false
// returned here.
bool RoomClient::openLinkTo(const std::string& text) {
  std::string error;
  auto url = parseServiceUrl(text, &error);
  auto handler = std::make_shared<InboxHandler>(inbox_, generation_);
  phase_ = Phase::Connecting;
  if (!url) {
    logLine("room service: " + error);
    handler->linkClosed(error);
    return false;
  }
  LinkOptions options;
  options.tlsCaFile = context_.tlsCaFile;
  options.maxIncomingBytes = context_.incoming.maxBytes;
  options.welcomeTimeoutMs = context_.welcomeTimeoutMs;
  options.silenceTimeoutMs = context_.silenceTimeoutMs;
  // The embedded service is started only for the client's own default address: not when a server
  // is configured, nor for a node given by a redirect, which sets nodeUrl_ before coming here.
  if (context_.serverUrl.empty() && context_.startEmbeddedService && nodeUrl_.empty()) {
    auto start = context_.startEmbeddedService;
    EmbeddedServiceRequest request{"", 0, context_.appId, context_.region};
    // Captures copies and not the client, so it touches no client state on whichever thread the
    // link calls it. It is mutable because it fills host and port into its own request.
    options.startEmbedded = [start, request](const std::string& host, uint16_t port, std::string& err) mutable {
      request.host = host;
      request.port = port;
      return start(request, err);
    };
  }
  logLine("room service: connecting to " + url->text() + " with game version \"" + gameVersion_ + "\"");
  connectStartMs_ = localNow();
  link_ = openLink(*url, options, handler);
  // The hello carries the nickname, so it counts as sent and setNickname later sends only a
  // different one. The hello can be queued right away, since a link holds messages until it has
  // opened.
  sentNickname_ = nickname_;
  send(Hello{kProtocolVersion, context_.appId, gameVersion_, context_.region, nickname_});
  return true;
}

// The room operation under way belongs to another node: it is sent again there, on a new connection.
void RoomClient::followRedirect(const Redirect& m) {
  bool underWay = roomOp_ == RoomOp::Creating || roomOp_ == RoomOp::Joining || roomOp_ == RoomOp::JoiningRandom ||
                  roomOp_ == RoomOp::Rejoining;
  // A redirect is followed only if it answers the operation last sent and still under way; a late
  // one for another operation is ignored.
  if (!underWay || !roomOpSent_ || opOf(*roomOpSent_) != m.requestOp) return;
  // The count starts at 0 with each operation, so redirects 1, 2 and 3 are followed and the fourth
  // fails it.
  if (++redirects_ > 3) {
    // Nodes that keep sending the client on disagree about where the room is: the operation fails.
    onOperationFailed(OperationFailed{m.requestOp, ErrorCode::NoMatchingRoom,
                                      "the servers of the cluster sent the client on more than 3 times"});
    return;
  }
  logLine(std::string("room service: ") + opName(m.requestOp) + " continues on node " + m.node + " at " + m.url);
  int redirects = redirects_;
  lastClosedGeneration_ = generation_;  // the old connection's end means nothing now
  retireLink();
  // Raised after the old number went into lastClosedGeneration_ and before the new handler is
  // made, which keeps the reports of the two connections apart.
  ++generation_;
  phase_ = Phase::Connecting;
  samples_.clear();  // each node has its own clock
  bestRtt_ = -1;
  haveClock_ = false;
  nodeUrl_ = m.url;
  // roomOp_ and roomOpSent_ stay as they are for the resend. The flag also lets leaveRoom see the
  // operation as under way while phase_ is still Connecting.
  resendWhenWelcomed_ = true;
  openLinkTo(m.url);
  redirects_ = redirects;
}

// The closed link is kept rather than destroyed, because destroying one that still has work on a
// thread may have to wait for it. Afterwards link_ is null and send() does nothing.
void RoomClient::retireLink() {
  if (!link_) return;
  link_->close();
  retired_.push_back(std::move(link_));
}

// During a recovery the rejoin data is erased, so the place is given up for good. Without one,
// rejoin_ is kept and reconnectAndRejoin can still use it. A closed link reports nothing, so the
// client files the Closed item itself.
void RoomClient::disconnect() {
  if (recovery_.active) {
    endRecovery();
    rejoin_ = {};
    if (phase_ == Phase::Disconnected) {  // between two attempts
      logLine("room service: reconnecting given up by the client");
      inbox_->push({generation_, InboxItem::Kind::Closed, {}, "disconnected by the client", {}});
      return;
    }
  }
  if (phase_ == Phase::Disconnected) return;
  retireLink();
  phase_ = Phase::Disconnected;
  room_.reset();  // the service keeps the place for the room's player time to live (reconnectAndRejoin)
  roomOp_ = RoomOp::None;
  inLobby_ = false;
  logLine("room service: disconnected by the client");
  // The notice belongs to the connection just closed but is still delivered (see handle()).
  inbox_->push({generation_, InboxItem::Kind::Closed, {}, "disconnected by the client", {}});
}

void RoomClient::send(const ClientMessage& m) {
  if (link_) link_->send(encode(m));
}

// Tests what can be known locally before anything is sent, and reports a refusal through
// operationFailed. True means the message was handed to the link; the service may still refuse it.
bool RoomClient::sendChecked(const ClientMessage& m, const char* what) {
  if (!room_ || phase_ != Phase::Welcomed || roomOp_ == RoomOp::Leaving) {
    failLater(operationFailed, int(ErrorCode::NotInRoom), std::string(what) + " needs a room, and the client is in none");
    return false;
  }
  auto bytes = encode(m);
  if (bytes.size() > size_t(limits_.maxMessageBytes)) {
    failLater(operationFailed, int(ErrorCode::MessageTooLarge),
              std::string(what) + ": the message of " + std::to_string(bytes.size()) +
                  " bytes is over the service's limit of " + std::to_string(limits_.maxMessageBytes));
    return false;
  }
  link_->send(std::move(bytes));
  return true;
}

// Measures the whole table as it would be after the change, on a copy, so removed keys make room
// for new ones. With 900 of 1000 bytes in use, a change adding 150 is refused unless it also frees
// at least 50.
bool RoomClient::checkProperties(const Table& changes, const Table& current, int32_t limit, const char* what) {
  for (auto& [k, v] : changes)
    if (k.empty() || k.size() > size_t(limits_.maxNameBytes)) {
      failLater(operationFailed, int(ErrorCode::InvalidArgument),
                std::string(what) + ": the key \"" + k.substr(0, 80) + "\" must have 1 to " +
                    std::to_string(limits_.maxNameBytes) + " bytes");
      return false;
    }
  Table merged = current;
  mergeProperties(merged, changes);
  size_t bytes = encodedSize(merged);
  if (bytes > size_t(limit)) {
    failLater(operationFailed, int(ErrorCode::InvalidArgument),
              std::string(what) + " would take " + std::to_string(bytes) + " bytes, over the limit of " +
                  std::to_string(limit));
    return false;
  }
  return true;
}

// The order of the tests decides the error code: no welcome, then already in a room, then another
// operation. While leaving, room_ is already empty, so a new operation is refused by the last test
// with NotReady.
bool RoomClient::readyFor(const char* what, Signal<const Failure&>& failSignal) {
  if (phase_ != Phase::Welcomed) {
    failLater(failSignal, int(ErrorCode::NotReady), std::string(what) + ": not connected to the room service");
    return false;
  }
  if (room_) {
    failLater(failSignal, int(ErrorCode::AlreadyInRoom), std::string(what) + ": already in room \"" + room_->name_ + "\"");
    return false;
  }
  if (roomOp_ != RoomOp::None) {
    failLater(failSignal, int(ErrorCode::NotReady), std::string(what) + ": another room operation is under way");
    return false;
  }
  return true;
}

// Does not occupy roomOp_, so a room operation can follow without waiting for the lobby's answer.
bool RoomClient::joinLobby() {
  if (!readyFor("joining the lobby", operationFailed)) return false;
  send(JoinLobby{});
  return true;
}

bool RoomClient::joinRandomRoom(const Table& expected, int expectedMaxPlayers) {
  if (!readyFor("joining a random room", joinRandomFailed)) return false;
  roomOp_ = RoomOp::JoiningRandom;
  // Kept as sent, because followRedirect compares a redirect with it and the new node needs the
  // same operation again.
  roomOpSent_ = JoinRandomRoom{expected, expectedMaxPlayers};
  redirects_ = 0;
  send(*roomOpSent_);
  return true;
}

bool RoomClient::createRoom(const std::string& name, const RoomOptions& o) {
  if (!readyFor("creating a room", createRoomFailed)) return false;
  roomOp_ = RoomOp::Creating;
  // Filled by position, so the values must stay in the field order of wire::RoomOptions.
  wire::RoomOptions w{o.maxPlayers, o.visible, o.open, o.customProperties, o.propertiesListedInLobby, o.playerTtlMs,
                      o.emptyRoomTtlMs};
  roomOpSent_ = CreateRoom{name, std::move(w)};
  redirects_ = 0;
  send(*roomOpSent_);
  return true;
}

bool RoomClient::joinRoom(const std::string& name) {
  if (!readyFor("joining a room", joinRoomFailed)) return false;
  roomOp_ = RoomOp::Joining;
  roomOpSent_ = JoinRoom{name};
  redirects_ = 0;
  send(*roomOpSent_);
  return true;
}

// What leaving means depends on how far the client got: a recovery is abandoned, a join under way
// is marked to be left once it succeeds, and a joined room is left now. With none of these the
// call is refused and only logged.
bool RoomClient::leaveRoom() {
  if (recovery_.active) {
    // The place being taken back is given up; the service lets it go when its time to live runs out.
    endRecovery();
    rejoin_ = {};
    rejoinWhenWelcomed_ = false;
    // After the welcome the rejoin may already be with the service, so its answer has to be
    // awaited and then left. Before that no place has been asked for, and leftRoom can be filed at
    // once.
    if (roomOp_ == RoomOp::Rejoining && phase_ == Phase::Welcomed) {
      leaveWhenJoined_ = true;
    } else {
      if (roomOp_ == RoomOp::Rejoining) roomOp_ = RoomOp::None;
      inbox_->push({generation_, InboxItem::Kind::Local, {}, {}, [this] { leftRoom.emit(); }});
    }
    logLine("room service: reconnecting given up: the app left the room");
    return true;
  }
  // After a redirect the phase is Connecting although the operation still runs, hence the second
  // condition.
  if ((phase_ == Phase::Welcomed || resendWhenWelcomed_) &&
      (roomOp_ == RoomOp::Joining || roomOp_ == RoomOp::JoiningRandom || roomOp_ == RoomOp::Creating ||
       roomOp_ == RoomOp::Rejoining)) {
    leaveWhenJoined_ = true;  // the join under way is answered by leaving at once
    return true;
  }
  if (!room_) {
    logLine("room service: leaving refused: not in a room");
    return false;
  }
  // Emptied before the service answers, so inRoom() is false at once. Clearing rejoin_ keeps a
  // later reconnectAndRejoin from returning to a room left on purpose, and Leaving holds back new
  // room operations meanwhile.
  room_.reset();
  rejoin_ = {};
  roomOp_ = RoomOp::Leaving;
  send(LeaveRoom{});
  return true;
}

// The service takes nicknames of at most maxBytes bytes of UTF-8 without control characters. A longer or
// odd name (a typed one) is shortened here rather than refused there, so this device and the others
// agree on it: the games recognise turns by nickname.
std::string RoomClient::fitNickname(const std::string& name) const {
  std::string out;
  size_t max = size_t(std::max(1, limits_.maxNameBytes));
  for (size_t i = 0; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // The lead byte gives the length of the character; 0 marks a byte that cannot start one.
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = len > 0 && i + len <= name.size() && validUtf8(std::string_view(name).substr(i, len));
    std::string piece = valid ? name.substr(i, len) : std::string("?");
    // A bad byte becomes one question mark and only that byte is skipped, so reading picks up
    // again at the next character: A, 0xFF, B gives "A?B".
    i += valid ? len : 1;
    if (piece.size() == 1 && (static_cast<unsigned char>(piece[0]) < 0x20 || piece[0] == 0x7F)) continue;
    // Cuts between characters, never inside one. With 63 of 64 bytes used, a two-byte character
    // ends the name at 63, and later shorter ones are not pulled forward.
    if (out.size() + piece.size() > max) break;
    out += piece;
  }
  return out;
}

// The name is stored even while offline, and the next hello carries it. Once welcomed, it is sent
// only if it differs from the last one sent, and the local player's entry follows at once.
void RoomClient::setNickname(const std::string& wanted) {
  std::string nickname = fitNickname(wanted);
  // Compared with the current name too, so an app that sets the same long name every frame gets
  // one log line.
  if (nickname != wanted && nickname != nickname_)
    logLine("room service: nickname shortened to \"" + nickname + "\" (at most " + std::to_string(limits_.maxNameBytes) +
            " bytes of text)");
  nickname_ = nickname;
  if (phase_ != Phase::Welcomed || nickname == sentNickname_) return;
  sentNickname_ = nickname;
  send(SetNickname{nickname});
  if (room_)
    if (auto it = room_->players_.find(localActor_); it != room_->players_.end()) it->second.nickname = nickname;
}

// Follows the same order as Room::setCustomProperties: check, send, then merge into the local
// copy, so a refused change leaves the player untouched.
bool RoomClient::setPlayerCustomProperties(int actorNumber, const Table& changes) {
  if (!room_) {
    failLater(operationFailed, int(ErrorCode::NotInRoom), "setting player properties needs a room");
    return false;
  }
  auto it = room_->players_.find(actorNumber);
  if (it == room_->players_.end()) {
    failLater(operationFailed, int(ErrorCode::NoSuchPlayer),
              "setting player properties: the room has no player " + std::to_string(actorNumber));
    return false;
  }
  if (!checkProperties(changes, it->second.properties, limits_.maxPlayerPropertyBytes, "player properties")) return false;
  if (!sendChecked(SetPlayerProperties{actorNumber, changes}, "setting player properties")) return false;
  mergeProperties(it->second.properties, changes);
  return true;
}

// The content is measured before the room is looked at, so an oversized event raised outside a
// room fails as InvalidArgument, not NotInRoom. sendChecked then tests the whole encoded message
// against its own limit.
bool RoomClient::raiseEvent(uint8_t code, const Value& content, const RaiseEventOptions& options) {
  size_t bytes = encodedSize(content);
  if (bytes > size_t(limits_.maxEventBytes)) {
    failLater(operationFailed, int(ErrorCode::InvalidArgument),
              "event " + std::to_string(code) + ": content of " + std::to_string(bytes) +
                  " bytes is over the limit of " + std::to_string(limits_.maxEventBytes));
    return false;
  }
  std::vector<int32_t> targets(options.targetActors.begin(), options.targetActors.end());
  return sendChecked(RaiseEvent{code, content, options.receivers, std::move(targets), options.cacheInRoom, options.reliable},
                     "raising an event");
}

int64_t RoomClient::serverTimeMs() const { return haveClock_ ? localNow() + offset_ : 0; }

void RoomClient::serverSample(int64_t sentLocal, int64_t receivedLocal, int64_t serverMs) {
  int64_t rtt = std::max<int64_t>(0, receivedLocal - sentLocal);
  // Takes the answer to have spent half the round trip on its way. Sent at 1000, received at 1040
  // with server time 5000: the round trip is 40 and the offset 5000 + 20 - 1040 = 3980, so local
  // 1040 reads as 5020.
  samples_.push_back({rtt, serverMs + rtt / 2 - receivedLocal});
  // Only the last 8 samples count, so an old lucky round trip cannot fix the offset forever.
  if (samples_.size() > 8) samples_.pop_front();
  // The sample with the shortest round trip says the most about the offset.
  const Sample* best = &samples_.front();
  // On equal round trips the later sample wins, as the fresher measurement.
  for (auto& s : samples_)
    if (s.rtt <= best->rtt) best = &s;
  bestRtt_ = best->rtt;
  offset_ = best->offset;
  haveClock_ = true;
}

void RoomClient::sendPingIfDue() {
  if (phase_ != Phase::Welcomed) return;
  int64_t now = localNow();
  // A clock that went backwards makes a ping due at once instead of silencing pings until it
  // catches up. With an interval of 2000 and the last ping at 10000, 11999 waits, while 12000 and
  // 9000 both send.
  if (havePinged_ && now - lastPingMs_ < context_.pingIntervalMs && now >= lastPingMs_) return;
  havePinged_ = true;
  lastPingMs_ = now;
  send(Ping{now});
}

// A scene the app cannot load changes nothing here and is not announced to the room. Members other
// than the master load for themselves only.
bool RoomClient::loadLevel(const std::string& scene) {
  if (!room_) {
    logLine("room-synchronised load of \"" + scene + "\" refused: not in a room");
    return false;
  }
  if (!context_.loadScene || !context_.loadScene(scene)) return false;
  lastLevel_ = scene;
  // Tells the running dispatch that a load began under it, or else holds back the next one, so
  // messages wait for the new scene.
  if (inDispatch_)
    loadedDuringDispatch_ = true;
  else
    holdNextDispatch_ = true;
  // A scene the room already has is not announced again; scene_ is set before sending, so a
  // repeated load stays local.
  if (automaticallySyncScene && isMasterClient() && room_->scene_ != scene) {
    room_->scene_ = scene;
    sendChecked(LoadScene{scene}, "loading a scene for the room");
  }
  return true;
}

}  // namespace zx::net
