#pragma once
// Client of the room-based realtime multiplayer service, one per app. Everything it reports (callbacks,
// received events) is delivered on the app's main thread in dispatch(), which the app calls once a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zx {
class MainThreadQueue;
}

namespace zx::net {

// What the client needs of the app that owns it.
struct RoomClientContext {
  MainThreadQueue* mainQueue = nullptr;
  std::function<int64_t()> nowMs;                        // the app's clock (virtual when headless)
  std::function<bool(const std::string&)> loadScene;     // local scene load by name
  std::function<void(const std::string&)> log;           // debug log
  std::function<bool()> internetReachable;
  std::string serverUrl;                                 // empty: the embedded default
};

class RoomClient {
 public:
  explicit RoomClient(RoomClientContext context);
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  // Delivers what arrived since the last call. Called by the app once a frame, after the late update.
  void dispatch();

  bool isConnected() const;
  bool isConnectedAndReady() const;
  bool inRoom() const;
  bool isMasterClient() const;

  // Room-synchronised scene load: when on, the master's load takes every member of the room along.
  bool automaticallySyncScene = false;
  // Loads `scene` for this device and, on the master with the sync on, for the whole room. Not in a
  // room: logs an error and changes nothing (returns false).
  bool loadLevel(const std::string& scene);

 private:
  RoomClientContext context_;
};

}  // namespace zx::net
