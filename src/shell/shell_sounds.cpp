// The sounds every screen shares: the button click, coins, the wheel, the countdown beep, the game-over
// and victory calls, a whoosh and a pop, and the two music loops (the menu's and the one under the games).
#include "shell/shell_sounds.h"

#include <cmath>
#include <functional>

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeButtonClick(Buffer& b) {
  // The pitch falls from 1150 to 620 Hz, which gives the click its downward snap.
  note(b, 0, 0.06, Env{0.0015f, 0.03f, 0, 0.07f}, 1.0f, warmSine(0.15f), glide(1150, 620, 0.035));
  // The noise level starts at 0.25 and shrinks by a factor of e every 2 ms, so it is below 0.002
  // when the 10 ms burst ends and stops without an audible step.
  noiseBand(b, 0, 0.01, 11, 1.0f, [](double) { return 3200.0; },
            [](double t) { return 0.25 * std::exp(-t / 0.002); });
}

void makePop(Buffer& b) {
  // Rises from 380 to 1300 Hz, the opposite direction to the button click.
  note(b, 0, 0.07, Env{0.002f, 0.035f, 0, 0.09f}, 1.0f, sineWave(), glide(380, 1300, 0.05));
}

void makeCoinCollect(Buffer& b) {
  // Two notes a fourth apart, MIDI 83 then 88. The second starts at 0.075 s, 10 ms after the first
  // one's hold ends, and the bell below doubles it.
  note(b, 0, 0.065, Env{0.002f, 0.3f, 0.8f, 0.015f}, 0.6f, squareWave(), fixed(midiHz(83)), 5000);
  note(b, 0.075, 0.06, Env{0.002f, 0.18f, 0.0f, 0.3f}, 0.6f, squareWave(), fixed(midiHz(88)), 5000);
  bell(b, 0.075, midiHz(88), 0.25f, 0.2f);
}

void makeCoinsCount(Buffer& b) {
  note(b, 0, 0.04, Env{0.001f, 0.02f, 0, 0.06f}, 0.8f, sineWave(), fixed(midiHz(96)));
  // Seven semitones, a fifth, above the note it sounds with, and shorter and quieter so that it
  // only colours the start.
  note(b, 0, 0.024, Env{0.001f, 0.012f, 0, 0.04f}, 0.4f, sineWave(), fixed(midiHz(103)));
}

void makeWheelTick(Buffer& b) {
  note(b, 0, 0.01, Env{0.0005f, 0.005f, 0, 0.03f}, 0.9f, sineWave(), fixed(2300));
  noiseBand(b, 0, 0.01, 51, 0.8f, [](double) { return 5000.0; },
            [](double t) { return 0.6 * std::exp(-t / 0.0015); });
}

void makeWheelWin(Buffer& b) {
  // A rising C major run, G C E G, at 0, 0.08, 0.16 and 0.24 s; the held chord enters at 0.34 s.
  const float run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i)
    note(b, 0.08 * i, 0.06, Env{0.004f, 0.2f, 0.5f, 0.06f}, 0.35f, sawWave(), fixed(midiHz(run[i])), 2800);
  const float chord[] = {72, 76, 79, 84};
  for (float n : chord) {
    // Each chord note is layered: a sawtooth with vibrato over a steady triangle of the same
    // pitch.
    note(b, 0.34, 0.75, Env{0.01f, 0.5f, 0.55f, 0.4f}, 0.22f, sawWave(), vibrato(midiHz(n), 8, 5.5f, 0.2), 3200);
    note(b, 0.34, 0.75, Env{0.01f, 0.5f, 0.55f, 0.4f}, 0.2f, triWave(), fixed(midiHz(n)));
  }
  // Three bells climb C, E, G above the chord, 0.16 s apart and each softer than the one before.
  bell(b, 0.34, midiHz(96), 0.2f, 0.35f);
  bell(b, 0.5, midiHz(100), 0.16f, 0.35f);
  bell(b, 0.66, midiHz(103), 0.14f, 0.35f);
}

void makeCountdown(Buffer& b) {
  note(b, 0, 0.13, Env{0.005f, 0.5f, 0.85f, 0.06f}, 0.9f, warmSine(0.15f), fixed(880));
}

void makeGameOver(Buffer& b) {
  const float notes[] = {72, 67, 63, 60};  // C G Eb C, slowly down in minor
  for (int i = 0; i < 4; ++i) {
    bool last = i == 3;
    // Notes start 0.3 s apart, so a 0.22 s hold leaves a short gap between them; the last starts
    // at 0.9 s and is held for 0.7 s.
    double hold = last ? 0.7 : 0.22;
    // Both branches are wrapped in std::function so that the conditional has a single type.
    auto hz = last ? std::function<float(double)>(vibrato(midiHz(notes[i]), 18, 5, 0.2))
                   : std::function<float(double)>(fixed(midiHz(notes[i])));
    Env env{0.01f, last ? 0.8f : 0.3f, 0.5f, last ? 0.35f : 0.1f};
    note(b, 0.3 * i, hold, env, 0.55f, triWave(), hz);
    note(b, 0.3 * i, hold, env, 0.3f, sawWave(), hz, 1200);
  }
}

void makeVictory(Buffer& b) {
  // Ta-da-da-daa: a short brass call, then a held major chord with chimes on top.
  struct N {
    double at, hold;
    float midi;
  };
  const N call[] = {{0, 0.08, 67}, {0.12, 0.08, 72}, {0.24, 0.08, 76}, {0.36, 0.22, 79},
                    {0.62, 0.08, 76}, {0.74, 1.0, 79}};
  for (const N& n : call) {
    Env env{0.012f, 0.4f, 0.7f, n.hold > 0.5 ? 0.45f : 0.06f};
    // Only the closing note is held longer than 0.5 s, so it alone gets vibrato; the short ones
    // pass a depth of 0.
    auto hz = vibrato(midiHz(n.midi), n.hold > 0.5 ? 10.0f : 0.0f, 5.5f, 0.25);
    note(b, n.at, n.hold, env, 0.42f, sawWave(), hz, 3000);
    note(b, n.at, n.hold, env, 0.3f, triWave(), hz);
  }
  // Pad and bass enter at 0.74 s together with the closing note of the call; moving that note
  // means moving these and the bells too.
  padChord(b, 0.74, 1.0, {60, 64, 67, 72}, 0.07f, 0.05f, 2400);
  bassNote(b, 0.74, 0.9, 48, 0.45f);
  bell(b, 0.78, midiHz(91), 0.16f, 0.4f);
  bell(b, 0.98, midiHz(96), 0.14f, 0.4f);
  bell(b, 1.18, midiHz(100), 0.12f, 0.4f);
}

void makeWhoosh(Buffer& b) {
  // Noise whose centre sweeps from 350 Hz up to 2950 Hz and back. The 0.8 power puts the peak at x
  // = 0.42, about 0.2 s in, a little before the middle.
  noiseBand(b, 0, 0.48, 61, 1.3f, [](double t) {
    double x = t / 0.48;
    return 350 + 2600 * std::sin(kPi * std::pow(x, 0.8));
  }, [](double t) {
    double x = t / 0.48;
    // The squared sine is zero at both ends, so the sound fades in and out without a click.
    return std::pow(std::sin(kPi * x), 2.0) * (1 - 0.3 * x);
  });
}

// Music loops. Both are written as notes on a beat grid and rendered into a wrapping buffer, so the
// tails of the last bar ring on into the first and the loop has no seam.

constexpr double kMenuBpm = 104, kGameBpm = 80;
// The music makers index their chord and root tables by bar, so each table needs at least this
// many entries.
constexpr int kMenuBars = 8, kGameBars = 8;
// Four beats to a bar: the menu loop lasts 8 * 4 * 60 / 104, about 18.46 s, and the game loop
// exactly 24 s.
constexpr double loopSeconds(double bpm, int bars) { return bars * 4 * 60.0 / bpm; }

// `beat` counts from the start of the loop, not of the bar, so bar 2 begins at beat 4; `beats` is
// the length.
struct Step {
  double beat, beats;
  float midi;
};

void makeMenuMusic(Buffer& b) {
  const double beat = 60.0 / kMenuBpm;
  // C | G | Am | F | C | G | F | G
  const float roots[] = {48, 43, 45, 41, 48, 43, 41, 43};
  // The chords are voiced in nearby positions, for example G as B D G (59, 62, 67), so the pad
  // moves by small steps between bars.
  const std::vector<float> chords[] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                       {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
  const Step melody[] = {
      {0, 1, 76},    {1, 1, 79},    {2, 1, 84},    {3, 0.5, 79},  {3.5, 0.5, 76},             // C
      {4, 1, 74},    {5, 1, 79},    {6, 1.5, 83},  {7.5, 0.5, 81},                            // G
      {8, 1, 84},    {9, 0.5, 83},  {9.5, 0.5, 81}, {10, 1, 76},  {11, 1, 81},                // Am
      {12, 1.5, 81}, {13.5, 0.5, 79}, {14, 1, 77}, {15, 1, 72},                               // F
      {16, 0.5, 76}, {16.5, 0.5, 79}, {17, 1, 84}, {18, 1, 88}, {19, 0.5, 86}, {19.5, 0.5, 84},  // C
      {20, 1, 83},   {21, 1, 86},   {22, 2, 79},                                              // G
      {24, 1, 81},   {25, 0.5, 84}, {25.5, 0.5, 81}, {26, 1, 77}, {27, 1, 81},                // F
      {28, 1, 79},   {29, 0.5, 83}, {29.5, 0.5, 86}, {30, 1, 79},                             // G
  };

  // The melody gets its own buffer, as long as `b`, so that the echo below touches it and not the
  // chords, bass or drums.
  Buffer lead(b.size() / double(kRate), true);
  // Raised before each pluck, so successive melody notes get different seeds.
  uint32_t seed = 100;
  for (const Step& s : melody)
    pluck(lead, s.beat * beat, s.beats * beat * 0.9, midiHz(s.midi), 0.5f, 0.55f, ++seed);
  echo(lead, beat * 0.75, 0.3f, 0.35f);
  b.mix(lead, 0, 1.0f);

  Stamps stamps;
  for (int bar = 0; bar < kMenuBars; ++bar) {
    double t0 = bar * 4 * beat;
    const auto& chord = chords[bar];
    // Spells out the chord's notes, so bars with the same chord share a key: bars 0 and 4 both
    // give 60/64/67.
    std::string name = std::to_string(int(chord[0])) + "/" + std::to_string(int(chord[1])) + "/" +
                       std::to_string(int(chord[2]));
    stamps.put(b, "pad" + name, t0, 1.0f, 4 * beat + 0.4,
               [&](Buffer& one) { padChord(one, 0, 4 * beat - 0.3, chord, 0.045f, 0.12f, 1500); });
    // Off-beat plucked chord stabs keep it bouncy.
    stamps.put(b, "stab" + name, t0, 1.0f, 4 * beat + 0.4, [&](Buffer& one) {
      for (int k = 0; k < 4; ++k)
        for (float n : chord) pluck(one, (k + 0.5) * beat, beat * 0.3, midiHz(n), 0.09f, 0.3f, ++seed, 0.993f);
    });
    float r = roots[bar];
    // `step` is in semitones above the bar's root: 7 is the fifth, 12 the octave. With root 48 the
    // bar plays 48, 55, 48, 60, 55 at beats 0, 1.5, 2, 3 and 3.5.
    const struct {
      double beat, beats;
      float step, gain;
    } bass[] = {{0, 0.9, 0, 0.5f}, {1.5, 0.4, 7, 0.38f}, {2, 0.9, 0, 0.45f}, {3, 0.4, 12, 0.35f}, {3.5, 0.4, 7, 0.35f}};
    // The key holds the pitch and L or S for the two note lengths, 0.9 and 0.4 beats. The gain
    // stays out of it because the note itself is rendered at 1.0.
    for (const auto& n : bass)
      stamps.put(b, "bass" + std::to_string(int(r + n.step)) + (n.beats > 0.5 ? "L" : "S"), t0 + n.beat * beat,
                 n.gain, n.beats * beat + 0.1, [&](Buffer& one) { bassNote(one, 0, n.beats * beat, r + n.step, 1.0f); });
    // Kicks fall on beats 0 and 2 of the bar, snaps on 1 and 3.
    stamps.put(b, "kick", t0, 0.55f, 0.6, [](Buffer& one) { kick(one, 0, 1.0f); });
    stamps.put(b, "kick", t0 + 2 * beat, 0.45f, 0.6, [](Buffer& one) { kick(one, 0, 1.0f); });
    stamps.put(b, "snap", t0 + beat, 0.16f, 0.2, [](Buffer& one) { snap(one, 0, 1.0f, 7); });
    stamps.put(b, "snap", t0 + 3 * beat, 0.16f, 0.2, [](Buffer& one) { snap(one, 0, 1.0f, 7); });
    // Eight half-beat shakes, the off-beat ones louder; `e % 4` selects among four seeds, so the
    // pattern of noises repeats twice a bar.
    for (int e = 0; e < 8; ++e)
      stamps.put(b, "shaker" + std::to_string(e % 4), t0 + e * beat / 2, e % 2 ? 0.11f : 0.06f, 0.1,
                 [e](Buffer& one) { shaker(one, 0, 1.0f, 900 + uint32_t(e % 4)); });
  }
}

void makeGameMusic(Buffer& b) {
  const double beat = 60.0 / kGameBpm;
  // Fmaj7 | Dm7 | Bbmaj7 | C | Fmaj7 | Dm7 | Gm7 | C7
  const float roots[] = {41, 38, 46, 48, 41, 38, 43, 48};
  const std::vector<float> chords[] = {{57, 60, 64, 65}, {57, 60, 62, 65}, {58, 62, 65, 69}, {55, 60, 64, 67},
                                       {57, 60, 64, 65}, {57, 60, 62, 65}, {58, 62, 65, 67}, {58, 60, 64, 67}};
  // Indexes into the bar's chord, so each chord above must have four notes.
  const int arp[] = {0, 1, 2, 3, 2, 1, 2, 3};

  // Kept apart from `b` until the end, so the echo applies to the arpeggio alone.
  Buffer bells(b.size() / double(kRate), true);
  // The arpeggio repeats a handful of pitches: each bell is struck once here and copied where it sounds.
  std::map<float, Buffer> struck;
  // The first use of a pitch renders a 1.6 s bell at full gain; each use then mixes that copy in
  // at its own level. The exact float key works because the pitches are whole numbers.
  auto strike = [&](double at, float midi, float gain) {
    auto it = struck.find(midi);
    if (it == struck.end()) {
      Buffer one(1.6, false);
      bell(one, 0, midiHz(midi), 1.0f, 0.35f);
      it = struck.emplace(midi, std::move(one)).first;
    }
    bells.mix(it->second, at, gain);
  };
  Stamps stamps;
  for (int bar = 0; bar < kGameBars; ++bar) {
    double t0 = bar * 4 * beat;
    const auto& chord = chords[bar];
    std::string name;
    for (float n : chord) name += std::to_string(int(n)) + "/";
    stamps.put(b, "pad" + name, t0, 1.0f, 4 * beat + 0.3,
               [&](Buffer& one) { padChord(one, 0, 4 * beat - 0.4, chord, 0.04f, 0.6f, 1100); });
    // The second bass note lies an octave above the root in even bars and a fifth above in odd
    // ones: 41 gives 53 in bar 0, 38 gives 45 in bar 1.
    float r = roots[bar], r2 = roots[bar] + (bar % 2 ? 7 : 12);
    stamps.put(b, "bassL" + std::to_string(int(r)), t0, 0.5f, 1.8 * beat + 0.1,
               [&](Buffer& one) { bassNote(one, 0, 1.8 * beat, r, 1.0f); });
    stamps.put(b, "bassS" + std::to_string(int(r2)), t0 + 2.5 * beat, 0.35f, 1.2 * beat + 0.1,
               [&](Buffer& one) { bassNote(one, 0, 1.2 * beat, r2, 1.0f); });
    for (int e = 0; e < 8; ++e) {
      // Played an octave above the pad: bar 0 gives 69, 72, 76, 77, 76, 72, 76, 77.
      float n = chord[size_t(arp[e])] + 12;
      strike(t0 + e * beat / 2, n, e == 0 ? 0.16f : 0.11f);
    }
    // Odd half-beats only, so the shaker never lands on a beat.
    for (int e = 1; e < 8; e += 2)
      stamps.put(b, "shaker" + std::to_string(e), t0 + e * beat / 2, 0.05f, 0.1,
                 [e](Buffer& one) { shaker(one, 0, 1.0f, 500 + uint32_t(e)); });
    stamps.put(b, "kick", t0, 0.3f, 0.6, [](Buffer& one) { kick(one, 0, 1.0f); });
  }
  // Has to follow the bar loop, since it works on what has already been mixed into `bells`.
  echo(bells, beat * 1.5, 0.35f, 0.4f, 2500);
  b.mix(bells, 0, 1.0f);
}


}  // namespace

void registerShellSounds() {
  // A static local is initialised once, so the recipes are added on the first call and later calls
  // do nothing.
  static const bool added = [] {
    SoundBank::add({
        {"AllButtonClick", 0.125, false, 0.55f, makeButtonClick},
        {"CoinCollect", 0.85, false, 0.6f, makeCoinCollect},
        {"CoinsCount", 0.095, false, 0.45f, makeCoinsCount},
        {"WheelTick", 0.05, false, 0.5f, makeWheelTick},
        {"WheelWin", 1.95, false, 0.7f, makeWheelWin},
        {"Countdown", 0.22, false, 0.5f, makeCountdown},
        {"GameOver", 1.94, false, 0.7f, makeGameOver},
        {"Victory", 2.7, false, 0.75f, makeVictory},
        {"Whoosh", 0.47, false, 0.6f, makeWhoosh},
        {"Pop", 0.15, false, 0.6f, makePop},
        {"MenuMusic", loopSeconds(kMenuBpm, kMenuBars), true, 0.5f, makeMenuMusic},
        {"GameMusic", loopSeconds(kGameBpm, kGameBars), true, 0.45f, makeGameMusic},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx
