// The departures component on its own: three whole apps in one room of the in-memory service, each with
// the component and a listener that writes down what it is told. Who counts as gone (a player who leaves,
// or whose lost connection outlives the room's time to live) and who as away, the banners, the master's
// duties passing on, and the device left alone: its panel, its refund paid once, and the way back to the
// menu. A device whose own connection is lost: the cover while it reconnects, and the panel and refund
// when its place is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/departure_screens.h"
#include "online/player_departures.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "support/online_table.h"

namespace zx {
namespace {

// Runs whole apps through leaving, a cut connection and a rejoin, then compares what each listener
// heard with what each screen shows and how many coins each player holds. The fixture's meet()
// seats three players, attaches the component with one recorder per device, and notes names, actor
// numbers and coins as the baseline. A test then acts on one device, advances the shared table so
// that service and apps can react, and checks the others against that baseline. The recorder keeps
// nicknames in the order heard and counts the other calls, so a repeated notification fails a test
// just as a missing one does.
struct Recorder : DepartureListener {
  std::vector<std::string> gone, away, back;
  int takeovers = 0;
  int alone = 0;
  int lost = 0, rejoined = 0, givenUp = 0;
  void OnPlayerGone(const net::Player& p) override { gone.push_back(p.nickname); }
  void OnMasterDutiesTakenOver() override { ++takeovers; }
  void OnLeftAlone() override { ++alone; }
  void OnPlayerAway(const net::Player& p) override { away.push_back(p.nickname); }
  void OnPlayerBack(const net::Player& p) override { back.push_back(p.nickname); }
  void OnConnectionLost() override { ++lost; }
  void OnRejoined() override { ++rejoined; }
  void OnConnectionGivenUp() override { ++givenUp; }
};

TEST(DepartureTexts, WhatTheBannersAndTheCoverSay) {
  EXPECT_EQ(PlayerDepartures::waitingText({"Ann"}), "Waiting for Ann…");
  EXPECT_EQ(PlayerDepartures::waitingText({"Ann", "Bo"}), "Waiting for Ann and Bo…");
  EXPECT_EQ(PlayerDepartures::waitingText({"Ann", "Bo", "Cy"}), "Waiting for Ann, Bo and Cy…");
  EXPECT_EQ(PlayerDepartures::placeKeptText(20000), "Your place is kept for 20 s");
  // 19001 ms is just over 19 s and rounds up to 20, so the text never promises less time than is
  // left.
  EXPECT_EQ(PlayerDepartures::placeKeptText(19001), "Your place is kept for 20 s") << "whole seconds, rounded up";
  // A deadline already passed gives a negative remainder, which shows as 0 and not as a negative
  // number.
  EXPECT_EQ(PlayerDepartures::placeKeptText(-5), "Your place is kept for 0 s");
}

class Departures : public ::testing::Test {
 protected:
  // Three players in one room (player 0 made it and is its master), each with the component.
  void SetUp() override { meet(0); }

  // The room's time to live is the one thing that differs between the two fixtures: 0 keeps no
  // place for a lost player, 4000 keeps it for 4 s. A failed ASSERT in here counts as a fatal
  // failure of SetUp, so the test body does not run on a half-filled room.
  void meet(int playerTtlMs) {
    t.openOnline("OnRPSButtonClicked");
    net::RoomOptions o;
    o.playerTtlMs = playerTtlMs;
    ASSERT_TRUE(t[0].app().rooms().createRoom("DepartureTest", o));
    t.advance(0.1);
    for (int i : {1, 2}) t[size_t(i)].app().rooms().joinRoom("DepartureTest");
    // Both ends are awaited: player 2 must know it is in the room, and player 0 must count three.
    // Attaching the component earlier would have it start with an incomplete room.
    ASSERT_TRUE(t.advanceUntil([&] { return t[2].app().rooms().inRoom() && room(0)->playerCount() == 3; }, 2));
    for (size_t i = 0; i < 3; ++i) {
      departures[i] = addPlayerDepartures(t[i].app(), &heard[i]);
      nick[i] = t[i].app().rooms().nickname();
      actor[i] = t[i].app().rooms().localActorNumber();
      // Refunds are checked as a difference from this amount, so the tests do not depend on how
      // many coins a player starts with.
      coinsBefore[i] = coins(i);
    }
    t.advance(0.1);
  }
  const net::Room* room(size_t i) { return t[i].app().rooms().currentRoom(); }
  int coins(size_t i) { return t[i].app().prefs().getInt("coin"); }

  test::OnlineTable t{3};
  Recorder heard[3];
  PlayerDepartures* departures[3] = {};
  std::string nick[3];
  int actor[3] = {};
  int coinsBefore[3] = {};
};

TEST_F(Departures, APlayerWhoLeavesIsGoneForTheOthersWhoSeeTheBanner) {
  t[2].app().rooms().leaveRoom();
  t.advance(0.2);
  for (size_t i : {0u, 1u}) {
    // Comparing the whole list, not just looking for the name, also proves that the departure was
    // told exactly once.
    EXPECT_EQ(heard[i].gone, std::vector<std::string>{nick[2]});
    EXPECT_TRUE(departures[i]->isGone(actor[2]));
    EXPECT_EQ(departures[i]->nameOf(actor[2]), nick[2]) << "the name stays known";
    EXPECT_TRUE(t[i].active("PlayerLeftBanner"));
    EXPECT_EQ(t[i].text("PlayerLeftBannerText"), nick[2] + " left the game");
    EXPECT_EQ(heard[i].alone, 0) << "two players go on";
    EXPECT_FALSE(t[i].active("EveryoneLeftPanel"));
  }
  EXPECT_EQ(heard[1].takeovers, 0) << "the master is still there";
  // The 0.2 s already advanced comes on top of the banner's full duration, so the check falls
  // after its end and not on the edge.
  t.advance(PlayerDepartures::kBannerSeconds);
  EXPECT_FALSE(t[0].active("PlayerLeftBanner")) << "the banner goes after a few seconds";
}

TEST_F(Departures, WhenTheMasterLeavesTheNewMasterTakesOverItsDuties) {
  t[0].app().rooms().leaveRoom();
  t.advance(0.2);
  // The service picks the new master, so the test reads the choice from player 1's room; player 0
  // has left it. The remaining player follows from the sum of the indices: 3 - 1 = 2 and 3 - 2 =
  // 1.
  size_t newMaster = room(1)->masterActorNumber() == actor[1] ? 1 : 2;
  size_t other = 3 - newMaster;
  EXPECT_EQ(heard[newMaster].takeovers, 1);
  EXPECT_EQ(heard[other].takeovers, 0);
  for (size_t i : {1u, 2u}) EXPECT_EQ(heard[i].gone, std::vector<std::string>{nick[0]});
}

TEST_F(Departures, TheLastPlayerGetsThePanelAndTheFeeBackOnce) {
  t[1].app().rooms().leaveRoom();
  // Time passes between the two departures so that they are heard one after the other, which fixes
  // the order of the names expected below.
  t.advance(0.2);
  t[2].app().rooms().leaveRoom();
  t.advance(0.2);
  EXPECT_EQ(heard[0].gone, (std::vector<std::string>{nick[1], nick[2]}));
  EXPECT_EQ(heard[0].alone, 1);
  EXPECT_TRUE(departures[0]->leftAlone());
  EXPECT_TRUE(t[0].active("EveryoneLeftPanel"));
  EXPECT_EQ(t[0].text("EveryoneLeftText"), "Everyone else left – your entry fee is refunded");
  EXPECT_FALSE(t[0].active("PlayerLeftBanner")) << "the panel says it all";
  EXPECT_EQ(coins(0), coinsBefore[0] + 500);
  EXPECT_TRUE(entryFeeRefunded(t[0].app()));
  EXPECT_FALSE(entryFeeRefunded(t[1].app())) << "only the device left alone is paid back";
  // Somebody coming and going again pays nothing more.
  t[1].app().rooms().joinRoom("DepartureTest");
  // The return has to reach player 0 before the second departure; this makes player 0 alone a
  // second time, and neither the count nor the coins may move.
  t.advance(0.2);
  t[1].app().rooms().leaveRoom();
  t.advance(0.2);
  EXPECT_EQ(coins(0), coinsBefore[0] + 500);
  EXPECT_EQ(heard[0].alone, 1);
  t[0].tap("ClickOnMenuButton");
  t.advance(0.2);
  EXPECT_FALSE(t[0].app().rooms().inRoom());
  EXPECT_FALSE(t[0].app().rooms().isConnected());
  EXPECT_EQ(t[0].scene(), "MainMenu 1");
}

// With a time to live of 0 there is no reconnecting phase: the device goes straight to the final
// panel and its refund, although the other two still play on.
TEST_F(Departures, AConnectionLostInARoomThatKeepsNoPlaceEndsTheGameForThatDevice) {
  t.cut(2);
  t.advance(0.2);
  EXPECT_EQ(heard[2].lost, 0) << "nothing to take back";
  EXPECT_TRUE(t[2].active("ConnectionLostPanel"));
  EXPECT_EQ(coins(2), coinsBefore[2] + 500);
  for (size_t i : {0u, 1u}) EXPECT_EQ(heard[i].gone, std::vector<std::string>{nick[2]});
}

TEST_F(Departures, AfterTheGameHandedOverToItsResultsNobodyIsLeftAlone) {
  // Only device 0 is told that its game is over, so only its recorder and coins are checked.
  // Departures are still reported to it; being left alone and the refund are what stop.
  departures[0]->gameOver();
  t[1].app().rooms().leaveRoom();
  t[2].app().rooms().leaveRoom();
  t.advance(0.2);
  EXPECT_EQ(heard[0].gone.size(), 2u);
  EXPECT_EQ(heard[0].alone, 0);
  EXPECT_EQ(coins(0), coinsBefore[0]);
}

class DeparturesWithTimeToLive : public Departures {
 protected:
  // Replaces the base SetUp and does not call it, so the room is made once, with places kept for 4
  // s.
  void SetUp() override { meet(4000); }
};

TEST_F(DeparturesWithTimeToLive, ALostConnectionIsGoneOnlyOnceItOutlivesTheRoomsTimeToLive) {
  t[2].app().rooms().disconnect();  // the connection goes, without leaving the room
  // 3.5 s lies inside the 4 s the place is kept; the further 1.0 s below brings the total to 4.5
  // s, past it.
  t.advance(3.5);
  for (size_t i : {0u, 1u}) {
    EXPECT_TRUE(heard[i].gone.empty()) << "it may still come back";
    EXPECT_FALSE(t[i].active("PlayerLeftBanner"));
  }
  t.advance(1.0);
  for (size_t i : {0u, 1u}) EXPECT_EQ(heard[i].gone, std::vector<std::string>{nick[2]});
}

TEST_F(DeparturesWithTimeToLive, AnAwayPlayerIsWaitedForAndTheirDeviceCoversTheGameUntilItIsBack) {
  // Holding the device before the cut keeps it from noticing the loss and reconnecting, so the
  // others have a full second in which to see it away.
  t.hold(2);
  t.cut(2);
  t.advance(1.0);
  for (size_t i : {0u, 1u}) {
    EXPECT_EQ(heard[i].away, std::vector<std::string>{nick[2]});
    EXPECT_TRUE(departures[i]->isAway(actor[2]));
    EXPECT_TRUE(t[i].active("WaitingForPlayerBanner"));
    EXPECT_EQ(t[i].text("WaitingForPlayerText"), "Waiting for " + nick[2] + "…");
    EXPECT_TRUE(heard[i].gone.empty());
  }
  // The device hears of its loss at its next frame and covers the game at once.
  t.hold(2, false);
  // A single frame on this app alone shows the cover before the rejoin can complete; advancing the
  // whole table could already carry it past that state.
  t[2].app().frame(1.0 / 60.0);
  EXPECT_EQ(heard[2].lost, 1);
  EXPECT_TRUE(departures[2]->reconnecting());
  EXPECT_TRUE(t[2].active("ReconnectingPanel"));
  EXPECT_EQ(t[2].text("ReconnectingText"), "Connection lost – reconnecting…");
  // It says 4 s and not 3, though a second has passed since the cut: the device counts from the
  // moment it notices the loss.
  EXPECT_EQ(t[2].text("ReconnectingTimeText"), "Your place is kept for 4 s");
  EXPECT_TRUE(t.advanceUntil([&] { return heard[2].rejoined == 1; }, 1));
  t.advance(0.1);
  EXPECT_FALSE(t[2].active("ReconnectingPanel"));
  EXPECT_FALSE(departures[2]->halted());
  for (size_t i : {0u, 1u}) {
    EXPECT_EQ(heard[i].back, std::vector<std::string>{nick[2]});
    EXPECT_FALSE(t[i].active("WaitingForPlayerBanner"));
    EXPECT_TRUE(heard[i].gone.empty());
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(coins(i), coinsBefore[i]) << "nobody is paid for a connection that came back";
}

TEST_F(DeparturesWithTimeToLive, ADeviceThatCannotTakeItsPlaceBackIsToldAndGetsItsFeeOnce) {
  t.hold(2);
  t.cut(2);
  t.advance(4.5);  // past the room's time to live: the service lets the place go
  for (size_t i : {0u, 1u}) {
    EXPECT_EQ(heard[i].gone, std::vector<std::string>{nick[2]});
    EXPECT_EQ(t[i].text("PlayerLeftBannerText"), nick[2] + " left the game");
    EXPECT_FALSE(t[i].active("WaitingForPlayerBanner"));
  }
  t.hold(2, false);
  // The device starts its own 4 s only now that it runs again, so 6 s leaves room for it to give
  // up.
  ASSERT_TRUE(t.advanceUntil([&] { return heard[2].givenUp == 1; }, 6)) << "the device tries for the time to live";
  EXPECT_FALSE(t[2].active("ReconnectingPanel"));
  EXPECT_TRUE(t[2].active("ConnectionLostPanel"));
  EXPECT_EQ(t[2].text("ConnectionLostText"), "The game could not be rejoined – your entry fee is refunded");
  EXPECT_TRUE(departures[2]->connectionGivenUp());
  t.advance(1);
  EXPECT_EQ(coins(2), coinsBefore[2] + 500) << "once, though the client says disconnected after the failed rejoin";
  EXPECT_TRUE(entryFeeRefunded(t[2].app()));
  EXPECT_EQ(coins(0), coinsBefore[0]) << "two players go on";
  t[2].tap("ClickOnMenuButton");
  t.advance(0.2);
  EXPECT_EQ(t[2].scene(), "MainMenu 1");
  EXPECT_FALSE(t[2].app().rooms().isConnected());
}

// The place is still kept after 0.2 s, so the old master is not yet gone, but its duties must not
// wait for that. The sum is checked because either remaining player may be chosen.
TEST_F(DeparturesWithTimeToLive, AMasterWhoseConnectionGoesHandsItsDutiesOnAtOnce) {
  t[0].app().rooms().disconnect();
  t.advance(0.2);
  EXPECT_EQ(heard[1].takeovers + heard[2].takeovers, 1) << "the service chose a new master among the connected";
  EXPECT_TRUE(heard[1].gone.empty());
}

}  // namespace
}  // namespace zx
