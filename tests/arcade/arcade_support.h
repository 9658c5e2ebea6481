#pragma once
// Helpers for the arcade games' whole runs: reaching a game from the menu's single-player section and
// holding or letting go of the screen as a player's finger would.
#include <string>

#include "support/harness.h"

namespace zx::test {

// From the menu, taps the arcade game's button and waits for its scene; false if it never came.
inline bool openArcadeGame(Harness& h, const std::string& button, const std::string& scene) {
  h.closeRatePanel();
  h.tap("SelectYourMood(2)");
  h.tap(button);
  for (int i = 0; i < 40 && h.scene() != scene; ++i) h.advance(0.5);
  return h.scene() == scene;
}

inline void press(Harness& h, float x = 540, float y = 1100) { h.ok({{"cmd", "press"}, {"x", x}, {"y", y}}); }
inline void release(Harness& h, float x = 540, float y = 1100) { h.ok({{"cmd", "release"}, {"x", x}, {"y", y}}); }
inline void frames(Harness& h, int n) { h.ok({{"cmd", "frames"}, {"count", n}}); }

}  // namespace zx::test
