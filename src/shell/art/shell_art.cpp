/*
 * Collects the shell's painters once and passes them, like those of the modules, through one
 * routine that refuses repeated names, records the order and registers each picture. One mutex
 * guards these additions.
 */
#include "shell/art/shell_art.h"

#include <mutex>
#include <set>

#include "platform/core/log.h"
#include "platform/render/picture_library.h"

namespace zx {

namespace {
struct Set {
  std::mutex mutex;
  std::vector<std::string> names;
  std::set<std::string, std::less<>> known;
  bool shellAdded = false;
};

Set& theSet() {
  static Set set;
  return set;
}

// The caller must hold the mutex. The first painter of a name wins, even within a single list.
void addLocked(Set& s, art::PictureList pictures) {
  for (auto& [name, painter] : pictures) {
    if (!s.known.insert(name).second) {
      logError("picture set: \"" + name + "\" is painted twice; the second painter is ignored");
      continue;
    }
    s.names.push_back(name);
    registerPicture(name, std::move(painter));
  }
}

art::PictureList shellPictures() {
  art::PictureList all;
  art::addCoins(all);
  art::addGlyphs(all);
  art::addAvatars(all);
  art::addButtons(all);
  art::addResults(all);
  art::addWheel(all);
  art::addBrand(all);
  return all;
}
}  // namespace

void registerShellArt() {
  Set& s = theSet();
  std::lock_guard lock(s.mutex);
  if (s.shellAdded) return;
  s.shellAdded = true;
  addLocked(s, shellPictures());
}

void addToArtSet(art::PictureList pictures) {
  // Must come before the lock, since it takes the same non-recursive mutex. It also puts the
  // shell's names ahead of the module's.
  registerShellArt();
  Set& s = theSet();
  std::lock_guard lock(s.mutex);
  addLocked(s, std::move(pictures));
}

const std::vector<std::string>& shellArtNames() {
  registerShellArt();
  return theSet().names;
}

}  // namespace zx
