/*
 * Saves a screen capture when Space goes down, under a name made from the local clock. update()
 * renews the name before it looks at the key, so the file carries the time of that very frame; two
 * captures within one second get the same name.
 */
#include "services/take_ss.h"

#include <cstdio>
#include <filesystem>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/device/screen_capture.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace zx {

std::string screenshotTimeText(int64_t localSeconds) {
  LocalDateTime t = Clock::toDateTime(localSeconds);
  char buf[32];
  // 7 March 2025, 14:05:09 becomes "03-07-25 (14-05-09)".
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d (%02d-%02d-%02d)", t.month, t.day, t.year % 100, t.hour, t.minute,
                t.second);
  return buf;
}

void TakeSS::update() {
  fileName = screenshotTimeText(app().clock().nowLocalSeconds()) + "screenshot.png";
  if (!app().input().getKeyDown(Key::Space)) return;
  const std::string& store = app().prefs().path();
  std::filesystem::path dir = store.empty() ? std::filesystem::path(".") : std::filesystem::path(store).parent_path();
  std::string error;
  if (saveScreenCapture(app(), (dir / fileName).string(), &error)) logLine("A screenshot was taken!");
  else logLine("screenshot failed: " + error);
}

}  // namespace zx
