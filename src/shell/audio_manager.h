#pragma once
// The app's sound player: one for the whole run, playing the named sound effects. It also carries the
// dummy-opponent state and the "update prompt shown" flag, because it survives every scene load.
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace zx {

struct Sound {
  std::string name;
  std::string clip;  // the synthesized clip that plays for it
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  int source = 0;  // the voice last started for it
};

class AudioManager : public Component {
 public:
  static AudioManager* instance(App& app);
  // The same for the app whose frame is running (tests and tools poking at an app between frames).
  static AudioManager* instance();

  std::vector<Sound> sounds;
  bool isCreateDummyOnlinePlayer = false;
  std::string dummyTempPlayerPic;   // picture name
  std::string dummyTempPlayerName;
  bool inappupdatePopupOn = false;

  // Plays the entry named exactly `name` from the start; an unknown name plays nothing.
  void Play(const std::string& name);

  void awake() override;

  // The sound names the app uses, with their clips (scene content of the menu): the button click and the
  // entries every game module brings.
  static std::vector<Sound> defaultSounds();
};

}  // namespace zx
