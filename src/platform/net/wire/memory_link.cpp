/*
 * Keeps the process's table of in-memory endpoints, one per name, with a mutex held around each
 * lookup or change.
 */
#include "platform/net/wire/memory_link.h"

#include <map>
#include <mutex>

namespace zx::wire {

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<MemoryEndpoint>> endpoints;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

void registerMemoryEndpoint(const std::string& name, std::shared_ptr<MemoryEndpoint> endpoint) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.endpoints[name] = std::move(endpoint);
}

void unregisterMemoryEndpoint(const std::string& name, const MemoryEndpoint* endpoint) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.endpoints.find(name);
  // Erases only if the name still maps to the caller's endpoint, so an old owner unregistering
  // late can't remove its replacement.
  if (it != r.endpoints.end() && it->second.get() == endpoint) r.endpoints.erase(it);
}

std::shared_ptr<MemoryEndpoint> findMemoryEndpoint(const std::string& name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.endpoints.find(name);
  // The shared_ptr is copied under the lock, so the endpoint outlives a later unregister.
  return it == r.endpoints.end() ? nullptr : it->second;
}

}  // namespace zx::wire
