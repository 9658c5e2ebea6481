/*
 * Keeps a computer opponent looking like one and the same online player from the game scene to the
 * results. DummyOpponent holds no state of its own: each call looks up the AudioManager and reads
 * or writes its fields, so handles can be made and dropped freely. The order is begin, then
 * SetDummyPlayer drawing and storing a dummy, then ShowDummyPlayerDetails reading it back.
 */
#include "online/dummy_player.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/audio_manager.h"
#include "shell/scene_names.h"

namespace zx {

const std::vector<std::string>& dummyNames() {
  static const std::vector<std::string> names = {
      "Mila", "Jonas", "Aria", "Felix", "Noor", "Theo", "Lena", "Kai", "Yara", "Finn", "Ines", "Leo",
      "Sofia", "Emil", "Zoe", "Anton", "Maya", "Luca", "Hana", "Oskar", "Ruby", "Milan", "Elif", "Nico"};
  return names;
}

const std::vector<std::string>& dummyPictures() {
  static const std::vector<std::string> pictures = {"avatar_0", "avatar_1", "avatar_2", "avatar_3", "avatar_4",
                                                    "avatar_5", "avatar_6", "avatar_7", "avatar_8", "avatar_9"};
  return pictures;
}

bool DummyOpponent::active() const {
  AudioManager* audio = AudioManager::instance(app_);
  // Without an AudioManager no dummy counts as active.
  return audio && audio->isCreateDummyOnlinePlayer;
}

void DummyOpponent::begin() {
  if (AudioManager* audio = AudioManager::instance(app_)) audio->isCreateDummyOnlinePlayer = true;
}

void DummyOpponent::end() {
  // Clears just the flag; name and picture stay, so a screen shown after the end can still read
  // them.
  if (AudioManager* audio = AudioManager::instance(app_)) audio->isCreateDummyOnlinePlayer = false;
}

LeaveGame::Hooks leaveAgainstTheDummy(App& app) {
  return {[&app] { return dummyOpponent(app).active(); },
          [&app] {
            // The flag is cleared before the menu loads, so the menu does not start with a dummy
            // match still on. Both hooks hold `app` by reference and must not outlive it.
            dummyOpponent(app).end();
            app.scenes().load(scene::kMainMenu);
          }};
}

void DummyOpponent::choose(const std::string& name, const std::string& picture) {
  if (AudioManager* audio = AudioManager::instance(app_)) {
    audio->dummyTempPlayerName = name;
    audio->dummyTempPlayerPic = picture;
  }
}

std::string DummyOpponent::name() const {
  AudioManager* audio = AudioManager::instance(app_);
  return audio ? audio->dummyTempPlayerName : "";
}

std::string DummyOpponent::picture() const {
  AudioManager* audio = AudioManager::instance(app_);
  return audio ? audio->dummyTempPlayerPic : "";
}

void SetDummyPlayer::start() {
  DummyOpponent dummy = dummyOpponent(app());
  if (!dummy.active()) return;
  // Picking from an empty list would index past its end.
  if (dummyPic.empty() || dummyName.empty()) return;
  const std::string& pic = dummyPic[size_t(app().random().range(0, int(dummyPic.size())))];
  const std::string& name = dummyName[size_t(app().random().range(0, int(dummyName.size())))];
  if (playerIcon) playerIcon->sprite = pic;
  if (playerName) playerName->text = name;
  // Stored even when the icon or name widget is not set, because the later screen depends on it.
  dummy.choose(name, pic);
}

void ShowDummyPlayerDetails::start() {
  // Without this return the empty fallbacks of name() and picture() would wipe what the scene
  // shows.
  if (!AudioManager::instance(app())) return;
  DummyOpponent dummy = dummyOpponent(app());
  if (icon) icon->sprite = dummy.picture();
  if (name) {
    name->text = dummy.name();
    logLine(dummy.name() + " - " + name->gameObject().name());
  }
}

}  // namespace zx
