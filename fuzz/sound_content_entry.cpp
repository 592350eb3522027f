// Fuzz entry of the sound file check: what the first bytes of a file say it holds.
#include <algorithm>
#include <vector>

#include "fuzz_entries.h"
#include "sound_content/sound_content.h"

namespace fuzzing {

// The answer depends only on the checked bytes, a format's answer starts with its magic, and the
// WAV coding and samples are read only from a WAV.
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
  // The samples found lie within the file, and plain PCM reads to one sample per sample's bytes.
  const sound_content::WaveLayout layout = sound_content::ReadWaveLayout(bytes, bytes.size());
  FUZZ_CHECK(layout.dataOffset < 0 || layout.dataOffset + layout.dataBytes <= bytes.size());
  if (sound_content::IsPlainPcm(layout)) {
    std::vector<qint16> samples;
    sound_content::AppendPlainPcm(bytes.sliced(layout.dataOffset, layout.dataBytes), layout,
                                  samples);
    FUZZ_CHECK(qint64(samples.size()) * (layout.bitsPerSample / 8) == layout.dataBytes);
  }
  return 0;
}

}  // namespace fuzzing
