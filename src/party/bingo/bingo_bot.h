#pragma once
// The online bot's bingo player (zarnimix --bot bingo): it notes every number the caller shows and
// crosses each one off its card, through the screen ("randomShowNum", "WaitingMark", the cells
// "allMatrixButton[i]" with their numbers), like a person.
namespace zx {

class BotPlayer;

// The descriptor's bot rule: one look at the screen, marking every called number it holds.
void playBingoBot(BotPlayer& bot);

}  // namespace zx
