// The kept sounds, looked up by file identity and dropped least recently played first.
#include "sound_cache.h"

namespace sound::gstreamer {

std::shared_ptr<const DecodedSound> SoundCache::Find(const SoundIdentity& identity) {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->identity == identity) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().sound;
    }
  }
  return nullptr;
}

void SoundCache::Keep(const SoundIdentity& identity, std::shared_ptr<const DecodedSound> sound) {
  if (!sound || sound->bytes() > maxSoundBytes_ || sound->frames() == 0) return;
  std::lock_guard lock(mutex_);
  // One entry a path: an older decoding of an edited file is of no more use.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->identity.path == identity.path) {
      bytes_ -= it->sound->bytes();
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  bytes_ += sound->bytes();
  entries_.push_front(Entry{identity, std::move(sound)});
  while (bytes_ > maxBytes_ && entries_.size() > 1) {
    bytes_ -= entries_.back().sound->bytes();
    entries_.pop_back();
  }
}

qint64 SoundCache::KeptBytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

int SoundCache::KeptSounds() const {
  std::lock_guard lock(mutex_);
  return int(entries_.size());
}

}  // namespace sound::gstreamer
