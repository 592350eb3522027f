// What a sound file holds, told from its first bytes, and whether that is what its device type
// plays: a pure check made before anything is decoded.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace sound_content {

enum class SoundContent {
  Wave,       // RIFF/WAVE
  MpegAudio,  // MPEG-1/2 audio layers I to III (mp3), with or without an ID3v2 tag in front
  Midi,       // Standard MIDI File
  Other,      // anything else: playlists, other containers, text, nothing at all
};

// How many first bytes the check looks at; fewer are enough for a short file.
inline constexpr qsizetype kSoundCheckBytes = 4096;

// The content of a file whose first bytes (up to kSoundCheckBytes) are `head`.
SoundContent SniffSoundContent(QByteArrayView head);

// The coding of a RIFF/WAVE file from its format chunk (1 PCM, 3 float, 6 A-law, 7 µ-law, 2 and
// 17 ADPCM, 85 MPEG layer III; an extensible format gives its sub-format), -1 when the first
// bytes hold no format chunk.
int WaveFormatTag(QByteArrayView head);

// The content a device type plays: waveaudio, mpegvideo or sequencer; Other for any other type.
SoundContent ContentOfDeviceType(const QString& type);

}  // namespace sound_content
