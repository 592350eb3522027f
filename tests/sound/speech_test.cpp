// Numbers read aloud, pronunciations from the dictionary, and speech into a test sink.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>

#include "sound/gstreamer/pcm_stream.h"
#include "sound/number_kana.h"
#include "sound/pronunciation.h"
#include "sound/speech_engine.h"
#include "support/non_regular_files.h"

namespace sound {
namespace {

using gstreamer::AudioSink;
using gstreamer::CaptureSink;
using gstreamer::PcmStream;
using gstreamer::SinkFromDescription;

using namespace std::chrono_literals;

TEST(NumberKana, ReadsNumbersWithTheirSoundChanges) {
  const struct {
    const char* digits;
    const char* counter;
    const char* expected;
  } cases[] = {
      {"230", "円", "ニヒャクサンジュウエン"},
      {"12", "番", "ジュウニバン"},
      {"0", "", "ゼロ"},
      {"300", "", "サンビャク"},
      {"600", "", "ロッピャク"},
      {"800", "", "ハッピャク"},
      {"3000", "", "サンゼン"},
      {"8000", "", "ハッセン"},
      {"1000", "円", "センエン"},
      {"10000", "円", "イチマンエン"},
      {"1,500", "円", "センゴヒャクエン"},
      {"２３０", "円", "ニヒャクサンジュウエン"},
      {"4", "円", "ヨエン"},
      {"14", "円", "ジュウヨエン"},
      {"40", "円", "ヨンジュウエン"},
      {"100000000", "", "イチオク"},
      {"1000000000000", "", "イッチョウ"},
      {"21", "", "ニジュウイチ"},
      {"1", "本", "イッポン"},
      {"3", "本", "サンボン"},
      {"4", "本", "ヨンホン"},
      {"6", "本", "ロッポン"},
      {"10", "分", "ジュップン"},
      {"3", "分", "サンプン"},
      {"5", "分", "ゴフン"},
      {"30", "分", "サンジュップン"},
      {"4", "時", "ヨジ"},
      {"7", "時", "シチジ"},
      {"9", "時", "クジ"},
      {"3", "階", "サンガイ"},
      {"1", "丁目", "イッチョウメ"},
      {"2", "番線", "ニバンセン"},
      {"1", "日", "ツイタチ"},
      {"20", "日", "ハツカ"},
      {"2", "人", "フタリ"},
      {"1.5", "km", "イッテンゴキロ"},
      {"007", "", "ゼロゼロナナ"},
      {"12345678901234567", "", "イチニサンヨンゴロクナナハチキュウゼロイチニサンヨンゴロクナナ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberWithCounterToKana(QString::fromUtf8(c.digits), QString::fromUtf8(c.counter)),
              QString::fromUtf8(c.expected))
        << c.digits << c.counter;
  }
}

TEST(Pronunciation, SplitsOverridesNumbersAndTheRest) {
  const QList<ReadingOverride> overrides = {{"東町", "ひがしまち"},
                                            {"東町一丁目", "ヒガシマチイッチョウメ"}};
  const QList<TextPiece> pieces = SplitForReading("次は東町一丁目、3番のりばです", overrides);
  ASSERT_EQ(pieces.size(), 5);
  EXPECT_EQ(pieces[0].text, "次は");
  EXPECT_EQ(pieces[1].reading, "ヒガシマチイッチョウメ");  // the longest written form wins
  EXPECT_EQ(pieces[2].text, "、");
  EXPECT_EQ(pieces[3].reading, "サンバンノリバ");
  EXPECT_EQ(pieces[4].text, "です");
}

class SpeechTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pronouncer = new Pronouncer;
    ASSERT_TRUE(pronouncer->ok()) << pronouncer->error().toStdString();
  }
  static void TearDownTestSuite() { delete pronouncer; }
  static Pronouncer* pronouncer;

  std::unique_ptr<EspeakSpeechEngine> Engine(std::shared_ptr<AudioSink> sink) {
    QString error;
    auto engine = EspeakSpeechEngine::Create(std::move(sink), dir.filePath("speech.ini"), &error);
    EXPECT_TRUE(engine) << error.toStdString();
    return engine;
  }
  QTemporaryDir dir;
};
Pronouncer* SpeechTest::pronouncer = nullptr;

TEST_F(SpeechTest, PronunciationIsKatakanaWithoutKanjiOrDigits) {
  const QString reading = pronouncer->Katakana(SampleSentence());
  EXPECT_FALSE(reading.contains(QRegularExpression("[\\x{4E00}-\\x{9FFF}0-9０-９]")))
      << reading.toStdString();
  EXPECT_TRUE(reading.startsWith("ツギワ、")) << reading.toStdString();
  EXPECT_TRUE(reading.contains("ウンチンワニヒャクサンジュウエンデス")) << reading.toStdString();
  EXPECT_EQ(pronouncer->Katakana("JR東京駅"), "ジェーアールトーキョーエキ");
}

// Numbers as a bus announcement says them, with the words around them read by the dictionary.
TEST_F(SpeechTest, NumbersOfAnnouncementsReadAsAJapaneseListenerExpects) {
  const struct {
    const char* text;
    const char* reading;
  } cases[] = {
      // The times of the clock, with 0M and 00 minutes.
      {"14時05分", "ジュウヨジゴフン"},
      {"14時00分", "ジュウヨジレイフン"},
      {"10:30発", "ジュウジサンジュップンハツ"},
      {"9:05発", "クジゴフンハツ"},
      {"9:00発", "クジハツ"},
      {"7時", "シチジ"},
      {"25:30", "ニジュウゴサンジュウ"},  // no time of the clock: two numbers
      // 1日 as a day's span and as a date.
      {"1日乗車券", "イチニチジョーシャケン"},
      {"1日券", "イチニチケン"},
      {"1日乗り放題", "イチニチノリホーダイ"},
      {"4月1日", "シガツツイタチ"},
      {"20日", "ハツカ"},
      // The native counter.
      {"1つ", "ヒトツ"},
      {"2つ先", "フタツサキ"},
      {"3つ目", "ミッツメ"},
      {"9つ", "ココノツ"},
      {"10", "ジュウ"},
      // 丁目 in digits and in kanji numerals.
      {"一丁目", "イッチョウメ"},
      {"八丁目", "ハッチョウメ"},
      {"10丁目", "ジュッチョウメ"},
      {"十丁目", "ジュッチョウメ"},
      {"三丁目", "サンチョウメ"},
      {"二十三丁目", "ニジュウサンチョウメ"},
      // The counters of a bus, and the readings that worked before.
      {"3番線", "サンバンセン"},
      {"2番のりば", "ニバンノリバ"},
      {"12系統", "ジュウニケイトウ"},
      {"5停留所", "ゴテイリュウジョ"},
      {"10分", "ジュップン"},
      {"4時", "ヨジ"},
      {"230円", "ニヒャクサンジュウエン"},
      {"4人", "ヨニン"},
      {"2人", "フタリ"},
      {"3台", "サンダイ"},
      {"1本", "イッポン"},
      {"1.5km", "イッテンゴキロ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pronouncer->Katakana(QString::fromUtf8(c.text)), QString::fromUtf8(c.reading))
        << c.text;
  }
}

// The synthesiser runs ahead of the output by at most half a second of sound: pushing three
// seconds into an output of real-time pace takes about as long as they play, and a cancel ends
// the wait at once.
TEST(PcmStreamQueue, HoldsAtMostHalfASecondAheadOfTheOutput) {
  auto sink = SinkFromDescription("fakesink sync=true");
  const int rate = CaptureSink::kRate;
  const std::vector<qint16> chunk(size_t(rate / 20), 1000);  // 50 ms
  PcmStream stream(*sink, rate);
  ASSERT_TRUE(stream.ok());
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(stream.Push(chunk.data(), int(chunk.size())));
  EXPECT_GT(timer.elapsed(), 2000);

  PcmStream cancelled(*sink, rate);
  std::atomic<bool> cancel{false};
  std::thread canceller([&] {
    std::this_thread::sleep_for(300ms);
    cancel = true;
  });
  timer.restart();
  bool pushed = true;
  for (int i = 0; i < 200 && pushed; ++i) {
    pushed = cancelled.Push(chunk.data(), int(chunk.size()), &cancel);
  }
  canceller.join();
  EXPECT_FALSE(pushed);
  EXPECT_LT(timer.elapsed(), 1500);
}

TEST_F(SpeechTest, ReadingOverrideReplacesTheDictionaryReading) {
  const QString text = "次は、神戸町です。";
  const QString plain = pronouncer->Katakana(text);
  const QString corrected = pronouncer->Katakana(text, {{"神戸町", "ごうどちょう"}});
  EXPECT_EQ(corrected, "ツギワ、ゴウドチョウデス。");
  EXPECT_NE(plain, corrected);
}

TEST_F(SpeechTest, SynthesisGivesSoundOfPlausibleLengthIntoTheSink) {
  auto sink = std::make_shared<CaptureSink>(false);
  auto engine = Engine(sink);
  ASSERT_TRUE(engine);
  engine->Speak(SampleSentence());
  ASSERT_TRUE(engine->WaitUntilSilent(20000));
  ASSERT_EQ(sink->Captures().size(), 1);
  const auto capture = sink->Captures()[0];
  EXPECT_GT(capture.peak(), 1000);
  EXPECT_GT(capture.seconds(), 1.5);
  EXPECT_LT(capture.seconds(), 12.0);

  // The override is spoken: a longer reading gives a longer sound.
  engine->Speak("市役所前", {{"市役所前", "シヤクショマエ、シヤクショマエ、シヤクショマエ"}});
  ASSERT_TRUE(engine->WaitUntilSilent(20000));
  engine->Speak("市役所前");
  ASSERT_TRUE(engine->WaitUntilSilent(20000));
  const auto captures = sink->Captures();
  ASSERT_EQ(captures.size(), 3);
  EXPECT_GT(captures[1].seconds(), 2 * captures[2].seconds());
}

TEST_F(SpeechTest, SpeakingDoesNotBlockAndStopEndsItAtOnce) {
  auto sink = std::make_shared<CaptureSink>(true);
  auto engine = Engine(sink);
  ASSERT_TRUE(engine);
  QElapsedTimer timer;
  timer.start();
  engine->Speak(SampleSentence() + SampleSentence());
  EXPECT_LT(timer.elapsed(), 1000);  // the sentence lasts several seconds
  EXPECT_EQ(engine->State(), 1);
  ASSERT_TRUE(sink->WaitForFirstBuffer(0, 5s));
  engine->Stop();
  EXPECT_TRUE(engine->WaitUntilSilent(1000));
  EXPECT_EQ(engine->State(), 0);
  EXPECT_LT(sink->Captures()[0].seconds(), 2.0);

  // A new speak cuts off the one before.
  engine->Speak(SampleSentence());
  ASSERT_TRUE(sink->WaitForFirstBuffer(1, 5s));
  engine->Speak("終点です。");
  ASSERT_TRUE(engine->WaitUntilSilent(10000));
  const auto captures = sink->Captures();
  ASSERT_EQ(captures.size(), 3);
  EXPECT_LT(captures[1].seconds(), 2.0);
  EXPECT_GT(captures[2].peak(), 1000);
}

TEST_F(SpeechTest, EngineWithoutItsDictionaryDoesNotStart) {
  qputenv("SRM_MECAB_DICDIR", dir.filePath("no-dictionary").toUtf8());
  QString error;
  auto engine = EspeakSpeechEngine::Create(std::make_shared<CaptureSink>(false),
                                           dir.filePath("speech.ini"), &error);
  qunsetenv("SRM_MECAB_DICDIR");
  EXPECT_FALSE(engine);
  EXPECT_TRUE(error.startsWith("MeCab cannot start")) << error.toStdString();
}

// A library that is not there, or one without the functions the engine calls, stops the engine
// with the library and the function named: at once for Create, and from the worker, said by
// startFailed, for the engine that starts on first use. Neither crashes nor speaks.
TEST_F(SpeechTest, EngineWithAMissingLibraryOrFunctionDoesNotStart) {
  const SpeechLibraryNames installed;
  const struct {
    const char* name;
    SpeechLibraryNames libraries;
    const char* error;
  } cases[] = {
      {"NoEspeak",
       {"libespeak-ng-missing.so.1", installed.mecab},
       "espeak-ng cannot start: libespeak-ng-missing.so.1 cannot be loaded"},
      {"EspeakWithoutItsFunctions",
       {"libm.so.6", installed.mecab},
       "espeak-ng cannot start: libm.so.6 has no function espeak_Initialize"},
      {"NoMecab",
       {installed.espeak, "libmecab-missing.so.2"},
       "MeCab cannot start: libmecab-missing.so.2 cannot be loaded"},
      {"MecabWithoutItsFunctions",
       {installed.espeak, "libm.so.6"},
       "MeCab cannot start: libm.so.6 has no function mecab_new2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    auto sink = std::make_shared<CaptureSink>(false);
    EXPECT_FALSE(EspeakSpeechEngine::Create(sink, dir.filePath("speech.ini"), &error, c.libraries));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();

    auto engine =
        EspeakSpeechEngine::CreateStartingInWorker(sink, dir.filePath("speech.ini"), c.libraries);
    std::atomic<bool> failed = false;
    QString said;
    QObject::connect(
        engine.get(), &SpeechEngine::startFailed, engine.get(),
        [&](const QString& why) {
          said = why;
          failed = true;
        },
        Qt::DirectConnection);
    engine->Speak(SampleSentence());
    QElapsedTimer timer;
    timer.start();
    while (!failed.load() && timer.elapsed() < 10000) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(failed.load());
    EXPECT_TRUE(engine->WaitUntilSilent(1000));
    EXPECT_EQ(said, error);
    EXPECT_EQ(engine->State(), -1);
    EXPECT_EQ(engine->Reading(SampleSentence()), "");
    engine->Speak(SampleSentence());  // after the failure, as harmless as before it
    engine->Stop();
    EXPECT_EQ(engine->State(), -1);
    EXPECT_TRUE(sink->Captures().isEmpty());
  }
}

TEST_F(SpeechTest, VoiceSettingsKeepTheirFileAndClampValues) {
  const QString path = dir.filePath("sub/speech.ini");
  EXPECT_EQ(VoiceSettings::Load(path), VoiceSettings{});
  ASSERT_TRUE((VoiceSettings{300, 20, 150}).Save(path));
  EXPECT_EQ(VoiceSettings::Load(path), (VoiceSettings{300, 20, 150}));
  ASSERT_TRUE((VoiceSettings{9999, -5, 201}).Save(path));
  EXPECT_EQ(VoiceSettings::Load(path), (VoiceSettings{450, 0, 200}));
}

// A voice file that is a FIFO or a folder keeps the defaults at once, and a save that cannot
// replace it says so and leaves it as it was.
TEST_F(SpeechTest, VoiceSettingsOfASpecialFileKeepTheDefaults) {
  for (const testsupport::SpecialFile& kind : testsupport::SpecialFilesAtAName()) {
    SCOPED_TRACE(kind.kind);
    QTemporaryDir folder;
    const QString path = kind.make(folder.path(), "speech.ini");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(VoiceSettings::Load(path), VoiceSettings{});
    EXPECT_LT(timer.elapsed(), 100);
    if (kind.message != testsupport::kSparseMessage) {
      EXPECT_FALSE((VoiceSettings{300, 20, 150}).Save(path));
    }
  }
}

TEST_F(SpeechTest, VoiceSettingsMoveFromTheOldFolderOnce) {
  const QByteArray config = dir.filePath("config").toUtf8();
  const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config);
  const QString oldPath = dir.filePath("config/srm-84/speech.ini");
  ASSERT_TRUE((VoiceSettings{300, 20, 150}).Save(oldPath));

  const QString path = DefaultVoiceSettingsPath();
  EXPECT_EQ(path, dir.filePath("config/SRM-84/speech.ini"));
  EXPECT_EQ(VoiceSettings::Load(path), (VoiceSettings{300, 20, 150}));
  // From now on the new file is the one: the old one is neither read again nor removed.
  ASSERT_TRUE((VoiceSettings{200, 40, 90}).Save(oldPath));
  EXPECT_EQ(VoiceSettings::Load(DefaultVoiceSettingsPath()), (VoiceSettings{300, 20, 150}));
  EXPECT_TRUE(QFileInfo::exists(oldPath));

  if (savedConfig.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", savedConfig);
  }
}

}  // namespace
}  // namespace sound
