#pragma once
// The music switch of tic-tac-toe: the music plays from the scene's start; one button stops it and shows
// the other, which starts it again. The choice lasts only as long as the scene.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class AudioSource;

class TicTacToeAudiomanager : public Component {
 public:
  Ref<GameObject> mutebutton;   // shown while the music is off; its tap turns it on
  Ref<GameObject> Soundbutton;  // shown while the music is on; its tap turns it off
  Ref<AudioSource> Backgroundmusic;
  std::string AudioClip = "GameMusic";
  bool musicon = false;

  void OnclickedSoundbutton();
  void Onclickedmutebutton();

  void start() override;
};

}  // namespace zx
