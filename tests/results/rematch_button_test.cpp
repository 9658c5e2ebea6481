// What the rematch button of a two-player room shows as the room changes after the results are up.
#include <gtest/gtest.h>

#include "results/rematch.h"

namespace zx {
namespace {

TEST(RematchButton, StaysInViewDisabledWithTheReasonOnceItCanDoNothing) {
  struct Case {
    const char* why;
    int players;
    bool declined;
    std::string opponent;
    bool interactable;
    std::string caption;
  };
  const Case cases[] = {
      {"both still here", 2, false, "Mila", true, "Rematch"},
      {"the other said no", 2, true, "Mila", false, "No rematch: Mila said no"},
      {"the other left", 1, false, "Mila", false, "No rematch: Mila left"},
      {"the other said no and left: leaving is what counts now", 1, true, "Mila", false, "No rematch: Mila left"},
      {"a name never seen", 1, false, "", false, "No rematch: Your opponent left"},
  };
  for (const Case& c : cases) {
    RematchButtonState s = decideRematchButton(c.players, c.declined, c.opponent);
    EXPECT_EQ(s.interactable, c.interactable) << c.why;
    EXPECT_EQ(s.caption, c.caption) << c.why;
  }
}

}  // namespace
}  // namespace zx
