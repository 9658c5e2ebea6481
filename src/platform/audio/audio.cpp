// Placeholder until the synthesized sound output lands: silent, but the record is kept.
#include "platform/audio/audio.h"

#include "platform/core/sequenced_log.h"

namespace zx {

struct Audio::Impl {
  SequencedLog* record;
  int next = 1;
};

Audio::Audio(SequencedLog& record, bool) : impl_(new Impl{&record}) {}
Audio::~Audio() { delete impl_; }
int Audio::play(std::string_view clip, float, float, bool) {
  impl_->record->add(std::string(clip));
  return impl_->next++;
}
void Audio::stop(int) {}
void Audio::setVolume(int, float) {}
void Audio::setMuted(int, bool) {}
bool Audio::isPlaying(int) const { return false; }
bool Audio::deviceOpen() const { return false; }
bool Audio::hasClip(std::string_view) { return true; }

}  // namespace zx
