/*
 * Keeps one callback per key in a single shared map and, when a menu scene is built, runs them all
 * in key order.
 */
#include "shell/menu_contributions.h"

#include <mutex>

namespace zx {

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, MenuContribution> items;  // keyed, so registering twice replaces
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

void addMenuContribution(std::string key, MenuContribution contribution) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.items[std::move(key)] = std::move(contribution);
}

void runMenuContributions(App& app, MenuSceneParts& parts) {
  std::map<std::string, MenuContribution> items;
  {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Copied so that the calls happen after the lock is released; a contribution that registers
    // another would otherwise lock the same mutex twice.
    items = r.items;
  }
  for (auto& [key, fn] : items) fn(app, parts);
}

}  // namespace zx
