/*
 * Keeps painters by name in one table, created on first use and locked for each registration and
 * lookup.
 */
#include "platform/render/picture_library.h"

#include <map>
#include <mutex>

namespace zx {

namespace {
struct Table {
  std::mutex mutex;
  std::map<std::string, PictureFn, std::less<>> painters;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

void registerPicture(std::string name, PictureFn painter) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  t.painters[std::move(name)] = std::move(painter);
}

const PictureFn* findPicture(std::string_view name) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.painters.find(name);
  // Map nodes stay put when other names are added, so this pointer remains usable after the lock
  // is released.
  return it == t.painters.end() ? nullptr : &it->second;
}

bool hasPicture(std::string_view name) { return findPicture(name) != nullptr; }

}  // namespace zx
