#include "platform/audio/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/app/app.h"
#include "platform/core/sequenced_log.h"
#include "platform/core/world.h"

namespace zx {
namespace {

std::vector<std::string> texts(const SequencedLog& log) {
  std::vector<std::string> out;
  for (auto& l : log.lines()) out.push_back(l.text);
  return out;
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class AudioTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// With the machine's output (the dummy driver here) and without it, the record is the same: every clip
// started, by name, in order; names the bank does not know play nothing, record nothing and answer 0.
TEST_P(AudioTest, RecordsEveryClipStartedAndNothingUnknown) {
  SequencedLog record;
  Audio audio(record, GetParam());
  EXPECT_EQ(audio.deviceOpen(), GetParam());

  int a = audio.play("AllButtonClick");
  int b = audio.play("RPSWin", 0.5f, 1.5f);
  EXPECT_EQ(audio.play("allbuttonclick"), 0);
  EXPECT_EQ(audio.play("NoSuchSound"), 0);
  EXPECT_EQ(audio.play(""), 0);
  int c = audio.play("AllButtonClick");
  EXPECT_NE(a, 0);
  EXPECT_NE(b, 0);
  EXPECT_NE(c, 0);
  EXPECT_NE(a, c) << "each start is its own voice";
  EXPECT_EQ(texts(record), (std::vector<std::string>{"AllButtonClick", "RPSWin", "AllButtonClick"}));
  EXPECT_FALSE(audio.isPlaying(0));
  EXPECT_TRUE(Audio::hasClip("MenuMusic"));
  EXPECT_FALSE(Audio::hasClip("menumusic"));
}

// A voice sounds until its clip ends (sooner at a higher pitch), a loop until it is stopped; mute and
// volume changes keep it going; stopping an ended or unknown voice is harmless.
TEST_P(AudioTest, VoicesEndWithTheirClipLoopsWhenStopped) {
  SequencedLog record;
  Audio audio(record, GetParam());
  double fake = 0;
  if (!GetParam()) audio.setTimeSource([&] { return fake; });
  auto advance = [&](double s) {
    if (GetParam())
      std::this_thread::sleep_for(std::chrono::duration<double>(s));
    else
      fake += s;
  };

  double pop = SoundBank::duration("Pop");
  // The music first: its first play may wait for its synthesis, longer than the effects last.
  int music = audio.play("GameMusic", 0.3f, 1.0f, true);
  int slow = audio.play("Pop");
  int fast = audio.play("Pop", 1.0f, 2.0f);
  EXPECT_TRUE(audio.isPlaying(slow));
  EXPECT_TRUE(audio.isPlaying(fast));
  EXPECT_TRUE(audio.isPlaying(music));
  audio.setMuted(music, true);
  audio.setVolume(music, 0.8f);

  if (GetParam()) {
    // Real playback: the short one ends first, the loop goes on.
    EXPECT_TRUE(waitUntil([&] { return !audio.isPlaying(fast); }, 2.0));
    EXPECT_TRUE(waitUntil([&] { return !audio.isPlaying(slow); }, 2.0));
  } else {
    advance(pop * 0.75);
    EXPECT_FALSE(audio.isPlaying(fast)) << "twice the pitch, half the length";
    EXPECT_TRUE(audio.isPlaying(slow));
    advance(pop * 0.5);
    EXPECT_FALSE(audio.isPlaying(slow));
  }
  advance(0.3);
  EXPECT_TRUE(audio.isPlaying(music));
  audio.setMuted(music, false);
  EXPECT_TRUE(audio.isPlaying(music));
  audio.stop(music);
  EXPECT_FALSE(audio.isPlaying(music));
  audio.stop(music);
  audio.stop(12345);
  audio.setVolume(12345, 1);
  EXPECT_EQ(texts(record), (std::vector<std::string>{"GameMusic", "Pop", "Pop"}));
}

// More effects at once than there are mixer channels: the newest take the oldest effects' channels,
// never the music's.
TEST_P(AudioTest, ManyEffectsAtOnceKeepTheMusicAndTheNewest) {
  SequencedLog record;
  Audio audio(record, GetParam());
  int music = audio.play("MenuMusic", 0.5f, 1.0f, true);
  int last = 0;
  for (int i = 0; i < 40; ++i) last = audio.play("Victory");
  EXPECT_TRUE(audio.isPlaying(music));
  EXPECT_TRUE(audio.isPlaying(last));
  EXPECT_EQ(record.lines().size(), 41u);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Device" : "Silent"; });

TEST(AudioDevice, BelongsToOneAudioAtATime) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SequencedLog r1, r2, r3;
  {
    Audio first(r1, true);
    Audio second(r2, true);
    ASSERT_TRUE(first.deviceOpen());
    EXPECT_FALSE(second.deviceOpen()) << "the output is already in use";
    EXPECT_NE(second.play("Pop"), 0) << "a silent Audio still plays (and records)";
    EXPECT_EQ(texts(r2), std::vector<std::string>{"Pop"});
  }
  Audio later(r3, true);
  EXPECT_TRUE(later.deviceOpen()) << "free again once its owner is gone";
}

// No output at all (a machine without sound): one clear line in the app's log, silent play with the
// record kept, and no second attempt later in the process. Run in a child process, as the failure is
// remembered process-wide.
// A music loop is long to make: asking for it does not hold up the frame; the app's frames start it on
// the mixer as soon as its clip is ready, and meanwhile it counts as playing.
TEST(AudioDevice, MusicStartsAtTheFrameItsClipIsReady) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SceneRegistry scenes;
  AppOptions o;
  o.dataDir = ":memory:";
  o.audioDevice = true;
  App app(o, scenes);
  ASSERT_TRUE(app.audio().deviceOpen());
  bool wasReady = SoundBank::ready("MenuMusic");
  auto t0 = std::chrono::steady_clock::now();
  int music = app.audio().play("MenuMusic", 0.5f, 1.0f, true);
  auto asked = std::chrono::steady_clock::now() - t0;
  EXPECT_TRUE(app.audio().isPlaying(music));
  if (!wasReady) {
    EXPECT_LT(asked, std::chrono::milliseconds(20)) << "play() waited for the synthesis";
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
  EXPECT_TRUE(waitUntil([&] {
    app.runFrames(1);
    return Mix_Playing(-1) > 0;
  }, 10.0));
  EXPECT_TRUE(app.audio().isPlaying(music));
  app.audio().stop(music);
  EXPECT_FALSE(app.audio().isPlaying(music));
  EXPECT_EQ(Mix_Playing(-1), 0);
}

int missingOutputChild() {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto notices = [](App& app) {
    int n = 0;
    for (auto& l : app.debugLog().lines())
      if (l.text.find("no sound output") != std::string::npos) ++n;
    return n;
  };
  SceneRegistry scenes;
  AppOptions o;
  o.dataDir = ":memory:";
  o.audioDevice = true;
  bool ok = true;
  {
    App app(o, scenes);
    ok &= !app.audio().deviceOpen() && notices(app) == 1;
    ok &= app.audio().play("RPSTap") != 0 && app.soundLog().contains("RPSTap");
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  App again(o, scenes);
  ok &= !again.audio().deviceOpen() && notices(again) == 0;
  return ok ? 0 : 1;
}

TEST(AudioDeathTest, MissingOutputIsOneLogLineAndSilence) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(missingOutputChild()), ::testing::ExitedWithCode(0), "no sound output");
}

// The component: plays on enable when asked to, stops when disabled or destroyed, follows mute and
// volume while sounding, and records through the app like any other sound.
TEST(AudioSourceTest, PlaysWithItsObjectAndFollowsItsSettings) {
  SceneRegistry scenes;
  AppOptions o;
  o.dataDir = ":memory:";
  App app(o, scenes);
  CurrentAppScope scope(app);
  app.audio().setTimeSource([&] { return app.time().unscaledTime(); });

  GameObject* obj;
  AudioSource* music;
  AudioSource* click;
  {
    BuildBatch batch(app.world());
    obj = app.world().create("Music");
    music = obj->addComponent<AudioSource>();
    music->clip = "MenuMusic";
    music->loop = true;
    music->volume = 0.4f;
    music->playOnAwake = true;
    click = obj->addComponent<AudioSource>();
    click->clip = "Pop";
  }
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(click->isPlaying());
  EXPECT_EQ(texts(app.soundLog()), std::vector<std::string>{"MenuMusic"});

  click->play();
  EXPECT_TRUE(click->isPlaying());
  app.advance(0.5);
  EXPECT_FALSE(click->isPlaying()) << "a one-shot ends with its clip";
  EXPECT_TRUE(music->isPlaying()) << "a loop goes on";

  music->setMute(true);
  music->volume = 0.2f;
  app.runFrames(1);
  EXPECT_TRUE(music->isPlaying()) << "muted is silent, not stopped";

  obj->setActive(false);
  EXPECT_FALSE(music->isPlaying());
  obj->setActive(true);
  EXPECT_TRUE(music->isPlaying()) << "plays again on enable";
  EXPECT_EQ(texts(app.soundLog()), (std::vector<std::string>{"MenuMusic", "Pop", "MenuMusic"}));

  click->clip = "NoSuchSound";
  click->play();
  EXPECT_FALSE(click->isPlaying());
  EXPECT_EQ(app.soundLog().lines().size(), 3u);
}

}  // namespace
}  // namespace zx
