// Which scene the room's master may move a device to: a table of moves by the game it chose, and a
// master who tries to push a joining friend straight to the results.
#include <gtest/gtest.h>

#include "app/room_scene_rule.h"
#include "platform/net/room_client.h"
#include "shell/game_registry.h"
#include "support/online_table.h"

namespace zx {
namespace {

TEST(RoomSceneRule, OnlyTheGamesOwnMovesAreTaken) {
  const PartyGame* rps = games().findParty("RPS");
  const PartyGame* ttt = games().findParty("Tic Tac Toe");
  struct Case {
    const char* why;
    const PartyGame* game;
    const char* current;
    const char* target;
    bool taken;
  };
  // The answer hangs on all three inputs. "WinnersMultiPlayer" is taken from "RPSGameTwoPlayer"
  // but refused from "MainMenu 1", and the tic-tac-toe scene is refused for `rps` but taken for
  // `ttt`.
  const Case cases[] = {
      {"the full room starts the game", rps, "MainMenu 1", "RPSGameTwoPlayer", true},
      {"three players start the three-player game", rps, "MainMenu 1", "RPSGameThreePlayer", true},
      {"the game ends on the results", rps, "RPSGameTwoPlayer", "WinnersMultiPlayer", true},
      {"a rematch from the results", rps, "WinnersMultiPlayer", "RPSGameTwoPlayer", true},
      {"a joining player is not pushed to the results", rps, "MainMenu 1", "WinnersMultiPlayer", false},
      {"nor into another game's scene", rps, "MainMenu 1", "Tic tac toe Game twoplayers", false},
      {"nor into a game against the computer", rps, "MainMenu 1", "RPSGameSinglePlayer", false},
      {"nor back to the menu by the room", rps, "RPSGameTwoPlayer", "MainMenu 1", false},
      {"tic-tac-toe has its own scene", ttt, "MainMenu 1", "Tic tac toe Game twoplayers", true},
      {"no game chosen: nothing is taken", nullptr, "MainMenu 1", "RPSGameTwoPlayer", false},
  };
  for (const Case& c : cases) EXPECT_EQ(roomMayMove(c.game, c.current, c.target), c.taken) << c.why;
}

TEST(RoomSceneRule, AMasterCannotPushAFriendStraightToTheResults) {
  test::OnlineTable t(2);
  t.openOnline("OnRPSButtonClicked", true);
  t[0].tap("OnclickNextButton");
  t.advance(0.2);
  // The room must exist before its name is read on the next line, or the test would dereference
  // null.
  ASSERT_NE(t[0].app().rooms().currentRoom(), nullptr);
  // The room's name doubles as the code the friend types to join.
  std::string code = t[0].app().rooms().currentRoom()->name();
  t[1].ok({{"cmd", "type"}, {"target", "RPSJoinRoomInputField"}, {"text", code}});
  t[1].tap("OnCheckJoinRoomButton");
  t.advance(0.3);
  ASSERT_NE(t[1].app().rooms().currentRoom(), nullptr);
  {
    // Makes the first player's app the current one for the two calls below; the block ends before
    // the table advances both players again.
    CurrentAppScope scope(t[0].app());
    // The master asks for the load directly, without playing a game, so the friend's app is sent a
    // scene its own rule has to judge.
    t[0].app().rooms().automaticallySyncScene = true;
    t[0].app().rooms().loadLevel("WinnersMultiPlayer");
  }
  t.advance(0.5);
  // Staying on the menu is not proof enough, since a message that never arrived would look the
  // same. The log line checked next shows that the request came and was refused.
  EXPECT_EQ(t[1].scene(), "MainMenu 1");
  EXPECT_TRUE(t[1].logged(
      "room-synchronised load of \"WinnersMultiPlayer\" refused: the room's game does not go there from \"MainMenu 1\""));
}

}  // namespace
}  // namespace zx
