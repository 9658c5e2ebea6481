// Attack ball's sounds: a button blip, a coin's two-note chime, the swoosh of the camera swinging, the
// ground rising, the end tiles shrinking, the crash into an obstacle, the tap that turns the ball and the
// falling tone of a fall.
#include "arcade/attack/attack_sounds.h"

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeButton(Buffer& b) { note(b, 0, 0.04, Env{0.002f, 0.05f, 0, 0.04f}, 0.6f, triWave(), fixed(midiHz(79))); }

void makeCoin(Buffer& b) {
  note(b, 0, 0.05, Env{0.002f, 0.08f, 0.3f, 0.05f}, 0.45f, squareWave(0.25f), fixed(midiHz(83)), 5000);
  note(b, 0.06, 0.18, Env{0.002f, 0.2f, 0.3f, 0.15f}, 0.45f, squareWave(0.25f), fixed(midiHz(88)), 5000);
}

void makeSwoosh(Buffer& b) {
  noiseBand(b, 0, 0.7, 91, 1.8f, [](double t) { return 400 + 2600 * std::sin(3.14159 * t / 0.7); },
            [](double t) { return 0.7 * std::pow(std::sin(3.14159 * t / 0.7), 2.0); });
}

void makeRise(Buffer& b) {
  note(b, 0, 0.5, Env{0.05f, 0.2f, 0.6f, 0.2f}, 0.35f, warmSine(), glide(midiHz(48), midiHz(60), 0.6));
}

void makeScale(Buffer& b) {
  note(b, 0, 0.25, Env{0.005f, 0.2f, 0.5f, 0.1f}, 0.4f, squareWave(0.4f), glide(midiHz(72), midiHz(55), 0.3), 2600);
}

void makeHit(Buffer& b) {
  knock(b, 0, 140, 1.0f, 0.07f, 92);
  noiseBand(b, 0, 0.3, 93, 1.0f, [](double) { return 1200.0; }, [](double t) { return 0.7 * std::exp(-t / 0.07); });
}

void makeClick(Buffer& b) { knock(b, 0, 600, 0.6f, 0.015f, 94); }

void makeGameOver(Buffer& b) {
  note(b, 0, 0.6, Env{0.01f, 0.3f, 0.6f, 0.3f}, 0.45f, triWave(), glide(midiHz(67), midiHz(40), 0.8), 2400);
}

}  // namespace

void registerAttackSounds() {
  static const bool added = [] {
    SoundBank::add({
        {attack::kButtonClip, 0.12, false, 0.5f, makeButton},
        {attack::kItemClip, 0.45, false, 0.5f, makeCoin},
        {attack::kCameraClip, 0.75, false, 0.5f, makeSwoosh},
        {attack::kGroundClip, 0.85, false, 0.45f, makeRise},
        {attack::kScaleClip, 0.4, false, 0.5f, makeScale},
        {attack::kHitClip, 0.45, false, 0.65f, makeHit},
        {attack::kClickClip, 0.1, false, 0.5f, makeClick},
        {attack::kGameOverClip, 1.0, false, 0.6f, makeGameOver},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
