// faretool remote: drives a running simulator over the session bus, reads what it shows and
// follows its stops.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "remote/remote_client.h"
#include "remote/remote_names.h"

namespace faretool {
namespace {

// Works through one command in two stages. RunRemote first checks the words completely, and only
// then opens the session bus, so a mistyped command is refused even when no simulator runs. The
// commands that operate the panel are reduced to a method name and an argument list and share one
// call at the end; state, watch and quit branch off to functions of their own. Watch stays in the
// event loop until its listener reports the simulator gone. The exit status is 2 for wrong words,
// 3 for an unreachable simulator, 1 for a failed request and 0 when done.
const QString kCommand = QStringLiteral("remote");
// Route setting waits for the lamp test and the start stop; a synchronous sound may be long.
constexpr int kCallTimeoutMs = 30000;
// Quit uses this twice, for the call and then for the wait until the simulator has left the bus,
// so a forced quit may take up to about 10 seconds before it reports failure.
constexpr int kQuitTimeoutMs = 5000;

// The Japanese captions go beyond Latin-1, so RunRemote decodes this with fromUtf8. The words
// listed here and the chain of comparisons in RunRemote have to be changed together.
const char kUsage[] =
    "Usage: faretool remote COMMAND [ARGS]\n"
    "Drives a simulator started with 'SRM-84 --remote' on this session bus.\n"
    "\n"
    "Commands:\n"
    "  route ROUTE SECTION     set a route as the keypad does (route 12 1)\n"
    "  next | back             \"データ送り\" / \"データ戻し\"\n"
    "  clear on|off            press in or release \"表示消去\"\n"
    "  late-night on|off       the check box \"深夜料金\"\n"
    "  backlight 0|1|2         the backlight OFF, ON1, ON2\n"
    "  tape next|back|stop     the tape buttons \"送り\", \"戻し\", \"■\"\n"
    "  state [--json]          print the route, row, stop name, ticket number and fares\n"
    "  watch [--json]          print every stop shown, until the simulator ends\n"
    "  quit [--force]          ask the simulator to quit (--force: without the question)\n";

void PrintLine(const QString& text) {
  // The length written is that of the encoded bytes, not of the text: a name of three kanji
  // usually takes 9 bytes in UTF-8, plus 1 for the line end.
  const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  // Output into a pipe is normally held back until a buffer fills; flushing each line lets a
  // program reading from watch see a stop as soon as it is shown.
  std::fflush(stdout);
}

// Returns the exit status so that RunRemote can report and leave in one statement.
int UsageError(const QString& message) {
  PrintCommandError(kCommand, message + QStringLiteral(" (see 'faretool remote --help')"));
  return 2;
}

// A switch word: "on" true, "off" false.
std::optional<bool> OnOff(const QString& word) {
  // The match is exact, so "ON" or "1" gives nullopt, which RunRemote reports as a wrong word.
  if (word == QLatin1String("on")) return true;
  if (word == QLatin1String("off")) return false;
  return std::nullopt;
}

// Blank cells as "-", so the line keeps one word per cell.
QString FaresLine(const QStringList& fares) {
  QStringList words;
  // Fares "210", "" and "180" become "210 - 180". Without the dash, a reader splitting at blanks
  // would take 180 for the second cell.
  for (const QString& fare : fares) words << (fare.isEmpty() ? QStringLiteral("-") : fare);
  return words.join(QLatin1Char(' '));
}

QJsonObject StopJson(int row, const QString& name, const QStringList& fares) {
  // A blank fare stays an empty string in the array, so the positions hold without the "-" that
  // FaresLine puts in.
  return {{QStringLiteral("row"), row},
          {QStringLiteral("stop"), name},
          {QStringLiteral("fares"), QJsonArray::fromStringList(fares)}};
}

QString Compact(const QJsonObject& object) {
  // The compact form has no line breaks, which is what keeps watch --json at one object a line.
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

int PrintState(const remote::SimulatorClient& client, bool json) {
  QVariantMap state;
  // The map is used only after a successful read; on failure nothing goes to standard output.
  if (const remote::CallResult result = client.ReadState(state); !result.ok()) {
    PrintCommandError(kCommand, result.errorMessage);
    return 1;
  }
  const QStringList fares = state.value(QStringLiteral("Fares")).toStringList();
  if (json) {
    // QJsonObject sorts its keys, so the printed order is alphabetical and not the one written
    // here. A key absent from the map would read as "", 0 or false according to the conversion.
    PrintLine(Compact({
        {QStringLiteral("route"), state.value(QStringLiteral("Route")).toString()},
        {QStringLiteral("section"), state.value(QStringLiteral("Section")).toInt()},
        {QStringLiteral("row"), state.value(QStringLiteral("Row")).toInt()},
        {QStringLiteral("stopCount"), state.value(QStringLiteral("StopCount")).toInt()},
        {QStringLiteral("stop"), state.value(QStringLiteral("StopName")).toString()},
        {QStringLiteral("ticketNumber"), state.value(QStringLiteral("TicketNumber")).toInt()},
        {QStringLiteral("fares"), QJsonArray::fromStringList(fares)},
        {QStringLiteral("routeSet"), state.value(QStringLiteral("RouteSet")).toBool()},
        {QStringLiteral("displayCleared"), state.value(QStringLiteral("DisplayCleared")).toBool()},
        {QStringLiteral("lateNightFare"), state.value(QStringLiteral("LateNightFare")).toBool()},
        {QStringLiteral("backlight"), state.value(QStringLiteral("Backlight")).toInt()},
    }));
    return 0;
  }
  const auto onOff = [&](const char* name) {
    return state.value(QLatin1String(name)).toBool() ? QStringLiteral("on") : QStringLiteral("off");
  };
  PrintLine(QStringLiteral("route: ") + state.value(QStringLiteral("Route")).toString());
  PrintLine(QStringLiteral("section: %1").arg(state.value(QStringLiteral("Section")).toInt()));
  PrintLine(QStringLiteral("row: %1 of %2")
                .arg(state.value(QStringLiteral("Row")).toInt())
                .arg(state.value(QStringLiteral("StopCount")).toInt()));
  PrintLine(QStringLiteral("stop: ") + state.value(QStringLiteral("StopName")).toString());
  PrintLine(
      QStringLiteral("ticket number: %1").arg(state.value(QStringLiteral("TicketNumber")).toInt()));
  PrintLine(QStringLiteral("fares: ") + FaresLine(fares));
  PrintLine(QStringLiteral("display clear: ") + onOff("DisplayCleared"));
  PrintLine(QStringLiteral("late-night fare: ") + onOff("LateNightFare"));
  PrintLine(QStringLiteral("backlight: %1").arg(state.value(QStringLiteral("Backlight")).toInt()));
  return 0;
}

int Watch(const QDBusConnection& bus, bool json) {
  // The listener lives on this stack frame, which lasts as long as exec() runs. Both signals are
  // connected before Listen(), so nothing it reports can come too early for the handlers.
  remote::StopChangedListener listener(bus);
  QObject::connect(
      &listener, &remote::StopChangedListener::stopChanged,
      [json](int row, const QString& name, const QStringList& fares) {
        // The name and the fares go in with one arg() call, so a "%3" inside a stop name is not
        // taken for a placeholder. Tabs separate the three fields because names may hold blanks
        // and the fares do.
        PrintLine(json ? Compact(StopJson(row, name, fares))
                       : QStringLiteral("%1\t%2\t%3").arg(row).arg(name, FaresLine(fares)));
      });
  // The 0 given to exit() comes back from exec() below and becomes the status of watch.
  QObject::connect(&listener, &remote::StopChangedListener::simulatorGone,
                   [] { QCoreApplication::exit(0); });
  if (!listener.Listen()) {
    PrintCommandError(kCommand, QStringLiteral("cannot listen to the simulator's signals (%1)")
                                    .arg(bus.lastError().message()));
    return 1;
  }
  // Bus signals are delivered by the event loop, so without it no stop would be printed.
  return QCoreApplication::exec();
}

int Quit(const remote::SimulatorClient& client, bool force) {
  const remote::CallResult result = client.Call(QStringLiteral("Quit"), {force}, kQuitTimeoutMs);
  // The program may end before its answer leaves: with --force, its leaving the bus is the answer.
  if (!force) {
    // Without --force the answer alone decides, and the end of the simulator is not waited for.
    if (result.ok()) return 0;
    PrintCommandError(kCommand, result.errorMessage);
    return 1;
  }
  // A failed call is not yet a failure here: if the simulator leaves the bus in time, the status
  // is 0 whatever the call returned.
  if (client.WaitUntilGone(kQuitTimeoutMs)) return 0;
  // The call's own error is preferred, as it says more; the general text is for a call that
  // succeeded while the simulator stayed.
  PrintCommandError(
      kCommand, result.ok() ? QStringLiteral("the simulator did not end") : result.errorMessage);
  return 1;
}

}  // namespace

int RunRemote(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption jsonOption(QStringLiteral("json"),
                                      QStringLiteral("state and watch: one JSON object a line"));
  const QCommandLineOption forceOption(QStringLiteral("force"),
                                       QStringLiteral("quit: without the question"));
  parser.addOptions({jsonOption, forceOption});
  parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("see above"));
  // A code of 0 or more is the exit status to leave with; a negative one means the words were
  // parsed and the command goes on.
  if (const int code = ParseCommandWords(parser, kCommand, QString::fromUtf8(kUsage), arguments);
      code >= 0) {
    return code;
  }
  const QStringList words = parser.positionalArguments();
  if (words.isEmpty()) return UsageError(QStringLiteral("a command is needed"));
  const QString& what = words.first();
  const QStringList rest = words.mid(1);
  const bool json = parser.isSet(jsonOption);

  // Each command's method and arguments, checked before the bus is asked anything.
  QString method;
  QVariantList callArguments;
  // Reports a wrong count itself and yields false through the comma operator, so the callers only
  // have to return 2.
  const auto wantWords = [&](qsizetype count, const QString& shape) {
    return rest.size() == count ? true
                                : (UsageError(what + QStringLiteral(" takes ") + shape), false);
  };
  if (what == QLatin1String("route")) {
    if (!wantWords(2, QStringLiteral("ROUTE SECTION"))) return 2;
    method = QStringLiteral("SetRoute");
    // Both words are sent as the text typed, so "012" keeps its leading zero.
    callArguments = {rest[0], rest[1]};
  } else if (what == QLatin1String("next") || what == QLatin1String("back")) {
    if (!wantWords(0, QStringLiteral("no arguments"))) return 2;
    method = what == QLatin1String("next") ? QStringLiteral("Next") : QStringLiteral("Back");
  } else if (what == QLatin1String("clear") || what == QLatin1String("late-night")) {
    if (!wantWords(1, QStringLiteral("on or off"))) return 2;
    const std::optional<bool> on = OnOff(rest[0]);
    // This tests whether a word was recognised, not its value: "off" gives an optional that holds
    // false and passes.
    if (!on) return UsageError(what + QStringLiteral(" takes on or off, not '") + rest[0] + u'\'');
    method = what == QLatin1String("clear") ? QStringLiteral("SetDisplayCleared")
                                            : QStringLiteral("SetLateNightFare");
    callArguments = {*on};
  } else if (what == QLatin1String("backlight")) {
    if (!wantWords(1, QStringLiteral("0, 1 or 2"))) return 2;
    const std::optional<int> state = ReadBoundedInt(rest[0], 0, 2);
    if (!state)
      return UsageError(QStringLiteral("backlight takes 0, 1 or 2, not '") + rest[0] + u'\'');
    method = QStringLiteral("SetBacklight");
    // The number is sent as an integer, not as the word typed.
    callArguments = {*state};
  } else if (what == QLatin1String("tape")) {
    if (!wantWords(1, QStringLiteral("next, back or stop"))) return 2;
    if (rest[0] == QLatin1String("next")) {
      method = QStringLiteral("TapeNext");
    } else if (rest[0] == QLatin1String("back")) {
      method = QStringLiteral("TapeBack");
    } else if (rest[0] == QLatin1String("stop")) {
      method = QStringLiteral("TapeStop");
    } else {
      return UsageError(QStringLiteral("tape takes next, back or stop, not '") + rest[0] + u'\'');
    }
  } else if (what == QLatin1String("state") || what == QLatin1String("watch") ||
             what == QLatin1String("quit")) {
    // These three leave `method` empty, so each must return before the shared call at the end.
    if (!wantWords(0, QStringLiteral("no arguments"))) return 2;
  } else {
    return UsageError(QStringLiteral("unknown command '") + what + u'\'');
  }

  const QDBusConnection bus = QDBusConnection::sessionBus();
  const remote::SimulatorClient client(bus);
  // An empty text means the simulator can be reached; otherwise it is the reason to print.
  if (const QString why = client.Unreachable(); !why.isEmpty()) {
    PrintCommandError(kCommand, why);
    return 3;
  }
  if (what == QLatin1String("state")) return PrintState(client, json);
  if (what == QLatin1String("watch")) return Watch(bus, json);
  if (what == QLatin1String("quit")) return Quit(client, parser.isSet(forceOption));
  if (const remote::CallResult result = client.Call(method, callArguments, kCallTimeoutMs);
      !result.ok()) {
    PrintCommandError(kCommand, result.errorMessage);
    return 1;
  }
  return 0;
}

}  // namespace faretool
