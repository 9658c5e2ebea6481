// Memory's sounds: the tap of a card, its flip and the chime of a found pair.
#include "party/memory/memory_sounds.h"

#include <cmath>
#include <functional>

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeCardTap(Buffer& b) { knock(b, 0, 760, 1.0f, 0.028f, 31); }

void makeCardFlip(Buffer& b) {
  noiseBand(b, 0, 0.13, 41, 1.1f, [](double t) { return 1400 + 3800 * t / 0.13; }, [](double t) {
    double x = t / 0.13;
    return 0.7 * std::pow(std::sin(kPi * x), 2.0);
  });
  knock(b, 0.1, 900, 0.55f, 0.02f, 42);
}

void makeMatch(Buffer& b) {
  const float notes[] = {79, 84, 88};  // G C E, chimed
  for (int i = 0; i < 3; ++i) bell(b, 0.07 * i, midiHz(notes[i]), i == 2 ? 0.9f : 0.7f, 0.3f);
}

}  // namespace

void registerMemorySounds() {
  static const bool added = [] {
    SoundBank::add({
        {"MemoryAlphabetTap", 0.18, false, 0.6f, makeCardTap},
        {"CardFlip", 0.23, false, 0.55f, makeCardFlip},
        {"Match", 1.36, false, 0.65f, makeMatch},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
