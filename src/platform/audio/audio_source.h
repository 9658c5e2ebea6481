#pragma once
// A player of one clip on an object (background music, a sound effect), played through the app's audio.
// With playOnAwake it starts whenever it becomes enabled (a scene's music starts with the scene, and
// again when its object is shown again); it stops when disabled or destroyed. A change of volume takes
// effect on the sounding voice at the next frame, a change of mute at once; pitch, loop and clip apply
// from the next play(). A muted source still plays (and is recorded), silently.
#include <string>

#include "platform/core/object.h"

namespace zx {

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;

  // Starts the clip from the beginning (restarting it if it is already playing).
  void play();
  void stop();
  bool isPlaying() const;
  bool mute() const { return mute_; }
  void setMute(bool m);

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;

 private:
  int voice_ = 0;
  bool mute_ = false;
  float appliedVolume_ = 1.0f;
};

}  // namespace zx
