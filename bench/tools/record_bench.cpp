// faretool record against real time: the sample route 105 (long names that scroll, chimes and
// announcements) recorded at scale 1 and 2; the figure is seconds of video per second of work.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

void RecordRoute105(benchmark::State& state, const QString& scale) {
  QTemporaryDir folder;
  double videoSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    QProcess process;
    process.setWorkingDirectory(QStringLiteral(SRM_SAMPLES_DIR));
    QElapsedTimer timer;
    timer.start();
    process.start(
        QStringLiteral(SRM_FARETOOL),
        {"record", "--data", ".", "--route", "105", "--section", "1", "--settings", "SRM-84.in4",
         "--stops", "4", "--hold", "2", "--scale", scale, "--out", folder.filePath("route.webm")});
    process.waitForFinished(600000);
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    state.SetIterationTime(elapsed);
    wallSeconds += elapsed;
    // "FILE: M:SS.s, N frames at 30 fps, ..."
    const QRegularExpressionMatch frames =
        QRegularExpression(QStringLiteral(", (\\d+) frames at (\\d+) fps"))
            .match(QString::fromUtf8(process.readAllStandardOutput()));
    if (process.exitCode() != 0 || !frames.hasMatch()) {
      state.SkipWithError("faretool record failed");
      return;
    }
    videoSeconds += frames.captured(1).toDouble() / frames.captured(2).toDouble();
  }
  state.counters["times_real_time"] = videoSeconds / wallSeconds;
}

void BM_RecordRoute105Scale1(benchmark::State& state) { RecordRoute105(state, "1"); }
BENCHMARK(BM_RecordRoute105Scale1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecordRoute105Scale2(benchmark::State& state) { RecordRoute105(state, "2"); }
BENCHMARK(BM_RecordRoute105Scale2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
