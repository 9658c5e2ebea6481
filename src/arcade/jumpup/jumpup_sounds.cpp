// Jump up's own effects: the hop of a jump and the soft tap of a landing (the music, the click and the
// game-over call are the app's).
#include "arcade/jumpup/jumpup_module.h"
#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeHop(Buffer& b) {
  note(b, 0, 0.09, Env{0.002f, 0.06f, 0, 0.06f}, 0.9f, warmSine(0.25f), glide(330, 880, 0.08));
  note(b, 0.01, 0.06, Env{0.002f, 0.04f, 0, 0.05f}, 0.25f, triWave(), glide(660, 1760, 0.07));
}

void makeLand(Buffer& b) {
  knock(b, 0, 240, 0.9f, 0.05f, 77);
  noiseBand(b, 0, 0.05, 78, 0.9f, [](double) { return 900.0; }, [](double t) { return 0.35 * std::exp(-t / 0.012); });
}

}  // namespace

void registerJumpUpSounds() {
  static const bool added = [] {
    SoundBank::add({
        {"JumpUpHop", 0.17, false, 0.5f, makeHop},
        {"JumpUpLand", 0.3, false, 0.45f, makeLand},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
