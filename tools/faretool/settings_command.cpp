// faretool settings: a settings file as readable text, the default file with chosen fields set,
// and pictures of the options dialog's six pages.
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "settings/frm_option.h"
#include "settings/mdl_ini_io.h"
#include "settings/settings_file.h"

namespace faretool {
namespace {

void Fail(const QString& message) { PrintCommandError(QStringLiteral("settings"), message); }

// The program's message for each refused value, one block each, with plain line ends.
QString RefusalLines(const QList<settings::LoadFailure>& refused) {
  // The callers pass only a list that is not empty. An empty one would give an empty string.
  QStringList lines;
  for (const settings::LoadFailure& failure : refused) {
    lines << settings::LoadFailureMessage(failure).replace(QStringLiteral("\r\n"),
                                                           QStringLiteral("\n"));
    // The range the program takes, which its own message leaves out.
    if (const settings::SettingField* field = settings::FindSettingField(failure.field)) {
      // This line is added only when the failure's field is found among the setting fields;
      // otherwise the program's message stands alone. With a minimum of 0 and a maximum of 9, the
      // line ends in "takes 0 to 9".
      lines << QStringLiteral("%1 takes %2 to %3")
                   .arg(field->name)
                   .arg(field->minimum)
                   .arg(field->maximum);
    }
  }
  return lines.join(u'\n');
}

// The default file: with a plugin, the ticket preview switched on and drawing with it; then the
// fields of `assignments` ("Name=Value", as the print shows them) set over it. Nothing is written
// for a wrong assignment or for values the program's load refuses.
int WriteDefault(const QString& path, const QString& ticketPlugin, const QStringList& assignments) {
  // All changes are made to this copy in memory, so any return before the final write leaves the
  // file at `path` as it was.
  settings::SettingsFile records = settings::DefaultSettingsFile(QDate::currentDate());
  if (!ticketPlugin.isEmpty()) {
    records.options.UseSeiriPrev = settings::kCheckOn;
    records.options.SeiriPlgFile = ticketPlugin;
  }
  // Assignments are applied in the order given, after the plugin's two fields, so --set can still
  // change those. The first wrong one ends the command.
  for (const QString& assignment : assignments) {
    // Only the first equals sign splits, so a value may hold more of them: "A=b=c" sets A to
    // "b=c".
    const qsizetype equals = assignment.indexOf(u'=');
    // Covers both a missing equals sign (-1) and an empty name (0, as in "=5").
    if (equals <= 0) {
      Fail(QStringLiteral("--set needs Name=Value, got '%1'").arg(assignment));
      return 2;
    }
    // Spaces around the name are dropped, but the value is passed on as typed: "A = 5" gives the
    // name "A" and the value " 5". A returned text is the reason for refusal; no text means the
    // field was set.
    if (const auto error = settings::SetSettingsField(records, assignment.left(equals).trimmed(),
                                                      assignment.mid(equals + 1))) {
      Fail(QStringLiteral("--set ") + *error);
      return 2;
    }
  }
  // ReplaceRefusedValues changes the records it is given, so it works on a copy. The file is
  // written from `records`, which must not pick up replaced values.
  settings::SettingsFile checked = records;
  if (const QList<settings::LoadFailure> refused = settings::ReplaceRefusedValues(
          checked, settings::DefaultSettingsFile(QDate::currentDate()));
      !refused.isEmpty()) {
    Fail(QStringLiteral("the program refuses these values, nothing written:\n") +
         RefusalLines(refused));
    // A well-formed value that the load refuses exits with 1; an assignment that cannot be applied
    // at all exits with 2.
    return 1;
  }
  // "-" writes the file to standard output, as every other output file of the tool.
  return WriteCommandOutput(QStringLiteral("settings"), path, settings::WriteSettingsFile(records))
             ? 0
             : 1;
}

int Print(const QString& path) {
  // The load reports three separate things: a failure that leaves nothing to print, a file cut
  // short, and refused values. Only the first one prevents the print.
  const settings::SettingsFileLoad load =
      settings::LoadSettingsFileForTool(path, QDate::currentDate());
  // This test must come before the general one below, which would also catch this code and give a
  // message without the path.
  if (load.failure && load.failure->code == 53) {
    Fail(QStringLiteral("'%1' is not a file").arg(path));
    return 1;
  }
  if (load.failure) {
    Fail(settings::LoadFailureMessage(*load.failure)
             .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return 1;
  }
  // The fields go out before the complaints, so standard output holds the complete text even when
  // the command then exits with 1.
  std::fputs(settings::DescribeSettingsFile(load.records).toUtf8().constData(), stdout);
  // A cut file is reported but does not change the exit status by itself: without refused values
  // the command still returns 0.
  if (load.read.cutShort) {
    platform::FileError cut = *load.read.cutShort;
    cut.message += QStringLiteral("; it and the fields after it keep their defaults");
    Fail(cut.ToText());
  }
  if (!load.refused.isEmpty()) {
    Fail(QStringLiteral("the program refuses these values and takes their defaults, as printed; "
                        "every other field is kept:\n") +
         RefusalLines(load.refused));
    return 1;
  }
  return 0;
}

// Each page in front in turn; the picture and preview groups are shown, so that every control
// of the page is in its picture.
int WritePages(const QString& folder) {
  // Missing parent folders are made as well, and a folder that already exists counts as success.
  if (!QDir().mkpath(folder)) {
    Fail(QStringLiteral("cannot make the folder '%1'").arg(folder));
    return 1;
  }
  // A fixed date, here and in the options below, keeps the pictures from changing with the day of
  // the run.
  settings::FrmOption dialog({}, QDate(2026, 4, 1));
  dialog.SetOptionInfo(settings::DefaultOptions(QDate(2026, 4, 1)));
  // A real click is used because setting the state from code would not send the clicked signal.
  // The object names here must match the dialog's own, since the pointer findChild returns is used
  // at once. The options are set before the clicks, so the clicks have the last word.
  dialog.findChild<QRadioButton*>(QStringLiteral("Option3(1)"))->click();
  // A click flips the box, so this switches the preview on only as long as the default options
  // leave it off.
  dialog.findChild<QCheckBox*>(QStringLiteral("chkUseSeiriPrev"))->click();
  // Comes after the two clicks, so that the size is worked out with the extra groups in place.
  dialog.adjustSize();
  // Pages count from 0, in the button names as in the file names: "Option1(0)" gives
  // options-page-0.png and "Option1(5)" gives options-page-5.png.
  for (int page = 0; page < 6; ++page) {
    dialog.findChild<QPushButton*>(QStringLiteral("Option1(%1)").arg(page))->click();
    QImage image = dialog.grab().toImage();
    // This changes the scale noted in the image, not its pixels: a dialog 600 units wide grabbed
    // at ratio 2 stays 1200 pixels wide.
    image.setDevicePixelRatio(1.0);
    const QString path = QDir(folder).filePath(QStringLiteral("options-page-%1.png").arg(page));
    // The first failed save ends the run; pages saved before it stay in the folder.
    if (!image.save(path, "PNG")) {
      Fail(QStringLiteral("cannot write '%1'").arg(path));
      return 1;
    }
  }
  return 0;
}

}  // namespace

int RunSettings(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Prints a settings file (.in4) as UTF-8 text, one \"name = value\" line per field in file\n"
      "order: texts in double quotes, colours as #RRGGBB, choices as -1 (selected) or 0.\n"
      "Exit status 1 when the program's load would stop on the file."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("FILE.in4"), QStringLiteral("the file to print"));
  const QCommandLineOption defaultOption(QStringLiteral("default"),
                                         QStringLiteral("write the default file instead"),
                                         QStringLiteral("OUT.in4"));
  const QCommandLineOption pagesOption(
      QStringLiteral("pages"),
      QStringLiteral("write the options dialog's six pages as options-page-N.png"),
      QStringLiteral("DIR"));
  const QCommandLineOption ticketPluginOption(
      QStringLiteral("ticket-plugin"),
      QStringLiteral("with --default: the ticket preview on, drawn by this plugin"),
      QStringLiteral("PLUGIN.4SP"));
  const QCommandLineOption setOption(
      QStringLiteral("set"),
      QStringLiteral("with --default: set a field, named and written as the print shows it "
                     "(a text bare or quoted, a colour #RRGGBB); may be given again"),
      QStringLiteral("Name=Value"));
  parser.addOptions({defaultOption, pagesOption, ticketPluginOption, setOption});
  // A result of 0 or more is a final exit status to hand back; a negative one means the words were
  // parsed and the command goes on. The options must be added before this call, or the parser
  // would not know them.
  if (const int code = ParseCommandWords(
          parser, QStringLiteral("settings"),
          QStringLiteral(
              "Usage: faretool settings FILE.in4 | --default OUT.in4 [--ticket-plugin PLUGIN.4SP] "
              "[--set Name=Value]... "
              "| --pages DIR"),
          arguments);
      code >= 0) {
    return code;
  }
  // Without this check, either option would be silently ignored when printing a file or writing
  // pages.
  for (const QCommandLineOption* option : {&ticketPluginOption, &setOption}) {
    if (parser.isSet(*option) && !parser.isSet(defaultOption)) {
      Fail(QStringLiteral("--%1 goes with --default OUT.in4").arg(option->names().first()));
      return 2;
    }
  }
  const QStringList files = parser.positionalArguments();
  // Each way of working counts as one, so nothing given makes 0 and --default with --pages makes
  // 2, and both are refused. Several files still count as one, which is why their number is tested
  // separately.
  const int modes =
      int(parser.isSet(defaultOption)) + int(parser.isSet(pagesOption)) + int(!files.isEmpty());
  if (modes != 1 || files.size() > 1) {
    Fail(QStringLiteral("give one FILE.in4, or --default OUT.in4, or --pages DIR (see --help)"));
    return 2;
  }
  if (parser.isSet(defaultOption)) {
    // An absent --ticket-plugin reads as an empty string, which WriteDefault takes as no plugin.
    return WriteDefault(parser.value(defaultOption), parser.value(ticketPluginOption),
                        parser.values(setOption));
  }
  if (parser.isSet(pagesOption)) return WritePages(parser.value(pagesOption));
  return Print(files.first());
}

}  // namespace faretool
