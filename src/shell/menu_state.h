#pragma once
// The player's choice on the menu, kept where the game scenes can still read it after the menu scene is
// gone: the menu controller and the lobby controller keep their plain values in these records, and the
// records of the last controllers stay readable until a new menu scene replaces them.
#include <string>

namespace zx {

class App;

// Plain values of the menu controller (MainMenu1).
struct MenuChoice {
  std::string GameName;
  int roomCode = 0;
  int Guestnumber = 0;
  int TotalNumberOfPlayers = 2;
  float WaitingTime = 1;
  float Seconds = 0.2f;
  bool isLoadingBarCalledByMaster = false;
  bool isFly = false, isJumpBall = false, iscolorHelix = false, isattackBall = false, isStackBall = false,
       isKnifeShoot = false;
  // The key of a chosen arcade game that has no flag of its own (see game_registry.h).
  std::string arcadeGame;
  int JoinRandomRoomCount = 0;
  bool ismultiplayer = false;
  std::string appLink;
  float time = 0.01f;
};

// Plain values of the lobby controller (NetworkManager1). PlayersISConeteced is kept as spelled: saved games, room messages, other players' devices and automation use these names.
struct LobbyChoice {
  std::string GameName;
  std::string PlayerMode;
  std::string PlayerMultiplayerMode;
  int TotalQuestions = 10;
  float TimePerQuestion = 10;
  int TotalNumberOfPlayers = 2;
  std::string roomCode;
  bool PlayersISConeteced = false;
  bool PlayerISConectedPlayWithFriends = false;
};

// The live controller's values, or those the last one left behind.
MenuChoice& menuChoice(App& app);
LobbyChoice& lobbyChoice(App& app);

// Called by the controllers: they make their own record the current one.
void setCurrentMenuChoice(App& app, MenuChoice* live);
void setCurrentLobbyChoice(App& app, LobbyChoice* live);

}  // namespace zx
