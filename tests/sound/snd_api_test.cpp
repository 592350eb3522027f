// SndPlay and SndCloseAll against a layer that records every command string.
#include "sound/snd_api.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace sound {
namespace {

using gstreamer::MciPort;
namespace mcierr = gstreamer::mcierr;

// Checks the exact command strings the player sends when it plays a file or closes its channels,
// and the device text a file name yields. The fixture builds the player on a recording command
// port and a test clock, so a test makes a call and then reads back the recorded strings or the
// slept time. Recorded commands pile up across the calls of one test, so a test that compares the
// full list after several plays clears it before each.
class RecordingMci final : public MciPort {
 public:
  QStringList commands;
  // Returned for commands that start with "open" only; close, stop and play still get 0, so a test
  // can refuse the open alone.
  quint32 openResult = 0;
  quint32 mciSendString(const QString& command) override {
    commands << command;
    return command.startsWith("open") ? openResult : 0;
  }
};

class SndPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files must exist, because a missing one makes SndPlay send nothing, not even the close.
    // Empty files do, as the recording port never reads them.
    for (const char* name : {"chime.wav", "chime.mp3", "tune.mid", "a.Wav", "b.WAV", "c.wave",
                             "d.mp4", "with blank.wav", "quo\"te.wav"}) {
      QFile file(dir.filePath(QString::fromUtf8(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  QString Path(const char* name) { return dir.filePath(QString::fromUtf8(name)); }

  QTemporaryDir dir;
  // Members are built in the order declared, so the port and the clock must stand above the player
  // that is constructed from them.
  RecordingMci mci;
  platform::InstantEventClock clock;
  SndAPI player{mci, "SRM-84", clock};
};

TEST_F(SndPlayTest, SendsTheCommandStringsInOrder) {
  const struct {
    const char* name;
    const char* file;
    const char* alias;
    // 0 expects a stop and then a play without "wait"; -1 and 1 both expect "play ... from 0 wait"
    // with no stop before it.
    qint16 sync;
    QStringList expected;  // %1 stands for the file's full path
  } cases[] = {
      {"wav_async",
       "chime.wav",
       "S1",
       0,
       {"close SRM-84S1", "open \"%1\" type waveaudio alias SRM-84S1 wait", "stop SRM-84S1",
        "play SRM-84S1 from 0"}},
      {"mp3_async",
       "chime.mp3",
       "S3",
       0,
       {"close SRM-84S3", "open \"%1\" type mpegvideo alias SRM-84S3 wait", "stop SRM-84S3",
        "play SRM-84S3 from 0"}},
      {"mid_sync",
       "tune.mid",
       "S2",
       -1,
       {"close SRM-84S2", "open \"%1\" type sequencer alias SRM-84S2 wait",
        "play SRM-84S2 from 0 wait"}},
      {"wav_sync_flag_one",
       "chime.wav",
       "S2",
       1,
       {"close SRM-84S2", "open \"%1\" type waveaudio alias SRM-84S2 wait",
        "play SRM-84S2 from 0 wait"}},
      {"mixed_case_Wav",
       "a.Wav",
       "S1",
       0,
       {"close SRM-84S1", "open \"%1\" type waveaudio alias SRM-84S1 wait", "stop SRM-84S1",
        "play SRM-84S1 from 0"}},
      {"upper_case_WAV",
       "b.WAV",
       "S1",
       0,
       {"close SRM-84S1", "open \"%1\" type waveaudio alias SRM-84S1 wait", "stop SRM-84S1",
        "play SRM-84S1 from 0"}},
      {"path_with_blank",
       "with blank.wav",
       "S1",
       0,
       {"close SRM-84S1", "open \"%1\" type waveaudio alias SRM-84S1 wait", "stop SRM-84S1",
        "play SRM-84S1 from 0"}},
      {"wave_closes_but_does_not_play", "c.wave", "S2", 0, {"close SRM-84S2"}},
      {"mp4_closes_but_does_not_play", "d.mp4", "S2", -1, {"close SRM-84S2"}},
      {"double_quote_closes_but_does_not_play", "quo\"te.wav", "S1", 0, {"close SRM-84S1"}},
      {"missing_file_sends_nothing", "nothing-here.wav", "S1", 0, {}},
  };
  for (const auto& c : cases) {
    mci.commands.clear();
    player.SndPlay(Path(c.file), QString::fromUtf8(c.alias), c.sync, 0);
    QStringList expected;
    // replace() edits in place, so it works on a copy of the const line; %1 becomes the same full
    // path that was passed to SndPlay.
    for (const QString& line : c.expected) expected << QString(line).replace("%1", Path(c.file));
    EXPECT_EQ(mci.commands, expected) << c.name;
  }
  mci.commands.clear();
  player.SndPlay(QString(), "S1", 0, 0);
  EXPECT_TRUE(mci.commands.isEmpty()) << "empty name";
}

TEST_F(SndPlayTest, SynchronousPlayPausesTheWaitTimeAfterTheSound) {
  player.SndPlay(Path("chime.wav"), "S2", -1, 250);
  EXPECT_EQ(clock.sleptMilliseconds(), 250);
  player.SndPlay(Path("chime.wav"), "S2", 0, 250);  // the wait applies to synchronous plays only
  EXPECT_EQ(clock.sleptMilliseconds(), 250);
}

TEST_F(SndPlayTest, RejectedOpenPlaysNothing) {
  mci.openResult = mcierr::kInvalidFile;
  player.SndPlay(Path("chime.wav"), "S1", -1, 100);
  // The two commands are the close and the refused open; no play follows, and the 100 ms wait is
  // not slept either.
  EXPECT_EQ(mci.commands.size(), 2);
  EXPECT_EQ(clock.sleptMilliseconds(), 0);
}

TEST_F(SndPlayTest, CloseAllClosesTheFourChannelsInOrder) {
  // Nothing was played before, so the closes go out whether or not a channel is open.
  player.SndCloseAll();
  EXPECT_EQ(mci.commands,
            QStringList({"close SRM-84S1", "close SRM-84S2", "close SRM-84S3", "close SRM-84S4"}));
}

TEST(DeviceType, ComesFromTheLastThreeCharacters) {
  EXPECT_EQ(DeviceTypeText("x.wav"), " type waveaudio alias ");
  EXPECT_EQ(DeviceTypeText("xwav"), " type waveaudio alias ");  // no dot needed
  EXPECT_EQ(DeviceTypeText("x.mP3"), " type mpegvideo alias ");
  EXPECT_EQ(DeviceTypeText("x.MID"), " type sequencer alias ");
  // The last three characters are taken before blanks are dropped: "i d" becomes "id". The other
  // order would give "mid" and match.
  EXPECT_EQ(DeviceTypeText("x.mi d"), QString());  // blanks removed leave two characters
  EXPECT_EQ(DeviceTypeText("x.midi"), QString());
  EXPECT_EQ(DeviceTypeText("x.ogg"), QString());
}

}  // namespace
}  // namespace sound
