// faretool strip as its users run it: the real executable, its JSON, its picture and its refusals.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

namespace {

// Starts the real faretool executable as a child process and judges it by exit code, standard
// output, standard error and the PNG it writes. FaretoolStrip is the one way in, and the ToolRun
// it returns carries the first three, while pictures are read back from a path inside a
// QTemporaryDir. Most tests walk a table of cases and name the case in the failure text. An ASSERT
// inside such a loop ends the whole test, so later cases do not run after it.
struct ToolRun {
  int exitCode;
  QByteArray out;
  QString err;
};

// The arguments go over as a list with no shell between, so Japanese text and spaces need no
// quoting. The output is read after the wait of at most 60 seconds, because the exit code and the
// full text exist only once the process has ended. FARETOOL_PATH must expand to a string literal
// for QStringLiteral to accept it.
ToolRun FaretoolStrip(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(FARETOOL_PATH), QStringList{QStringLiteral("strip")} + arguments);
  process.waitForFinished(60000);
  return {process.exitCode(), process.readAllStandardOutput(),
          QString::fromUtf8(process.readAllStandardError())};
}

struct JsonCase {
  const char* name;
  QStringList arguments;
  // Length in code page 932, where a full-width character takes two bytes: seven of them make 14.
  qint32 bytes;
  QStringList texts;
  // Top row of each 32-row cell. Up to six cells share 192 rows evenly and sit in the middle of
  // their share: one cell gets (192 - 32) / 2 = 80. Mode 2 sets two cells closer together, at 48
  // and 112, where the default gives 32 and 128.
  QList<int> rows;
  // At least 192; a seventh cell makes it 7 * 32 = 224, and only then does the strip scroll.
  int height;
  bool scrolls;
};

TEST(FaretoolStrip, JsonDescribesTheLayoutAndTheDotsDrawn) {
  const JsonCase cases[] = {
      {"one character", {"港", "--json"}, 2, {"港"}, {80}, 192, false},
      {"seven characters",
       {"国際展示場正門", "--json"},
       14,
       {"国", "際", "展", "示", "場", "正", "門"},
       {0, 32, 64, 96, 128, 160, 192},
       224,
       true},
      {"two characters in mode 2, bold",
       {"大森", "--mode", "2", "--bold", "--json"},
       4,
       {"大", "森"},
       {48, 112},
       192,
       false},
  };
  for (const JsonCase& c : cases) {
    const ToolRun run = FaretoolStrip(c.arguments);
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << c.name << ": " << run.out.toStdString();
    EXPECT_EQ(json.value("bytes").toInt(), c.bytes) << c.name;
    QStringList texts;
    QList<int> rows;
    for (const QJsonValue& piece : json.value("pieces").toArray()) {
      texts.append(piece.toObject().value("text").toString());
      // Full-width pieces start at column 2 in both modes.
      EXPECT_EQ(piece.toObject().value("x").toInt(), 2) << c.name;
      rows.append(piece.toObject().value("y").toInt());
    }
    EXPECT_EQ(texts, c.texts) << c.name;
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(json.value("height").toInt(), c.height) << c.name;
    EXPECT_EQ(json.value("scrolls").toBool(), c.scrolls) << c.name;
    // A loose lower limit that proves something was drawn without fixing the glyph shapes: seven
    // characters need more than 210 dots.
    EXPECT_GT(json.value("dots").toInt(), 30 * c.texts.size()) << c.name;
  }
}

TEST(FaretoolStrip, PngHoldsTheWholeStrip) {
  QTemporaryDir dir;
  const QString path = dir.filePath("strip.png");
  const ToolRun run = FaretoolStrip({"国際展示場正門", "--png", path});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty()) << "no JSON unless asked for";
  const QImage image(path);
  // Fatal, because the pixel loop below is only valid on a picture of this size; a file that
  // failed to load has size 0 by 0.
  ASSERT_EQ(image.size(), QSize(37, 224));
  int dotsOfTheSeventhCell = 0;
  for (int y = 192; y < 224; ++y) {
    // The mask drops the alpha byte, and the comparison adds 1 for a pixel in the lit colour and 0
    // otherwise.
    for (int x = 0; x < 37; ++x) dotsOfTheSeventhCell += (image.pixel(x, y) & 0xFFFFFF) == 0xFFBE00;
  }
  EXPECT_GT(dotsOfTheSeventhCell, 30) << "the cell below the window is in the picture";
}

// Names with odd half-width runs: every piece holds whole characters, a lone half-width one sits
// in the middle of its cell, and every character is in a cell of the strip.
TEST(FaretoolStrip, JsonListsPiecesOfWholeCharacters) {
  const struct {
    const char* text;
    QStringList pieces;
    // Column 2 for a full-width character or a half-width pair, 10 for a half-width one alone. In
    // "ﾊﾞｽ停" the kana and its voicing mark are two half-width characters that share a cell, which
    // leaves ｽ alone.
    QList<int> xs;
    // Counted by cells, not bytes: "大森町A" has four, so each gets 192 / 4 = 48 rows and starts (48
    // - 32) / 2 = 8 rows into them, giving 8, 56, 104 and 152.
    QList<int> rows;
  } cases[] = {
      {"港北町5丁目",
       {"港", "北", "町", "5", "丁", "目"},
       {2, 2, 2, 10, 2, 2},
       {0, 32, 64, 96, 128, 160}},
      {"大森町A", {"大", "森", "町", "A"}, {2, 2, 2, 10}, {8, 56, 104, 152}},
      {"ﾊﾞｽ停", {"ﾊﾞ", "ｽ", "停"}, {2, 10, 2}, {16, 80, 144}},
      {"駅\U0001F68C", {"駅", "?"}, {2, 10}, {32, 128}},
  };
  for (const auto& c : cases) {
    const ToolRun run = FaretoolStrip({c.text, "--json"});
    ASSERT_EQ(run.exitCode, 0) << c.text << ": " << run.err.toStdString();
    // Output that does not parse gives an empty object, so the lists stay empty and the
    // comparisons below fail.
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    QStringList pieces;
    QList<int> xs;
    QList<int> rows;
    for (const QJsonValue& piece : json.value("pieces").toArray()) {
      pieces.append(piece.toObject().value("text").toString());
      xs.append(piece.toObject().value("x").toInt());
      rows.append(piece.toObject().value("y").toInt());
    }
    EXPECT_EQ(pieces, c.pieces) << c.text;
    EXPECT_EQ(xs, c.xs) << c.text;
    EXPECT_EQ(rows, c.rows) << c.text;
    EXPECT_EQ(json.value("height").toInt(), 192) << c.text;
  }
}

// A half-width character alone in its cell is drawn in the middle of it: its eight dots a row
// span columns 10 to 24, where a full cell spans 2 to 32.
TEST(FaretoolStrip, ALoneHalfWidthCharacterIsDrawnInTheMiddleOfItsCell) {
  QTemporaryDir dir;
  const QString path = dir.filePath("strip.png");
  const ToolRun run = FaretoolStrip({"大森町A", "--png", path});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QImage image(path);
  // Both start beyond the opposite edge, so the first lit pixel sets them; with none lit, right
  // stays -1 and the ASSERT below stops the test.
  int left = image.width();
  int right = -1;
  // Row 152 is the top of the fourth of four cells. Sixteen dots on every second row reach from
  // 152 to 182, hence 31 rows.
  for (int y = 152; y < 152 + 31; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFBE00) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  ASSERT_GE(right, 0) << "the fourth cell holds the letter";
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 24);
  // Compares the gaps to the edges of a full cell. Dots from 10 to 24 leave 8 and 8; dots from 10
  // to 18 would leave 8 and 14 and fail. The slack of 4 allows for a letter that does not fill its
  // eight dots.
  EXPECT_LE(std::abs((left - 2) - (32 - right)), 4) << "about as far from either edge";
}

// Names whose half-width characters all pair up look exactly as they did before lone half-width
// characters got cells of their own; the pictures were made with the layout by bytes.
TEST(FaretoolStrip, NamesWithPairedHalfWidthRunsKeepTheirPictures) {
  const struct {
    // Names both the new picture in the temporary folder and the stored one it must equal.
    const char* picture;
    QStringList arguments;
  } cases[] = {
      {"paired-names.png",
       {"港", "大森", "系統設定", "国際展示場前", "国際展示場正門", "ABCD", "ｿﾗﾐﾈ駅前", "12番線",
        "AB系統CD", "港（フェリー乗り場）", "--font-mode", "0,1,4"}},
      {"paired-names-mode2-bold.png", {"大森", "ｿﾗ駅", "--mode", "2", "--bold"}},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    const QString path = dir.filePath(c.picture);
    const ToolRun run = FaretoolStrip(c.arguments + QStringList{"--png", path});
    ASSERT_EQ(run.exitCode, 0) << c.picture << ": " << run.err.toStdString();
    const QImage expected(QStringLiteral(STRIP_PICTURES_DIR "/") + c.picture);
    // Needed before the comparison: two null images count as equal, so a missing reference could
    // otherwise hide a missing result.
    ASSERT_FALSE(expected.isNull()) << c.picture;
    // QImage equality takes the pixel format into account, and the PNG reader picks that from the
    // file, so both sides are brought to one format first.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32),
              expected.convertToFormat(QImage::Format_RGB32))
        << c.picture;
  }
}

TEST(FaretoolStrip, HelpAndRefusals) {
  const ToolRun help = FaretoolStrip({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--font-mode", "--bold", "--mode", "--appearance", "--png", "--json"}) {
    EXPECT_TRUE(help.out.contains(option)) << option;
  }

  const struct {
    const char* name;
    QStringList arguments;
    // Looked for as a part of standard error, so the text around it may change freely.
    const char* message;
  } refusals[] = {
      {"unknown option", {"港", "--colour", "red"}, "Unknown option"},
      {"font mode out of range",
       {"港", "--font-mode", "5"},
       "--font-mode needs a whole number from 0 to 4"},
      {"appearance out of range", {"港", "--appearance", "2"}, "--appearance takes 0 or 1"},
      {"scale out of range", {"港", "--scale", "9"}, "--scale needs a whole number from 1 to 8"},
      {"mode not a number", {"港", "--mode", "x"}, "--mode needs a whole number"},
      {"no text", {"--json"}, "no TEXT given"},
  };
  for (const auto& refusal : refusals) {
    const ToolRun run = FaretoolStrip(refusal.arguments);
    // Wrong usage exits with 2 and leaves standard output empty, so a caller reading JSON never
    // gets half a result.
    EXPECT_EQ(run.exitCode, 2) << refusal.name;
    EXPECT_TRUE(run.err.contains(refusal.message)) << refusal.name << ": " << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << refusal.name;
  }

  // A character outside code page 932 is named whole, with its code point, and drawn as "?".
  const ToolRun outside = FaretoolStrip({"駅\U0001F68C", "--json"});
  // The character is two code units in UTF-16; a tool that walked the text unit by unit would
  // report two halves instead of one code point.
  EXPECT_TRUE(outside.err.contains("\"\U0001F68C\" (U+1F68C) in '駅\U0001F68C'"))
      << outside.err.toStdString();
}

}  // namespace
