// Resident memory of the headless app sitting on the menu, as `ps` would show it.
// Run: build/bin/bench_shell_memory
#include <cstdio>
#include <fstream>
#include <string>

#include "app/app_setup.h"
#include "platform/app/app.h"

static long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

int main() {
  long before = residentKiB();
  zx::AppOptions o;
  o.headless = true;
  o.seed = 1;
  o.dataDir = ":memory:";
  auto app = zx::createApp(o);
  app->runFrames(600);  // ten seconds on the menu
  long after = residentKiB();
  std::printf("resident memory on the menu: %.1f MiB (process before the app: %.1f MiB)\n", after / 1024.0,
              before / 1024.0);
  return 0;
}
