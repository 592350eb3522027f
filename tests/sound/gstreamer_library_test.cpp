// The GStreamer side opened on first use: the library the build made at its fixed path, its entry
// points, and sounds and speech when it cannot be loaded.
#include "sound/gstreamer_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "sound/speech_engine.h"
#include "sound_test_support.h"

namespace sound {
namespace {

using gstreamer::CaptureSink;
using gstreamer::MciPort;
using gstreamer::PcmOutput;
using gstreamer::Sample;
namespace mcierr = gstreamer::mcierr;

using namespace std::chrono_literals;

QString OpenCommand(const QString& file, const char* alias) {
  return "open \"" + file + "\" type waveaudio alias " + alias + " wait";
}

// The very file this test program linked, found from one of its entry points.
QString LinkedLibraryFile() {
  Dl_info info{};
  EXPECT_NE(dladdr(reinterpret_cast<void*>(&srm_sound_create_mci), &info), 0);
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

TEST(GstreamerLibrary, TheProgramsPathIsTheLibraryTheBuildMadeWhateverTheWorkingFolder) {
  const QString path = GstreamerLibraryPath();
  EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
  EXPECT_EQ(QFileInfo(path).canonicalFilePath(), LinkedLibraryFile());
  // A library of that name in the working folder changes nothing.
  QTemporaryDir elsewhere;
  QFile decoy(elsewhere.filePath(QFileInfo(path).fileName()));
  ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
  decoy.close();
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  EXPECT_EQ(GstreamerLibraryPath(), path);
  QDir::setCurrent(before);
}

TEST(GstreamerLibrary, TheLoadedLibraryPlaysThroughItsCommandLayerAndStream) {
  GstreamerLibrary library(GstreamerLibraryPath());
  QString error;
  ASSERT_NE(library.Load(&error), nullptr) << error.toStdString();
  auto sink = std::make_shared<CaptureSink>(false);
  const std::unique_ptr<MciPort> mci = library.CreateMci(sink);
  EXPECT_EQ(mci->mciSendString("close nobody"), mcierr::kInvalidDeviceName);
  ASSERT_EQ(mci->mciSendString(OpenCommand(Sample("key-click.wav"), "c")), mcierr::kOk);
  EXPECT_EQ(mci->mciSendString("play c from 0 wait"), mcierr::kOk);
  ASSERT_EQ(sink->Captures().size(), 1);
  EXPECT_GT(sink->Captures()[0].peak(), 1000);

  const std::unique_ptr<PcmOutput> stream = library.OpenPcmStream(sink, CaptureSink::kRate);
  ASSERT_NE(stream, nullptr);
  const std::vector<qint16> tone(CaptureSink::kRate / 10, 8000);
  ASSERT_TRUE(stream->Push(tone.data(), int(tone.size()), nullptr));
  stream->Finish();
  const std::atomic<bool> cancel{false};
  EXPECT_TRUE(stream->WaitUntilPlayed(cancel));
  ASSERT_EQ(sink->Captures().size(), 2);
  EXPECT_EQ(sink->Captures()[1].samples.size(), tone.size());
}

// A library that is not there, and a shared object that is not this library: every command fails
// with the layer's codes, no stream starts, and the reason names the file.
TEST(GstreamerLibrary, ALibraryThatCannotBeLoadedFailsSoundsWithTheLayersCodes) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    QString path;
    const char* reason;
  } cases[] = {
      {"missing", dir.filePath("libsrm_sound_gstreamer.so"), "cannot be loaded"},
      {"another library", QStringLiteral("libm.so.6"), "has no function srm_sound_create_mci"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GstreamerLibrary library(c.path);
    const std::unique_ptr<MciPort> mci = library.CreateMci(std::make_shared<CaptureSink>(false));
    EXPECT_EQ(mci->mciSendString("close SRM-84S1"), mcierr::kInvalidDeviceName);
    EXPECT_EQ(mci->mciSendString(OpenCommand(Sample("key-click.wav"), "SRM-84S1")),
              mcierr::kCannotLoadDriver);
    EXPECT_EQ(mci->mciSendString("play SRM-84S1 from 0 wait"), mcierr::kInvalidDeviceName);
    EXPECT_EQ(mci->mciSendString(OpenCommand(Sample("key-click.wav"), "SRM-84S1")),
              mcierr::kCannotLoadDriver);
    EXPECT_EQ(library.OpenPcmStream(nullptr, CaptureSink::kRate), nullptr);
    QString error;
    EXPECT_EQ(library.Load(&error), nullptr);
    EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
  }
}

// Speech is heard through the sound layer: without it the engine does not start, and says why.
TEST(GstreamerLibrary, SpeechDoesNotStartWithoutTheLibrary) {
  if (!SpeechInstalled()) GTEST_SKIP() << "espeak-ng or MeCab is not installed";
  QTemporaryDir dir;
  const QString missing = dir.filePath("libsrm_sound_gstreamer.so");
  QString error;
  const auto engine =
      EspeakSpeechEngine::Create(std::make_shared<CaptureSink>(false), dir.filePath("speech.ini"),
                                 &error, {}, std::make_shared<GstreamerLibrary>(missing));
  EXPECT_EQ(engine, nullptr);
  EXPECT_TRUE(error.contains(missing)) << error.toStdString();
}

}  // namespace
}  // namespace sound
