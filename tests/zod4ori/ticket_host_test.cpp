// The resource library's ticket-plugin host: the record, the remarks and the companies it hands
// out, what a draw puts into the preview, and files it refuses.
#include "zod4ori/ticket_host.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>

#include "ticket_plugin/plugin_fixtures.h"
#include "ticket_plugin/ticket_barcode.h"
#include "ticket_plugin/ticket_plugin.h"

namespace {

using ticket_test::BarcodePlugin;
using ticket_test::PlainPlugin;
using ticket_test::PluginFolder;
using ticket_test::Replace;
using ticket_test::SamplePath;

// Counts the pixels darker than middle grey. QRect's bottom and right are the last row and column
// inside it, hence <=: a box with y 0 and height 20 covers rows 0 to 19. The area must lie within
// the image.
int InkPixels(const QImage& image, const QRect& area) {
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ink += qGray(image.pixel(x, y)) < 128;
  }
  return ink;
}

TEST(TicketPluginHost, SamplesDeclareWhatTheyPrint) {
  ticket_plugin::PlgInfo info{};
  ASSERT_EQ(ZoD4Ori::Rz4_GetPlgInfo(SamplePath("seiriken.4SP"), info), 1);
  // Starts from all zeros, so a member not set below is expected to be zero in the sample too.
  ticket_plugin::PlgInfo expected{};
  expected.PreviewWidth = 224;
  expected.PreviewHeight = 120;
  expected.DatePrint = expected.TimePrint = expected.RoutePrint = expected.StopNamePrint = 1;
  expected.BarcodePrint = 1;
  expected.BarcodeCount = 1;
  expected.HighestRoute = 999;
  expected.StopRangeFrom = 1;
  expected.StopRangeTo = 301;
  expected.CompanySwitching = 1;
  EXPECT_EQ(info, expected);

  QComboBox companies;
  ASSERT_EQ(ZoD4Ori::Rz4_SetCorpAddList(SamplePath("seiriken.4SP"), &companies), 1);
  EXPECT_EQ(companies.count(), 3);

  ticket_plugin::PlgInfo minimal{};
  ASSERT_EQ(ZoD4Ori::Rz4_GetPlgInfo(SamplePath("minimal.4SP"), minimal), 1);
  EXPECT_EQ(minimal.BarcodePrint, 0);
  EXPECT_EQ(minimal.CompanySwitching, 0);
}

TEST(TicketPluginHost, RefusedFilesLeaveTheRecordAndTheControlsAlone) {
  PluginFolder folder;
  // A wrong version, an empty file, a file over the size limit, a file that does not exist and an
  // empty path: each must fail in all four calls.
  const QString paths[] = {
      folder.Write("version.4SP", Replace(PlainPlugin(), "SRM4SP 1", "SRM4SP 9")),
      folder.Write("empty.4SP", QByteArray()),
      folder.Write("ten-megabytes.4SP", PlainPlugin() + QByteArray(10 * 1024 * 1024, ' ')),
      folder.Path("missing.4SP"),
      QString(),
  };
  for (const QString& path : paths) {
    ticket_plugin::PlgInfo info{};
    // A marker value that would show a record overwritten, or reset, before the refusal.
    info.PreviewWidth = 77;
    EXPECT_EQ(ZoD4Ori::Rz4_GetPlgInfo(path, info), 0) << path.toStdString();
    EXPECT_EQ(info.PreviewWidth, 77) << path.toStdString();
    QPlainTextEdit comment(QStringLiteral("kept"));
    EXPECT_EQ(ZoD4Ori::Rz4_SetPlgComment(path, &comment), 0);
    EXPECT_EQ(comment.toPlainText(), QStringLiteral("kept"));
    QComboBox companies;
    EXPECT_EQ(ZoD4Ori::Rz4_SetCorpAddList(path, &companies), 0);
    EXPECT_EQ(companies.count(), 0);
    QImage surface(50, 50, QImage::Format_RGB32);
    surface.fill(Qt::white);
    EXPECT_EQ(ZoD4Ori::Rz4_DrawSeiriken(path, surface, QStringLiteral("港"), {}, {}, 1, 1, 1, -1),
              0);
    EXPECT_EQ(InkPixels(surface, surface.rect()), 0);
  }
  // The host's calls return only 0, so the reason is taken from the reader directly. The file
  // holds over ten times the 1048576 bytes allowed.
  const ticket_plugin::PluginReadResult big =
      ticket_plugin::ReadTicketPluginFile(folder.Path("ten-megabytes.4SP"));
  EXPECT_TRUE(big.error.message.endsWith("more than the 1048576 bytes such a file may have"));
}

TEST(TicketPluginHost, CommentGoesIntoTheTextBox) {
  PluginFolder folder;
  const QString path = folder.Write("barcode.4SP", BarcodePlugin());
  QPlainTextEdit comment;
  ASSERT_EQ(ZoD4Ori::Rz4_SetPlgComment(path, &comment), 1);
  // The section's lines are joined by a line feed, with none after the last.
  EXPECT_EQ(comment.toPlainText(), QStringLiteral("line one\nline two"));
}

// The modules libzint makes for the data, read straight from its bitmap at one pixel a module.
QImage ZintModules(int symbology, const QByteArray& data, bool linear) {
  zint_symbol* symbol = ZBarcode_Create();
  symbol->symbology = symbology;
  symbol->input_mode = UNICODE_MODE;
  // Without this the readable digits would be part of the bitmap and be taken for modules.
  symbol->show_hrt = 0;
  // Zint draws a module two pixels wide at scale 1, so one half gives one pixel per module.
  symbol->scale = 0.5f;
  // Values below ZINT_ERROR are success or mere warnings; in both cases there is a bitmap to read.
  EXPECT_LT(ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.data()),
                                       int(data.size()), 0),
            ZINT_ERROR);
  // All rows of a linear code's bars are alike, so one row is enough to describe it.
  QImage modules(symbol->bitmap_width, linear ? 1 : symbol->bitmap_height, QImage::Format_RGB32);
  for (int y = 0; y < modules.height(); ++y) {
    for (int x = 0; x < modules.width(); ++x) {
      // The bitmap holds three bytes per pixel, row after row: with a width of 21, the pixel at x
      // 2, y 1 starts at (21 + 2) * 3 = 69.
      const unsigned char* rgb = symbol->bitmap + (y * symbol->bitmap_width + x) * 3;
      modules.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
    }
  }
  // Frees the bitmap as well, so the pixels have to be copied out before this.
  ZBarcode_Delete(symbol);
  return modules;
}

// Compares every module of `expected` with the centre of its cell in the drawn ticket.
void ExpectModulesDrawn(const QImage& ticketImage, const QRect& box, const QImage& expected,
                        bool linear, const char* what) {
  // The plugin code's own placement is used with libzint's modules, so the check covers the
  // drawing at that place, not the choice of the place.
  const ticket_plugin::BarcodeModules symbol{expected, linear, {}};
  const QRect placed = ticket_plugin::BarcodePlacement(box, symbol);
  // An empty rectangle means the code does not fit its box, and there would be no cells to sample.
  ASSERT_FALSE(placed.isEmpty()) << what;
  const int moduleWidth = placed.width() / expected.width();
  // A linear code has a single row of modules stretched over the full height; a matrix code
  // divides the height among its rows.
  const int moduleHeight = linear ? placed.height() : placed.height() / expected.height();
  int mismatches = 0;
  for (int row = 0; row < expected.height(); ++row) {
    for (int column = 0; column < expected.width(); ++column) {
      const bool bar = qGray(expected.pixel(column, row)) < 128;
      // The middle of a cell is sampled to stay clear of its edges: a module 3 pixels wide is read
      // at offset 3 / 2 = 1.
      const QPoint centre(placed.x() + column * moduleWidth + moduleWidth / 2,
                          placed.y() + row * moduleHeight + moduleHeight / 2);
      // Counts a module that should be dark but is light, as well as the reverse.
      mismatches += bar != (qGray(ticketImage.pixel(centre)) < 128);
    }
  }
  EXPECT_EQ(mismatches, 0) << what << ", " << expected.width() << " x " << expected.height()
                           << " modules";
}

TEST(TicketPluginHost, SampleTicketPutsInkAndLibzintsBarcodeIntoThePreview) {
  QImage preview(224, 120, QImage::Format_RGB32);
  preview.fill(Qt::white);
  // The three numbers after the time are the route, the ticket number and the stop's row, in that
  // order; the last argument selects the company.
  ASSERT_EQ(ZoD4Ori::Rz4_DrawSeiriken(SamplePath("seiriken.4SP"), preview,
                                      QStringLiteral("営業所前"), QStringLiteral("04-01-2008"),
                                      QStringLiteral("14:05:09"), 12, 5, 6, 1),
            1);
  // The big ticket number, the stop name and the company each leave ink in their boxes.
  EXPECT_GT(InkPixels(preview, QRect(4, 18, 80, 64)), 200);
  EXPECT_GT(InkPixels(preview, QRect(89, 23, 131, 21)), 100);
  EXPECT_GT(InkPixels(preview, QRect(89, 3, 131, 17)), 50);
  // Route 12, row 6 and number 5, each filled to three digits, make 012006005.
  ExpectModulesDrawn(preview, QRect(8, 85, 208, 22),
                     ZintModules(BARCODE_CODE128, "012006005", true), true, "sample code128");

  PluginFolder folder;
  const QString qrPath = folder.Write("qr.4SP", BarcodePlugin());
  QImage qr(120, 160, QImage::Format_RGB32);
  qr.fill(Qt::white);
  // Here only the row is filled to three digits: route 105, number 9 and row 30 give 105-030-9.
  ASSERT_EQ(ZoD4Ori::Rz4_DrawSeiriken(qrPath, qr, QStringLiteral("港"), {}, {}, 105, 9, 30, -1), 1);
  ExpectModulesDrawn(qr, QRect(10, 30, 100, 100), ZintModules(BARCODE_QRCODE, "105-030-9", false),
                     false, "qr code");
}

TEST(TicketPluginHost, AFailingBarcodeStopsTheDrawAndKeepsWhatWasDrawn) {
  // Codabar data must start and end with A to D: a plain number cannot be encoded.
  QByteArray bytes = Replace(BarcodePlugin(), "symbology=qrcode", "symbology=codabar");
  PluginFolder folder;
  const QString path = folder.Write("codabar.4SP", bytes);
  QImage preview(120, 160, QImage::Format_RGB32);
  preview.fill(Qt::white);
  EXPECT_EQ(ZoD4Ori::Rz4_DrawSeiriken(path, preview, {}, {}, {}, 1, 2, 3, 0), 0);
  // Items are drawn in file order, so the company text is already on the picture when the barcode
  // fails.
  EXPECT_GT(InkPixels(preview, QRect(0, 0, 120, 20)), 20) << "the company line before it";
  // The failed barcode leaves its box blank, without a partial symbol.
  EXPECT_EQ(InkPixels(preview, QRect(10, 30, 100, 100)), 0);

  // A barcode with more modules than its box has pixels fails the same way.
  const ticket_plugin::BarcodeModules wide =
      ticket_plugin::EncodeBarcode(ticket_plugin::Symbology::Code128, "12345");
  // The start, check and stop characters of Code 128 alone take 11 + 11 + 13 = 35 modules, so a
  // box 10 pixels wide cannot give each module a pixel.
  EXPECT_TRUE(ticket_plugin::BarcodePlacement(QRect(0, 0, 10, 10), wide).isEmpty());
}

}  // namespace
