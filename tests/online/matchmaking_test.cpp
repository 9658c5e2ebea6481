// Online play with whole apps on the in-memory room service: meeting by random search and by code, the
// search countdown and its fallbacks, a whole two-player game to its results.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "online/network_manager.h"
#include "platform/ui/text.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/user_name.h"
#include "support/harness.h"
#include "support/online_table.h"
#include "support/party_online.h"

namespace zx {
namespace {

using test::OnlineTable;

TEST(Matchmaking, TwoPlayersMeetByRandomSearchAndTheMasterStartsTheGame) {
  OnlineTable t(2);
  t.openOnline("OnRPSButtonClicked");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  // The first searcher tries four times, 2 s apart, then opens "Room" plus four digits.
  bool together = t.advanceUntil([&] {
    auto* r = t[1].app().rooms().currentRoom();
    return r && r->playerCount() == 2;
  }, 12);
  ASSERT_TRUE(together);
  const net::Room* room = t[0].app().rooms().currentRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->name().substr(0, 4), "Room");
  EXPECT_EQ(room->name().size(), 8u);
  EXPECT_TRUE(t[0].app().rooms().isMasterClient());
  EXPECT_TRUE(t[0].logged("OnclickPlayButon() Function called... "));
  EXPECT_TRUE(t[0].logged("Connected to Master"));
  // The room is full: the master hides and closes it and shows the loading screen; both go to the game.
  t.advance(0.1);
  EXPECT_FALSE(room->isOpen());
  EXPECT_FALSE(room->isVisible());
  EXPECT_TRUE(t[0].active("LoadingPanel"));
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "RPSGameTwoPlayer" && t[1].scene() == "RPSGameTwoPlayer"; }, 8));
  // Each waiting screen listed the other.
  EXPECT_EQ(lobbyChoice(t[0].app()).PlayersISConeteced, true);
}

}  // namespace
}  // namespace zx

namespace zx {
namespace {

// Two players in one random room, both in "RPSGameTwoPlayer".
void meetInRps(test::OnlineTable& t) { test::meetOnline(t, "OnRPSButtonClicked", "RPSGameTwoPlayer"); }

using test::canPick;

TEST(RpsTwoPlayers, FiveTurnsToTheResultsWithThePot) {
  test::OnlineTable t(2);
  meetInRps(t);
  t.advance(0.1);
  for (auto* h : {&t[0], &t[1]}) EXPECT_EQ(h->app().prefs().getInt("coin"), 1500) << "the entry fee";
  for (int turn = 1; turn <= 5; ++turn) {
    ASSERT_TRUE(t.advanceUntil([&] { return canPick(t[0]) && canPick(t[1]) && t[0].text("TurnText") == std::to_string(turn); }, 10))
        << "turn " << turn;
    t[0].tap("OnClickRock");
    t[1].tap("OnClickScissors");
    t.advance(0.1);
    EXPECT_EQ(t[0].text("ResultText"), "You Win") << turn;
    EXPECT_EQ(t[1].text("ResultText"), "You Lose") << turn;
  }
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "WinnersMultiPlayer" && t[1].scene() == "WinnersMultiPlayer"; }, 10));
  EXPECT_EQ(t[0].app().prefs().getInt("PlayerScore"), 500);
  EXPECT_EQ(t[1].app().prefs().getInt("PlayerScore"), 0);
  t.advance(2.5);
  EXPECT_EQ(t[0].text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(t[1].text("winnerTitleText"), "You Lost");
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 2500);
  EXPECT_EQ(t[1].app().prefs().getInt("coin"), 1500);
  // Each device lists the winner first.
  for (auto* h : {&t[0], &t[1]}) {
    EXPECT_EQ(h->text("Winner1"), t[0].app().rooms().nickname());
    EXPECT_TRUE(h->active("OnRematchButtonClicked"));
    EXPECT_FALSE(h->active("OnPlayAgainButtonClicked"));
  }
}

}  // namespace
}  // namespace zx

namespace zx {
namespace {

TEST(Matchmaking, DifferentPlayerCountsNeverMeet) {
  test::OnlineTable t(2);
  t.openOnline("OnRPSButtonClicked");
  t[1].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickPlayButton");
  t[1].tap("OnclickPlayButton");
  t.advance(9);
  auto* a = t[0].app().rooms().currentRoom();
  auto* b = t[1].app().rooms().currentRoom();
  ASSERT_TRUE(a && b) << "each opened a room of its own after four tries";
  EXPECT_NE(a->name(), b->name());
  EXPECT_EQ(a->maxPlayers(), 2);
  EXPECT_EQ(b->maxPlayers(), 3);
  EXPECT_EQ(a->playerCount(), 1);
}

TEST(Matchmaking, ATwoPlayerSearchRunsOutIntoADummyGame) {
  test::OnlineTable t(1);
  t.openOnline("OnRPSButtonClicked");
  t[0].tap("OnclickPlayButton");
  EXPECT_EQ(t[0].text("Sarchingfor_2_PlayerTimer"), "0.20");
  t.advance(10);
  EXPECT_EQ(t[0].text("Sarchingfor_2_PlayerTimer"), "0.10");
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "RPSGameSinglePlayer"; }, 16));
  t.advance(0.2);
  EXPECT_FALSE(t[0].app().rooms().isConnected());
  CurrentAppScope scope(t[0].app());
  EXPECT_TRUE(AudioManager::instance()->isCreateDummyOnlinePlayer);
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 1500);
  EXPECT_NE(t[0].text("playerName"), "Computer");  // a stand-in's name
}

TEST(Matchmaking, ALargerSearchRunsOutIntoTheNoPlayersPanel) {
  test::OnlineTable t(1);
  t.openOnline("OnMemoryButtonClicked");
  t[0].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickPlayButton");
  t.advance(20.2);
  EXPECT_EQ(t[0].text("MemorySarchingfor_3_PlayerTimer"), "0.00");
  EXPECT_TRUE(t[0].active("NoOnePlayerLivePanel"));
  EXPECT_FALSE(t[0].app().rooms().isConnected());
  t[0].tap("ClickOnYes");
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "MemoryGameSinglePlayer"; }, 6));
}

TEST(Matchmaking, FriendsMeetByCodeAndOnlyTheCreatorSeesIt) {
  test::OnlineTable t(2);
  t.openOnline("OnTicTacToeGameButtonClick", true);
  t[0].tap("OnclickNextButton");
  t.advance(0.2);
  auto* room = t[0].app().rooms().currentRoom();
  ASSERT_NE(room, nullptr);
  std::string code = room->name();
  EXPECT_EQ(code, std::to_string(menuChoice(t[0].app()).roomCode));
  EXPECT_TRUE(t[0].active("RoomCodeText[5]"));
  {
    // The display's second child is the code's label.
    GameObject* display = t[0].app().world().findActive("RoomCodeText[5]");
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->child(1), nullptr);
    EXPECT_EQ(display->child(1)->getComponent<ui::Text>()->text, code);
  }
  EXPECT_EQ(t[0].get("RoomCodeText[5]")["path"].get<std::string>().find("TicTacToePlayWithFriend") != std::string::npos, true);
  t[1].ok({{"cmd", "type"}, {"target", "TicTacToeJoinRoomInputField"}, {"text", code}});
  t[1].tap("OnCheckJoinRoomButton");
  t.advance(0.3);
  ASSERT_NE(t[1].app().rooms().currentRoom(), nullptr);
  EXPECT_FALSE(t[1].active("RoomCodeText[5]"));
  EXPECT_FALSE(t[1].active("HostArea"));
  EXPECT_TRUE(lobbyChoice(t[1].app()).PlayerISConectedPlayWithFriends);
  // Full: the creator's device starts the loading screen by itself.
  EXPECT_TRUE(t[0].active("LoadingPanel"));
}

// A service that takes the connection but never answers it: the page stays connecting.
class SilentService {
 public:
  SilentService() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ADD_FAILURE() << "no listening socket";
    port_ = ntohs(a.sin_port);
  }
  ~SilentService() { ::close(fd_); }
  std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/rooms"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A tap on "Find players" while the page is still connecting is not lost: the search screen comes up at
// once and the search starts when the service answers; a service that never does ends in the countdown's
// fallback, as an empty search does.
TEST(Matchmaking, ASearchAskedForWhileConnectingCountsDownAndFallsBack) {
  SilentService silent;
  test::HarnessOptions o;
  o.server = silent.url();
  test::Harness h(o);
  h.closeRatePanel();
  h.tap("SelectYourMood(1)");
  h.tap("OnRPSButtonClicked");
  h.tap("OnClickPlayerWithOnline");
  h.advance(0.5);
  ASSERT_FALSE(h.app().rooms().isConnectedAndReady());
  h.tap("OnclickPlayButton");
  EXPECT_TRUE(h.active("RPSTwoPlayerMode"));
  for (int i = 0; i < 250 && h.scene() != "RPSGameSinglePlayer"; ++i) h.advance(0.1);
  EXPECT_EQ(h.scene(), "RPSGameSinglePlayer");
}

TEST(Matchmaking, BelowTheEntryFeeTheSearchIsRefused) {
  test::OnlineTable t(1);
  t.openOnline("OnQuizButtonClicked");
  t[0].app().prefs().setInt("coin", 499);
  t[0].tap("OnclickPlayButton");
  EXPECT_TRUE(t[0].active("NotenoughcoinsPanel"));
  EXPECT_FALSE(t[0].active("QuizTwoPlayerMode"));
  EXPECT_FALSE(t[0].app().rooms().inRoom());
}

}  // namespace
}  // namespace zx

namespace zx {
namespace {

// Plays the five turns with the given picks ("" = no pick: the turn runs out).
void playTurns(test::OnlineTable& t, const std::string& a, const std::string& b) {
  for (int turn = 1; turn <= 5; ++turn) {
    ASSERT_TRUE(t.advanceUntil([&] { return t[0].text("TurnText") == std::to_string(turn) && canPick(t[0]) && canPick(t[1]); }, 25))
        << "turn " << turn;
    if (!a.empty()) t[0].tap(a);
    if (!b.empty()) t[1].tap(b);
  }
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "WinnersMultiPlayer" && t[1].scene() == "WinnersMultiPlayer"; }, 30));
  t.advance(2.5);
}

TEST(RpsTwoPlayers, AllDrawsReturnEachPlayersFee) {
  test::OnlineTable t(2);
  meetInRps(t);
  playTurns(t, "OnClickPaper", "OnClickPaper");
  for (auto* h : {&t[0], &t[1]}) {
    EXPECT_EQ(h->text("winnerTitleText"), "Draw");
    EXPECT_EQ(h->text("Winner1"), h->app().rooms().nickname()) << "each device lists its own player first";
    EXPECT_EQ(h->app().prefs().getInt("coin"), 2000);
  }
}

TEST(RpsTwoPlayers, APickerBeatsAPlayerWhoLetsTheClockRunOut) {
  test::OnlineTable t(2);
  meetInRps(t);
  playTurns(t, "OnClickRock", "");
  EXPECT_EQ(t[0].app().prefs().getInt("PlayerScore"), 500);
  EXPECT_EQ(t[1].app().prefs().getInt("PlayerScore"), 0);
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 2500);
}

class Rematch : public ::testing::TestWithParam<int> {};

TEST_P(Rematch, AnAcceptedInvitationStartsANewGameForBoth) {
  int inviter = GetParam(), invited = 1 - inviter;
  test::OnlineTable t(2);
  meetInRps(t);
  playTurns(t, "OnClickRock", "OnClickScissors");
  t.advance(2.5);  // the results' loading cover
  t[inviter].tap("OnRematchButtonClicked");
  t.advance(0.2);
  EXPECT_TRUE(t[inviter].active("RematchInvitationSentPanel"));
  ASSERT_TRUE(t[invited].active("RematchInvitationPanel"));
  t[invited].tap("OnYesButtonClickedInRematchInvitationPanel");
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].scene() == "RPSGameTwoPlayer" && t[1].scene() == "RPSGameTwoPlayer"; }, 3));
  t.advance(0.2);
  EXPECT_EQ(t[0].app().prefs().getInt("coin"), 2000);  // 2500 after the win, less the new fee
  EXPECT_EQ(t[1].app().prefs().getInt("coin"), 1000);
  // The new game starts at turn 1, with no turn counted from the old one.
  ASSERT_TRUE(t.advanceUntil([&] { return t[0].text("TurnText") == "1" && canPick(t[1]); }, 3));
  EXPECT_FALSE(t[1].logged("OnTurnTimeEnds: Calling OnTurnCompleted"));
}
INSTANTIATE_TEST_SUITE_P(EitherPlayerInvites, Rematch, ::testing::Values(0, 1));

TEST(RpsTwoPlayers, ADeclinedRematchAndAPoorInvitee) {
  test::OnlineTable t(2);
  meetInRps(t);
  playTurns(t, "OnClickRock", "OnClickScissors");
  t.advance(2.5);
  t[1].app().prefs().setInt("coin", 300);
  t[0].tap("OnRematchButtonClicked");
  t.advance(0.2);
  t[1].tap("OnYesButtonClickedInRematchInvitationPanel");
  t.advance(0.2);
  EXPECT_TRUE(t[1].active("NotEnoughCoinsPanel"));
  EXPECT_TRUE(t[0].active("RejectRematchInvitationPanel"));
  EXPECT_FALSE(t[0].active("RematchInvitationSentPanel"));
  t.advance(10.5);
  EXPECT_FALSE(t[0].active("RejectRematchInvitationPanel"));
  EXPECT_EQ(t[0].scene(), "WinnersMultiPlayer");
  // The inviter's rematch button can do nothing more: it stays in view, disabled, and says why.
  EXPECT_TRUE(t[0].active("OnRematchButtonClicked"));
  EXPECT_FALSE(t[0].get("OnRematchButtonClicked")["interactable"]);
  EXPECT_EQ(t[0].text("OnRematchButtonClicked"), "No rematch: " + t[1].app().rooms().nickname() + " said no");
  EXPECT_TRUE(t[1].get("OnRematchButtonClicked")["interactable"]) << "the one who said no may still ask";
}

TEST(RpsTwoPlayers, TheRematchButtonSaysWhenTheOtherPlayerHasLeft) {
  test::OnlineTable t(2);
  meetInRps(t);
  playTurns(t, "OnClickRock", "OnClickScissors");
  EXPECT_TRUE(t[0].get("OnRematchButtonClicked")["interactable"]);
  EXPECT_EQ(t[0].text("OnRematchButtonClicked"), "Rematch");
  const std::string other = t[1].app().rooms().nickname();
  ASSERT_TRUE(t.advanceUntil([&] { return !t[1].active("LoadingbarPanel"); }, 5));  // the results' cover
  t[1].tap("ClickOnMenuButton");
  ASSERT_TRUE(t.advanceUntil([&] { return !t[0].get("OnRematchButtonClicked").value("interactable", true); }, 3));
  EXPECT_TRUE(t[0].active("OnRematchButtonClicked"));
  EXPECT_EQ(t[0].text("OnRematchButtonClicked"), "No rematch: " + other + " left");
}

// The player who leaves: 0 is the master, 1 the other.
class RpsTwoPlayersLeaving : public ::testing::TestWithParam<int> {};

TEST_P(RpsTwoPlayersLeaving, ThePlayerLeftAloneGetsTheFeeBackAndTheWayHome) {
  int leaver = GetParam(), stays = 1 - leaver;
  test::OnlineTable t(2);
  meetInRps(t);
  ASSERT_TRUE(t.advanceUntil([&] { return canPick(t[0]) && canPick(t[1]); }, 5));
  t[0].tap("OnClickRock");
  t[1].tap("OnClickPaper");
  t.advance(0.1);
  int coins = t[stays].app().prefs().getInt("coin");
  t[leaver].app().rooms().leaveRoom();  // walks away
  t.advance(0.5);
  EXPECT_FALSE(canPick(t[stays])) << "nobody to play against";
  EXPECT_TRUE(t[stays].active("EveryoneLeftPanel"));
  EXPECT_EQ(t[stays].app().prefs().getInt("coin"), coins + 500);
  // The game stands still: no turn begins, no results are loaded, nothing more is paid.
  t.advance(30);
  EXPECT_EQ(t[stays].scene(), "RPSGameTwoPlayer");
  EXPECT_EQ(t[stays].app().prefs().getInt("coin"), coins + 500);
  t[stays].tap("ClickOnMenuButton");
  ASSERT_TRUE(t.advanceUntil([&] { return t[stays].scene() == "MainMenu 1"; }, 2));
  EXPECT_FALSE(t[stays].app().rooms().isConnected());
}
INSTANTIATE_TEST_SUITE_P(MasterOrNot, RpsTwoPlayersLeaving, ::testing::Values(0, 1));

}  // namespace
}  // namespace zx

namespace zx {
namespace {

TEST(OnlinePages, TheTicTacToePageShowsThePlayersOwnNameBeforeAnyConnection) {
  test::Harness h;
  h.closeRatePanel();
  h.tap("SelectYourMood(1)");
  h.tap("OnTicTacToeGameButtonClick");
  h.tap("OnClickPlayerWithOnline");
  h.advance(0.5);
  EXPECT_EQ(h.text("TicTacToePlayerOnlineLocalPlayerName"), displayName(h.app()));
}

}  // namespace
}  // namespace zx
