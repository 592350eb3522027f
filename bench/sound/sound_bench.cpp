// Latency of the sound layer: from SndPlay to the first audio buffer at the sink, and from
// TapeSpeak to the first speech sample, each against a bare GStreamer pipeline that decodes the
// same wav into the same kind of sink, measured in the same run.
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "platform/cp932.h"
#include "sound/m_tape.h"
#include "sound/mci.h"
#include "sound/snd_api.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QString kWav = QStringLiteral(SRM_SOURCE_DIR "/samples/sounds/step-chime.wav");

double Seconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// The reference: filesrc, decoder and converters into an appsink, to the first buffer.
void BM_BarePipelineFirstBuffer(benchmark::State& state) {
  sound::EnsureGstreamer();
  const QByteArray description =
      "filesrc location=\"" + kWav.toUtf8() +
      "\" ! decodebin ! audioconvert ! audioresample ! "
      "audio/x-raw,format=S16LE,channels=1,rate=22050 ! appsink name=out sync=true";
  for (auto _ : state) {
    const auto start = Clock::now();
    GstElement* pipeline = gst_parse_launch(description.constData(), nullptr);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstSample* sample = nullptr;
    g_signal_emit_by_name(sink, "pull-preroll", &sample);
    state.SetIterationTime(Seconds(start, Clock::now()));
    if (sample) gst_sample_unref(sample);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
  }
}
BENCHMARK(BM_BarePipelineFirstBuffer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_SndPlayFirstBuffer(benchmark::State& state) {
  auto sink = std::make_shared<sound::CaptureSink>(true);
  sound::GstMci mci(sink);
  platform::InstantEventClock clock;
  sound::SndAPI player(mci, QStringLiteral("SRM-84"), clock);
  int index = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    player.SndPlay(kWav, QStringLiteral("S2"), 0, 0);
    sink->WaitForFirstBuffer(index++, 5s);
    state.SetIterationTime(Seconds(start, Clock::now()));
    player.SndCloseAll();
  }
}
BENCHMARK(BM_SndPlayFirstBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

class NoView final : public sound::TapeView {
  void SetTapeGroupEnabled(bool) override {}
  void SetTapeGroupCaption(const QString&) override {}
  void SetTapeButtonEnabled(Button, bool) override {}
  QWidget* TapeDialogOwner() override { return nullptr; }
};

class NoSound final : public fare::SoundPort {
  void SndPlay(const QString&, const QString&, qint16, qint16) override {}
};

void BM_TapeSpeakFirstSample(benchmark::State& state) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("12tp.csv")));
  file.open(QIODevice::WriteOnly);
  file.write(cp932::Encode(QStringLiteral("\"次は、市役所前です。運賃は230円です。\",1,1\r\n")));
  file.close();
  auto sink = std::make_shared<sound::CaptureSink>(true);
  sound::EspeakSpeechEngine* engine = nullptr;
  NoView view;
  NoSound noSound;
  sound::FixedTapeSettings settings;
  sound::M_Tape tape(
      view, noSound, settings,
      [&]() -> std::unique_ptr<sound::SpeechEngine> {
        auto created =
            sound::EspeakSpeechEngine::Create(sink, dir.filePath(QStringLiteral("speech.ini")));
        engine = created.get();
        return created;
      },
      [] { return QStringLiteral("Debian"); });
  tape.SpeechCheck();
  tape.TapeLoad(dir.path(), QStringLiteral("12"));
  if (!engine) {
    state.SkipWithError("the speech engine cannot start");
    return;
  }
  int index = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    tape.TapeSpeak(1);
    sink->WaitForFirstBuffer(index++, 5s);
    state.SetIterationTime(Seconds(start, Clock::now()));
    tape.TapeStop();
    engine->WaitUntilSilent(5000);
  }
}
BENCHMARK(BM_TapeSpeakFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
