#include "online/online_layouts.h"

namespace zx {

int OnlineLayout::indexOf(int count) const {
  for (size_t i = 0; i < counts.size(); ++i)
    if (counts[i] == count) return int(i);
  return -1;
}

namespace {
// Every game names its pages, their first children and the code input after its prefix.
OnlineLayout named(const std::string& game, const std::string& prefix) {
  OnlineLayout l;
  l.game = game;
  l.prefix = prefix;
  l.onlinePanel = prefix + "GamePlayWithOnlinePanel";
  l.friendsPanel = prefix + "GamePlayWithFriendsPanel";
  l.onlineModePanel = prefix + "PlayOnlineModePanel";
  l.friendsModePanel = prefix + "PlayWithFriendsModePanel";
  l.joinInput = prefix + "JoinRoomInputField";
  return l;
}

// Memory, quiz and bingo share one pattern of names for their screens, too.
OnlineLayout fourPlayerGame(const std::string& game, int firstCode) {
  OnlineLayout l = named(game, game);
  l.counts = {2, 3, 4};
  l.searching = {game + "TwoPlayerMode", game + "ThreePlayerMode", game + "FourPlayerMode"};
  l.timers = {game + "Sarchingfor_2_PlayerTimer", game + "Sarchingfor_3_PlayerTimer", game + "Sarchingfor_4_PlayerTimer"};
  l.friendWaiting = {game + "TwoPlaywithfriendMode", game + "ThreePlaywithfriendMode", game + "FourePlaywithfriendMode"};
  l.roomCodeIndex = {firstCode, firstCode + 1, firstCode + 2};
  return l;
}
}  // namespace

const std::vector<OnlineLayout>& onlineLayouts() {
  static const std::vector<OnlineLayout> layouts = [] {
    std::vector<OnlineLayout> v;
    OnlineLayout rps = named("RPS", "RPS");
    rps.counts = {2, 3};
    rps.searching = {"RPSTwoPlayerMode", "RPSThreePlayerMode"};
    rps.timers = {"Sarchingfor_2_PlayerTimer", "Sarchingfor_3_PlayerTimer"};
    rps.friendWaiting = {"RPSTwoPlaywithfriendMode", "RPSThreePlaywithfriendMode"};
    rps.roomCodeIndex = {0, 1};
    v.push_back(rps);
    v.push_back(fourPlayerGame("Memory", 2));
    OnlineLayout ttt = named("Tic Tac Toe", "TicTacToe");
    ttt.counts = {2};
    ttt.searching = {"TicTacToePlayerSarchingMode"};
    ttt.timers = {"TicTacToePlayerTimer"};
    ttt.friendWaiting = {"TicTacToePlayWithFriend"};
    ttt.roomCodeIndex = {5};
    v.push_back(ttt);
    v.push_back(fourPlayerGame("Quiz", 6));
    v.push_back(fourPlayerGame("Bingo", 9));
    return v;
  }();
  return layouts;
}

const OnlineLayout* onlineLayoutFor(const std::string& game) {
  for (auto& l : onlineLayouts())
    if (l.game == game) return &l;
  return nullptr;
}

}  // namespace zx
