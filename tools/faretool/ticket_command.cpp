// faretool ticket: checks a ticket plugin and draws one ticket through the plugin host, as PNG or
// as JSON with the capability record, the property lines, the remarks and the company names.
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <cstdio>
#include <limits>

#include "command_line.h"
#include "commands.h"
#include "ticket/plugin_page.h"
#include "ticket_plugin/ticket_plugin.h"
#include "zod4ori/ticket_host.h"

namespace faretool {

namespace {

void Fail(const QString& message) { PrintCommandError(QStringLiteral("ticket"), message); }

// An option's number into `value`, which keeps its default when the option is not given; false
// after the option's error line.
bool ParseNumber(const QCommandLineParser& parser, const QString& name, int low, int high,
                 int& value) {
  // Without the option the caller's default stays and no range check is made.
  if (!parser.isSet(name)) return true;
  const std::optional<int> parsed =
      ParseBoundedIntOption(QStringLiteral("ticket"), name, parser.value(name), low, high);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

QJsonObject InfoJson(const ticket_plugin::PlgInfo& info) {
  return QJsonObject{
      {QStringLiteral("reserved"), info.Reserved},
      {QStringLiteral("previewWidth"), info.PreviewWidth},
      {QStringLiteral("previewHeight"), info.PreviewHeight},
      {QStringLiteral("datePrint"), info.DatePrint},
      {QStringLiteral("timePrint"), info.TimePrint},
      {QStringLiteral("routePrint"), info.RoutePrint},
      {QStringLiteral("stopNamePrint"), info.StopNamePrint},
      {QStringLiteral("barcodePrint"), info.BarcodePrint},
      {QStringLiteral("barcodeCount"), info.BarcodeCount},
      {QStringLiteral("highestRoute"), info.HighestRoute},
      {QStringLiteral("barcodeRouteMethod"), info.BarcodeRouteMethod},
      {QStringLiteral("stopRangeFrom"), info.StopRangeFrom},
      {QStringLiteral("stopRangeTo"), info.StopRangeTo},
      {QStringLiteral("companySwitching"), info.CompanySwitching},
  };
}

}  // namespace

// Returns 2 for wrong words or options, 1 when the plugin is refused, the PNG cannot be written or
// an item could not be drawn, and 0 otherwise.
int RunTicket(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Checks a ticket plugin (.4SP) and draws the ticket of one stop as the preview shows it.\n"
      "A plugin that is refused exits 1 with the line and field at fault."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("PLUGIN"), QStringLiteral("the plugin file"),
                               QStringLiteral("PLUGIN.4SP"));
  // No defaults are registered with the parser. Those the help mentions are set further down, in
  // the initial values of the numbers and in the date and time texts, so a change has to be made
  // in both places.
  parser.addOptions({
      {QStringLiteral("stop"), QStringLiteral("the stop name"), QStringLiteral("NAME")},
      {QStringLiteral("number"), QStringLiteral("the ticket number"), QStringLiteral("N")},
      {QStringLiteral("route"), QStringLiteral("the route number (default 0)"),
       QStringLiteral("R")},
      {QStringLiteral("row"), QStringLiteral("the stop's row in the fare table (default 1)"),
       QStringLiteral("K")},
      {QStringLiteral("company"),
       QStringLiteral("index in the company list, -1 for none selected (default -1)"),
       QStringLiteral("I")},
      {QStringLiteral("date"), QStringLiteral("the date text (default today, MM-dd-yyyy)"),
       QStringLiteral("TEXT")},
      {QStringLiteral("time"), QStringLiteral("the time text (default now, HH:mm:ss)"),
       QStringLiteral("TEXT")},
      {QStringLiteral("png"),
       QStringLiteral("write the preview to OUT.png (- writes standard output)"),
       QStringLiteral("OUT.png")},
      {QStringLiteral("scale"),
       QStringLiteral("image pixels per preview pixel in the PNG, 1 to 4 (default 1), as a "
                      "high-density screen draws it"),
       QStringLiteral("N")},
      {QStringLiteral("json"),
       QStringLiteral("print the record, the property lines, the remarks and the companies")},
  });
  // A code of 0 or more is the exit code to return at once; a negative one means go on.
  if (const int code = ParseCommandWords(
          parser, QStringLiteral("ticket"),
          QStringLiteral("Usage: faretool ticket PLUGIN.4SP --stop NAME --number N [options]"),
          arguments);
      code >= 0) {
    return code;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 1) {
    Fail(QStringLiteral("give exactly one PLUGIN.4SP (see --help)"));
    return 2;
  }
  const QString pluginPath = positional.first();
  const bool json = parser.isSet(QStringLiteral("json"));
  const bool png = parser.isSet(QStringLiteral("png"));
  if (!json && !png) {
    Fail(QStringLiteral("give --png OUT.png, --json or both"));
    return 2;
  }
  // --json alone needs neither option, since it describes the plugin and draws no ticket.
  if (png && (!parser.isSet(QStringLiteral("stop")) || !parser.isSet(QStringLiteral("number")))) {
    Fail(QStringLiteral("drawing a ticket needs --stop NAME and --number N"));
    return 2;
  }
  // These are the values that stay when an option is missing. The bounds below match the types
  // passed to Rz4_DrawSeiriken: number, row and company must fit 16 bits, while route may be any
  // int. The chain stops at the first bad option, so only one error line appears.
  int number = 0, route = 0, row = 1, company = -1, scale = 1;
  if (!ParseNumber(parser, QStringLiteral("number"), kInt16Min, kInt16Max, number) ||
      !ParseNumber(parser, QStringLiteral("route"), std::numeric_limits<int>::min(),
                   std::numeric_limits<int>::max(), route) ||
      !ParseNumber(parser, QStringLiteral("row"), kInt16Min, kInt16Max, row) ||
      !ParseNumber(parser, QStringLiteral("company"), -1, kInt16Max, company) ||
      !ParseNumber(parser, QStringLiteral("scale"), 1, 4, scale)) {
    return 2;
  }

  ticket_plugin::PlgInfo info{};
  // Zero means refused. This has to come before the drawing, because the record supplies the size
  // of the image.
  if (ZoD4Ori::Rz4_GetPlgInfo(pluginPath, info) == 0) {
    // The host only says no; the reader says where.
    const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPluginFile(pluginPath);
    // The file is read a second time only to obtain the error text; the exit code is 1 whatever
    // this read finds.
    Fail(read.error.ToText());
    return 1;
  }

  // The clock is read once, so the default date and time belong to the same moment even around
  // midnight. A text given on the command line is passed on unchecked, in whatever format it has.
  const QDateTime now = QDateTime::currentDateTime();
  const QString date = parser.isSet(QStringLiteral("date"))
                           ? parser.value(QStringLiteral("date"))
                           : now.toString(QStringLiteral("MM-dd-yyyy"));
  const QString time = parser.isSet(QStringLiteral("time"))
                           ? parser.value(QStringLiteral("time"))
                           : now.toString(QStringLiteral("HH:mm:ss"));
  bool drawn = false;
  if (png) {
    // The pixel count grows with the scale while the device pixel ratio keeps the logical size at
    // that of the preview. A preview of 300 by 200 at scale 2 gets 600 by 400 pixels and is still
    // painted in coordinates up to 300 by 200.
    QImage image(info.PreviewWidth * scale, info.PreviewHeight * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(double(scale));
    // A new QImage holds uninitialised pixels, so the background must be filled before the ticket
    // is drawn on it.
    image.fill(Qt::white);
    // The casts lose nothing, because ParseNumber has already held each number to the range of its
    // type. A result of zero means that not everything was drawn.
    drawn = ZoD4Ori::Rz4_DrawSeiriken(pluginPath, image, parser.value(QStringLiteral("stop")), date,
                                      time, qint32(route), qint16(number), qint16(row),
                                      qint16(company)) != 0;
    const QString out = parser.value(QStringLiteral("png"));
    // The PNG is written before the drawing result is looked at, so an incomplete ticket still
    // gives a file. If the write fails, the command ends here without JSON.
    if (!WriteCommandOutput(QStringLiteral("ticket"), out, PngBytes(image))) return 1;
    if (!drawn) {
      // Does not return: the JSON, if asked for, still follows, and the last line turns the
      // incomplete drawing into exit code 1.
      Fail(QStringLiteral("%1: an item could not be drawn (a barcode whose data its symbology "
                          "does not take, or that does not fit its box); the PNG shows the rest")
               .arg(pluginPath));
    }
  }
  if (json) {
    // The host delivers the remarks and company names into widgets, so these two serve as
    // containers and are never shown. Qt still requires a QApplication to exist before a widget is
    // created, even for a run that only prints JSON.
    QPlainTextEdit commentBox;
    QComboBox companies;
    ZoD4Ori::Rz4_SetPlgComment(pluginPath, &commentBox);
    ZoD4Ori::Rz4_SetCorpAddList(pluginPath, &companies);
    QJsonArray companyNames;
    // Keeps the order of the combo box, so a name's position in the array is its index there.
    for (int i = 0; i < companies.count(); ++i) companyNames.append(companies.itemText(i));
    QJsonObject object{
        {QStringLiteral("info"), InfoJson(info)},
        {QStringLiteral("lines"), QJsonArray::fromStringList(ticket::PlgInfoLines(info))},
        {QStringLiteral("comment"), commentBox.toPlainText()},
        {QStringLiteral("companies"), companyNames},
    };
    // The key is present only when a drawing was attempted; without --png, a false would look like
    // a failed one.
    if (png) object.insert(QStringLiteral("drawn"), drawn);
    std::fputs(QJsonDocument(object).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
  }
  // Reads as (png && !drawn) ? 1 : 0. Without --png, drawn is still false but does not count as a
  // failure.
  return png && !drawn ? 1 : 0;
}

}  // namespace faretool
