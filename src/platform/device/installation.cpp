/*
 * Makes a random id and stores it, so that later calls return the same one.
 */
#include "platform/device/installation.h"

#include <random>

#include "platform/app/app.h"
#include "platform/prefs/prefs.h"

namespace zx {

std::string randomHexId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    uint32_t v = rd();
    // Lowest four bits first: 0x1A adds "a1" and then six zeros.
    for (int k = 0; k < 8; ++k) id += hex[(v >> (k * 4)) & 15];
  }
  return id;
}

std::string installationId(App& app) {
  Prefs& prefs = app.prefs();
  std::string id = prefs.getString("InstallationId");
  if (id.size() != 32) {
    id = randomHexId();
    prefs.setString("InstallationId", id);
  }
  return id;
}

}  // namespace zx
