#include "platform/device/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/app/app.h"

extern char** environ;

namespace zx {

namespace {
// Only links with a known scheme are passed on, and as a single argument (never through a shell).
bool safeScheme(const std::string& url) {
  for (const char* s : {"http://", "https://", "market://", "mailto:"})
    if (url.rfind(s, 0) == 0) return true;
  return false;
}
}  // namespace

bool openUrl(App& app, const std::string& url, std::string* error) {
  app.log("open link: " + url);
  if (!safeScheme(url)) {
    if (error) *error = "not a web, store or mail link";
    app.log("open link refused: not a web, store or mail link");
    return false;
  }
  if (app.options().headless) return true;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    std::string why = std::string("cannot start xdg-open: ") + std::strerror(rc);
    app.log(why);
    if (error) *error = why;
    return false;
  }
  // xdg-open hands the link over and exits; a waiting thread reaps it so the frame loop never blocks and no
  // finished child is left behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace zx
