#include "online/dummy_player.h"

#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/audio_manager.h"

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

void SetDummyPlayer::start() {
  AudioManager* audio = AudioManager::instance();
  if (!audio || !audio->isCreateDummyOnlinePlayer) return;
  if (dummyPic.empty() || dummyName.empty()) return;
  const std::string& pic = dummyPic[size_t(app().random().range(0, int(dummyPic.size())))];
  const std::string& name = dummyName[size_t(app().random().range(0, int(dummyName.size())))];
  if (playerIcon) playerIcon->sprite = pic;
  if (playerName) playerName->text = name;
  audio->dummyTempPlayerPic = pic;
  audio->dummyTempPlayerName = name;
}

void ShowDummyPlayerDetails::start() {
  AudioManager* audio = AudioManager::instance();
  if (!audio) return;
  if (icon) icon->sprite = audio->dummyTempPlayerPic;
  if (name) {
    name->text = audio->dummyTempPlayerName;
    logLine(audio->dummyTempPlayerName + " - " + name->gameObject().name());
  }
}

}  // namespace zx
