// The ticket plugin file: what is read, what is refused and where, what is written, and a
// drawing that survives mutated files.
#include "ticket_plugin/ticket_plugin.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cerrno>

#include "platform/cp932.h"
#include "plugin_fixtures.h"
#include "ticket_plugin/ticket_drawing.h"

namespace {

using ticket_test::BarcodePlugin;
using ticket_test::PlainPlugin;
using ticket_test::PluginFolder;
using ticket_test::Replace;
using ticket_test::SamplePath;

// Takes a plugin through write and read twice: first the exact bytes, then an edited plugin whose
// items must come back equal. The dereferences of the read result assume the fixture is valid.
TEST(TicketPluginFile, WriterGivesExactBytesAndReadsBackTheSamePlugin) {
  ticket_plugin::TicketPlugin plugin = *ticket_plugin::ReadTicketPlugin(BarcodePlugin()).plugin;
  const QByteArray written = ticket_plugin::WriteTicketPlugin(plugin);
  // The written form is not a copy of the fixture. Blank lines separate the sections, and the text
  // item's weight, align and face, which the fixture leaves out, are spelled out as normal, left
  // and gothic.
  EXPECT_EQ(written,
            QByteArray("SRM4SP 1\n\n[info]\npreview = 120 160\ndate = 1\ntime = 1\nroute = 1\n"
                       "stop-name = 1\nbarcode = 1\nbarcode-count = 1\nhighest-route = 250\n"
                       "route-method = 1\nstop-range = 3 77\ncompany-switching = 1\n\n"
                       "[comment]\nline one\nline two\n\n[companies]\nFirst Bus\nSecond Bus\n\n"
                       "[draw]\ntext x=0 y=0 w=120 h=20 size=14 weight=normal align=left "
                       "face=gothic text=\"{company}\"\nbarcode x=10 y=30 w=100 h=100 "
                       "symbology=qrcode data=\"{route}-{row:3}-{number}\"\n"));
  // A quote inside a text survives the round trip, and so does every kind of item.
  plugin.items.append(ticket_plugin::BoxItem{1, 2, 30, 20, 0, true});
  plugin.items.append(ticket_plugin::LineItem{0, 0, 119, 159, 3});
  // Only the source string is set here and the template's second member stays empty, so this item
  // is compared with the reread one by its source alone, not as a whole.
  std::get<ticket_plugin::TextItem>(plugin.items[0]).text = {QStringLiteral("say \"{stop}\""), {}};
  const ticket_plugin::PluginReadResult reread =
      ticket_plugin::ReadTicketPlugin(ticket_plugin::WriteTicketPlugin(plugin));
  ASSERT_TRUE(reread.plugin) << reread.error.ToText().toStdString();
  EXPECT_EQ(std::get<ticket_plugin::TextItem>(reread.plugin->items[0]).text.source,
            QStringLiteral("say \"{stop}\""));
  // The fixture's text and barcode plus the box and the line appended above.
  EXPECT_EQ(reread.plugin->items.size(), 4);
  // Skipping item 0 leaves the barcode, the box and the line, which must be equal in every
  // compared field.
  EXPECT_EQ(reread.plugin->items.mid(1), plugin.items.mid(1));
}

TEST(TicketPluginFile, CodePage932AndUtf8WithByteOrderMarkReadAlike) {
  // The remarks need characters outside ASCII here, since plain ASCII has the same bytes in both
  // encodings and would prove nothing.
  const QByteArray utf8 = Replace(PlainPlugin(), "plain remarks", "整理券の特記事項");
  const ticket_plugin::PluginReadResult fromUtf8 = ticket_plugin::ReadTicketPlugin(utf8);
  const ticket_plugin::PluginReadResult fromBom =
      ticket_plugin::ReadTicketPlugin("\xEF\xBB\xBF" + utf8);
  // These bytes carry no mark of their encoding, so the reader has to tell them from UTF-8 by
  // their content.
  const ticket_plugin::PluginReadResult fromCp932 =
      ticket_plugin::ReadTicketPlugin(cp932::Encode(QString::fromUtf8(utf8)));
  ASSERT_TRUE(fromUtf8.plugin && fromBom.plugin && fromCp932.plugin);
  EXPECT_EQ(fromUtf8.plugin->comment, QStringLiteral("整理券の特記事項"));
  EXPECT_EQ(*fromBom.plugin, *fromUtf8.plugin);
  EXPECT_EQ(*fromCp932.plugin, *fromUtf8.plugin);
  // CR LF line ends read as LF.
  QByteArray crlf = utf8;
  // The replacement changes crlf in place and passes it on, leaving utf8 as it was.
  EXPECT_EQ(*ticket_plugin::ReadTicketPlugin(crlf.replace("\n", "\r\n")).plugin, *fromUtf8.plugin);
}

// Covers how a template becomes printed text: fields with and without a width, the choice of the
// company name, and braces meant literally.
TEST(TicketPluginFile, TemplatesSplitIntoTextAndPaddedFields) {
  const ticket_plugin::TicketPlugin plugin =
      *ticket_plugin::ReadTicketPlugin(BarcodePlugin()).plugin;
  // Item 1 is the barcode, with the template {route}-{row:3}-{number}. Only the row has a width,
  // so 12, 6 and 5 expand to 12-006-5: the row gains two zeros while the number stays a single
  // digit.
  const auto& data = std::get<ticket_plugin::BarcodeItem>(plugin.items[1]).data;
  ticket_plugin::TicketFields fields;
  fields.route = 12;
  fields.stopRow = 6;
  fields.seiriNum = 5;
  EXPECT_EQ(ticket_plugin::ExpandTemplate(data, fields, plugin.companies),
            QStringLiteral("12-006-5"));

  struct CompanyCase {
    const char* name;
    qint16 index;
    const char* company;
  };
  // The list has two entries, so 0 and 1 are its valid indexes. Both -1 and 7 fall outside and
  // give entry 0.
  const CompanyCase companyCases[] = {{"nothing selected prints the first", -1, "First Bus"},
                                      {"the second entry", 1, "Second Bus"},
                                      {"an index past the list prints the first", 7, "First Bus"}};
  for (const CompanyCase& c : companyCases) {
    EXPECT_EQ(ticket_plugin::CompanyName(plugin.companies, c.index), QString::fromUtf8(c.company))
        << c.name;
  }
  // With no companies there is no first entry to fall back to, so the name is empty even for index
  // 0.
  EXPECT_EQ(ticket_plugin::CompanyName({}, 0), QString());

  // Doubled braces stand for one literal brace. In {{{stop}}} the outer pairs print { and } and
  // the inner {stop} is the field, which gives the stop name in braces.
  const QByteArray braces = Replace(PlainPlugin(), "text=\"{stop}\"", "text=\"{{{stop}}}\"");
  const ticket_plugin::TicketPlugin withBraces = *ticket_plugin::ReadTicketPlugin(braces).plugin;
  fields.stopName = QStringLiteral("港");
  // Item 2 is the stop name's text; the ticket number and the line come before it.
  EXPECT_EQ(ticket_plugin::ExpandTemplate(
                std::get<ticket_plugin::TextItem>(withBraces.items[2]).text, fields, {}),
            QStringLiteral("{港}"));
}

// One damaged plugin and the place its refusal must point at.
struct BadPlugin {
  const char* name;
  QByteArray bytes;
  // Counted from 1. A fault that sits on no line, such as a missing field, a missing section or an
  // empty file, has 0.
  int line;
  // The field, section or item word at fault, or an empty string when the fault belongs to none,
  // as with a bad signature.
  const char* field;
};

TEST(TicketPluginFile, BadPluginsAreRefusedWithTheirLineAndField) {
  QByteArray garbage(4096, '\0');
  // As 131 is odd, 256 steps in a row pass through all byte values, NUL included, and the pattern
  // is the same on every run.
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 131 + 7) % 256);
  const BadPlugin cases[] = {
      {"no signature", Replace(PlainPlugin(), "SRM4SP 1\n", "[info]\n"), 1, ""},
      {"a wrong version", Replace(PlainPlugin(), "SRM4SP 1", "SRM4SP 2"), 1, "version"},
      {"a broken field", Replace(PlainPlugin(), "date = 1", "date = yes"), 4, "date"},
      {"a flag out of range", Replace(PlainPlugin(), "time = 0", "time = 2"), 5, "time"},
      {"a giant preview size", Replace(PlainPlugin(), "preview = 100 80", "preview = 100 20000"), 3,
       "preview"},
      {"a zero preview size", Replace(PlainPlugin(), "preview = 100 80", "preview = 0 80"), 3,
       "preview"},
      {"a missing field", Replace(PlainPlugin(), "route-method = 0\n", ""), 0, "route-method"},
      {"a missing field and no items",
       PlainPlugin().left(PlainPlugin().indexOf("[draw]") + 7).replace("time = 0\n", ""), 0,
       "time"},
      {"a field given twice", Replace(PlainPlugin(), "time = 0\n", "time = 0\ntime = 1\n"), 6,
       "time"},
      {"an unknown symbology", Replace(BarcodePlugin(), "symbology=qrcode", "symbology=ean99"), 22,
       "symbology"},
      {"an unknown item", Replace(PlainPlugin(), "line x1", "circle x1"), 18, "circle"},
      {"an unknown field of an item", Replace(PlainPlugin(), "size=14", "size=14 colour=red"), 19,
       "colour"},
      {"a text reaching past the preview", Replace(PlainPlugin(), "w=100 h=20", "w=101 h=20"), 19,
       "w"},
      {"a line outside the preview", Replace(PlainPlugin(), "x2=99", "x2=100"), 18, "x2"},
      {"an unknown placeholder", Replace(PlainPlugin(), "{stop}", "{fare}"), 19, "text"},
      {"an unclosed quote", Replace(PlainPlugin(), "text=\"{stop}\"", "text=\"{stop}"), 19, "text"},
      {"a barcode count that does not match",
       Replace(BarcodePlugin(), "barcode-count = 1", "barcode-count = 2"), 9, "barcode-count"},
      {"company switching without companies",
       Replace(BarcodePlugin(), "First Bus\nSecond Bus\n", ""), 13, "company-switching"},
      {"an unknown section", Replace(PlainPlugin(), "[comment]", "[notes]"), 14, "[notes]"},
      {"no draw section", PlainPlugin().left(PlainPlugin().indexOf("[draw]")), 0, "[draw]"},
      {"binary garbage", garbage, 1, ""},
      {"a NUL inside the text", Replace(PlainPlugin(), "plain remarks", QByteArray("a\0b", 3)), 15,
       ""},
      {"an empty file", QByteArray(), 0, ""},
  };
  for (const BadPlugin& c : cases) {
    const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(c.bytes);
    // Ends the test at the first plugin that is wrongly accepted, because the checks below need an
    // error to look at.
    ASSERT_FALSE(read.plugin) << c.name;
    EXPECT_EQ(read.error.line, c.line) << c.name << ": " << read.error.ToText().toStdString();
    EXPECT_EQ(read.error.field, QString::fromUtf8(c.field))
        << c.name << ": " << read.error.ToText().toStdString();
    EXPECT_FALSE(read.error.message.isEmpty()) << c.name;
  }
}

TEST(TicketPluginFile, MutatedSamplesAreReadOrRefusedAndDrawnWithoutCrashing) {
  QFile sample(SamplePath("seiriken.4SP"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray original = sample.readAll();
  // A fixed sequence, so that a failure comes back on every run.
  quint32 seed = 12345;
  // The multiplication wraps at 32 bits, which unsigned arithmetic defines, so the sequence is the
  // same on every platform.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  int accepted = 0;
  for (int round = 0; round < 400; ++round) {
    QByteArray bytes = original;
    // One to four edits: few enough that some of the files remain valid.
    const int edits = 1 + int(next() % 4);
    for (int e = 0; e < edits; ++e) {
      // The size is the divisor and must not reach zero. A removal takes at most 8 bytes, so
      // before the fourth edit at most 24 are gone.
      const qsizetype at = qsizetype(next() % quint32(bytes.size()));
      switch (next() % 3) {
        case 0:
          bytes[at] = char(next() & 0xFF);
          break;
        case 1:
          // A length that runs past the end just cuts the array off at this position.
          bytes.remove(at, 1 + qsizetype(next() % 8));
          break;
        default:
          // Up to five digits put in at any place can enlarge a size, coordinate or count.
          bytes.insert(at, QByteArray::number(next() % 100000));
          break;
      }
    }
    const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(bytes);
    // A refusal is a good outcome as long as it says why.
    if (!read.plugin) {
      EXPECT_FALSE(read.error.message.isEmpty()) << "round " << round;
      continue;
    }
    // Counted so that the test cannot pass by refusing nearly every file and hardly ever drawing.
    ++accepted;
    // The image takes its size from the mutated file itself, so this relies on the reader refusing
    // sizes of zero or far too large.
    QImage image(read.plugin->info.PreviewWidth, read.plugin->info.PreviewHeight,
                 QImage::Format_RGB32);
    QPainter painter(&image);
    // What is drawn is not checked; the call only has to return.
    ticket_plugin::DrawTicket(*read.plugin, {QStringLiteral("港"), {}, {}, 1, 2, 3, 0}, painter);
  }
  // Edits inside remarks, company names and texts keep a plugin valid.
  EXPECT_GT(accepted, 10);
}

// A plugin read from a file names that file beside the line and field, as one refused unread does.
TEST(TicketPluginFile, RefusalsNameTheFileLineAndField) {
  PluginFolder folder;
  const QString broken =
      folder.Write("broken.4SP", QByteArray(PlainPlugin()).replace("w=100 h=20", "w=101 h=20"));
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPluginFile(broken);
  ASSERT_FALSE(read.plugin);
  EXPECT_EQ(read.error.file, broken);
  EXPECT_EQ(read.error.line, 19);
  EXPECT_EQ(read.error.field, QStringLiteral("w"));
  // The text form joins the parts in the order file, line, field and then the message.
  EXPECT_TRUE(read.error.ToText().startsWith(broken + QStringLiteral(": line 19, w: ")));

  // This name is only composed, not written, so opening it fails.
  const QString missing = folder.Path("missing.4SP");
  const ticket_plugin::PluginReadResult none = ticket_plugin::ReadTicketPluginFile(missing);
  EXPECT_EQ(none.error.file, missing);
  EXPECT_EQ(none.error.line, 0);
  EXPECT_EQ(none.error.systemError, ENOENT);
}

}  // namespace
