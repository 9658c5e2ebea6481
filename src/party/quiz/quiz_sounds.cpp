// The quiz's sounds: a right answer, a wrong one, and the time running out.
#include "party/quiz/quiz_sounds.h"

#include <cmath>
#include <functional>

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

// Two rising notes, MIDI 84 then 91, a fifth apart. The bell starts together with the second note
// at 0.1 s and on the same pitch, so it colours that note instead of sounding as a third.
void makeCorrect(Buffer& b) {
  note(b, 0, 0.07, Env{0.002f, 0.15f, 0.3f, 0.06f}, 0.7f, warmSine(0.4f), fixed(midiHz(84)));
  note(b, 0.1, 0.2, Env{0.002f, 0.3f, 0.3f, 0.25f}, 0.8f, warmSine(0.4f), fixed(midiHz(91)));
  bell(b, 0.1, midiHz(91), 0.3f, 0.3f);
}

// Two low square-wave notes that fall by four semitones, from MIDI 55 to 51, the opposite of the
// rising right-answer sound.
void makeWrong(Buffer& b) {
  note(b, 0, 0.14, Env{0.008f, 0.3f, 0.7f, 0.04f}, 0.7f, squareWave(), fixed(midiHz(55)), 1300);
  note(b, 0.2, 0.26, Env{0.008f, 0.4f, 0.7f, 0.08f}, 0.7f, squareWave(), fixed(midiHz(51)), 1100);
}

// Two equal short beeps 0.17 s apart, then a longer one five semitones lower.
void makeTimeUp(Buffer& b) {
  note(b, 0, 0.09, Env{0.004f, 0.5f, 0.85f, 0.04f}, 0.7f, squareWave(), fixed(midiHz(84)), 2600);
  note(b, 0.17, 0.09, Env{0.004f, 0.5f, 0.85f, 0.04f}, 0.7f, squareWave(), fixed(midiHz(84)), 2600);
  note(b, 0.34, 0.45, Env{0.004f, 0.6f, 0.7f, 0.15f}, 0.7f, squareWave(), fixed(midiHz(79)), 2200);
}

}  // namespace

void registerQuizSounds() {
  // A local static is initialised once, even with several threads, so later calls add no second
  // set of recipes.
  static const bool added = [] {
    SoundBank::add({
        {"Correct", 1.25, false, 0.65f, makeCorrect},
        {"Wrong", 0.58, false, 0.6f, makeWrong},
        {"TimeUp", 0.94, false, 0.65f, makeTimeUp},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
