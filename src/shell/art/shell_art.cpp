#include "shell/art/shell_art.h"

#include <mutex>

#include "platform/render/picture_library.h"
#include "shell/art/art_parts.h"

namespace zx {

namespace {
struct Set {
  std::vector<std::string> names;
};

const Set& theSet() {
  static const Set set = [] {
    art::PictureList all;
    art::addCoins(all);
    art::addGameIcons(all);
    art::addGlyphs(all);
    art::addAvatars(all);
    art::addRps(all);
    art::addButtons(all);
    art::addMemory(all);
    art::addBoards(all);
    art::addResults(all);
    art::addWheel(all);
    art::addBrand(all);
    Set s;
    for (auto& [name, painter] : all) {
      s.names.push_back(name);
      registerPicture(name, std::move(painter));
    }
    return s;
  }();
  return set;
}
}  // namespace

void registerShellArt() { theSet(); }

const std::vector<std::string>& shellArtNames() { return theSet().names; }

}  // namespace zx
