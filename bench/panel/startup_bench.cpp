// Start-up to the first draw of both windows, and resident memory, of the simulator against a bare
// Qt Widgets program measured in the same run. Each iteration starts the program afresh; run it
// with QT_QPA_PLATFORM=xcb under a real or virtual X server for the figures users see.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace {

// Runs a program to its end: its wall time from start to the first draw of its windows (when it
// prints its first figure), and the figures it printed.
struct ProgramRun {
  double seconds = 0;
  long residentKb = 0;
  long routeResidentKb = 0;
  bool ok = false;
};

long PrintedFigure(const QByteArray& output, const QByteArray& name) {
  for (const QByteArray& line : output.split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 2 && words[0] == name) return words[1].toLong();
  }
  return 0;
}

ProgramRun RunProgram(const QString& program, const QStringList& arguments) {
  // Each run starts on a settled machine: the last program's exit, and the X server's clean-up of
  // its windows, would otherwise overlap this start and slow it by a varying amount.
  QThread::msleep(300);
  QProcess process;
  process.setWorkingDirectory(QStringLiteral(SRM_SAMPLES_DIR));
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer timer;
  timer.start();
  process.start(program, arguments);
  ProgramRun run;
  QByteArray output;
  while (!output.contains('\n') && process.waitForReadyRead(20'000)) {
    output += process.readAllStandardOutput();
  }
  run.seconds = double(timer.nsecsElapsed()) / 1e9;
  if (!process.waitForFinished(20'000)) return run;
  output += process.readAllStandardOutput();
  run.residentKb = PrintedFigure(output, "rss_kb");
  run.routeResidentKb = PrintedFigure(output, "route_rss_kb");
  run.ok = run.residentKb != 0 && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
  return run;
}

void Measure(benchmark::State& state, const QString& program, const QStringList& arguments) {
  long resident = 0;
  long routeResident = 0;
  for (auto _ : state) {
    const ProgramRun run = RunProgram(program, arguments);
    if (!run.ok) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    state.SetIterationTime(run.seconds);
    resident = run.residentKb;
    routeResident = run.routeResidentKb;
  }
  state.counters["rss_MB"] = double(resident) / 1024.0;
  if (routeResident != 0) state.counters["route_rss_MB"] = double(routeResident) / 1024.0;
}

// The yardstick: QApplication, two plain windows, shown.
void BM_StartupBareQtProgram(benchmark::State& state) {
  Measure(state, QStringLiteral(SRM_BARE_PROGRAM), {});
}
BENCHMARK(BM_StartupBareQtProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with one caption drawn in the second window: what showing any text at all costs.
void BM_StartupBareQtProgramWithOneCaption(benchmark::State& state) {
  Measure(state, QStringLiteral(SRM_BARE_PROGRAM), {QStringLiteral("--caption")});
}
BENCHMARK(BM_StartupBareQtProgramWithOneCaption)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The simulator until both its windows are shown.
void BM_StartupToBothWindowsShown(benchmark::State& state) {
  Measure(state, QStringLiteral(SRM_STARTUP_PROBE), {});
}
BENCHMARK(BM_StartupToBothWindowsShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The same, then route 105 set: the memory after route setting.
void BM_StartupThenRouteSetting(benchmark::State& state) {
  Measure(state, QStringLiteral(SRM_STARTUP_PROBE), {QStringLiteral("105")});
}
BENCHMARK(BM_StartupThenRouteSetting)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
