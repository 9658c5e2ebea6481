/*
 * Sets a Memory game's result of 9 and 15 in the prefs, loads the winners scene and saves a
 * screenshot of it.
 */
#include <gtest/gtest.h>
#include "platform/prefs/prefs.h"
#include "support/harness.h"
namespace zx { namespace {
TEST(ZZScratch, Results) {
  test::Harness h;
  h.closeRatePanel();
  h.app().prefs().setString("GameName", "Memory");
  h.app().prefs().setInt("PlayerScore", 9);
  h.app().prefs().setInt("TotalQuestions", 15);
  h.app().scenes().load("WinnersSinglePlayer");
  h.advance(5);
  h.ok({{"cmd","screenshot"},{"path","/tmp/zxs/res1.png"}});
}
}}
