// Google Benchmark entry point with the Qt application the measured code needs: a QCoreApplication,
// or an offscreen QApplication when built with SRM_BENCH_GUI.
#include <benchmark/benchmark.h>

#ifdef SRM_BENCH_GUI
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
#ifdef SRM_BENCH_GUI
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  // The application sees only the program's name; the words are the benchmark library's.
  int appArgc = 1;
  BenchApplication app(appArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
