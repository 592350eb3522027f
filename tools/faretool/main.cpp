// faretool: the command-line companion for authors of fare data and panel designs.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "platform/project_version.h"

namespace {

struct Command {
  const char* name;
  const char* synopsis;  // the command's words in the usage, padded to the column of `what`
  const char* what;
  int (*run)(const QStringList& arguments);
  bool drawing;  // needs a QApplication (on the offscreen platform unless one is chosen)
};

// Every subcommand, in the order the usage lists them.
constexpr Command kCommands[] = {
    {"dump", "dump [--csv] FILE.hy3", "print a fare table file as UTF-8 TSV or CSV",
     faretool::RunDump, false},
    {"build", "build TABLE.csv OUT.hy3", "write a fare table file from a CSV (UTF-8 or Shift_JIS)",
     faretool::RunBuild, false},
    {"digit", "digit --value V [...]", "render one digit cell (PNG or JSON)", faretool::RunDigit,
     true},
    {"strip", "strip TEXT [...]", "render one stop name on the stop-name strip (PNG or JSON)",
     faretool::RunStrip, true},
    {"render", "render --data DIR --route R --section S [...]",
     "the panel window after a route and steps (PNG or JSON)", faretool::RunRender, true},
    {"record", "record --data DIR --route R --section S --out FILE.webm|FILE.mp4 [...]",
     "a video of a route with its sounds and announcements", faretool::RunRecord, true},
    {"import-gtfs", "import-gtfs FEED [...]",
     "build a route's fare table and announcements from GTFS-JP", faretool::RunImportGtfs, false},
    {"ticket", "ticket PLUGIN.4SP [...]", "check a ticket plugin and draw one ticket (PNG or JSON)",
     faretool::RunTicket, true},
    {"speak", "speak TEXT... [...]",
     "print the pronunciation of announcements, or speak them to a wav", faretool::RunSpeak, false},
    {"settings", "settings FILE.in4", "print a settings file as UTF-8 text (--default, --pages)",
     faretool::RunSettings, true},
    {"remote", "remote COMMAND [ARGS]", "drive a running simulator over D-Bus (route, next ...)",
     faretool::RunRemote, false},
};

std::string Usage() {
  constexpr std::size_t kWhatColumn = 30;
  std::string usage = "Usage: faretool COMMAND [OPTIONS]\n\nCommands:\n";
  for (const Command& command : kCommands) {
    std::string line = std::string("  ") + command.synopsis;
    // A long synopsis has the description on a line of its own.
    if (line.size() >= kWhatColumn) {
      usage += line + "\n";
      line.clear();
    }
    line.resize(kWhatColumn, ' ');
    usage += line + command.what + "\n";
  }
  usage += "\nRun 'faretool COMMAND --help' for the options of a command.\n";
  return usage;
}

const Command* FindCommand(const QString& name) {
  for (const Command& command : kCommands) {
    if (name == QLatin1String(command.name)) return &command;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("faretool %s\n", platform::kProjectVersion);
    return 0;
  }
  const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const Command* command = FindCommand(name);
  const bool drawing = command != nullptr && command->drawing;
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

  if (name.isEmpty() || name == QLatin1String("--help") || name == QLatin1String("-h") ||
      name == QLatin1String("help")) {
    std::fputs(Usage().c_str(), name.isEmpty() ? stderr : stdout);
    return name.isEmpty() ? 2 : 0;
  }
  if (command != nullptr) return command->run(words);
  QStringList names;
  for (const Command& known : kCommands) names << QLatin1String(known.name);
  const QString closest = faretool::ClosestWord(name, names);
  std::fprintf(stderr, "faretool: unknown command '%s'%s\n\n%s", argv[1],
               closest.isEmpty()
                   ? ""
                   : QStringLiteral(" (did you mean %1?)").arg(closest).toUtf8().constData(),
               Usage().c_str());
  return 2;
}
