// A full disk loses nothing without a word: a change that cannot be written stays in memory, the
// automation's setpref answers an error, the player is told once, a screenshot fails without leaving a
// broken file, and everything waiting is written once the disk has room again.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/prefs.h"
#include "support/harness.h"
#include "support/small_disk.h"

namespace zx {
namespace {

using nlohmann::json;

json setpref(const std::string& key, json value) {
  return {{"cmd", "setpref"}, {"key", key}, {"type", value.is_string() ? "string" : "int"}, {"value", value}};
}

TEST(FullDisk, ChangesWaitInMemoryThePlayerIsToldOnceAndAllIsWrittenWhenThereIsRoom) {
  test::SmallDisk disk;
  if (disk.ranElsewhere()) return;
  const std::string data = disk.path() + "/data";
  {
    test::Harness h({.dataDir = data});
    h.closeRatePanel();
    h.ok(setpref("coin", 4321));
    EXPECT_FALSE(h.active("SaveTroublePanel"));

    disk.fill();
    json answer = h.cmd(setpref("coin", 6000));
    EXPECT_FALSE(answer["ok"]);
    EXPECT_NE(answer.value("error", "").find("did not reach the disk: the disk is full"), std::string::npos) << answer;
    EXPECT_EQ(h.ok({{"cmd", "pref"}, {"key", "coin"}})["value"], 6000) << "the app goes on with the new value";
    h.advance(0.1);
    EXPECT_TRUE(h.active("SaveTroublePanel"));
    EXPECT_EQ(h.text("Message"), "Your progress cannot be saved: the disk is full");
    h.tap("CloseSaveTroublePanel");

    // More changes while the disk stays full: they wait too, and the player is not told again.
    EXPECT_FALSE(h.cmd(setpref("NewName", "Zoe"))["ok"]);
    h.advance(5);  // the store tries again every two seconds
    EXPECT_FALSE(h.active("SaveTroublePanel"));
    if (disk.real()) {
      std::string shot = data + "/menu.png";
      json s = h.cmd({{"cmd", "screenshot"}, {"path", shot}});
      EXPECT_FALSE(s["ok"]);
      EXPECT_NE(s.value("error", "").find("No space left on device"), std::string::npos) << s;
      EXPECT_FALSE(std::filesystem::exists(shot)) << "no truncated picture is left behind";
    }

    disk.free();
    h.advance(2.5);
    EXPECT_TRUE(h.app().prefs().allSaved());
    EXPECT_TRUE(h.logged("preference store: the 2 waiting changes reached the disk"));
    h.ok(setpref("lang", 0));
  }
  Prefs reopened(data);
  EXPECT_EQ(reopened.getInt("coin"), 6000);
  EXPECT_EQ(reopened.getString("NewName"), "Zoe");
}

}  // namespace
}  // namespace zx
