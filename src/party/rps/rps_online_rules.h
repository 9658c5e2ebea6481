#pragma once
// The rules of an online rock-paper-scissors turn, judged on each device from its own side: the hands
// as they travel (one byte each) and how a turn ends for this device against the hands of the opponents
// still in the game. A missing pick (None) is a value of its own: any hand beats it.
#include <cstdint>
#include <vector>

namespace zx {

enum class Hand : int32_t { None = 0, Rock = 1, Paper = 2, Scissors = 3 };
enum class ResultType : int32_t { None = 0, Draw = 1, LocalWin = 2, LocalLoss = 3 };

// A hand read from a move: anything but 1, 2 or 3 is no pick.
Hand handFromByte(int64_t value);

// Against one opponent: equal picks (two missing ones too) draw; a missing pick loses.
ResultType judgeTurn(Hand local, Hand remote);

// Against every opponent still in the game (one or two). All the same, or all three values different
// (rock, paper and scissors, or two hands and a missing pick), is a draw. Otherwise two values are on the
// table: no pick of one's own loses; against only missing picks a hand wins; a hand wins unless an
// opponent holds the hand that beats it. So everybody holding the beating hand wins the turn. Against one
// opponent this is judgeTurn.
ResultType judgeTurnAmong(Hand local, const std::vector<Hand>& opponents);

}  // namespace zx
