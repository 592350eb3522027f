// The command-string layer: parsing, and real decoding over GStreamer into test sinks.
#include "sound/gstreamer/mci.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include "sound/snd_api.h"
#include "sound/wav_file.h"
#include "sound_test_support.h"
#include "support/test_files.h"

namespace sound::gstreamer {
namespace {

using namespace std::chrono_literals;

TEST(MciCommand, ParsesTheCommandsOfTheSoundPlayer) {
  const struct {
    const char* name;
    const char* command;
    quint32 rc;
    MciCommand expected;
  } cases[] = {
      {"open_quoted_with_blank",
       "open \"a b/c.wav\" type waveaudio alias SRM-84S1 wait",
       0,
       {MciCommand::Verb::Open, "a b/c.wav", "waveaudio", "SRM-84S1", true, -1}},
      {"open_upper_case_keywords",
       "OPEN x.mid TYPE Sequencer ALIAS m",
       0,
       {MciCommand::Verb::Open, "x.mid", "sequencer", "m", false, -1}},
      {"play_from_0_wait",
       "play SRM-84S2 from 0 wait",
       0,
       {MciCommand::Verb::Play, "SRM-84S2", "", "", true, 0}},
      {"play_plain", "play S1", 0, {MciCommand::Verb::Play, "S1", "", "", false, -1}},
      {"stop", "stop S1", 0, {MciCommand::Verb::Stop, "S1", "", "", false, -1}},
      {"close", "close S1", 0, {MciCommand::Verb::Close, "S1", "", "", false, -1}},
      {"unclosed_quote", "open \"a.wav type waveaudio", mcierr::kNoClosingQuote, {}},
      {"unknown_verb", "record S1", mcierr::kUnrecognizedCommand, {}},
      {"empty", "  ", mcierr::kUnrecognizedCommand, {}},
      {"no_alias", "play", mcierr::kMissingParameter, {}},
      {"unknown_keyword", "play S1 loudly", mcierr::kUnrecognizedKeyword, {}},
      {"from_without_number", "play S1 from", mcierr::kMissingParameter, {}},
      {"type_on_play", "play S1 type waveaudio", mcierr::kUnrecognizedKeyword, {}},
  };
  for (const auto& c : cases) {
    MciCommand parsed;
    EXPECT_EQ(ParseMciCommand(QString::fromUtf8(c.command), parsed), c.rc) << c.name;
    if (c.rc == 0) {
      EXPECT_EQ(parsed, c.expected) << c.name;
    }
  }
}

TEST(GstMci, ErrorCodesForWhatCannotPlay) {
  QTemporaryDir dir;
  QFile text(dir.filePath("not-sound.wav"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("This is a text file, not a sound.\r\n");
  text.close();
  GstMci mci(std::make_shared<CaptureSink>(false));
  const QString wav = Sample("key-click.wav");
  EXPECT_EQ(mci.mciSendString("open \"" + text.fileName() + "\" type waveaudio alias t wait"),
            mcierr::kInvalidFile);
  EXPECT_EQ(mci.mciSendString("open \"" + dir.filePath("none.wav") + "\" type waveaudio alias t"),
            mcierr::kFileNotFound);
  EXPECT_EQ(mci.mciSendString("open \"" + wav + "\" type cdaudio alias t wait"),
            mcierr::kInvalidDeviceName);
  EXPECT_EQ(mci.mciSendString("play nobody from 0"), mcierr::kInvalidDeviceName);
  EXPECT_EQ(mci.mciSendString("stop nobody"), mcierr::kInvalidDeviceName);
  EXPECT_EQ(mci.mciSendString("close nobody"), mcierr::kInvalidDeviceName);
  EXPECT_EQ(mci.mciSendString("open \"" + wav + "\" type waveaudio alias t wait"), 0u);
  EXPECT_EQ(mci.mciSendString("open \"" + wav + "\" type waveaudio alias T wait"),
            mcierr::kDuplicateAlias);
  EXPECT_EQ(mci.mciSendString("play T from 0 wait"), 0u);
  EXPECT_EQ(mci.mciSendString("close t"), 0u);
  EXPECT_EQ(mci.mciSendString("close t"), mcierr::kInvalidDeviceName);
}

TEST(GstMci, SynchronousPlayReturnsWhenTheSoundHasEnded) {
  auto sink = std::make_shared<CaptureSink>(true);
  GstMci mci(sink);
  platform::InstantEventClock clock;
  SndAPI player(mci, "SRM-84", clock);
  QElapsedTimer timer;
  timer.start();
  player.SndPlay(Sample("tone-half-second.wav"), "S2", -1, 0);
  EXPECT_GT(timer.elapsed(), 350);  // not at once: about the half second of the sound
  ASSERT_EQ(sink->Captures().size(), 1);
  EXPECT_NEAR(sink->Captures()[0].seconds(), 0.5, 0.05);
  timer.restart();
  player.SndPlay(Sample("tone-half-second.wav"), "S2", 0, 0);
  EXPECT_LT(timer.elapsed(), 350);  // an asynchronous play returns while the sound goes on
}

TEST(GstMci, SecondAsynchronousPlayOnOneChannelRestartsTheSound) {
  auto sink = std::make_shared<CaptureSink>(true);
  GstMci mci(sink);
  platform::InstantEventClock clock;
  SndAPI player(mci, "SRM-84", clock);
  player.SndPlay(Sample("tone-half-second.wav"), "S1", 0, 0);
  ASSERT_TRUE(sink->WaitForFirstBuffer(0, 3s));
  std::this_thread::sleep_for(150ms);
  player.SndPlay(Sample("tone-half-second.wav"), "S1", 0, 0);
  ASSERT_TRUE(sink->WaitForFirstBuffer(1, 3s));
  std::this_thread::sleep_for(800ms);
  const auto captures = sink->Captures();
  ASSERT_EQ(captures.size(), 2);
  EXPECT_LT(captures[0].seconds(), 0.45);  // the first was cut off by the close
  EXPECT_EQ(captures[1].firstTimestampNs, 0);
  EXPECT_NEAR(captures[1].seconds(), 0.5, 0.05);  // the second played from the beginning
}

TEST(GstMci, ChannelsOneAndTwoOverlap) {
  auto sink = std::make_shared<CaptureSink>(true);
  GstMci mci(sink);
  platform::InstantEventClock clock;
  SndAPI player(mci, "SRM-84", clock);
  player.SndPlay(Sample("tone-half-second.wav"), "S1", 0, 0);
  player.SndPlay(Sample("step-chime.wav"), "S2", 0, 0);
  ASSERT_TRUE(sink->WaitForFirstBuffer(1, 3s));
  std::this_thread::sleep_for(900ms);
  const auto captures = sink->Captures();
  ASSERT_EQ(captures.size(), 2);
  EXPECT_LT(captures[1].firstArrival, captures[0].lastArrival);
  EXPECT_LT(captures[0].firstArrival, captures[1].lastArrival);
  EXPECT_NEAR(captures[0].seconds(), 0.5, 0.05);
}

TEST(GstMci, MidAndMp3DecodeToSound) {
  const struct {
    const char* file;
    double minSeconds;
  } cases[] = {{"terminus.mid", 1.0}, {"tape-chime.mp3", 1.2}, {"route-chime.wav", 0.9}};
  for (const auto& c : cases) {
    auto sink = std::make_shared<CaptureSink>(false);
    GstMci mci(sink);
    platform::InstantEventClock clock;
    SndAPI player(mci, "SRM-84", clock);
    player.SndPlay(Sample(c.file), "S3", -1, 0);
    ASSERT_EQ(sink->Captures().size(), 1) << c.file;
    EXPECT_GT(sink->Captures()[0].peak(), 2000) << c.file;
    EXPECT_GT(sink->Captures()[0].seconds(), c.minSeconds) << c.file;
  }
}

QString OpenCommand(const QString& path, const char* type, const char* alias) {
  return QStringLiteral("open \"%1\" type %2 alias %3")
      .arg(path, QLatin1String(type), QLatin1String(alias));
}

// The libraries mapped into this process.
QByteArray LoadedLibraries() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

constexpr const char* kChannelElements = "appsrc audioconvert audioresample volume bin";

// The WAV parser's chain, for a coding the layer does not read itself.
constexpr const char* kWaveParserChain = "fdsrc queue wavparse audioconvert appsink";

// key-click.wav as 24-bit samples.
QString KeyClickIn24Bits(const QTemporaryDir& dir) {
  const std::vector<qint16> samples = DecodeWav(SampleBytes("key-click.wav")).samples;
  return testsupport::WriteTestFile(
      dir.path(), "click-24.wav",
      WaveFile({FormatChunk(1, 1, 22050, 24), RiffChunk("data", Pcm24(samples))}));
}

// Each kind of sample is decoded on its first play only; its channel's pipeline is built once and
// plays the next sound too, and no decoder (the MIDI synthesiser among them) outlives its sound.
TEST(GstMciKeptSounds, TheSecondPlayOfAFileBuildsNothingAndTheChannelIsKept) {
  QTemporaryDir dir;
  const QString click24 = KeyClickIn24Bits(dir);
  const struct {
    QString file;
    const char* type;
    const char* decoder;
  } cases[] = {
      // Plain PCM is read by the layer itself.
      {Sample("step-chime.wav"), "waveaudio", ""},
      {click24, "waveaudio", kWaveParserChain},
      {Sample("tape-chime.mp3"), "mpegvideo",
       "fdsrc queue mpegaudioparse mpg123audiodec audioconvert appsink"},
      // The synthesiser runs in a renderer process of its own, whose output is read as it is.
      {Sample("terminus.mid"), "sequencer", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    ObservedMci observed;
    for (int play = 0; play < 2; ++play) {
      ASSERT_EQ(observed.mci.mciSendString(OpenCommand(c.file, c.type, "S2")), 0u);
      EXPECT_EQ(observed.mci.mciSendString("play S2 from 0 wait"), 0u);
      EXPECT_EQ(observed.mci.LiveDecoders(), 0);
      EXPECT_EQ(observed.mci.mciSendString("close S2"), 0u);
      EXPECT_EQ(observed.TakeElements(),
                play == 0 ? QStringLiteral("%1 %2").arg(kChannelElements, c.decoder).trimmed()
                          : QString());
    }
    EXPECT_EQ(observed.mci.cache().KeptSounds(), 1);
    EXPECT_FALSE(LoadedLibraries().contains("libfluidsynth"));
    // Another file on the same channel needs its decoder, not another channel.
    ASSERT_EQ(observed.mci.mciSendString(OpenCommand(
                  c.file == click24 ? Sample("key-click.wav") : click24, "waveaudio", "S2")),
              0u);
    EXPECT_EQ(observed.mci.mciSendString("play S2 from 0 wait"), 0u);
    EXPECT_EQ(observed.TakeElements(), c.file == click24 ? QString() : kWaveParserChain);
    const auto captures = observed.sink->Captures();
    ASSERT_EQ(captures.size(), 3);
    EXPECT_GT(captures[1].peak(), 2000);
    EXPECT_EQ(captures[1].samples.size(), captures[0].samples.size());
    EXPECT_EQ(captures[1].firstTimestampNs, 0);
  }
}

// A kept sound stands for its file only while the file is unchanged, and the file is checked at
// every open all the same.
TEST(GstMciKeptSounds, AChangedFileIsDecodedAgainAndStillChecked) {
  QTemporaryDir dir;
  const QString path =
      testsupport::WriteTestFile(dir.path(), "chime.wav", SampleBytes("key-click.wav"));
  ObservedMci observed;
  const auto playOnce = [&] {
    const quint32 rc = observed.mci.mciSendString(OpenCommand(path, "waveaudio", "S1"));
    if (rc == 0) {
      EXPECT_EQ(observed.mci.mciSendString("play S1 from 0 wait"), 0u);
      EXPECT_EQ(observed.mci.mciSendString("close S1"), 0u);
    }
    return rc;
  };
  ASSERT_EQ(playOnce(), 0u);
  observed.TakeElements();
  ASSERT_EQ(playOnce(), 0u);
  EXPECT_EQ(observed.TakeElements(), QString());

  testsupport::WriteTestFile(dir.path(), "chime.wav", SampleBytes("tone-half-second.wav"));
  ASSERT_EQ(playOnce(), 0u);
  const auto captures = observed.sink->Captures();
  ASSERT_EQ(captures.size(), 3);
  EXPECT_NEAR(captures[2].seconds(), 0.5, 0.05);
  EXPECT_LT(captures[0].seconds(), 0.2);

  testsupport::WriteTestFile(dir.path(), "chime.wav", "#EXTM3U\nhttp://127.0.0.1:9/x.wav\n");
  EXPECT_EQ(playOnce(), mcierr::kInvalidFile);
  EXPECT_EQ(observed.TakeElements(), QString());
  EXPECT_EQ(observed.sink->Captures().size(), 3);
}

// Sets an environment variable and returns what it was, if it was set.
std::optional<QByteArray> TakeEnvironment(const char* name, const QString& value) {
  std::optional<QByteArray> was;
  if (qEnvironmentVariableIsSet(name)) was = qgetenv(name);
  qputenv(name, value.toUtf8());
  return was;
}

void RestoreEnvironment(const char* name, const std::optional<QByteArray>& was) {
  if (was) {
    qputenv(name, *was);
  } else {
    qunsetenv(name);
  }
}

// A MIDI file the renderer cannot render (here for want of a soundfont, which it looks for in the
// data folders): the play says so, nothing is kept, and the renderer is gone.
TEST(GstMciKeptSounds, AMidiTheRendererFailsOnPlaysNothingAndIsNotKept) {
  QTemporaryDir noData;
  const std::optional<QByteArray> dataDirs = TakeEnvironment("XDG_DATA_DIRS", noData.path());
  const std::optional<QByteArray> dataHome = TakeEnvironment("XDG_DATA_HOME", noData.path());
  ObservedMci observed;
  ASSERT_EQ(observed.mci.mciSendString(OpenCommand(Sample("terminus.mid"), "sequencer", "S3")), 0u);
  EXPECT_EQ(observed.mci.mciSendString("play S3 from 0 wait"), mcierr::kInvalidFile);
  EXPECT_EQ(observed.mci.mciSendString("close S3"), 0u);
  RestoreEnvironment("XDG_DATA_DIRS", dataDirs);
  RestoreEnvironment("XDG_DATA_HOME", dataHome);
  EXPECT_EQ(observed.mci.cache().KeptSounds(), 0);
  EXPECT_EQ(observed.mci.LiveDecoders(), 0);
  EXPECT_EQ(observed.sink->Captures().value(0).samples.size(), 0u);
}

TEST(SoundCache, KeepsShortSoundsAndDropsTheLeastRecentlyPlayedFirst) {
  const auto sound = [](qsizetype samples) {
    auto made = std::make_shared<DecodedSound>();
    made->rate = 1000;
    made->channels = 1;
    made->samples.assign(size_t(samples), 1);
    return made;
  };
  const auto file = [](const char* path, qint64 modified = 1) {
    return SoundIdentity{path, 1, 2, 100, modified};
  };
  SoundCache cache(/*maxSoundBytes=*/200, /*maxBytes=*/400);
  cache.Keep(file("a"), sound(100));
  cache.Keep(file("b"), sound(100));
  cache.Keep(file("long"), sound(101));  // 202 bytes: decoded at every play instead
  EXPECT_EQ(cache.KeptSounds(), 2);
  EXPECT_EQ(cache.Find(file("long")), nullptr);
  ASSERT_NE(cache.Find(file("a")), nullptr);  // now played more recently than b
  cache.Keep(file("c"), sound(50));           // over the whole bound: b goes
  EXPECT_EQ(cache.KeptBytes(), 300);
  EXPECT_EQ(cache.Find(file("b")), nullptr);
  EXPECT_NE(cache.Find(file("a")), nullptr);
  cache.Keep(file("d"), sound(10));
  EXPECT_EQ(cache.Find(file("a", 2)), nullptr);  // the file changed
  cache.Keep(file("a", 2), sound(20));           // and takes the place of its old decoding
  EXPECT_EQ(cache.Find(file("a")), nullptr);
  EXPECT_EQ(cache.KeptBytes(), 160);
}

// Plain PCM of 8 and 16 bits, mono and stereo, is read by the layer without a parser, a data
// chunk longer than its file plays what the file holds, and other codings go through the parser.
TEST(GstMci, PlainPcmIsReadByTheLayerAndOtherCodingsByTheParser) {
  QTemporaryDir dir;
  const int rate = 22050;
  QByteArray square8;  // 0.2 s of a square wave, 8-bit stereo, the channels alike
  for (int i = 0; i < rate / 5; ++i) square8 += QByteArray(2, char(i / 50 % 2 ? 228 : 28));
  QByteArray square16;  // 0.1 s held of a stated second, 16-bit mono
  for (int i = 0; i < rate / 10; ++i) square16 += Le(quint16(i / 50 % 2 ? 20000 : -20000), 2);
  const struct {
    const char* name;
    QString path;
    const char* decoder;
    double seconds;
    int peak;
  } cases[] = {
      {"pcm8_stereo_after_a_list_chunk",
       testsupport::WriteTestFile(dir.path(), "stereo-8.wav",
                                  WaveFile({RiffChunk("LIST", "INFOx"), FormatChunk(1, 2, rate, 8),
                                            RiffChunk("data", square8)})),
       "", 0.2, 25000},
      {"pcm16_data_cut_short",
       testsupport::WriteTestFile(
           dir.path(), "cut-16.wav",
           WaveFile({FormatChunk(1, 1, rate, 16), RiffChunk("data", square16, 2 * rate)})),
       "", 0.1, 19000},
      {"pcm24", KeyClickIn24Bits(dir), kWaveParserChain, 0.035, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString& path = c.path;
    ObservedMci observed;
    ASSERT_EQ(observed.mci.mciSendString(OpenCommand(path, "waveaudio", "S1")), 0u);
    EXPECT_EQ(observed.mci.mciSendString("play S1 from 0 wait"), 0u);
    EXPECT_EQ(observed.TakeElements(),
              QStringLiteral("%1 %2").arg(kChannelElements, c.decoder).trimmed());
    const auto captures = observed.sink->Captures();
    ASSERT_EQ(captures.size(), 1);
    EXPECT_NEAR(captures[0].seconds(), c.seconds, 0.02);
    EXPECT_GT(captures[0].peak(), c.peak);
  }
}

// A factory with no device, and one whose device cannot open.
class NoDevice final : public AudioSink {
 public:
  GstElement* CreateElement() override { return nullptr; }
};

TEST(GstMci, WithoutAnAudioDevicePlaysSilentlyAndReturns) {
  QTemporaryDir dir;
  const std::shared_ptr<AudioSink> sinks[] = {
      std::make_shared<NoDevice>(),
      SinkFromDescription("filesink location=\"" + dir.filePath("no/such/folder/out") + "\"")};
  for (const auto& sink : sinks) {
    GstMci mci(sink);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(mci.mciSendString("open \"" + Sample("tone-half-second.wav") +
                                "\" type waveaudio alias S wait"),
              0u);
    EXPECT_EQ(mci.mciSendString("play S from 0 wait"), 0u);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(mci.mciSendString("play S from 0"), 0u);
    EXPECT_EQ(mci.mciSendString("close S"), 0u);
  }
}

// A silent channel paces a kept sound at its own length without building converters, so a plain
// PCM WAV played silently loads no plugin of theirs.
TEST(GstreamerPlugins, ASilentChannelPlaysAtItsPaceWithoutConverters) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GstMci mci(std::make_shared<NoDevice>());
        const bool opened = mci.mciSendString("open \"" + Sample("tone-half-second.wav") +
                                              "\" type waveaudio alias S wait") == 0;
        QElapsedTimer timer;
        timer.start();
        const bool played = mci.mciSendString("play S from 0 wait") == 0;
        const qint64 elapsed = timer.elapsed();
        mci.mciSendString("close S");
        const QStringList loaded = LoadedGstreamerPlugins();
        std::fprintf(stderr, "opened %d played %d paced %d converters %d\n", int(opened),
                     int(played), int(elapsed >= 450 && elapsed < 5000),
                     int(loaded.contains("audioconvert") || loaded.contains("audioresample") ||
                         loaded.contains("volume")));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "opened 1 played 1 paced 1 converters 0");
}

// The program loads the plugins of its own chains and outputs, each when first needed, and no
// plugin that could fetch a stream, take a container apart or choose elements by itself.
TEST(GstreamerPlugins, OnlyThePluginsOfTheChainsAreLoaded) {
  ObservedMci observed;
  for (const auto& [file, type] :
       {std::pair{"step-chime.wav", "waveaudio"}, std::pair{"tape-chime.mp3", "mpegvideo"},
        std::pair{"terminus.mid", "sequencer"}}) {
    ASSERT_EQ(observed.mci.mciSendString(OpenCommand(Sample(file), type, "S1")), 0u) << file;
    EXPECT_EQ(observed.mci.mciSendString("play S1 from 0 wait"), 0u) << file;
    EXPECT_EQ(observed.mci.mciSendString("close S1"), 0u) << file;
  }
  // The MIDI synthesiser is not among them: it runs in the renderer process.
  const QStringList chains{"adpcmdec",     "alaw",           "app",          "audioconvert",
                           "audioparsers", "audioresample",  "coreelements", "mpg123",
                           "mulaw",        "staticelements", "volume",       "wavparse"};
  const QStringList loaded = LoadedGstreamerPlugins();
  for (const QString& plugin : loaded) EXPECT_TRUE(chains.contains(plugin)) << plugin.toStdString();
  EXPECT_TRUE(loaded.contains("mpg123"));
  for (const char* factory : {"playbin", "decodebin", "uridecodebin", "souphttpsrc", "hlsdemux",
                              "dashdemux", "oggdemux", "qtdemux", "id3demux"}) {
    EXPECT_FALSE(HaveGstElement(factory)) << factory;
  }
}

// The sound server's client, with the dozen codec libraries it brings, loads only when the
// server's socket is there to answer, and ALSA's library only when a card or an ALSA
// configuration is there; with neither the output is none.
TEST(GstreamerPlugins, AnOutputIsTriedOnlyWhenItCanPlay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* path : {"/run/pulse/native", "/var/run/pulse/native", "/etc/asound.conf"}) {
    if (QFileInfo::exists(path)) GTEST_SKIP() << "this machine has " << path;
  }
  for (const char* folder : {"/dev/snd", "/etc/alsa/conf.d", "/usr/share/alsa/alsa.conf.d"}) {
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
      GTEST_SKIP() << "this machine has " << folder;
    }
  }
  const struct {
    const char* name;
    bool serverSocket;
    bool alsaConfiguration;
    const char* tried;
  } cases[] = {
      {"neither", false, false, "pulseaudio 0 alsa 0"},
      // A socket nobody listens on: the server is tried and refuses at once.
      {"a_server_socket", true, false, "pulseaudio 1 alsa 0"},
      // A configuration that defines no device: ALSA is tried and opens nothing.
      {"an_alsa_configuration", false, true, "pulseaudio 0 alsa 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          QTemporaryDir home;
          qunsetenv("PULSE_SERVER");
          qunsetenv("PULSE_RUNTIME_PATH");
          qunsetenv("ALSA_CONFIG_PATH");
          qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
          qputenv("HOME", QFile::encodeName(home.path()));
          if (c.serverSocket) {
            QDir(home.path()).mkpath("pulse");
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(home.filePath("pulse/native"));
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.constData());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            ::close(fd);
          }
          if (c.alsaConfiguration) {
            qputenv("ALSA_CONFIG_PATH", QFile::encodeName(testsupport::WriteTestFile(
                                            home.path(), "alsa.conf", "# no device\n")));
          }
          const AudioOutput output = SystemAudioOutput();
          const QStringList loaded = LoadedGstreamerPlugins();
          std::fprintf(stderr, "pulseaudio %d alsa %d\n", int(loaded.contains("pulseaudio")),
                       int(loaded.contains("alsa")));
          std::exit(output == AudioOutput::Silent ? 0 : 1);
        },
        testing::ExitedWithCode(0), c.tried);
  }
}

// A plugin file that is not there leaves its device type without a driver; the others still play.
TEST(GstreamerPlugins, ADecoderWhosePluginIsMissingCannotLoadItsDriver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QTemporaryDir dir;
        const QDir installed(QFile::decodeName(InstalledGstreamerPluginFolder()));
        for (const QString& name : installed.entryList({"libgst*.so"}, QDir::Files)) {
          if (name != "libgstmpg123.so") QFile::link(installed.filePath(name), dir.filePath(name));
        }
        SetGstreamerPluginFolder(QFile::encodeName(dir.path()));
        GstMci mci(std::make_shared<CaptureSink>(false));
        const quint32 mp3 =
            mci.mciSendString(OpenCommand(Sample("tape-chime.mp3"), "mpegvideo", "A"));
        const quint32 wav =
            mci.mciSendString(OpenCommand(Sample("step-chime.wav"), "waveaudio", "B"));
        const quint32 played = mci.mciSendString("play B from 0 wait");
        std::fprintf(stderr, "%u %u %u\n", mp3, wav, played);
        std::exit(mp3 == mcierr::kCannotLoadDriver && wav == 0 && played == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "266 0 0");
}

}  // namespace
}  // namespace sound::gstreamer
