#pragma once
// Every scene of the app by the name the loader looks it up by.
namespace zx::scene {

inline constexpr const char* kMainMenu = "MainMenu 1";
inline constexpr const char* kRpsSingle = "RPSGameSinglePlayer";
inline constexpr const char* kRpsTwo = "RPSGameTwoPlayer";
inline constexpr const char* kRpsThree = "RPSGameThreePlayer";
inline constexpr const char* kMemorySingle = "MemoryGameSinglePlayer";
inline constexpr const char* kMemoryMulti = "MemoryGameMultiPlayer";
inline constexpr const char* kQuizSingle = "QuizGameSinglePlayer";
inline constexpr const char* kQuizMulti = "QuizGameMultiPlayer";
inline constexpr const char* kBingoSingle = "BingoGameSinglePlayer";
inline constexpr const char* kBingoMulti = "BingoGameMultiPlayer";
inline constexpr const char* kTicTacToeSingle = "Tic tac toe Game single Player";
inline constexpr const char* kTicTacToeTwo = "Tic tac toe Game twoplayers";
inline constexpr const char* kWinnersSingle = "WinnersSinglePlayer";
inline constexpr const char* kWinnersMulti = "WinnersMultiPlayer";
inline constexpr const char* kFlyBird = "FlyBird";
inline constexpr const char* kJumpUp = "JumpUp";
inline constexpr const char* kColorHelix = "ColorHelix";
inline constexpr const char* kAttack = "Attack";
inline constexpr const char* kStackBall = "Stack Ball";
inline constexpr const char* kKnifeShoot = "KnifeShoot";
inline constexpr const char* kCharacter = "Character";
inline constexpr const char* kArena = "GameScene";
// Asked for only by the tic-tac-toe home buttons; the app registers it as another name of the menu.
inline constexpr const char* kMainMenuShort = "MainMenu";

}  // namespace zx::scene
