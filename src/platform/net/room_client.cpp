#include "platform/net/room_client.h"

namespace zx::net {

RoomClient::RoomClient(RoomClientContext context) : context_(std::move(context)) {}
RoomClient::~RoomClient() = default;

void RoomClient::dispatch() {}
bool RoomClient::isConnected() const { return false; }
bool RoomClient::isConnectedAndReady() const { return false; }
bool RoomClient::inRoom() const { return false; }
bool RoomClient::isMasterClient() const { return false; }

bool RoomClient::loadLevel(const std::string& scene) {
  if (context_.log) context_.log("room-synchronised load of \"" + scene + "\" refused: not in a room");
  return false;
}

}  // namespace zx::net
