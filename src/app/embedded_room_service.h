#pragma once
// The embedded default of online play: with no server configured, the app's room client connects to
// ws://127.0.0.1:7750/rooms and, when nothing listens there, starts the room service inside this process
// on that address through this function. Two apps on one machine therefore find each other unaided.
#include <string>

#include "platform/net/room_client.h"

namespace zx {

// Starts the room service on request.host:request.port, serving request.appId (and request.region,
// "local" when empty), on background threads that live until the process ends. Thread-safe; a service
// already started on that address counts as success. False with the reason in `error` (port taken).
bool startEmbeddedRoomService(const net::EmbeddedServiceRequest& request, std::string& error);

// The maker's web service that the embedded room service also answers (version check, question bank,
// house adverts, analytics collector), set before it starts. Without one it serves rooms only.
struct EmbeddedWebService {
  std::string questionBankFile, creativesFile;
  std::string analyticsDir;    // the collector's store
  std::string currentVersion;  // the version check answers the app's own version: no update prompt
  std::string securityKey;
};
void setEmbeddedWebService(EmbeddedWebService web);

}  // namespace zx
