#pragma once
// The online bot's memory player (zarnimix --bot memory): it remembers every face it has seen turned up,
// by anyone, and plays a pair it knows of; otherwise it turns a card it has not seen and, when that one's
// twin is known, takes the twin. It plays through the screen (card names "0" … "29", their pictures,
// "YourTurnBanner"), like a person.
#include <map>
#include <string>
#include <vector>

namespace zx {

class BotPlayer;
class Random;

namespace memory {

// What the bot knows when it is to pick a card.
struct BotView {
  std::map<int, std::string> seen;  // face of each card it has seen face up (found pairs excluded)
  std::vector<int> faceDown;        // cards that can be picked now
  int open = -1;                    // its first card of this turn, or -1 before its first pick
};
// The card to pick: -1 when there is none.
int botPick(const BotView& view, Random& random);

}  // namespace memory

// The descriptor's bot rule: one look at the screen and at most one pick.
void playMemoryBot(BotPlayer& bot);

}  // namespace zx
