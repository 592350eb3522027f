// Sounds decoded once and kept as 16-bit PCM for the next plays of the same, unchanged file.
#pragma once

#include <sys/mman.h>

#include <QByteArray>
#include <QtGlobal>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace sound::gstreamer {

// What makes a file the same file: its path, where it lives on disk, its size and its last
// change. A file edited or replaced under the same name is decoded again.
struct SoundIdentity {
  QByteArray path;
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 modifiedNs = 0;
  friend bool operator==(const SoundIdentity&, const SoundIdentity&) = default;
};

// Memory of kept samples, in mappings of its own: a sound dropped, or outgrown while it is
// collected, goes back to the system whole instead of leaving holes in the threads' heaps.
template <typename T>
struct PageAllocator {
  using value_type = T;
  PageAllocator() = default;
  template <typename U>
  PageAllocator(const PageAllocator<U>&) {}
  T* allocate(size_t count) {
    void* pages = ::mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(pages);
  }
  void deallocate(T* pages, size_t count) { ::munmap(pages, count * sizeof(T)); }
  friend bool operator==(const PageAllocator&, const PageAllocator&) { return true; }
};

// A whole sound as interleaved signed 16-bit samples; never changed once made.
struct DecodedSound {
  int rate = 0;
  int channels = 0;
  std::vector<qint16, PageAllocator<qint16>> samples;
  qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
  qint64 bytes() const { return qint64(samples.size() * sizeof(qint16)); }
};

// A sound of at most this much PCM is kept: about 24 s of CD-quality stereo, longer than any chime
// or jingle; longer sounds (songs) are decoded from the file at every play instead.
inline constexpr qint64 kMaxKeptSoundBytes = 4 * 1024 * 1024;
// All kept sounds together; the least recently played go first.
inline constexpr qint64 kMaxKeptBytes = 16 * 1024 * 1024;

// Shared by the channels, which look sounds up and add them from their own threads.
class SoundCache {
 public:
  explicit SoundCache(qint64 maxSoundBytes = kMaxKeptSoundBytes, qint64 maxBytes = kMaxKeptBytes)
      : maxSoundBytes_(maxSoundBytes), maxBytes_(maxBytes) {}

  // The kept sound of the file, marked as just played; null when there is none.
  std::shared_ptr<const DecodedSound> Find(const SoundIdentity& identity);
  // Keeps `sound` for `identity` when it is small enough, in place of what the path held before.
  void Keep(const SoundIdentity& identity, std::shared_ptr<const DecodedSound> sound);

  qint64 KeptBytes() const;
  int KeptSounds() const;

 private:
  struct Entry {
    SoundIdentity identity;
    std::shared_ptr<const DecodedSound> sound;
  };
  qint64 maxSoundBytes_;
  qint64 maxBytes_;
  mutable std::mutex mutex_;
  std::list<Entry> entries_;  // most recently played first
  qint64 bytes_ = 0;
};

}  // namespace sound::gstreamer
