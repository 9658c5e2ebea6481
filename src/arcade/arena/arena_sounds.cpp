// The arena's own sounds: the bright "go" that ends the countdown and the burst of a ball taken out
// (the countdown beeps, the chaser's whoosh and the end calls are the app's).
#include <cmath>

#include "arcade/arena/arena_module.h"
#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeGo(Buffer& b) {
  for (float n : {72.0f, 76.0f, 79.0f, 84.0f})
    note(b, 0, 0.25, Env{0.005f, 0.3f, 0.6f, 0.2f}, 0.3f, sawWave(), fixed(midiHz(n)), 3600);
  bell(b, 0, midiHz(96), 0.3f, 0.3f);
}

void makeOut(Buffer& b) {
  note(b, 0, 0.08, Env{0.002f, 0.06f, 0, 0.08f}, 0.9f, warmSine(0.3f), glide(900, 160, 0.12));
  noiseBand(b, 0, 0.25, 97, 0.7f, [](double t) { return 3000 - 2400 * t / 0.25; },
            [](double t) { return 0.55 * std::exp(-t / 0.06); });
}

}  // namespace

void registerArenaSounds() {
  static const bool added = [] {
    SoundBank::add({
        {"ArenaGo", 0.6, false, 0.6f, makeGo},
        {"ArenaOut", 0.35, false, 0.65f, makeOut},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
