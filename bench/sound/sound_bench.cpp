// Latency of the sound layer: from SndPlay to the first audio buffer at the sink, and from
// TapeSpeak to the first speech sample, each against a bare GStreamer pipeline that decodes the
// same wav into the same kind of sink, measured in the same run; a step sound's call and its
// interface-thread processor time for each kind of sample; memory after every sample sound and
// while a long announcement is spoken.
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/cp932.h"
#include "sample_sound_memory.h"
#include "sound/gstreamer/mci.h"
#include "sound/m_tape.h"
#include "sound/snd_api.h"
#include "sound/speech_engine.h"

namespace {

using bench::ResidentMegabytes;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QString kWav = QStringLiteral(SRM_SOURCE_DIR "/samples/sounds/step-chime.wav");

double Seconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// The reference: filesrc, the WAV parser and converters into an appsink, to the first buffer.
void BM_BarePipelineFirstBuffer(benchmark::State& state) {
  for (const char* factory : {"wavparse", "audioconvert", "audioresample", "appsink"}) {
    sound::gstreamer::HaveGstElement(factory);
  }
  const QByteArray description =
      "filesrc location=\"" + kWav.toUtf8() +
      "\" ! wavparse ! audioconvert ! audioresample ! "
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
  auto sink = std::make_shared<sound::gstreamer::CaptureSink>(true);
  sound::gstreamer::GstMci mci(sink);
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
  auto sink = std::make_shared<sound::gstreamer::CaptureSink>(true);
  sound::EspeakSpeechEngine* engine = nullptr;
  NoView view;
  NoSound noSound;
  sound::FixedTapeSettings settings;
  sound::M_Tape tape(
      {.view = view, .sound = noSound, .settings = settings},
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

// Processor time of the calling thread, for the interface thread's share of a call.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

QString SampleSound(const char* name) {
  return QStringLiteral(SRM_SOURCE_DIR "/samples/sounds/") + QString::fromUtf8(name);
}

// A step's sound as the stepping plays it: SndPlay on S2, asynchronous, the previous one closed
// by it. Wall time of the call and the interface thread's processor time per step.
void StepSoundOpen(benchmark::State& state, const char* file) {
  sound::gstreamer::GstMci mci(
      sound::gstreamer::SinkFromDescription(QStringLiteral("fakesink sync=true")));
  platform::InstantEventClock clock;
  sound::SndAPI player(mci, QStringLiteral("SRM-84"), clock);
  const QString path = SampleSound(file);
  player.SndPlay(path, QStringLiteral("S2"), 0, 0);  // the first open loads the plugins
  double cpu = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    player.SndPlay(path, QStringLiteral("S2"), 0, 0);
    cpu += ThreadCpuSeconds() - cpuStart;
    state.SetIterationTime(Seconds(start, Clock::now()));
    std::this_thread::sleep_for(50ms);  // a step every so often, as a user presses
  }
  player.SndCloseAll();
  state.counters["ui_cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(StepSoundOpen, wav, "step-chime.wav")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StepSoundOpen, mp3, "tape-chime.mp3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StepSoundOpen, mid, "terminus.mid")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The first play of a file in a run, which decodes it (a MIDI file in the renderer process, which
// loads the synthesiser and its soundfont each time): from SndPlay to the first buffer at the sink,
// on a fresh layer with nothing kept.
void FirstPlayFirstBuffer(benchmark::State& state, const char* file) {
  const QString path = SampleSound(file);
  {
    sound::gstreamer::GstMci warm(std::make_shared<sound::gstreamer::CaptureSink>(true));
    platform::InstantEventClock clock;
    sound::SndAPI player(warm, QStringLiteral("SRM-84"), clock);
    player.SndPlay(path, QStringLiteral("S2"), 0, 0);  // the first open loads the plugins
  }
  for (auto _ : state) {
    auto sink = std::make_shared<sound::gstreamer::CaptureSink>(true);
    sound::gstreamer::GstMci mci(sink);
    platform::InstantEventClock clock;
    sound::SndAPI player(mci, QStringLiteral("SRM-84"), clock);
    const auto start = Clock::now();
    player.SndPlay(path, QStringLiteral("S2"), 0, 0);
    sink->WaitForFirstBuffer(0, 5s);
    state.SetIterationTime(Seconds(start, Clock::now()));
    player.SndCloseAll();
  }
}
BENCHMARK_CAPTURE(FirstPlayFirstBuffer, wav, "step-chime.wav")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(FirstPlayFirstBuffer, mp3, "tape-chime.mp3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(FirstPlayFirstBuffer, mid, "terminus.mid")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Resident memory after every sample sound has played to its end and its channel is closed
// again, against before the first (growth_mb), and against once GStreamer has started
// (growth_after_start_mb), which the program pays at its first sound whatever it plays; and the
// growth by kind of mapping, to tell the heap from threads' arenas from loaded libraries.
// Run it alone: the figures hold only in a fresh process.
void BM_MemoryAfterEverySampleSound(benchmark::State& state) {
  for (auto _ : state) {
    sound::gstreamer::GstMci mci(std::make_shared<sound::gstreamer::CaptureSink>(false));
    platform::InstantEventClock clock;
    sound::SndAPI player(mci, QStringLiteral("SRM-84"), clock);
    bench::MeasureEverySampleSound(state, player, [] { sound::gstreamer::EnsureGstreamer(); });
  }
}
BENCHMARK(BM_MemoryAfterEverySampleSound)->Unit(benchmark::kMillisecond)->Iterations(1);

// Resident memory while a 40,000-character announcement is spoken into an output that keeps
// real-time pace: before, and the highest in the first seconds of speaking.
void BM_MemoryWhileSpeaking40000Characters(benchmark::State& state) {
  QTemporaryDir dir;
  QString error;
  auto engine = sound::EspeakSpeechEngine::Create(
      sound::gstreamer::SinkFromDescription(QStringLiteral("fakesink sync=true")),
      dir.filePath(QStringLiteral("speech.ini")), &error);
  if (!engine) {
    state.SkipWithError(error.toUtf8().constData());
    return;
  }
  QString text;
  const QString sentence =
      QStringLiteral("次は、市役所前です。運賃は230円です。お降りの方はお知らせください。");
  while (text.size() < 40000) text += sentence;
  engine->Reading(sentence);  // the dictionary is loaded before the figure before
  for (auto _ : state) {
    const double before = ResidentMegabytes();
    double highest = before;
    engine->Speak(text.left(40000));
    const auto end = Clock::now() + 6s;
    while (Clock::now() < end) {
      std::this_thread::sleep_for(100ms);
      highest = std::max(highest, ResidentMegabytes());
    }
    engine->Stop();
    engine->WaitUntilSilent(10000);
    state.counters["before_mb"] = before;
    state.counters["during_growth_mb"] = highest - before;
  }
}
BENCHMARK(BM_MemoryWhileSpeaking40000Characters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
