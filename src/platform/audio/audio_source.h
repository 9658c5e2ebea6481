#pragma once
// A player of one clip on an object (background music, a sound effect), played through the app's audio.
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

  void play();
  void stop();
  bool isPlaying() const;
  bool mute() const { return mute_; }
  void setMute(bool m);

  void start() override;
  void onDestroy() override { stop(); }

 private:
  int voice_ = 0;
  bool mute_ = false;
};

}  // namespace zx
