/*
 * Judges a turn from two picks and converts picks to and from button names and drawn numbers. The
 * functions keep no state, and input they do not recognise becomes NONE or "None", not an error.
 */
#include "party/rps/rps_rules.h"

namespace zx {

namespace {
bool isHand(GameChoices c) { return c == GameChoices::ROCK || c == GameChoices::PAPER || c == GameChoices::SCISSORS; }

// The hand each hand beats.
GameChoices beaten(GameChoices c) {
  switch (c) {
    case GameChoices::ROCK: return GameChoices::SCISSORS;
    case GameChoices::SCISSORS: return GameChoices::PAPER;
    case GameChoices::PAPER: return GameChoices::ROCK;
    default: return GameChoices::NONE;
  }
}
}  // namespace

TurnOutcome judgeTurn(GameChoices player, GameChoices opponent) {
  // Must come before the equality test, or two missing picks would count as a draw.
  if (!isHand(player) || !isHand(opponent)) return TurnOutcome::None;
  if (player == opponent) return TurnOutcome::Draw;
  // Rock against paper: rock beats scissors, which is not paper, so the opponent wins.
  return beaten(player) == opponent ? TurnOutcome::PlayerWins : TurnOutcome::OpponentWins;
}

// The match is exact, capitals included, and undoes choiceName for the three hands.
GameChoices choiceFromName(std::string_view name) {
  if (name == "Rock") return GameChoices::ROCK;
  if (name == "Paper") return GameChoices::PAPER;
  if (name == "Scissors") return GameChoices::SCISSORS;
  return GameChoices::NONE;
}

GameChoices choiceFromDraw(int draw) {
  switch (draw) {
    case 0: return GameChoices::ROCK;
    case 1: return GameChoices::PAPER;
    case 2: return GameChoices::SCISSORS;
    default: return GameChoices::NONE;
  }
}

const char* choiceName(GameChoices choice) {
  switch (choice) {
    case GameChoices::ROCK: return "Rock";
    case GameChoices::PAPER: return "Paper";
    case GameChoices::SCISSORS: return "Scissors";
    default: return "None";
  }
}

}  // namespace zx
