// Two headless apps in one room on the in-memory transport, with their frames: the master's
// room-synchronised load takes the other app along, and the event the master raises right after the load
// reaches the new scene's objects on both devices (none is lost to the scene change).
#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/net/room_client.h"
#include "server/engine/engine.h"
#include "server/transport/memory_hub.h"

namespace zx::test {
namespace {

// Lives in the game scene and writes down the events it hears while enabled.
struct EventCatcher : Component {
  std::vector<std::string>* heard = nullptr;
  Signal<uint8_t, const net::Value&, int>::Id id = 0;
  void onEnable() override {
    id = app().rooms().eventReceived.subscribe([this](uint8_t code, const net::Value& v, int sender) {
      if (heard) heard->push_back(std::to_string(code) + " " + v.toString() + " from " + std::to_string(sender));
    });
  }
  void onDisable() override { app().rooms().eventReceived.unsubscribe(id); }
};

TEST(RoomClientInApps, TheFirstEventAfterASynchronisedLoadReachesTheNewScene) {
  std::vector<std::string> heard[2];
  int current = 0;  // which app is building
  SceneRegistry scenes;
  scenes.add("Lobby", [](App&) {});
  scenes.add("Game", [&](App& app) {
    app.world().create("Catcher")->addComponent<EventCatcher>()->heard = &heard[current];
  });
  std::unique_ptr<App> apps[2];
  server::Engine engine({}, [&] { return apps[0] ? apps[0]->clock().tickCountMs() : 0; });
  server::MemoryHub hub("apps-" + std::to_string(reinterpret_cast<uintptr_t>(&engine)), engine);
  for (int i = 0; i < 2; ++i) {
    AppOptions o;
    o.dataDir = ":memory:";
    o.serverUrl = hub.url();
    o.firstScene = "Lobby";
    apps[i] = std::make_unique<App>(o, scenes);
    apps[i]->rooms().automaticallySyncScene = true;
    apps[i]->rooms().setNickname("Guest" + std::to_string(i));
    apps[i]->rooms().connect("0.1");
  }
  auto frames = [&](int n) {
    for (int k = 0; k < n; ++k)
      for (current = 0; current < 2; ++current) apps[current]->runFrames(1);
  };
  frames(2);
  auto& master = apps[0]->rooms();
  auto& other = apps[1]->rooms();
  master.createRoom("Room1234", net::RoomOptions{2});
  frames(2);
  other.joinRoom("Room1234");
  frames(2);
  ASSERT_EQ(master.currentRoom()->playerCount(), 2);

  // The loading screen asks for the load on a physics step; the game starts with an event at once.
  master.loadLevel("Game");
  master.raiseEvent(0, net::Array{net::Value("Guest0")}, net::RaiseEventOptions{net::Receivers::All});
  frames(3);
  EXPECT_EQ(apps[0]->scenes().activeScene(), "Game");
  EXPECT_EQ(apps[1]->scenes().activeScene(), "Game");
  EXPECT_EQ(heard[0], (std::vector<std::string>{"0 [\"Guest0\"] from 1"}));
  EXPECT_EQ(heard[1], (std::vector<std::string>{"0 [\"Guest0\"] from 1"}));
}

}  // namespace
}  // namespace zx::test
