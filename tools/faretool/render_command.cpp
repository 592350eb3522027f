// faretool render: the real start-up, route setting and stepping on the real panel window,
// without a display, pauses or sound; the panel as PNG and what it shows as JSON.
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <memory>

#include "command_line.h"
#include "commands.h"
#include "controls/digit/m_degit.h"
#include "panel/control_panel.h"
#include "panel/control_panel_logic.h"
#include "panel/panel_window.h"
#include "panel/settings_host.h"
#include "panel/simulator.h"
#include "platform/event_clock.h"
#include "platform/panel_units.h"
#include "route_options.h"
#include "settings/mdl_ini_io.h"

namespace faretool {
namespace {

// Runs a real simulator on a clock without waits, operates it through the control panel's logic as
// a user would, and writes out the state it ends in. RunRender checks its options before the
// simulator is built, so a wrong one leaves no output behind. Then the order matters: start-up,
// options, route keys, steps, and last the pictures and the JSON, which therefore show the same
// state. The simulator lives in an inner block because the clock it uses must outlast it. Messages
// on standard error go through Fail.
void Fail(const QString& message) { PrintCommandError(QStringLiteral("render"), message); }

// A count of steps: a whole number from 0 to 1000; a refusal is told on stderr.
bool ReadSteps(const QString& name, const QString& text, int& steps) {
  // Text such as "12x" or "" makes toInt return 0, which would pass the range check, so `ok` has
  // to be tested too. `steps` is overwritten even when the text is refused.
  bool ok = false;
  steps = text.toInt(&ok);
  if (ok && steps >= 0 && steps <= 1000) return true;
  Fail(QStringLiteral("--%1 takes 0 to 1000, not '%2'").arg(name, text));
  return false;
}

QJsonObject Describe(panel::Simulator& simulator) {
  panel::PanelWindow& window = simulator.panelWindow();
  const fare::RouteState& route = simulator.fareOperation().route();
  QJsonArray cells;
  QJsonArray labels;
  // Cells count from 1, and Labels() is indexed by the same number, so its element 0 is left out.
  // The JSON arrays start at 0: cell 1 is found at index 0 of both.
  for (int cell = 1; cell <= panel::PanelWindow::kCellCount; ++cell) {
    const auto& drawing = window.Degit(cell)->LastDrawing();
    // A cell without a last drawing adds an empty string, so the cells after it keep their places.
    cells.append(drawing ? drawing->shownText : QString());
    labels.append(window.Labels()[size_t(cell)].caption);
  }
  // CurStop counts from 0 and the JSON's row from 1, so the first stop is row 1.
  return QJsonObject{{QStringLiteral("messages"), QJsonArray::fromStringList(simulator.messages())},
                     {QStringLiteral("row"), route.CurStop + 1},
                     {QStringLiteral("stopCount"), route.StopCount},
                     {QStringLiteral("startSection"), route.StartSection},
                     {QStringLiteral("stop"), simulator.ShownStopName()},
                     {QStringLiteral("cells"), cells},
                     {QStringLiteral("labels"), labels}};
}

}  // namespace

int RunRender(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Starts the panel without a display, sets a route and steps through it, then writes the\n"
      "panel window as PNG and/or prints what it shows as JSON. No pauses, no sound.\n"
      "An empty --route or --section is the entry of nothing typed (route 0, section 1).\n"
      "Exit status: 0 done, 1 a file could not be read or written, 2 a wrong option, 3 route\n"
      "setting showed a message (in the JSON's messages; the picture and JSON are written)."));
  parser.addHelpOption();
  const RouteOptions routeOptions;
  // The default "0" goes through ReadSteps like a typed value, so leaving the option out needs no
  // case of its own.
  const QCommandLineOption forwardOption(QStringLiteral("forward"),
                                         QStringLiteral("steps forward after the route"),
                                         QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption backOption(QStringLiteral("back"),
                                      QStringLiteral("steps back after those forward"),
                                      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption lateNightOption(QStringLiteral("late-night"),
                                           QStringLiteral("the late-night fare (doubled)"));
  const QCommandLineOption backlightOption(QStringLiteral("backlight"),
                                           QStringLiteral("backlight 0 OFF, 1 ON1, 2 ON2"),
                                           QStringLiteral("0|1|2"), QStringLiteral("0"));
  const QCommandLineOption pngOption(
      QStringLiteral("png"),
      QStringLiteral("write the panel window (%1 x %2 times the scale; - writes standard output)")
          .arg(platform::kPanelSize.width())
          .arg(platform::kPanelSize.height()),
      QStringLiteral("OUT.png"));
  const QCommandLineOption controlPanelOption(
      QStringLiteral("control-panel-png"),
      QStringLiteral("write the control panel's client area (%1 x %2)")
          .arg(platform::kControlPanelSize.width())
          .arg(platform::kControlPanelSize.height()),
      QStringLiteral("OUT.png"));
  const QCommandLineOption keypadOption(QStringLiteral("keypad"),
                                        QStringLiteral("show the keypad frame in front"));
  const QCommandLineOption scaleOption(
      QStringLiteral("scale"),
      QStringLiteral("draw the panel window 1 to 4 times its size (1.5 and 2.5 too)"),
      QStringLiteral("1..4"), QStringLiteral("1"));
  const QCommandLineOption jsonOption(
      QStringLiteral("json"),
      QStringLiteral("print messages, row, stopCount, startSection, stop, cells and labels"));
  parser.addOptions({routeOptions.data, routeOptions.route, routeOptions.section, forwardOption,
                     backOption, lateNightOption, backlightOption, routeOptions.settings, pngOption,
                     controlPanelOption, keypadOption, scaleOption, jsonOption});
  if (const int code = ParseCommandWords(
          parser, QStringLiteral("render"),
          QStringLiteral("Usage: faretool render --data DIR --route R --section S [options]"),
          arguments);
      code >= 0) {
    return code;
  }

  // Check returns -1 when the options may be used, otherwise the exit status after telling why.
  // The key presses below depend on its digit check.
  if (const int code = routeOptions.Check(parser, QStringLiteral("render")); code >= 0) {
    return code;
  }
  const QString route = parser.value(routeOptions.route);
  const QString section = parser.value(routeOptions.section);
  int forward = 0;
  int back = 0;
  // The first wrong count ends the check, so only one message is printed.
  if (!ReadSteps(QStringLiteral("forward"), parser.value(forwardOption), forward) ||
      !ReadSteps(QStringLiteral("back"), parser.value(backOption), back)) {
    return 2;
  }
  const QString backlightText = parser.value(backlightOption);
  // Compared as text, so "01" and "+1" are refused although toInt would accept them. The
  // conversion further down therefore cannot fail.
  if (backlightText != QLatin1String("0") && backlightText != QLatin1String("1") &&
      backlightText != QLatin1String("2")) {
    Fail(QStringLiteral("--backlight takes 0, 1 or 2, not '%1'").arg(backlightText));
    return 2;
  }
  const std::optional<double> scale = ReadPanelScale(parser.value(scaleOption));
  if (!scale) {
    Fail(QStringLiteral("--scale takes 1 to 4 in halves (1, 1.5, 2 ...), not '%1'")
             .arg(parser.value(scaleOption)));
    return 2;
  }
  const QString settingsFile = parser.value(routeOptions.settings);
  const QString dataDir = parser.value(routeOptions.data);

  // Declared outside the block below, as the simulator and the default clock both hold its
  // address.
  platform::InstantEventClock clock;
  platform::SetDefaultEventClock(&clock);
  int status = 0;
  {
    panel::Simulator simulator(panel::SimulatorMode{true, false, &clock});
    // Declared after the simulator, so it is destroyed before the simulator it was built on.
    std::unique_ptr<panel::SettingsHost> settingsHost;
    if (parser.isSet(routeOptions.settings)) {
      settingsHost = std::make_unique<panel::SettingsHost>(
          simulator, settings::SettingsLocation{}, [](const QString& text) {
            // A message box's CR LF line ends, as plain lines on the terminal.
            Fail(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
          });
      settingsHost->SetFileToLoad(settingsFile);
    }
    simulator.Start();
    // Set after Start(), so --data replaces whatever folder start-up left in the options, and
    // before the keys that set the route.
    simulator.options().FareDataDir = dataDir;
    panel::ControlPanelLogic& logic = simulator.controlPanelLogic();
    // Unlike the late-night fare, this is applied in every run: without --backlight the default 0
    // is selected, even after a settings file.
    logic.SelectBacklight(static_cast<qint16>(backlightText.toInt()));
    // A settings file's "深夜料金" stays unless the option says otherwise.
    if (!settingsHost || parser.isSet(lateNightOption)) {
      // Without a settings file this also passes false when the option is absent. With one it is
      // reached only when the option is given, so it can switch the fare on but not off.
      logic.SetLateNightFare(parser.isSet(lateNightOption));
    }
    // The route as typed on the keypad: "系統", digits, "区間", digits, "リセット".
    logic.PressKey(panel::kKeyRoute);
    // Route "12" presses 1 and then 2, and an empty route presses nothing. digitValue() gives -1
    // for a character that is no digit, which is no key to pass on.
    for (QChar digit : route) logic.PressKey(digit.digitValue());
    logic.PressKey(panel::kKeySection);
    for (QChar digit : section) logic.PressKey(digit.digitValue());
    // Counted just before the reset, so messages from start-up still appear in the JSON but do not
    // lead to status 3.
    const qsizetype messagesBefore = simulator.messages().size();
    logic.Reset(1);
    const bool routeMessage = simulator.messages().size() > messagesBefore;
    // The steps are carried out one by one, not netted: --forward 5 --back 2 makes seven calls.
    // They also run when the route brought up a message.
    for (int i = 0; i < forward; ++i) logic.StepStop(1);
    for (int i = 0; i < back; ++i) logic.StepStop(0);

    if (parser.isSet(keypadOption)) logic.SetCtlEntry(0);
    // The zoom has to be set before the window is grabbed. It applies to the panel window only, so
    // --scale leaves the control panel's picture as it is.
    simulator.panelWindow().SetZoom(*scale);

    const auto save = [&status](QWidget& window, const QString& path) {
      // ARGB32 gives each pixel an alpha value; without one the transparent pixels set below could
      // not be stored.
      QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
      // Changes only the ratio noted in the image; the number of pixels stays the same.
      image.setDevicePixelRatio(1.0);
      // Outside the window's shape the user sees what lies behind: transparent here.
      if (!window.mask().isEmpty()) {
        const QRegion shape = window.mask();
        for (int y = 0; y < image.height(); ++y) {
          for (int x = 0; x < image.width(); ++x) {
            if (!shape.contains(QPoint(x, y))) image.setPixel(x, y, qRgba(0, 0, 0, 0));
          }
        }
      }
      // A failed write is remembered and the rest goes on, so the other picture and the JSON are
      // still attempted.
      if (!WriteCommandOutput(QStringLiteral("render"), path, PngBytes(image))) status = 1;
    };
    if (parser.isSet(pngOption)) save(simulator.panelWindow(), parser.value(pngOption));
    if (parser.isSet(controlPanelOption)) {
      save(simulator.controlPanel(), parser.value(controlPanelOption));
    }
    // JSON is the default output when no picture is asked for. With a picture it needs --json,
    // which keeps standard output free for --png with "-".
    if (parser.isSet(jsonOption) ||
        (!parser.isSet(pngOption) && !parser.isSet(controlPanelOption))) {
      const QByteArray json = QJsonDocument(Describe(simulator)).toJson(QJsonDocument::Compact);
      std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
      std::fputc('\n', stdout);
    }
    // A failed write keeps its 1, so status 3 also tells that the pictures asked for were written.
    if (status == 0 && routeMessage) status = 3;
  }
  // The simulator is gone by now and the clock ends with this function, so the default must stop
  // pointing to it.
  platform::SetDefaultEventClock(nullptr);
  return status;
}

}  // namespace faretool
