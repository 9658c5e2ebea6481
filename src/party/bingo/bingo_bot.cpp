/*
 * Takes one look at the screen per call: it adds the shown number to a set kept in the app's
 * state, then taps the uncrossed cells whose numbers are in that set.
 */
#include "party/bingo/bingo_bot.h"

#include <charconv>
#include <set>
#include <string>

#include "party/bingo/bingo_rules.h"
#include "platform/app/app.h"
#include "shell/bot_player.h"

namespace zx {

namespace {
struct BingoBotState {
  std::set<int> called;
};

int numberIn(const std::string& text) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && end == text.data() + text.size() ? n : 0;
}
}  // namespace

void playBingoBot(BotPlayer& bot) {
  BingoBotState& state = bot.app().state<BingoBotState>();
  if (bot.active("WaitingMark")) {  // no call yet: a new game
    state = {};
    return;
  }
  // numberIn gives 0 for text that is not wholly a number, and 0 is never stored, so an empty
  // label matches nothing.
  if (int n = numberIn(bot.text("randomShowNum"))) state.called.insert(n);
  for (int cell = 0; cell < bingo::kCells; ++cell) {
    std::string name = "allMatrixButton[" + std::to_string(cell) + "]";
    if (bot.sprite(name) == "bingo_cross") continue;
    if (state.called.count(numberIn(bot.text(name))) && bot.interactable(name)) bot.tap(name);
  }
}

}  // namespace zx
