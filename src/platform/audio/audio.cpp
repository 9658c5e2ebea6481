#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "platform/core/signal.h"
#include "platform/core/log.h"
#include "platform/core/sequenced_log.h"

namespace zx {

namespace {

constexpr int kChannels = 32;  // voices sounding at once; a new one beyond that replaces the oldest effect

// The machine's output belongs to one Audio at a time; a failed attempt is not repeated.
std::mutex g_deviceMutex;
const void* g_deviceOwner = nullptr;
bool g_deviceFailed = false;


double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int mixVolume(float volume, bool muted) {
  if (muted) return 0;
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct Audio::Impl {
  struct Voice {
    std::string clip;
    float volume = 1;
    bool muted = false;
    bool loop = false;
    float pitch = 1;
    bool pending = false;   // with a device: waiting for its clip to be made
    int channel = -1;       // with a device: the mixer channel it was started on (-1: none was free)
    double started = 0;     // silent: when it started, and for how long it sounds
    double seconds = 0;
    uint64_t order = 0;     // start order, to find the oldest
  };
  struct Chunk {
    std::shared_ptr<const SoundClip> clip;  // owns the samples the chunk points into
    Mix_Chunk* chunk = nullptr;
  };

  SequencedLog* record;
  bool device = false;
  int next = 1;
  uint64_t started = 0;
  std::unordered_map<int, Voice> voices;
  std::vector<int> channelVoice;  // voice id each channel was last started for
  std::map<const SoundClip*, Chunk> chunks;
  std::function<double()> now = steadySeconds;
  Signal<>* frames = nullptr;  // fired once a frame by the app that owns this output: it calls update()
  Subscription frameHook;
  std::function<void(const std::string&)> notice;
  // A notice a player who hears nothing should find: to the owner's log (or standard error).
  void tell(const std::string& line) {
    if (notice) notice(line);
    else std::fprintf(stderr, "zarnimix: %s\n", line.c_str());
  }
  size_t pendingCount = 0;

  bool openDevice() {
    std::lock_guard lock(g_deviceMutex);
    if (g_deviceFailed) return false;
    if (g_deviceOwner) {
      tell("audio: the sound output is in use by another app of this process; this one plays silently");
      return false;
    }
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else if (Mix_OpenAudioDevice(SoundBank::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
      // No conversion allowed: the mixer takes our mono 16-bit clips as they are and SDL adapts the
      // stream to the hardware.
      why = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!why.empty()) {
      g_deviceFailed = true;
      tell("audio: no sound output (" + why + "); sounds play silently");
      return false;
    }
    Mix_AllocateChannels(kChannels);
    channelVoice.assign(kChannels, 0);
    g_deviceOwner = this;
    return true;
  }

  void closeDevice() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks) Mix_FreeChunk(c.chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(g_deviceMutex);
    g_deviceOwner = nullptr;
  }

  Mix_Chunk* chunkFor(const std::shared_ptr<const SoundClip>& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end()) return it->second.chunk;
    // The mixer only reads the samples (no effects are registered), so they are shared, not copied.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(bytes, Uint32(clip->samples.size() * sizeof(int16_t)));
    if (!chunk) return nullptr;
    chunks.emplace(clip.get(), Chunk{clip, chunk});
    return chunk;
  }

  bool owns(const Voice& v, int id) const {
    return v.channel >= 0 && channelVoice[size_t(v.channel)] == id;
  }

  bool playing(int id, const Voice& v) const {
    if (device) return v.pending || (owns(v, id) && Mix_Playing(v.channel));
    return v.loop || now() - v.started < v.seconds;
  }

  // A channel for a new voice: a free one, else the one of the oldest effect (music keeps playing).
  int freeChannel() {
    for (int ch = 0; ch < kChannels; ++ch)
      if (!Mix_Playing(ch)) return ch;
    int oldest = -1;
    uint64_t order = UINT64_MAX;
    for (auto& [id, v] : voices)
      if (!v.loop && owns(v, id) && v.order < order) {
        order = v.order;
        oldest = v.channel;
      }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
  }

  // Puts a voice on a mixer channel (making its clip first if need be: effects are quick to make).
  void startOnDevice(int id, Voice& v) {
    v.pending = false;
    auto pcm = SoundBank::clip(v.clip, v.pitch);
    Mix_Chunk* chunk = pcm ? chunkFor(pcm) : nullptr;
    int ch = chunk ? freeChannel() : -1;
    if (ch < 0) return;
    Mix_Volume(ch, mixVolume(v.volume, v.muted));
    if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) == ch) {
      v.channel = ch;
      channelVoice[size_t(ch)] = id;
    }
  }

  void startPending() {
    if (pendingCount == 0) return;
    pendingCount = 0;
    for (auto& [id, v] : voices) {
      if (!v.pending) continue;
      if (SoundBank::ready(v.clip))
        startOnDevice(id, v);
      else
        ++pendingCount;
    }
  }

  void forgetFinished() {
    for (auto it = voices.begin(); it != voices.end();)
      it = playing(it->first, it->second) ? std::next(it) : voices.erase(it);
  }
};

Audio::Audio(SequencedLog& record, bool openDevice, Signal<>* frames, std::function<void(const std::string&)> notice)
    : impl_(new Impl) {
  impl_->record = &record;
  impl_->notice = std::move(notice);
  if (openDevice) impl_->device = impl_->openDevice();
  // With a device the clips are needed; make them ahead on worker threads so the first play of the
  // music does not wait. Silent playback needs only the clips' lengths, which are known without them.
  if (impl_->device) SoundBank::prepareInBackground();
  if ((impl_->frames = frames)) impl_->frameHook = frames->connect([this] { update(); });
}

Audio::~Audio() {
  impl_->frameHook.reset();
  if (impl_->device) impl_->closeDevice();
  delete impl_;
}

void Audio::update() {
  if (impl_->device) impl_->startPending();
}

int Audio::play(std::string_view clip, float volume, float pitch, bool loop) {
  if (!SoundBank::has(clip)) return 0;
  Impl& m = *impl_;
  m.record->add(std::string(clip));
  if (m.voices.size() > 4 * kChannels) m.forgetFinished();

  int id = m.next++;
  Impl::Voice v;
  v.clip = std::string(clip);
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  v.pitch = pitch;
  v.order = ++m.started;
  if (m.device) {
    m.startPending();
    auto& placed = m.voices.emplace(id, std::move(v)).first->second;
    // Music is long to make: rather than hold up the frame, it starts at the frame its clip is ready.
    if (SoundBank::loops(clip) && !SoundBank::ready(clip)) {
      placed.pending = true;
      ++m.pendingCount;
      SoundBank::prepareInBackground();
    } else {
      m.startOnDevice(id, placed);
    }
    return id;
  }
  v.started = m.now();
  v.seconds = SoundBank::duration(clip, pitch);
  m.voices.emplace(id, std::move(v));
  return id;
}

void Audio::stop(int voice) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  if (impl_->device && impl_->owns(it->second, voice)) {
    Mix_HaltChannel(it->second.channel);
    impl_->channelVoice[size_t(it->second.channel)] = 0;
  }
  impl_->voices.erase(it);
}

void Audio::setVolume(int voice, float volume) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  if (impl_->device && impl_->owns(it->second, voice))
    Mix_Volume(it->second.channel, mixVolume(it->second.volume, it->second.muted));
}

void Audio::setMuted(int voice, bool muted) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  it->second.muted = muted;
  if (impl_->device && impl_->owns(it->second, voice))
    Mix_Volume(it->second.channel, mixVolume(it->second.volume, muted));
}

bool Audio::isPlaying(int voice) const {
  auto it = impl_->voices.find(voice);
  return it != impl_->voices.end() && impl_->playing(voice, it->second);
}

bool Audio::deviceOpen() const { return impl_->device; }

bool Audio::hasClip(std::string_view clip) { return SoundBank::has(clip); }

void Audio::setTimeSource(std::function<double()> nowSeconds) {
  impl_->now = nowSeconds ? std::move(nowSeconds) : std::function<double()>(steadySeconds);
}

}  // namespace zx
