// Fuzz entry of the sound file check: what the first bytes of a file say it holds.
#include <algorithm>

#include "fuzz_entries.h"
#include "sound_content/sound_content.h"

namespace fuzzing {

// The answer depends only on the checked bytes, a format's answer starts with its magic, and the
// WAV coding is read only from a WAV.
int SoundContentEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const sound_content::SoundContent content = sound_content::SniffSoundContent(bytes);
  FUZZ_CHECK(content == sound_content::SniffSoundContent(
                            bytes.first(std::min(bytes.size(), sound_content::kSoundCheckBytes))));
  switch (content) {
    case sound_content::SoundContent::Wave:
      FUZZ_CHECK(bytes.startsWith("RIFF") || bytes.startsWith("RF64"));
      break;
    case sound_content::SoundContent::Midi:
      FUZZ_CHECK(bytes.startsWith("MThd"));
      break;
    case sound_content::SoundContent::MpegAudio:
      FUZZ_CHECK(bytes.startsWith("ID3") || std::uint8_t(bytes[0]) == 0xFF);
      break;
    case sound_content::SoundContent::Other:
      break;
  }
  const int tag = sound_content::WaveFormatTag(bytes);
  FUZZ_CHECK(tag == -1 || content == sound_content::SoundContent::Wave);
  FUZZ_CHECK(tag >= -1 && tag <= 0xFFFF);
  return 0;
}

}  // namespace fuzzing
