// Stack ball's sounds: a rubbery bounce, the crunch of a ring breaking (brighter and hotter while the ball
// is on fire), a falling groan when it dies, and a rising fanfare on the platform.
#include "arcade/stack/stack_sounds.h"

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeBounce(Buffer& b) {
  note(b, 0, 0.05, Env{0.002f, 0.08f, 0, 0.06f}, 0.7f, sineWave(), glide(midiHz(64), midiHz(76), 0.05));
  knock(b, 0, 260, 0.5f, 0.03f, 31);
}

void makeBreak(Buffer& b, float brightness, uint32_t seed) {
  noiseBand(b, 0, 0.22, seed, 1.4f, [=](double t) { return (1800 + 1600 * brightness) * (1 - 0.6 * t / 0.22); },
            [](double t) { return 0.9 * std::exp(-t / 0.05); });
  knock(b, 0, 180 + 120 * brightness, 0.7f, 0.05f, seed + 1);
  knock(b, 0.04, 240 + 160 * brightness, 0.4f, 0.04f, seed + 2);
}

void makeDead(Buffer& b) {
  note(b, 0, 0.5, Env{0.01f, 0.3f, 0.6f, 0.25f}, 0.55f, sawWave(), glide(midiHz(57), midiHz(33), 0.55), 1400);
  noiseBand(b, 0, 0.3, 41, 1.1f, [](double) { return 600.0; }, [](double t) { return 0.6 * std::exp(-t / 0.08); });
}

void makeWin(Buffer& b) {
  const float notes[] = {67, 71, 74, 79, 83};
  for (int i = 0; i < 5; ++i) {
    bool last = i == 4;
    note(b, 0.08 * i, last ? 0.4 : 0.07, Env{0.003f, 0.2f, 0.4f, 0.2f}, 0.45f, squareWave(0.3f),
         fixed(midiHz(notes[i])), 3800);
  }
  bell(b, 0.32, midiHz(95), 0.2f, 0.3f);
}

}  // namespace

void registerStackSounds() {
  static const bool added = [] {
    SoundBank::add({
        {stack::kBounceClip, 0.16, false, 0.5f, makeBounce},
        {stack::kDestroyClip, 0.3, false, 0.6f, [](Buffer& b) { makeBreak(b, 0, 51); }},
        {stack::kInvincibleDestroyClip, 0.3, false, 0.65f, [](Buffer& b) { makeBreak(b, 1, 61); }},
        {stack::kDeadClip, 0.85, false, 0.6f, makeDead},
        {stack::kWinClip, 1.1, false, 0.6f, makeWin},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
