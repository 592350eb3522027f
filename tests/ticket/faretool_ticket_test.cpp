// faretool ticket as plugin authors run it: the JSON of a plugin, the PNG of one ticket, and one
// line naming what is wrong with a refused plugin.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "ticket_plugin/plugin_fixtures.h"

namespace {

// In these tests the exit code is 0 for success, 1 when a plugin cannot be read or drawn, and 2
// when the arguments are wrong.
struct ToolRun {
  int exitCode;
  QByteArray out;
  QStringList errorLines;  // the tool's own lines, without the platform's notices
};

// Runs the built tool as a separate process with `ticket` put before the arguments, so that its
// argument parsing, exit code and both output streams are tested together.
ToolRun FaretoolTicket(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(FARETOOL_PATH), QStringList{QStringLiteral("ticket")} + arguments);
  // Blocks for at most 60000 ms. QProcess buffers both streams meanwhile, so they can be read
  // afterwards in either order.
  process.waitForFinished(60000);
  QStringList lines;
  for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n')) {
    // Keeping only lines with the tool's own prefix lets the tests compare the whole list; it also
    // drops the empty piece that split leaves after the last line end.
    if (line.startsWith(QStringLiteral("faretool"))) lines.append(line);
  }
  return {process.exitCode(), process.readAllStandardOutput(), lines};
}

QString Sample(const char* name) {
  return QStringLiteral(SRM_SOURCE_DIR "/samples/tickets/") + QLatin1String(name);
}

TEST(FaretoolTicket, JsonGivesTheRecordTheLinesTheRemarksAndTheCompanies) {
  const ToolRun run = FaretoolTicket({Sample("seiriken.4SP"), QStringLiteral("--json")});
  ASSERT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n').toStdString();
  // Output that does not parse gives an empty object whose numbers read as 0, so the checks below
  // fail instead of crashing.
  const QJsonObject json = QJsonDocument::fromJson(run.out).object();
  const QJsonObject info = json.value("info").toObject();
  EXPECT_EQ(info.value("previewWidth").toInt(), 224);
  EXPECT_EQ(info.value("previewHeight").toInt(), 120);
  EXPECT_EQ(info.value("barcodeCount").toInt(), 1);
  EXPECT_EQ(info.value("companySwitching").toInt(), 1);
  const QJsonArray lines = json.value("lines").toArray();
  // A plugin with barcodes gives ten property lines, the same count as on the options page, and
  // the route range is the eighth, at index 7.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines.at(7).toString(), QString::fromUtf8("設定可能な系統範囲 ---> 1 ～ 999"));
  EXPECT_EQ(json.value("companies").toArray().size(), 3);
  EXPECT_TRUE(json.value("comment").toString().contains(QString::fromUtf8("整理券")));
}

TEST(FaretoolTicket, PngIsThePreviewOfOneTicket) {
  ticket_test::PluginFolder folder;
  const QString png = folder.Path(QStringLiteral("ticket.png"));
  const ToolRun run =
      FaretoolTicket({Sample("minimal.4SP"), "--stop", QString::fromUtf8("港"), "--number", "7",
                      "--date", "04-01-2008", "--png", png, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.errorLines.join(u'\n').toStdString();
  const QImage image(png);
  // An image that did not load has size 0 by 0 and stops the test here, before its pixels are
  // read.
  ASSERT_EQ(image.size(), QSize(120, 120));
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    // The comparison adds 1 for a pixel darker than mid-grey and 0 otherwise. Of the 14400 pixels
    // more than 500, about 3.5 percent, must be dark, so a blank ticket fails without the test
    // depending on exact glyph shapes.
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(ink, 500);
  EXPECT_TRUE(QJsonDocument::fromJson(run.out).object().value("drawn").toBool());
}

TEST(FaretoolTicket, RefusalsSayWhatIsWrongInOneLine) {
  ticket_test::PluginFolder folder;
  // The two plugins are made by replacing text in working fixtures. If a fixture's wording
  // changes, the replacement finds nothing, the plugin stays valid and its case fails.
  const QString broken = folder.Write(
      QStringLiteral("broken.4SP"),
      QByteArray(ticket_test::PlainPlugin()).replace("preview = 100 80", "preview = 100 x"));
  const QString unencodable = folder.Write(
      QStringLiteral("itf.4SP"),
      QByteArray(ticket_test::BarcodePlugin()).replace("symbology=qrcode", "symbology=itf"));
  struct Case {
    const char* name;
    QStringList arguments;
    int exitCode;
    QString line;
  };
  // In the barcode case the run ends with 1 although a PNG is written with the items that could be
  // drawn. The last three cases use a sample that loads, so their code 2 comes from the arguments
  // alone; 40000 lies above the limit of 32767.
  const Case cases[] = {
      {"a broken field",
       {broken, "--json"},
       1,
       "faretool ticket: " + broken + ": line 3, preview: not a whole number: 'x'"},
      {"a missing file",
       {folder.Path("none.4SP"), "--json"},
       1,
       "faretool ticket: " + folder.Path("none.4SP") + ": no such file"},
      {"a barcode its symbology cannot take",
       {unencodable, "--stop", "A", "--number", "1", "--png", folder.Path("itf.png")},
       1,
       "faretool ticket: " + unencodable +
           ": an item could not be drawn (a barcode whose data its symbology does not take, or "
           "that does not fit its box); the PNG shows the rest"},
      {"no output asked for",
       {Sample("minimal.4SP")},
       2,
       "faretool ticket: give --png OUT.png, --json or both"},
      {"a drawing without a stop",
       {Sample("minimal.4SP"), "--number", "1", "--png", folder.Path("x.png")},
       2,
       "faretool ticket: drawing a ticket needs --stop NAME and --number N"},
      {"a number out of range",
       {Sample("minimal.4SP"), "--stop", "A", "--number", "40000", "--json"},
       2,
       "faretool ticket: --number needs a whole number from -32768 to 32767, got '40000'"},
  };
  for (const Case& c : cases) {
    const ToolRun run = FaretoolTicket(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    // Comparing the whole list also fails when the tool prints a second line of its own.
    EXPECT_EQ(run.errorLines, QStringList{c.line}) << c.name;
  }
}

}  // namespace
