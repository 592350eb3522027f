// Sound files as users pass them around: playlists, other formats and special files under the
// names of sounds are refused before any element exists, nothing reaches the network, and opening
// huge files leaves the interface running.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <thread>

#include "sound/gstreamer/mci.h"
#include "sound/snd_api.h"
#include "sound_content/sound_content.h"
#include "sound_test_support.h"
#include "support/test_files.h"

namespace sound::gstreamer {
namespace {

using sound_content::AppendPlainPcm;
using sound_content::IsPlainPcm;
using sound_content::ReadWaveLayout;
using sound_content::SniffSoundContent;
using sound_content::SoundContent;
using sound_content::WaveFormatTag;
using sound_content::WaveLayout;

using namespace std::chrono_literals;

// A TCP server on the loopback address that only counts who connects to it.
class LoopbackServer {
 public:
  // The address is zero-initialised, so bind asks for port 0 and the kernel picks a free one;
  // getsockname then reads back which. The calls are chained in the order a listening socket
  // needs, and the first failure marks the test failed and leaves the port at 0.
  LoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "no loopback server";
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  // A constructor that failed after socket() still leaves a descriptor here, so the check is on
  // the descriptor and not on the port.
  ~LoopbackServer() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

  // Waits at most `waitMs` for connections and returns how many came.
  int Connections(int waitMs) {
    // The kernel completes connections into the listen queue without an accept, so those made
    // before this call are counted too. A test can therefore play its files first and ask
    // afterwards.
    int count = 0;
    QElapsedTimer timer;
    timer.start();
    // With no socket the loop is skipped and the result is 0, which looks like "nobody came"; the
    // failure recorded by the constructor is what keeps such a run from passing.
    while (fd_ >= 0 && timer.elapsed() < waitMs) {
      // The short poll lets the loop look at the elapsed time again at least every 20 ms or so, so
      // the wait overruns `waitMs` by little.
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, 20) > 0) {
        // The listening socket is non-blocking, so a client that has gone between poll and accept
        // gives an error here, not a hang. The connection is closed at once: only the attempt
        // matters, and no reply is sent.
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
          ++count;
          ::close(client);
        }
      }
    }
    return count;
  }

 private:
  int fd_ = -1;
  // In host byte order, as the playlists print it; 0 until the server listens.
  int port_ = 0;
};

// QString::arg replaces every %1, so both segment addresses get the port of the test's own server,
// and following either of them would show up in its count.
QByteArray HlsPlaylist(int port) {
  return QStringLiteral(
             "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\n"
             "http://127.0.0.1:%1/chime.ts\n#EXTINF:10.0,\nhttp://127.0.0.1:%1/chime2.ts\n"
             "#EXT-X-ENDLIST\n")
      .arg(port)
      .toUtf8();
}

// The one BaseURL points at the test's server, so fetching the media the manifest describes would
// be counted as a connection.
QByteArray DashManifest(int port) {
  return QStringLiteral(
             "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
             "type=\"static\" mediaPresentationDuration=\"PT10S\" minBufferTime=\"PT1S\" "
             "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\"><Period><AdaptationSet "
             "mimeType=\"audio/mp4\"><Representation id=\"a\" bandwidth=\"64000\" "
             "codecs=\"mp4a.40.2\"><BaseURL>http://127.0.0.1:%1/a.mp4</BaseURL>"
             "</Representation></AdaptationSet></Period></MPD>\n")
      .arg(port)
      .toUtf8();
}

// A plain playlist that names another local file.
QByteArray LocalPlaylist() {
  // The named file is a real sample, so a layer that followed the playlist would build elements
  // and leave a capture in the sink, though no network is involved.
  return "#EXTM3U\n#EXTINF:1,chime\n" + Sample("step-chime.wav").toUtf8() + "\n";
}

// The first page of an Ogg Vorbis stream: 6 + 20 bytes of page header, then one segment of 0x1E =
// 30 bytes that begins with the Vorbis identification packet. Lengths are given explicitly because
// the literals hold zero bytes; the 10 also takes in the second literal's closing zero.
QByteArray OggStart() {
  return QByteArray("OggS\0\x02", 6) + QByteArray(20, '\0') + QByteArray("\x01\x1e\x01vorbis", 10) +
         QByteArray(64, '\0');
}

// The marker is followed by a STREAMINFO block header, type 0 and length 0x22 = 34, and then by 34
// filler bytes, so the block structure is consistent even though its values mean nothing.
QByteArray FlacStart() {
  return QByteArray("fLaC\0\0\0\x22", 8) + QByteArray(34, '\x11') + QByteArray(64, '\0');
}

// The path is quoted so that spaces stay inside it. All three values go into one arg call, so a %2
// within a path is not replaced in its turn. The command has no "wait"; callers that need it
// append it.
QString Open(const QString& path, const char* type, const char* alias = "h") {
  return QStringLiteral("open \"%1\" type %2 alias %3")
      .arg(path, QLatin1String(type), QLatin1String(alias));
}

// One kind of contents to be written under each device type's ending. The contents are made by a
// function because the server's port is known only once a test runs.
struct HostileCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must capture nothing; contents without
  // an address ignore the port.
  QByteArray (*bytes)(int port);
};

const HostileCase kHostileContents[] = {
    {"hls_playlist", HlsPlaylist},
    {"dash_manifest", DashManifest},
    {"local_playlist", [](int) { return LocalPlaylist(); }},
    {"uri_list",
     [](int port) { return QStringLiteral("http://127.0.0.1:%1/x.wav\n").arg(port).toUtf8(); }},
    {"ogg", [](int) { return OggStart(); }},
    {"flac", [](int) { return FlacStart(); }},
    {"empty", [](int) { return QByteArray(); }},
};

// Ties a file ending to the device type that the open command names, so that each file is opened
// as the kind of sound its name claims to be.
struct DeviceType {
  const char* ending;
  const char* type;
  const char* otherTypeSample;  // a real sound of another device type under this ending
};
const DeviceType kDeviceTypes[] = {{"wav", "waveaudio", "terminus.mid"},
                                   {"mid", "sequencer", "step-chime.wav"},
                                   {"mp3", "mpegvideo", "route-chime.wav"}};

// Each device type gets the seven contents of the table, a genuine sound of another type, a folder
// and a FIFO: ten files, thirty opens in all. They share one command layer, so the checks after
// the loops cover every open together.
TEST(HostileSoundFiles, AreRefusedAsNotAudioBeforeAnyElementExists) {
  QTemporaryDir dir;
  LoopbackServer server;
  ObservedMci observed;
  for (const DeviceType& device : kDeviceTypes) {
    QList<std::pair<QString, QString>> files;  // what, path
    for (const HostileCase& c : kHostileContents) {
      const QString name =
          QStringLiteral("%1.%2").arg(QLatin1String(c.name), QLatin1String(device.ending));
      files.append({name, testsupport::WriteTestFile(dir.path(), name, c.bytes(server.port()))});
    }
    const QString other = QStringLiteral("other-type.") + QLatin1String(device.ending);
    files.append({other, testsupport::WriteTestFile(dir.path(), other,
                                                    SampleBytes(device.otherTypeSample))});
    const QString folder = dir.filePath(QStringLiteral("folder.") + QLatin1String(device.ending));
    // The folder carries a sound's ending, so its name alone does not give it away.
    ASSERT_TRUE(QDir().mkpath(folder));
    files.append({QStringLiteral("folder"), folder});
    const QString fifo = dir.filePath(QStringLiteral("fifo.") + QLatin1String(device.ending));
    // Opening a FIFO for reading normally blocks until a writer appears, and here none ever does;
    // the time limit below would catch that.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    files.append({QStringLiteral("fifo"), fifo});

    for (const auto& [what, path] : files) {
      SCOPED_TRACE(what.toStdString());
      QElapsedTimer timer;
      timer.start();
      EXPECT_EQ(observed.mci.mciSendString(Open(path, device.type) + " wait"),
                mcierr::kInvalidFile);
      EXPECT_LT(timer.elapsed(), 1000);  // a FIFO with no writer does not hold the open
      // A refused open must not leave its alias behind: "h" is unknown here, and the next file can
      // be opened under the same alias.
      EXPECT_EQ(observed.mci.mciSendString(QStringLiteral("play h from 0 wait")),
                mcierr::kInvalidDeviceName);
    }
  }
  EXPECT_TRUE(observed.Elements().isEmpty()) << observed.Elements().join(' ').toStdString();
  EXPECT_TRUE(observed.sink->Captures().isEmpty());
  // Waits another 300 ms, so that a connection started late by a background thread is counted as
  // well.
  EXPECT_EQ(server.Connections(300), 0);
}

// The same files through the sound player as the route-setting sound plays them: nothing plays
// and nobody is asked for anything on the network.
TEST(HostileSoundFiles, ThroughTheSoundPlayerReachNoServer) {
  QTemporaryDir dir;
  LoopbackServer server;
  ObservedMci observed;
  platform::InstantEventClock clock;
  // The player sends its commands through the same observed layer, so the elements and captures
  // seen below are those its own plays caused.
  SndAPI player(observed.mci, QStringLiteral("SRM-84"), clock);
  for (const DeviceType& device : kDeviceTypes) {
    for (const HostileCase& c : kHostileContents) {
      const QString name =
          QStringLiteral("chime-%1.%2").arg(QLatin1String(c.name), QLatin1String(device.ending));
      // SndPlay's result is not looked at here; the test rests on what reached the element list,
      // the sink and the server.
      player.SndPlay(testsupport::WriteTestFile(dir.path(), name, c.bytes(server.port())),
                     QStringLiteral("S1"), -1, 0);
    }
  }
  EXPECT_TRUE(observed.Elements().isEmpty()) << observed.Elements().join(' ').toStdString();
  EXPECT_TRUE(observed.sink->Captures().isEmpty());
  EXPECT_EQ(server.Connections(300), 0);
}

// Every sample sound is decoded from the checked file by the one parser and decoder of its type
// (a MIDI file by the synthesiser in the renderer process, whose samples are read raw) and plays
// through the channel's appsrc, converters, volume and sink: no element of the contents' choosing.
TEST(HostileSoundFiles, SampleSoundsGoThroughTheFixedChainOfTheirType) {
  // The element names are compared as one joined string, so an extra, missing or reordered element
  // fails the case. The MP3 entry lists two runs of elements: the channel from appsrc to bin, then
  // the decoder from fdsrc to appsink.
  const struct {
    const char* file;
    const char* type;
    const char* chain;
  } cases[] = {
      // Plain PCM, which the layer reads itself.
      {"step-chime.wav", "waveaudio", "appsrc audioconvert audioresample volume bin"},
      {"tape-chime.mp3", "mpegvideo",
       "appsrc audioconvert audioresample volume bin "
       "fdsrc queue mpegaudioparse mpg123audiodec audioconvert appsink"},
      // The renderer's samples are read from its output as they are.
      {"terminus.mid", "sequencer", "appsrc audioconvert audioresample volume bin"},
  };
  for (const auto& c : cases) {
    // A new layer for each file keeps the element list and the captures to that file alone.
    ObservedMci observed;
    EXPECT_EQ(observed.mci.mciSendString(Open(Sample(c.file), c.type)), 0u) << c.file;
    EXPECT_EQ(observed.mci.mciSendString(QStringLiteral("play h from 0 wait")), 0u) << c.file;
    EXPECT_EQ(observed.Elements().join(' '), QLatin1String(c.chain)) << c.file;
    ASSERT_EQ(observed.sink->Captures().size(), 1) << c.file;
    // Out of a 16-bit maximum of 32767, this peak shows that real sound came out and not silence
    // of the right length.
    EXPECT_GT(observed.sink->Captures()[0].peak(), 2000) << c.file;
  }
}

// A WAV that another program is still writing: refused or played through the fixed chain, and a
// synchronous play of it ends.
TEST(HostileSoundFiles, AFileThatGrowsWhileReadNeitherBlocksNorLeavesTheChain) {
  // Declared before the thread, so the folder is removed only after the writer has been joined.
  QTemporaryDir dir;
  const QString path = testsupport::WriteTestFile(dir.path(), QStringLiteral("growing.wav"),
                                                  SampleBytes("key-click.wav"));
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    QFile file(path);
    if (!file.open(QIODevice::Append)) return;
    const QByteArray silence(512, '\0');
    // Adds at most 20000 x 512 bytes, about 10 MB, with pauses that make it last two seconds or
    // more; the flag ends it sooner once the attempts are done.
    for (int i = 0; i < 20000 && writing; ++i) {
      file.write(silence);
      file.flush();
      std::this_thread::sleep_for(100us);
    }
  });
  // The checks in this loop are EXPECTs on purpose: an ASSERT would return past the join below,
  // and destroying a thread that is still joinable ends the whole program.
  for (int attempt = 0; attempt < 5; ++attempt) {
    ObservedMci observed;
    QElapsedTimer timer;
    timer.start();
    const quint32 rc = observed.mci.mciSendString(Open(path, "waveaudio"));
    // Both outcomes are right, because the open may meet the file at any moment of its growth;
    // what is fixed is the chain used when it does open.
    EXPECT_TRUE(rc == 0 || rc == mcierr::kInvalidFile) << rc;
    if (rc == 0) {
      observed.mci.mciSendString(QStringLiteral("play h from 0 wait"));
      EXPECT_EQ(observed.Elements().join(' '),
                QStringLiteral("appsrc audioconvert audioresample volume bin"));
    }
    EXPECT_LT(timer.elapsed(), 8000);
  }
  // The flag must be cleared before the join, or the join would wait for all the remaining writes.
  writing = false;
  writer.join();
}

TEST(SoundContent, TellsTheThreeFormatsFromTheirFirstBytes) {
  const QByteArray mpegFrame("\xFF\xFB\x90\x64", 4);  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz
  // A frame of this header is 144 x 128000 / 44100 = 417 bytes long, rounded down. Four header
  // bytes and 413 zeros put the second header exactly where the first says it must be.
  const QByteArray twoFrames = mpegFrame + QByteArray(413, '\0') + mpegFrame;
  // One frame header is not enough: the next must follow at the computed place. ID3 sizes hold
  // seven bits a byte, so 0x0A skips 10 bytes, 00 01 00 00 means 16384, and 0x80 is invalid. A tag
  // reaching past the given bytes is accepted on its own. The reserved_rate byte 0x9C has both
  // sample-rate bits set, a value MPEG reserves.
  const struct {
    const char* name;
    QByteArray head;
    SoundContent content;
  } cases[] = {
      {"wave_sample", SampleBytes("step-chime.wav"), SoundContent::Wave},
      {"mp3_sample", SampleBytes("tape-chime.mp3"), SoundContent::MpegAudio},
      {"midi_sample", SampleBytes("terminus.mid"), SoundContent::Midi},
      {"mp3_two_frames", twoFrames, SoundContent::MpegAudio},
      {"mp3_second_frame_missing", mpegFrame + QByteArray(413, '\0') + "RIFF", SoundContent::Other},
      {"mp3_after_id3_tag",
       QByteArray("ID3\x03\0\0\0\0\0\x0A", 10) + QByteArray(10, '\0') + twoFrames,
       SoundContent::MpegAudio},
      {"id3_tag_longer_than_the_check", QByteArray("ID3\x04\0\0\0\x01\0\0", 10),
       SoundContent::MpegAudio},
      {"id3_bad_size_byte", QByteArray("ID3\x03\0\0\x80\0\0\0", 10) + twoFrames,
       SoundContent::Other},
      {"adts_aac", QByteArray("\xFF\xF1\x50\x80", 4) + QByteArray(64, '\0'), SoundContent::Other},
      {"reserved_rate", QByteArray("\xFF\xFB\x9C\x64", 4) + QByteArray(64, '\0'),
       SoundContent::Other},
      {"midi_no_tracks", QByteArray("MThd\0\0\0\x06\0\0\0\0\0\x60", 14), SoundContent::Other},
      {"rmid_riff", QByteArray("RIFF\0\0\0\0RMIDdata", 16), SoundContent::Other},
      {"ogg", OggStart(), SoundContent::Other},
      {"flac", FlacStart(), SoundContent::Other},
      {"hls", HlsPlaylist(80), SoundContent::Other},
      {"nothing", QByteArray(), SoundContent::Other},
      {"riff_cut_short", QByteArray("RIFF\0\0\0", 7), SoundContent::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SniffSoundContent(c.head), c.content) << c.name;
  }
  EXPECT_EQ(WaveFormatTag(SampleBytes("step-chime.wav")), 1);
  // The LIST chunk has an odd size of 3, so a pad byte precedes the format chunk; without skipping
  // it the tag would be missed. Only the first two of the format's 16 declared bytes are present,
  // which is enough to read 7.
  EXPECT_EQ(
      WaveFormatTag(QByteArray("RIFF\0\0\0\0WAVELIST\x03\0\0\0abc\0fmt \x10\0\0\0\x07\0", 34)), 7);
  // The chunk's name is there but its size is not, so there is no tag to read and the answer is
  // -1.
  EXPECT_EQ(WaveFormatTag(QByteArray("RIFF\0\0\0\0WAVEfmt ", 16)), -1);
}

// The chunks of WAV files as they come: where the samples are, how many whole frames the file
// holds, and whether the layer reads them itself, with the 16-bit samples it reads.
TEST(WaveLayout, FindsTheSamplesWhereverTheChunksPutThem) {
  // Little-endian 16-bit samples 1, -1, -32768 and 32767: both ends of the range and both signs,
  // so swapped bytes or a lost sign would show.
  const QByteArray pcm16("\x01\x00\xFF\xFF\x00\x80\xFF\x7F", 8);
  // The format chunk has the extensible tag 0xFFFE, and the real coding, 1, stands in the first
  // two bytes of the subformat. Its body is 40 bytes, 48 with the chunk header, hence 12 + 48 + 8
  // for the data offset below.
  const QByteArray extensible = RiffChunk(
      "fmt ", Le(0xFFFE, 2) + Le(1, 2) + Le(22050, 4) + Le(44100, 4) + Le(2, 2) + Le(16, 2) +
                  Le(22, 2) + Le(16, 2) + Le(4, 4) + Le(1, 2) + QByteArray(14, '\0'));
  const struct {
    const char* name;
    QByteArray bytes;
    // The coding after an extensible header has been resolved, or -1 when no complete format was
    // read.
    int formatTag;
    int channels;
    // Counted from the start of the file to the first sample. In the odd-chunk case: 12 for the
    // RIFF header, 8 + 3 + 1 for junk, 24 for the format, 8 + 5 + 1 for LIST and 8 for the data
    // header, 70 in all. It is -1 when no data chunk follows a format.
    qint64 dataOffset;
    // Limited to what the file holds and cut to whole frames. Six bytes present under a declared
    // 1000 give 4 with 4-byte stereo frames; eight bytes give 6 with the 6-byte frames of three
    // channels.
    qint64 dataBytes;
    // True in the cases of one or two channels of 8-bit or 16-bit PCM whose data was found; float,
    // 24-bit and three-channel files have a layout but are not plain.
    bool plain;
    // Channels stay interleaved. Unsigned 8-bit values are centred on 0x80 and scaled by 256, so
    // 0xFF becomes (255 - 128) x 256 = 32512 and 0x81 becomes 256. Empty where the file is not
    // plain.
    std::vector<qint16> samples;
  } cases[] = {
      {"pcm16_mono",
       WaveFile({FormatChunk(1, 1, 22050, 16), RiffChunk("data", pcm16)}),
       1,
       1,
       44,
       8,
       true,
       {1, -1, -32768, 32767}},
      {"odd_chunks_padded_before_and_after_the_format",
       WaveFile({RiffChunk("junk", "abc"), FormatChunk(1, 2, 22050, 16), RiffChunk("LIST", "INFOx"),
                 RiffChunk("data", pcm16)}),
       1,
       2,
       12 + 12 + 24 + 14 + 8,
       8,
       true,
       {1, -1, -32768, 32767}},
      {"pcm8_unsigned_stereo",
       WaveFile({FormatChunk(1, 2, 8000, 8), RiffChunk("data", QByteArray("\x80\xFF\x00\x81", 4))}),
       1,
       2,
       44,
       4,
       true,
       {0, 32512, -32768, 256}},
      {"data_longer_than_the_file_in_whole_frames",
       WaveFile({FormatChunk(1, 2, 22050, 16), RiffChunk("data", pcm16.left(6), 1000)}),
       1,
       2,
       44,
       4,
       true,
       {1, -1}},
      {"extensible_pcm",
       WaveFile({extensible, RiffChunk("data", pcm16)}),
       1,
       1,
       12 + 48 + 8,
       8,
       true,
       {1, -1, -32768, 32767}},
      {"data_before_the_format",
       WaveFile({RiffChunk("data", pcm16), FormatChunk(1, 1, 22050, 16)}),
       1,
       1,
       -1,
       0,
       false,
       {}},
      {"float",
       WaveFile({FormatChunk(3, 1, 22050, 32), RiffChunk("data", pcm16)}),
       3,
       1,
       44,
       8,
       false,
       {}},
      {"pcm24",
       WaveFile({FormatChunk(1, 1, 22050, 24), RiffChunk("data", pcm16.left(6))}),
       1,
       1,
       44,
       6,
       false,
       {}},
      {"three_channels",
       WaveFile({FormatChunk(1, 3, 22050, 16), RiffChunk("data", pcm16)}),
       1,
       3,
       44,
       6,
       false,
       {}},
      {"format_cut_short",
       QByteArray("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01", 21),
       -1,
       0,
       -1,
       0,
       false,
       {}},
      {"not_riff", QByteArray("RIFX\0\0\0\0WAVE", 12), -1, 0, -1, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WaveLayout layout = ReadWaveLayout(c.bytes, c.bytes.size());
    EXPECT_EQ(layout.formatTag, c.formatTag);
    EXPECT_EQ(layout.channels, c.channels);
    EXPECT_EQ(layout.dataOffset, c.dataOffset);
    EXPECT_EQ(layout.dataBytes, c.dataBytes);
    EXPECT_EQ(IsPlainPcm(layout), c.plain);
    // Files that are not plain may have an offset of -1, which must not reach the slice below.
    if (!c.plain) continue;
    std::vector<qint16> samples;
    AppendPlainPcm(QByteArrayView(c.bytes).sliced(layout.dataOffset, layout.dataBytes), layout,
                   samples);
    EXPECT_EQ(samples, c.samples);
  }
}

// A file whose coding the WAV device does not decode plays nothing.
TEST(HostileSoundFiles, AWaveOfAnUnknownCodingIsRefused) {
  QTemporaryDir dir;
  QByteArray bytes = SampleBytes("key-click.wav");
  const qsizetype fmt = bytes.indexOf("fmt ");
  // A missing chunk gives -1, and the writes below would then change bytes of the RIFF header
  // instead.
  ASSERT_GT(fmt, 0);
  // The coding tag is the first field of the chunk's body, 8 bytes after its name: 4 for the name
  // and 4 for the size. Everything else in the file stays a valid WAV.
  bytes[fmt + 8] = char(0x61);  // a coding of no decoder of the chain
  bytes[fmt + 9] = 0;
  ObservedMci observed;
  EXPECT_EQ(observed.mci.mciSendString(
                Open(testsupport::WriteTestFile(dir.path(), "coded.wav", bytes), "waveaudio")),
            mcierr::kInvalidFile);
  EXPECT_TRUE(observed.Elements().isEmpty());
}

// A WAV header before `bytes` bytes of silence, written sparse.
QString HugeWave(const QString& folder, qint64 bytes) {
  const QString path = QDir(folder).filePath(QStringLiteral("huge.wav"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // RIFF sizes are little-endian whatever the machine, so the bytes are laid out by hand, lowest
  // first.
  const auto le32 = [](quint32 v) {
    const char le[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(le, 4);
  };
  // The size fields have 32 bits; the 500 MB used here fits, and `bytes` must stay below 4 GB less
  // the 36 header bytes added next.
  const quint32 data = quint32(bytes);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make the 36. The format is mono 16-bit PCM at 22050 Hz, 44100 bytes a second, so
  // 500 MB would play for over three hours.
  file.write("RIFF" + le32(data + 36) + "WAVEfmt " + le32(16) +
             QByteArray("\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0", 16) + "data" +
             le32(data));
  file.resize(44 + bytes);
  return path;
}

// A Standard MIDI File of about `bytes` bytes of short notes.
QString LongMidi(const QString& folder, qsizetype bytes) {
  QByteArray track;
  track.reserve(bytes);
  while (track.size() < bytes) {
    // Every pass adds 8 bytes, so size / 8 is the number of the note, and the pitch climbs from 48
    // to 71 and starts again.
    const char note = char(48 + track.size() / 8 % 24);
    // Note on at once, then note off 0x10 = 16 ticks later. With 96 ticks to the quarter note and
    // the default tempo that is about 83 ms a note, so 4 MB of them last for hours.
    track += QByteArray("\x00\x90", 2) + note + char(0x50) + QByteArray("\x10\x80", 2) + note +
             char(0x40);
  }
  // The end-of-track event is required and belongs to the track, so it is added before the length
  // is taken.
  track += QByteArray("\x00\xFF\x2F\x00", 4);
  const quint32 length = quint32(track.size());
  // MIDI lengths are big-endian, highest byte first, unlike those of the WAV above.
  const char lengthBytes[] = {char(length >> 24), char(length >> 16), char(length >> 8),
                              char(length)};
  const QByteArray header =
      QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk", 18) + QByteArray(lengthBytes, 4);
  return testsupport::WriteTestFile(folder, QStringLiteral("long.mid"), header + track);
}

// The interface thread goes on: opening a 500 MB WAV and a 4 MB MIDI returns at once and an
// event-loop probe keeps ticking while they are prepared and play.
TEST(SoundResponsiveness, OpeningHugeFilesKeepsTheEventLoopTicking) {
  QTemporaryDir dir;
  const QString wave = HugeWave(dir.path(), 500LL * 1024 * 1024);
  const QString midi = LongMidi(dir.path(), 4 * 1024 * 1024);
  // With sync=true the fakesink takes samples at the pace of the clock, so the sounds are still
  // playing while the probe runs and no audio device is needed.
  GstMci mci(SinkFromDescription(QStringLiteral("fakesink sync=true")));
  platform::InstantEventClock clock;
  SndAPI player(mci, QStringLiteral("SRM-84"), clock);

  QElapsedTimer clockOfProbe;
  clockOfProbe.start();
  qint64 lastTick = 0;
  qint64 longestGap = 0;
  int ticks = 0;
  QTimer probe;
  probe.setInterval(10);
  // The timer fires only when events are processed, so a call that blocks this thread appears as
  // one long gap at the next tick.
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clockOfProbe.elapsed();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
    ++ticks;
  });
  probe.start();
  const auto spin = [](int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  // Lets the probe tick before the first open, so that the gap around that open is measured from a
  // recent tick.
  spin(50);
  for (const QString& path : {wave, midi}) {
    QElapsedTimer call;
    call.start();
    // The two files play under different names, so the MIDI is opened while the WAV, hours long,
    // has not ended.
    player.SndPlay(path, path == wave ? QStringLiteral("S2") : QStringLiteral("S3"), 0, 0);
    EXPECT_LT(call.elapsed(), 1000) << path.toStdString();
    spin(300);
  }
  probe.stop();
  // Bounds far from a blocked open (seconds) and far from a loaded machine's slowest ticks.
  EXPECT_GT(ticks, 3);
  EXPECT_LT(longestGap, 1000);
  // Neither sound comes to its end by itself within the test, so both are closed while the player
  // and its layer still exist.
  player.SndCloseAll();
}

// A synchronous sound holds the caller for about its own length, and repaints go on meanwhile.
TEST(SoundResponsiveness, ASynchronousSoundWaitsForItsOwnLengthOnly) {
  GstMci mci(SinkFromDescription(QStringLiteral("fakesink sync=true")));
  int repaints = 0;
  // The hook runs while a command waits; counting its calls stands in for the repainting a window
  // would do then.
  mci.SetWaitHook([&] { ++repaints; });
  platform::InstantEventClock clock;
  SndAPI player(mci, QStringLiteral("SRM-84"), clock);
  QElapsedTimer timer;
  timer.start();
  player.SndPlay(Sample("tone-half-second.wav"), QStringLiteral("S2"), -1, 0);
  // The lower bound, a little under the half second of the sample, shows that the call waited for
  // the sound; the upper one allows for start-up on a busy machine.
  EXPECT_GT(timer.elapsed(), 400);
  EXPECT_LT(timer.elapsed(), 2000);
  // More than ten calls in about half a second means the hook ran repeatedly during the wait, not
  // just once at its start or end.
  EXPECT_GT(repaints, 10);
}

}  // namespace
}  // namespace sound::gstreamer
