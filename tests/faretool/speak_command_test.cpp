// faretool speak through the real executable: readings, wav output and refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/cp932.h"
#include "sound/wav_file.h"

namespace {

// Speak fills both streams from UTF-8, so the tests can compare them with Japanese string
// literals.
struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

// GoogleTest builds a fresh fixture for each test, so each has its own temporary folder. It serves
// as the tool's configuration home as well as the place for input and output files, and it is
// deleted with the fixture.
class SpeakCommand : public ::testing::Test {
 protected:
  // Puts "speak" before the arguments, runs the tool to its end and collects what it left behind.
  // withoutAudio changes only the child's environment, so tests with and without sound can share
  // one process.
  ToolRun Speak(const QStringList& arguments, bool withoutAudio = false) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", dir.path());  // no voice settings of the user's
    if (withoutAudio) {
      // No sound server to reach and an ALSA that knows no device.
      environment.insert("PULSE_SERVER", "unix:" + dir.filePath("no-server"));
      environment.insert("PULSE_CLIENTCONFIG", dir.filePath("no-client.conf"));
      // Opening for writing creates the file with nothing in it. ALSA then reads it in place of
      // the system configuration, which would define the devices.
      QFile empty(dir.filePath("alsa.conf"));
      empty.open(QIODevice::WriteOnly);
      environment.insert("ALSA_CONFIG_PATH", empty.fileName());
      // Logging rules inherited from the caller could add or hide Qt messages, and the test counts
      // the lines on standard error.
      environment.remove("QT_LOGGING_RULES");
      // Under the sanitizers, their summary of suppressed leaks is not the tool's output.
      if (environment.contains("LSAN_OPTIONS")) {
        // Sanitizer options are joined by colons. Appending keeps the ones already set, such as a
        // suppression file.
        environment.insert("LSAN_OPTIONS",
                           environment.value("LSAN_OPTIONS") + ":print_suppressions=0");
      }
    }
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FARETOOL_PATH), QStringList{"speak"} + arguments);
    // start() returns at once, so the exit code and output may be read only after this wait, which
    // lasts at most two minutes.
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }
  QTemporaryDir dir;
};

TEST_F(SpeakCommand, ReadingPrintsKatakanaOneLinePerText) {
  const ToolRun run = Speak({"--reading", "次は、市役所前です。運賃は230円です。", "12番のりば"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The particle は is expected as ワ, and numbers are spelled out: 230 becomes ニヒャクサンジュウ and 12
  // becomes ジュウニ.
  EXPECT_EQ(run.out,
            "ツギワ、シヤクショマエデス。ウンチンワニヒャクサンジュウエンデス。\n"
            "ジュウニバンノリバ\n");
}

TEST_F(SpeakCommand, ReadingsAndTapeFilesAreTakenIn) {
  QFile tape(dir.filePath("12tp.csv"));
  ASSERT_TRUE(tape.open(QIODevice::WriteOnly));
  tape.write(cp932::Encode("\"次は、神戸町です。\",1,0\r\n終点です。,0,0\r\n"));
  tape.close();
  QFile yomi(dir.filePath("12yomi.csv"));
  ASSERT_TRUE(yomi.open(QIODevice::WriteOnly));
  // 神戸 is usually read コウベ, so ゴウドチョウ in the output shows that this row was applied. The hiragana
  // given here comes out as katakana.
  yomi.write(cp932::Encode("神戸町,ごうどちょう\r\n"));
  yomi.close();
  const ToolRun run =
      Speak({"--reading", "--tape", tape.fileName(), "--readings", yomi.fileName()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "ツギワ、ゴウドチョウデス。\nシューテンデス。\n");
}

TEST_F(SpeakCommand, WavIsSpeechOfPlausibleLength) {
  const QString out = dir.filePath("speech.wav");
  const ToolRun run =
      Speak({"--wav", out, "--rate", "200", "次は、市役所前です。運賃は230円です。"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const sound::WavSound wav = sound::DecodeWav(file.readAll());
  ASSERT_TRUE(wav.error.isEmpty()) << wav.error.toStdString();
  // For one channel, samples divided by rate gives seconds. At 22050 Hz the bounds below would
  // admit 33,076 to 220,499 samples.
  const double seconds = double(wav.samples.size()) / wav.sampleRate;
  EXPECT_GT(seconds, 1.5);
  EXPECT_LT(seconds, 10.0);
  int peak = 0;
  // Widening to int lets -32768 become 32768, which qint16 cannot hold. A silent file of the right
  // length would still fail on its peak.
  for (qint16 s : wav.samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 1000);
}

// Speech that nobody can hear fails with one line, and the libraries' own complaints about the
// missing device stay out of the terminal.
TEST_F(SpeakCommand, WithoutAnAudioOutputExitsOneWithOneLine) {
  const ToolRun run = Speak({"次は、市役所前です。"}, true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.startsWith("faretool speak: no audio output")) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
  // The reading and a wav need no output.
  EXPECT_EQ(Speak({"--reading", "駅前"}, true).exitCode, 0);
}

TEST_F(SpeakCommand, BadOptionsGetOneLineAndExitTwo) {
  // The empty list runs speak with no arguments at all. The others cover numbers out of range, a
  // word in place of a number, an unknown option and an option without its value.
  const QList<QStringList> cases = {{},
                                    {"--rate", "79", "x"},
                                    {"--pitch", "abc", "x"},
                                    {"--volume", "201", "x"},
                                    {"--loud", "x"},
                                    {"--wav"}};
  for (const QStringList& arguments : cases) {
    const ToolRun run = Speak(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("faretool speak: ")) << run.err.toStdString();
  }
  // The options are well formed here and only the file is absent, so the exit code is 1 and not
  // the 2 of a usage mistake.
  const ToolRun missing = Speak({"--reading", "--tape", dir.filePath("none.csv")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "faretool speak: " + dir.filePath("none.csv") + ": no such file\n");
}

}  // namespace
