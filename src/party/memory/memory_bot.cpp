/*
 * Plays memory from what the screen shows. One look first updates the remembered faces, then, on
 * the bot's turn, chooses a card and taps it. The choice itself depends just on the view and the
 * generator passed in, while the memory between looks lives in the app's state.
 */
#include "party/memory/memory_bot.h"

#include <algorithm>

#include "party/memory/memory_rules.h"
#include "platform/app/app.h"
#include "platform/core/random.h"
#include "shell/bot_player.h"

namespace zx {

namespace memory {

// Prefers a known match, then a card not yet seen, then whatever can be picked. If cards 3 and 8
// are face down and both known as "a", the first pick is 3; with 3 open, the next is 8.
int botPick(const BotView& view, Random& random) {
  auto faceOf = [&](int k) {
    auto it = view.seen.find(k);
    return it == view.seen.end() ? std::string() : it->second;
  };
  std::vector<int> unknown;
  for (int k : view.faceDown)
    if (k != view.open && faceOf(k).empty()) unknown.push_back(k);
  if (view.open >= 0) {
    // An open card whose face is not yet known gives an empty string, which would otherwise match
    // any unseen card.
    std::string face = faceOf(view.open);
    for (int k : view.faceDown)
      if (k != view.open && !face.empty() && faceOf(k) == face) return k;
  } else {
    for (size_t i = 0; i < view.faceDown.size(); ++i)
      for (size_t j = i + 1; j < view.faceDown.size(); ++j) {
        std::string a = faceOf(view.faceDown[i]);
        if (!a.empty() && a == faceOf(view.faceDown[j])) return view.faceDown[i];
      }
  }
  if (!unknown.empty()) return unknown[size_t(random.range(0, int(unknown.size())))];
  std::vector<int> any;
  for (int k : view.faceDown)
    if (k != view.open) any.push_back(k);
  return any.empty() ? -1 : any[size_t(random.range(0, int(any.size())))];
}

}  // namespace memory

namespace {
// What the bot remembers between two looks, per app.
struct MemoryBotState {
  std::map<int, std::string> seen;
  int open = -1;
};
}  // namespace

void playMemoryBot(BotPlayer& bot) {
  MemoryBotState& state = bot.app().state<MemoryBotState>();
  if (bot.active("DealingPanel")) {  // a new game: nothing seen yet
    // Faces remembered from the previous deal would be wrong for the new one.
    state = {};
    return;
  }
  std::vector<int> faceDown;
  // Runs before the turn check, so the bot also learns from cards turned in other players' turns.
  // A card with an empty picture is neither learned nor offered.
  for (int k = 0; k < memory::kCards; ++k) {
    std::string name = std::to_string(k);
    std::string face = bot.sprite(name);
    bool free = bot.interactable(name);
    if (!free) state.seen.erase(k);  // found: no longer of interest
    else if (!face.empty() && face != memory::kCardBack) state.seen[k] = face;
    else if (face == memory::kCardBack) faceDown.push_back(k);
  }
  if (!bot.active("YourTurnBanner")) {
    state.open = -1;
    return;
  }
  // A first card showing its back again is no longer open, so the next pick counts as a first one.
  if (state.open >= 0 && bot.sprite(std::to_string(state.open)) == memory::kCardBack) state.open = -1;
  int k = memory::botPick({state.seen, faceDown, state.open}, bot.random());
  if (k < 0) return;
  bot.tap(std::to_string(k));
  // Alternates between the two picks of a turn: the first is remembered, the second clears it.
  state.open = state.open < 0 ? k : -1;
}

}  // namespace zx
