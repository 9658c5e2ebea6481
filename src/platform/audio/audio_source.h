#pragma once
// A sound on an object: a named clip with its volume, pitch, loop and mute settings, played through the
// app's audio. With playOnAwake it starts whenever it becomes enabled (the background music of a scene);
// it stops when disabled or destroyed. Changes to volume and mute take effect on the sounding voice at
// the next frame; pitch, loop and clip apply from the next play().
#include <string>

#include "platform/core/object.h"

namespace zx {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  // Starts the clip from the beginning (restarting it if it is already playing).
  void play();
  void stop();
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;

 private:
  void applySettings();
  int voice_ = 0;
  float appliedVolume_ = 1.0f;
  bool appliedMute_ = false;
};

}  // namespace zx
