#pragma once
// The rules of rock-paper-scissors, shared by the game against the computer and the online games: rock
// beats scissors, scissors beats paper, paper beats rock, equal picks draw.
#include <cstdint>
#include <string_view>

namespace zx {

enum class GameChoices : int32_t { NONE = 0, ROCK = 1, PAPER = 2, SCISSORS = 3 };

// How a turn ends, seen from the player.
enum class TurnOutcome { None, Draw, PlayerWins, OpponentWins };

// The result of a turn; None while either pick is still NONE.
TurnOutcome judgeTurn(GameChoices player, GameChoices opponent);

// The pick a hand button stands for, by the button's name ("Rock", "Paper", "Scissors"); NONE otherwise.
GameChoices choiceFromName(std::string_view name);

// The computer's pick from a draw of 0, 1 or 2 (rock, paper, scissors).
GameChoices choiceFromDraw(int draw);

// "Rock", "Paper", "Scissors" (the button names), or "None".
const char* choiceName(GameChoices choice);

}  // namespace zx
