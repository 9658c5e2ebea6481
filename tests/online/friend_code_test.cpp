// A friend's code that leads nowhere: the waiting screen stops waiting, says why (no room has the code,
// the room is full, its game has started) and leads back to the code.
#include <gtest/gtest.h>

#include <string>

#include "online/join_failure.h"
#include "platform/net/room_client.h"
#include "platform/net/wire/protocol.h"
#include "support/online_table.h"

namespace zx {
namespace {

using wire::ErrorCode;

// Checks the wording of a failed join first on its own, row by row, and then on whole apps, where
// a player types a code on the friends page and the waiting screen has to react. Both app tests
// enter codes through joinByCode and advance the table before looking at the cards, since the
// answer comes from the room service.
TEST(FriendCode, WhatAFailedJoinSays) {
  struct Row {
    ErrorCode code;
    const char* typed;
    const char* title;
    const char* mentions;  // what the line must name
  };
  // The first two rows share one error code: with nothing typed, the text asks for a code and does
  // not name a room. The last row stands for errors without a title of their own, which get the
  // general one.
  const Row rows[] = {
      {ErrorCode::RoomNotFound, "1111", "No such room", "1111"},
      {ErrorCode::RoomNotFound, "", "No code typed", "four-digit code"},
      {ErrorCode::RoomFull, "2222", "Room is full", "room 2222"},
      {ErrorCode::RoomClosed, "3333", "Game has started", "room 3333"},
      {ErrorCode::NotReady, "4444", "Not connected", "connection"},
      {ErrorCode::ServerFull, "5555", "Could not join", "room 5555"},
  };
  for (const Row& r : rows) {
    JoinFailureText t = joinFailureText(int(r.code), r.typed);
    EXPECT_EQ(t.title, r.title) << wire::errorName(r.code);
    EXPECT_NE(t.line.find(r.mentions), std::string::npos) << t.line;
  }
}

// The code must be in the field before the button is tapped, and the friends page must already be
// open.
void joinByCode(test::Harness& h, const std::string& code) {
  h.ok({{"cmd", "type"}, {"target", "RPSJoinRoomInputField"}, {"text", code}});
  h.tap("OnCheckJoinRoomButton");
}

// Nobody has opened a room yet, so the code cannot match one. The failure must leave the
// connection ready, because the second attempt uses it without going online again.
TEST(FriendCode, ACodeOfNoRoomSaysSoAndLeadsBackToTheCode) {
  test::OnlineTable t(2);
  t.openOnline("OnRPSButtonClicked", true);
  joinByCode(t[1], "1111");
  t.advance(0.5);
  EXPECT_TRUE(t[1].active("JoinFailedCard"));
  EXPECT_FALSE(t[1].active("JoiningCard")) << "no more waiting";
  EXPECT_FALSE(t[1].active("WaitingArea"));
  EXPECT_EQ(t[1].text("JoinFailedCard"), "No such room");
  ASSERT_TRUE(t[1].active("CloseRPSTwoPlaywithfriendMode"));
  t[1].tap("CloseRPSTwoPlaywithfriendMode");
  t.advance(0.2);
  EXPECT_FALSE(t[1].active("RPSTwoPlaywithfriendMode"));
  EXPECT_TRUE(t[1].active("RPSJoinRoomInputField")) << "back on the friends page";
  EXPECT_TRUE(t[1].app().rooms().isConnectedAndReady());
  // With the right code it works.
  t[0].tap("OnclickNextButton");
  t.advance(0.3);
  const net::Room* room = t[0].app().rooms().currentRoom();
  ASSERT_NE(room, nullptr);
  joinByCode(t[1], room->name());
  ASSERT_TRUE(t.advanceUntil([&] { return t[1].app().rooms().inRoom(); }, 2));
  t.advance(0.1);
  EXPECT_TRUE(t[1].active("JoinedCard"));
  EXPECT_FALSE(t[1].active("JoinFailedCard"));
}

TEST(FriendCode, AGameThatHasStartedCannotBeJoined) {
  test::OnlineTable t(3);
  t.openOnline("OnRPSButtonClicked", true);
  t[0].tap("OnclickNextButton");
  t.advance(0.3);
  std::string code = t[0].app().rooms().currentRoom()->name();
  joinByCode(t[1], code);
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "RPSGameTwoPlayer"; }, 8));
  joinByCode(t[2], code);
  t.advance(0.5);
  EXPECT_TRUE(t[2].active("JoinFailedCard"));
  std::string title = t[2].text("JoinFailedCard");
  // By now the room has both its players and its game is running, so either reason is true and
  // either title is accepted.
  EXPECT_TRUE(title == "Game has started" || title == "Room is full") << title;
}

}  // namespace
}  // namespace zx
