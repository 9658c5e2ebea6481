// Colour helix's sounds: a glassy smash for a passed ring, a dull crash and a falling tone for a wrong
// colour, and a bright run of notes at the finish line.
#include "arcade/helix/helix_sounds.h"

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeHit(Buffer& b) {
  noiseBand(b, 0, 0.12, 71, 2.2f, [](double t) { return 5200 - 2400 * t / 0.12; },
            [](double t) { return 0.6 * std::exp(-t / 0.03); });
  bell(b, 0, midiHz(88), 0.3f, 0.12f);
  bell(b, 0.02, midiHz(95), 0.2f, 0.1f);
}

void makeFail(Buffer& b) {
  knock(b, 0, 110, 0.9f, 0.08f, 81);
  noiseBand(b, 0, 0.35, 82, 1.0f, [](double) { return 900.0; }, [](double t) { return 0.7 * std::exp(-t / 0.09); });
  note(b, 0.05, 0.35, Env{0.01f, 0.3f, 0.5f, 0.2f}, 0.45f, triWave(), glide(midiHz(62), midiHz(45), 0.4), 2200);
}

void makeLevelComplete(Buffer& b) {
  const float notes[] = {72, 76, 79, 84, 79, 84, 88};
  for (int i = 0; i < 7; ++i) {
    bool last = i == 6;
    note(b, 0.07 * i, last ? 0.45 : 0.06, Env{0.003f, 0.15f, 0.4f, 0.2f}, 0.42f, squareWave(0.25f),
         fixed(midiHz(notes[i])), 4200);
  }
  bell(b, 0.42, midiHz(100), 0.16f, 0.3f);
}

}  // namespace

void registerHelixSounds() {
  static const bool added = [] {
    SoundBank::add({
        {helix::kHitClip, 0.3, false, 0.55f, makeHit},
        {helix::kFailClip, 0.75, false, 0.6f, makeFail},
        {helix::kLevelCompleteClip, 1.2, false, 0.6f, makeLevelComplete},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
