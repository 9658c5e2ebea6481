// Fly bird's sounds: the soft swish and chirp of a flap, the chime of a star, the thump of a hit.
#include <cmath>

#include "arcade/flybird/flybird_module.h"
#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeFlap(Buffer& b) {
  noiseBand(b, 0, 0.12, 91, 1.2f, [](double t) { return 700 + 2600 * t / 0.12; },
            [](double t) { return 0.8 * std::pow(std::sin(kPi * t / 0.12), 2.0); });
  note(b, 0.01, 0.05, Env{0.003f, 0.04f, 0, 0.04f}, 0.35f, sineWave(), glide(1500, 2300, 0.05));
}

void makeStar(Buffer& b) {
  bell(b, 0, midiHz(88), 0.7f, 0.25f);
  bell(b, 0.06, midiHz(95), 0.55f, 0.3f);
}

void makeHit(Buffer& b) {
  kick(b, 0, 0.9f);
  knock(b, 0, 180, 0.8f, 0.08f, 93);
  noiseBand(b, 0, 0.2, 94, 0.8f, [](double t) { return 2000 - 1500 * t / 0.2; },
            [](double t) { return 0.4 * std::exp(-t / 0.05); });
}

}  // namespace

void registerFlyBirdSounds() {
  static const bool added = [] {
    SoundBank::add({
        {"FlyBirdFlap", 0.16, false, 0.45f, makeFlap},
        {"FlyBirdStar", 0.9, false, 0.5f, makeStar},
        {"FlyBirdHit", 0.45, false, 0.7f, makeHit},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
