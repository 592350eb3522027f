// faretool: the command-line companion for authors of fare data and panel designs.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "commands.h"

namespace {

const char kUsage[] =
    "Usage: faretool COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  dump FILE.hy3               print a fare table file as UTF-8 TSV\n"
    "  build TABLE.csv OUT.hy3     write a fare table file from a UTF-8 CSV\n"
    "  digit --value V [...]       render one digit cell (PNG or JSON)\n"
    "  strip TEXT [...]            render one stop name on the stop-name strip (PNG or JSON)\n"
    "  render --data DIR --route R --section S [...]\n"
    "                              the panel window after a route and steps (PNG or JSON)\n"
    "  import-gtfs FEED [...]      build a route's fare table and announcements from GTFS-JP\n"
    "  ticket PLUGIN.4SP [...]     check a ticket plugin and draw one ticket (PNG or JSON)\n"
    "  speak TEXT... [...]         print the pronunciation of announcements, or speak them to a "
    "wav\n"
    "\n"
    "Run 'faretool COMMAND --help' for the options of a command.\n";

}  // namespace

int main(int argc, char** argv) {
  const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const bool drawing = command == QLatin1String("digit") || command == QLatin1String("strip") ||
                       command == QLatin1String("render") || command == QLatin1String("ticket");
  if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Without a session's runtime folder Qt warns on stderr, where a command's own error line
  // should stand alone; the folder Qt would fall back to is named here instead.
  if (drawing && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = QDir::tempPath() + QStringLiteral("/runtime-") +
                            QString::number(static_cast<qulonglong>(::getuid()));
    if (QDir().mkpath(runtime)) {
      QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
  }
  // The application sees only the program's name, so that Qt's own options (-style, -platform
  // ...) cannot take away a command's options such as "digit --style 1".
  int appArgc = 1;
  std::unique_ptr<QCoreApplication> app;
  if (drawing) {
    app = std::make_unique<QApplication>(appArgc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(appArgc, argv);
  }
  QStringList words;
  for (int i = 2; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);

  if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h") ||
      command == QLatin1String("help")) {
    std::fputs(kUsage, command.isEmpty() ? stderr : stdout);
    return command.isEmpty() ? 2 : 0;
  }
  if (command == QLatin1String("dump")) return faretool::RunDump(words);
  if (command == QLatin1String("build")) return faretool::RunBuild(words);
  if (command == QLatin1String("digit")) return faretool::RunDigit(words);
  if (command == QLatin1String("strip")) return faretool::RunStrip(words);
  if (command == QLatin1String("render")) return faretool::RunRender(words);
  if (command == QLatin1String("import-gtfs")) return faretool::RunImportGtfs(words);
  if (command == QLatin1String("ticket")) return faretool::RunTicket(words);
  if (command == QLatin1String("speak")) return faretool::RunSpeak(words);
  std::fprintf(stderr, "faretool: unknown command '%s'\n\n%s", argv[1], kUsage);
  return 2;
}
