// Fuzz entry of the sound file check: what the first bytes of a file say it holds.
#include <algorithm>

#include "fuzz_entries.h"
#include "sound/sound_content.h"

namespace fuzzing {

// The answer depends only on the checked bytes, a format's answer starts with its magic, and the
// WAV coding is read only from a WAV.
int SoundContentEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const sound::SoundContent content = sound::SniffSoundContent(bytes);
  FUZZ_CHECK(content == sound::SniffSoundContent(
                            bytes.first(std::min(bytes.size(), sound::kSoundCheckBytes))));
  switch (content) {
    case sound::SoundContent::Wave:
      FUZZ_CHECK(bytes.startsWith("RIFF") || bytes.startsWith("RF64"));
      break;
    case sound::SoundContent::Midi:
      FUZZ_CHECK(bytes.startsWith("MThd"));
      break;
    case sound::SoundContent::MpegAudio:
      FUZZ_CHECK(bytes.startsWith("ID3") || std::uint8_t(bytes[0]) == 0xFF);
      break;
    case sound::SoundContent::Other:
      break;
  }
  const int tag = sound::WaveFormatTag(bytes);
  FUZZ_CHECK(tag == -1 || content == sound::SoundContent::Wave);
  FUZZ_CHECK(tag >= -1 && tag <= 0xFFFF);
  return 0;
}

}  // namespace fuzzing
