/*
 * Converts between calendar fields and a signed count of zoneless local seconds, and reads the
 * current time as such a count. Parsing and the system reading both go through daysFromCivil, and
 * toDateTime is its inverse, so the two sets of day arithmetic must stay matched. The two
 * current-time readings branch on the virtual flag: one side derives from the accumulated elapsed
 * seconds, the other asks the operating system. Formatting works on the split fields.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zx {

namespace {
// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  // The year is taken to start in March, so January and February count towards the year before and
  // a leap day falls at the very end. For 2000-03-01 the era is 5 and both yoe and doy are 0,
  // giving 5 * 146097 - 719468 = 11017 days.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return int64_t(era) * 146097 + int64_t(doe) - 719468;
}

int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool validDate(int y, int m, int d) {
  if (m < 1 || m > 12 || d < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  int max = days[m - 1] + (m == 2 && leap ? 1 : 0);
  return d <= max;
}
}  // namespace

Clock::Clock(bool isVirtual, int64_t start) : virtual_(isVirtual), start_(start), steadyStartMs_(steadyMs()) {}

std::optional<int64_t> Clock::parse(std::string_view text) {
  int y, mo, d, h, mi, s;
  char tail;
  std::string str(text);
  if (std::sscanf(str.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
  // A field may be shorter than its scanf width, so "2024-1-02T03:04:05" converts all six numbers;
  // its 18 characters are what reject it here.
  if (str.size() != 19) return std::nullopt;
  if (!validDate(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return daysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s;
}

int64_t Clock::systemLocalSeconds() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The zone is already applied in the fields, so the result is a local calendar count and not a
  // Unix timestamp.
  return daysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday)) * 86400 +
         local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

LocalDateTime Clock::toDateTime(int64_t t) {
  // Rounds towards minus infinity, since plain division would round towards zero. For t = -1 this
  // gives day -1 and 86399 seconds, which is 23:59:59 on 1969-12-31.
  int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  int64_t secs = t - days * 86400;
  // civil_from_days
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = unsigned(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0. For doy 306, mp is 10, d is 1 and m is 1: January 1, which is
  // why the year gains one below when m is 1 or 2.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp + (mp < 10 ? 3 : -9);
  LocalDateTime out;
  out.year = int(y + (m <= 2));
  out.month = int(m);
  out.day = int(d);
  out.hour = int(secs / 3600);
  out.minute = int(secs / 60 % 60);
  out.second = int(secs % 60);
  return out;
}

int64_t Clock::nowLocalSeconds() const {
  // The cast drops the fraction, so 1.9 elapsed seconds add 1 here while tickCountMs reports 1900.
  if (virtual_) return start_ + int64_t(elapsed_);
  return systemLocalSeconds();
}

int64_t Clock::tickCountMs() const {
  if (virtual_) return int64_t(elapsed_ * 1000.0);
  // The steady clock keeps tick differences unaffected by changes to the system time.
  return steadyMs() - steadyStartMs_;
}

std::string Clock::format(std::string_view pattern) const { return format(now(), pattern); }

std::string Clock::format(const LocalDateTime& t, std::string_view p) {
  std::string out;
  char buf[16];
  for (size_t i = 0; i < p.size();) {
    // Moves i past the token only on a match, so a failed test leaves the position for the next
    // one. Matching is case-sensitive: MM is the month and mm the minute.
    auto take = [&](std::string_view token) {
      if (p.substr(i, token.size()) == token) {
        i += token.size();
        return true;
      }
      return false;
    };
    if (take("yyyy")) {
      std::snprintf(buf, sizeof buf, "%04d", t.year);
    } else if (take("MM")) {
      std::snprintf(buf, sizeof buf, "%02d", t.month);
    } else if (take("dd")) {
      std::snprintf(buf, sizeof buf, "%02d", t.day);
    } else if (take("HH")) {
      std::snprintf(buf, sizeof buf, "%02d", t.hour);
    } else if (take("mm")) {
      std::snprintf(buf, sizeof buf, "%02d", t.minute);
    } else if (take("ss")) {
      std::snprintf(buf, sizeof buf, "%02d", t.second);
    } else {
      buf[0] = p[i++];
      buf[1] = 0;
    }
    out += buf;
  }
  return out;
}

}  // namespace zx
