// The daily reminder on a private bus with stand-ins for the desktop's notification service and the
// user's service manager: scheduled once per installation as a daily timer at 19:00, not when the app
// closes within 3 s, kept and shown at the next start where no service manager answers, and shown by
// `zarnimix --show-reminder` when the timer runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/prefs/prefs.h"
#include "server/socket_support.h"
#include "services/mobile_notification.h"
#include "support/harness.h"
#include "support/private_bus.h"

namespace zx {
namespace {

// A file that cannot be opened reads as empty text, so a unit file that was not written shows up
// as a failed search in the test and not as a crash.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Matches a whole string argument of a bus call, not a part of one.
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(ReminderRules, TheFirstReminderIsTheNextSevenInTheEvening) {
  struct Case {
    const char* now;
    const char* first;
  };
  // The rows sit around the boundary: one minute before seven stays on the same day, one minute
  // after moves to the next, and the last row carries that step over the end of a month and a
  // year.
  const Case cases[] = {
      {"2026-12-23T18:59:00", "2026-12-23T19:00:00"},
      {"2026-12-23T19:00:00", "2026-12-23T19:00:00"},  // exactly now is not earlier than now
      {"2026-12-23T19:01:00", "2026-12-24T19:00:00"},
      {"2026-12-31T23:30:00", "2027-01-01T19:00:00"},
  };
  for (auto& c : cases) EXPECT_EQ(firstReminderTime(*Clock::parse(c.now)), *Clock::parse(c.first)) << c.now;
}

// Both folders outlive the harnesses opened in a test, so calling open again with another clock
// acts as a later start of the same installation. The clock text sets the app's local time, which
// makes the due times predictable.
struct Reminder : ::testing::Test {
  test::TempDir data, units;
  std::unique_ptr<test::Harness> open(const test::PrivateBus& bus, const char* clock) {
    test::HarnessOptions o;
    o.dataDir = data.path();
    o.clock = clock;
    o.notificationBus = bus.address();
    std::string unitDir = units.path();
    o.settings = [unitDir](Settings& s) { s.reminderUnitDir = unitDir; };
    return std::make_unique<test::Harness>(o);
  }
};

// Runs a first start through the wait of 3 s, then a second start on the next day with the same
// data.
TEST_F(Reminder, TheFirstStartSchedulesADailyTimerOnceAndLaterStartsLeaveIt) {
  test::PrivateBus bus;
  ASSERT_TRUE(bus.running()) << "dbus-daemon is needed";
  auto h = open(bus, "2026-12-23T18:59:00");
  EXPECT_EQ(h->app().prefs().getInt(MobileNotification::kScheduledKey), 1) << "stored before the wait";
  h->advance(2.9);
  EXPECT_TRUE(bus.calls().empty()) << "nothing before 3 s";
  // Brings the total to 3.1 s, just past the limit, after 2.9 s had produced no call.
  h->advance(0.2);
  ASSERT_TRUE(bus.waitForCalls(3));
  ASSERT_TRUE(h->advanceUntil([&] { return h->logged("Daily Notification Sent..."); }));
  // The order matters to the service manager: it has to reload before it knows the freshly written
  // unit files, and only then can the timer be enabled and started.
  auto calls = bus.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].member, "Reload");
  EXPECT_EQ(calls[1].member, "EnableUnitFiles");
  EXPECT_TRUE(has(calls[1].strings, "zarnimix-daily-reminder.timer"));
  EXPECT_EQ(calls[2].member, "StartUnit");
  std::string timer = readFile(units.path() + "/zarnimix-daily-reminder.timer");
  EXPECT_NE(timer.find("OnCalendar=*-*-* 19:00:00"), std::string::npos) << timer;
  std::string service = readFile(units.path() + "/zarnimix-daily-reminder.service");
  EXPECT_NE(service.find("zarnimix\" --show-reminder --notification-bus"), std::string::npos) << service;
  EXPECT_FALSE(h->app().prefs().hasKey(MobileNotification::kDueKey)) << "the service manager has it";
  // Destroys the first app before the next one opens. With a plain assignment the new harness
  // would be built while the old one still ran on the same data folder.
  h = nullptr;
  h = open(bus, "2026-12-24T10:00:00");
  h->advance(5);
  EXPECT_EQ(bus.calls().size(), 3u) << "a later start does not touch it";
}

// The scheduled key is stored at the start, before the 3 s are over. Closing after 2 s therefore
// leaves it set with no timer made, and the second start sees it and makes no call even after 5 s.
TEST_F(Reminder, AnAppClosedWithinThreeSecondsNeverSchedulesIt) {
  test::PrivateBus bus;
  ASSERT_TRUE(bus.running());
  auto h = open(bus, "2026-12-23T12:00:00");
  h->advance(2);
  h = nullptr;
  h = open(bus, "2026-12-23T12:01:00");
  h->advance(5);
  EXPECT_TRUE(bus.calls().empty());
}

// Three starts share one data folder: the first stores the due time, the second comes too early,
// the third comes after it and shows the reminder.
TEST_F(Reminder, WithoutAServiceManagerTheDueTimeIsKeptAndShownAtTheNextStart) {
  test::PrivateBus bus(false);
  ASSERT_TRUE(bus.running());
  auto h = open(bus, "2026-12-23T19:01:00");
  h->advance(3.1);
  ASSERT_TRUE(h->advanceUntil([&] {
    return h->logged("Daily Notification Sent... (kept for the next start: no service manager of the user on the bus)");
  }));
  // The first start is at 19:01, one minute too late for that day, so the stored time is seven
  // o'clock on the 24th, kept as the decimal text of the clock value.
  EXPECT_EQ(h->app().prefs().getString(MobileNotification::kDueKey), std::to_string(*Clock::parse("2026-12-24T19:00:00")));
  h = nullptr;
  h = open(bus, "2026-12-24T18:00:00");
  h->advance(1);
  EXPECT_TRUE(bus.calls().empty()) << "not due yet";
  h = nullptr;
  h = open(bus, "2026-12-24T20:15:00");
  ASSERT_TRUE(bus.waitForCalls(1));
  auto call = bus.calls().front();
  EXPECT_EQ(call.member, "Notify");
  EXPECT_TRUE(has(call.strings, "Play with friends 👫"));
  EXPECT_TRUE(has(call.strings, "🎮 Play RPS, Bingo, Quiz, Brain Test, Spin Wheel with friends 🎮"));
  EXPECT_TRUE(has(call.strings, "bv_daily_channel_id"));
  EXPECT_TRUE(has(call.strings, "BV Daily Notification Channel"));
  // Showing the reminder moves the due time on instead of clearing it: from 20:15 on the 24th the
  // next seven o'clock is on the 25th.
  EXPECT_EQ(h->app().prefs().getString(MobileNotification::kDueKey), std::to_string(*Clock::parse("2026-12-25T19:00:00")));
}

// Runs the real program with no harness around it, the way the timer does, and judges it by its
// exit status and its output.
TEST(ReminderCommand, TheTimersCommandShowsTheReminderAndSaysWhenItCannot) {
  test::PrivateBus bus;
  ASSERT_TRUE(bus.running());
  std::string zarnimix = std::string(ZX_BIN_DIR) + "/zarnimix --show-reminder --notification-bus ";
  // The address is quoted because a bus address may contain characters such as a semicolon, which
  // the shell would take as the end of the command.
  EXPECT_EQ(std::system((zarnimix + "'" + bus.address() + "'").c_str()), 0);
  ASSERT_TRUE(bus.waitForCalls(1));
  EXPECT_EQ(bus.calls().front().member, "Notify");
  FILE* p = popen((zarnimix + "unix:path=/nonexistent/bus 2>&1").c_str(), "r");
  char buf[512] = {};
  // Reads at most 511 bytes into the zeroed buffer, so a terminating zero remains and buf can be
  // printed in the failure message.
  size_t n = fread(buf, 1, sizeof buf - 1, p);
  int status = pclose(p);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(std::string(buf, n).find("the daily reminder was not shown"), std::string::npos) << buf;
}

}  // namespace
}  // namespace zx
