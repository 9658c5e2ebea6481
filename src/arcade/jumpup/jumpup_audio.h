#pragma once
// Jump up's own sound player: its music (the title music, the game music while playing) and effects, each
// with a mute switch kept in the store ("MuteMusic", "MuteEfx": 1 muted), and the two buttons that flip
// them and show their state.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {
class AudioSource;
namespace ui {
class Image;
}
}  // namespace zx

namespace zx::jumpup {

class AudioManager_JumpUP : public Component {
 public:
  static AudioManager_JumpUP* Instance(App& app);

  Ref<AudioSource> efxSource, musicSource;
  std::string menuMusic = "MenuMusic", gameMusic = "GameMusic", buttonClick = "AllButtonClick",
              gameOver = "GameOver", jump = "JumpUpHop", land = "JumpUpLand";
  bool muteMusic = false, muteEfx = false;

  void awake() override;
  void start() override;

  // Puts the clip on the music source and starts it, unless music is muted (the same clip playing on goes on).
  void PlayMusic(const std::string& clip);
  void PlayEffect(const std::string& clip);
  void ToggleMusic();
  void ToggleEfx();
};

class AudioButton : public Component {
 public:
  bool efx = false;  // the effects button; else the music button
  std::string musicOnSprite = "glyph_music", musicOffSprite = "arcade_music_off", efxOnSprite = "glyph_sound_on",
              efxOffSprite = "glyph_sound_off";
  Ref<ui::Image> spriteButton;

  void onEnable() override;
  void start() override;
  void Click();
  void Refresh();
};

}  // namespace zx::jumpup
