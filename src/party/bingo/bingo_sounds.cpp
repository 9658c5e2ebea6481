// Bingo's sounds: the two-bell chime of a called number.
#include "party/bingo/bingo_sounds.h"

#include <cmath>
#include <functional>

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeBingoCall(Buffer& b) {
  bell(b, 0, midiHz(76), 0.9f, 0.33f);
  bell(b, 0.32, midiHz(72), 0.9f, 0.38f);
}

}  // namespace

void registerBingoSounds() {
  static const bool added = [] {
    SoundBank::add({
        {"BingoCall", 2.0, false, 0.7f, makeBingoCall},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
