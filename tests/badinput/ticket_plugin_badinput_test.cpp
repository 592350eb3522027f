// Corrupt ticket plugin files: each is refused with the line and field at fault and nothing of it
// is drawn; a plugin that reads draws within the preview it asks for.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "ticket_plugin/ticket_drawing.h"
#include "ticket_plugin/ticket_plugin.h"

namespace {

QByteArray SamplePlugin() {
  QFile file(QStringLiteral(SRM_SOURCE_DIR "/samples/tickets/minimal.4SP"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// The sample with one line replaced: `from` is the start of the line, `to` the whole new line.
QByteArray Replaced(const QByteArray& from, const QByteArray& to) {
  QByteArray bytes = SamplePlugin();
  const qsizetype at = bytes.indexOf(from);
  EXPECT_GE(at, 0) << from.toStdString();
  const qsizetype end = bytes.indexOf('\n', at);
  return bytes.replace(at, end - at, to);
}

QByteArray Appended(const QByteArray& line, int times) {
  QByteArray bytes = SamplePlugin();
  for (int i = 0; i < times; ++i) bytes += line + '\n';
  return bytes;
}

struct RefusedCase {
  const char* name;
  QByteArray bytes;
  int line;
  const char* field;
  const char* messagePart;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefused[] = {
    {"HugePreview", Replaced("preview =", "preview = 50000 50000"), 5, "preview",
     "outside 1 to 2000"},
    {"PreviewOfNoPixels", Replaced("preview =", "preview = 0 0"), 5, "preview", "outside 1 to"},
    {"PreviewPast32Bits", Replaced("preview =", "preview = 99999999999 120"), 5, "preview",
     "not a whole number"},
    {"ItemWiderThanThePreview", Replaced("box x=0", "box x=0 y=0 w=121 h=120 width=1"), 21, "w",
     ""},
    {"ItemFarOutside", Replaced("box x=0", "box x=-2147483648 y=0 w=1 h=1 width=1"), 21, "x", ""},
    {"TooManyItems", Appended("line x1=0 y1=0 x2=1 y2=1 width=1", 512), 0, "", "more than 512"},
    {"PlaceholderLeftOpen",
     Replaced("text x=4 y=80", "text x=4 y=80 w=112 h=21 size=16 text=\"{stop\""), 24, "text",
     "without its '}'"},
    {"UnknownPlaceholder",
     Replaced("text x=4 y=80", "text x=4 y=80 w=112 h=21 size=16 text=\"{fare}\""), 24, "text",
     "unknown placeholder"},
    {"MissingDrawSection", SamplePlugin().left(SamplePlugin().indexOf("[draw]")), 0, "[draw]",
     "missing"},
    {"Empty", QByteArray(), 0, "", "empty"},
    {"RandomBytes", QByteArray(300, '\xfe'), 0, "", ""},
};

class RefusedPlugin : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPlugin, NamesItsLineAndField) {
  const RefusedCase& c = GetParam();
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(c.bytes);
  ASSERT_FALSE(read.plugin.has_value());
  const QString text = read.error.ToText();
  if (c.line > 0) {
    EXPECT_EQ(read.error.line, c.line) << text.toStdString();
  }
  if (*c.field != '\0') {
    EXPECT_EQ(read.error.field, QString::fromUtf8(c.field)) << text.toStdString();
  }
  EXPECT_TRUE(text.contains(QString::fromUtf8(c.messagePart))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPlugin, ::testing::ValuesIn(kRefused),
                         [](const auto& row) { return std::string(row.param.name); });

// Cut anywhere, the sample is refused or reads; what reads is written back the same.
TEST(CutPlugin, AtEveryByteIsRefusedOrReadsWhole) {
  const QByteArray bytes = SamplePlugin();
  for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE("cut at byte " + std::to_string(cut));
    const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(bytes.left(cut));
    if (!read.plugin) {
      EXPECT_FALSE(read.error.message.isEmpty());
      EXPECT_LE(read.error.line, bytes.left(cut).count('\n') + 1);
      continue;
    }
    const ticket_plugin::PluginReadResult again =
        ticket_plugin::ReadTicketPlugin(ticket_plugin::WriteTicketPlugin(*read.plugin));
    ASSERT_TRUE(again.plugin.has_value()) << again.error.ToText().toStdString();
    EXPECT_EQ(*again.plugin, *read.plugin);
  }
}

TEST(LargePlugin, AFileOverOneMegabyteIsRefusedUnread) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("big.4SP"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(SamplePlugin() + QByteArray(ticket_plugin::kMaxPluginFileBytes, '#'));
  file.close();
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPluginFile(path);
  ASSERT_FALSE(read.plugin.has_value());
  EXPECT_TRUE(read.error.message.contains(QStringLiteral("more than the 1048576 bytes")))
      << read.error.ToText().toStdString();
}

// A barcode its data does not fit stops the drawing there; what came before stays drawn.
TEST(UndrawableBarcode, StopsTheDrawingAndKeepsWhatCameBefore) {
  QByteArray bytes = SamplePlugin();
  bytes.replace("barcode = 0", "barcode = 1").replace("barcode-count = 0", "barcode-count = 1");
  bytes += "barcode x=4 y=100 w=112 h=18 symbology=codabar data=\"{stop}\"\n";
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(bytes);
  ASSERT_TRUE(read.plugin.has_value()) << read.error.ToText().toStdString();
  QImage image(read.plugin->info.PreviewWidth, read.plugin->info.PreviewHeight,
               QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const ticket_plugin::TicketFields fields{QStringLiteral("駅前"),
                                           QStringLiteral("04-01-2026"),
                                           QStringLiteral("09:30:15"),
                                           12,
                                           3,
                                           4,
                                           -1};
  EXPECT_FALSE(ticket_plugin::DrawTicket(*read.plugin, fields, painter));
  painter.end();
  // The box around the ticket, the first item, was drawn.
  EXPECT_EQ(image.pixel(0, 60) & 0xFFFFFF, 0x000000u);
}

}  // namespace

namespace {

// A plugin on the largest preview with the given [draw] lines; the first item is on line 15.
QByteArray LargestPreviewPlugin(const QByteArray& items) {
  return "SRM4SP 1\n[info]\npreview = 2000 2000\ndate = 1\ntime = 1\nroute = 1\nstop-name = 1\n"
         "barcode = 0\nbarcode-count = 0\nhighest-route = 999\nroute-method = 0\n"
         "stop-range = 1 301\ncompany-switching = 0\n[draw]\n" +
         items;
}

QByteArray Repeated(const QByteArray& line, int times) {
  QByteArray lines;
  for (int i = 0; i < times; ++i) lines += line + '\n';
  return lines;
}

constexpr int kFirstItemLine = 15;

struct BudgetCase {
  const char* name;
  QByteArray bytes;
  int refusedLine;  // 0: the plugin is read
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

const QByteArray kFullBox = "box x=0 y=0 w=2000 h=2000 width=0 fill=yes";

// The white preview (4,000,000), three filled boxes of it (4,004,000 each) and a box of 2000 × 1992
// are exactly the budget of 20,000,000.
const BudgetCase kBudgetCases[] = {
    {"ExactlyTheBudget",
     LargestPreviewPlugin(Repeated(kFullBox, 3) + "box x=0 y=0 w=2000 h=1992 fill=yes\n"), 0},
    {"OneRowOver",
     LargestPreviewPlugin(Repeated(kFullBox, 3) + "box x=0 y=0 w=2000 h=1993 fill=yes\n"),
     kFirstItemLine + 3},
    // A letter W costs 64 000 and 64 × size² on top.
    {"JustUnderWithText",
     LargestPreviewPlugin(Repeated(kFullBox, 3) + "text x=0 y=0 w=2000 h=247 size=247 text=W\n"),
     0},
    {"JustOverWithText",
     LargestPreviewPlugin(Repeated(kFullBox, 3) + "text x=0 y=0 w=2000 h=248 size=248 text=W\n"),
     kFirstItemLine + 3},
    // 512 items of "WW" at size 2000, every field within its range: about 24 KB.
    {"HostileLargeText",
     LargestPreviewPlugin(Repeated("text x=0 y=0 w=2000 h=2000 size=2000 text=WW", 512)),
     kFirstItemLine},
    // Many small items cost their setting up.
    {"ManySmallTexts",
     LargestPreviewPlugin(Repeated("text x=0 y=0 w=40 h=12 size=12 text=WW", 512)),
     kFirstItemLine + 194},
    // A stop name is counted at its widest whatever the stop; a box narrower than that bounds it.
    {"StopNameNarrowedIntoItsBox",
     LargestPreviewPlugin(Repeated("text x=0 y=0 w=100 h=100 size=100 text={stop}", 12)), 0},
    {"StopNameCountedAtItsWidest",
     LargestPreviewPlugin(Repeated("text x=0 y=0 w=2000 h=100 size=100 text={stop}", 2)),
     kFirstItemLine + 1},
};

class DrawingBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(DrawingBudget, RefusesThePluginAtTheItemThatGoesOver) {
  const BudgetCase& c = GetParam();
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(c.bytes);
  if (c.refusedLine == 0) {
    ASSERT_TRUE(read.plugin.has_value()) << read.error.ToText().toStdString();
    EXPECT_LE(ticket_plugin::DrawCost(*read.plugin), ticket_plugin::kMaxDrawCost);
    return;
  }
  ASSERT_FALSE(read.plugin.has_value());
  EXPECT_EQ(read.error.line, c.refusedLine) << read.error.ToText().toStdString();
  EXPECT_TRUE(read.error.message.contains(QStringLiteral("over the budget")))
      << read.error.ToText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawingBudget, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
