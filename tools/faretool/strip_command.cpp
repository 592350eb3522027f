// faretool strip: draws stop names on the stop-name strip, without scrolling, as PNG or JSON.
#include <QCommandLineParser>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <cstdio>
#include <optional>

#include "command_line.h"
#include "commands.h"
#include "controls/stopname/chimei_ctl_a.h"
#include "controls/stopname/strip_image.h"
#include "platform/cp932.h"

namespace faretool {

namespace {

// Between strips, and wider between the groups of two font modes, in strip pixels.
constexpr int kStripGap = 4;
constexpr int kGroupGap = 12;
// Compose fills the whole sheet with this colour first, so it shows in the gaps and also below any
// strip shorter than the tallest one.
constexpr QRgb kGapColour = qRgb(0x30, 0x30, 0x30);
// ReadStripOptions enforces this limit, but the help text of --scale spells out "1..8" by hand;
// change both together.
constexpr int kMaxScale = 8;

// Only prints: each caller decides whether to stop. WarnOfUnencodable uses it for a notice and
// carries on.
void Fail(const QString& message) { PrintCommandError(QStringLiteral("strip"), message); }

// The picture and the description of one text, taken from the same drawing.
struct DrawnStrip {
  QImage image;  // one pixel per strip pixel
  QJsonObject json;
};

// The control is shared by all strips, so its height, dot count and image must be read after
// DrawChimei for this text and before the next text is drawn.
DrawnStrip DrawStrip(stopname::ChimeiCtl_A& control, const QString& text) {
  const stopname::ChimeiLayout layout = control.DrawChimei(text);
  QJsonArray pieces;
  for (const stopname::ChimeiPiece& piece : layout.pieces) {
    pieces.append(QJsonObject{{QStringLiteral("text"), piece.Text()},
                              {QStringLiteral("x"), piece.x},
                              {QStringLiteral("y"), piece.y}});
  }
  const QJsonObject json{{QStringLiteral("bytes"), layout.bytes},
                         {QStringLiteral("pieces"), pieces},
                         {QStringLiteral("height"), control.Picture1()->StripHeight()},
                         {QStringLiteral("scrolls"), layout.scrolls},
                         {QStringLiteral("dots"), control.DotsDrawn()}};
  // The logical image is taken because Compose does its own scaling; measuring and placing there
  // count in strip pixels.
  return {control.Picture1()->image().LogicalImage(), json};
}

// The strips side by side, each group of one font mode after the other, every strip pixel a
// block of `scale` × `scale` image pixels.
QImage Compose(const QList<QList<QImage>>& groups, int scale) {
  // Two passes over the same groups: this one measures, the next one paints. Both must add the
  // gaps by the same rule, or strips run off the sheet. Two groups of two strips, each 100 wide,
  // give 100 + 4 + 100 + 12 + 100 + 4 + 100 = 420.
  int width = 0;
  int height = 0;
  for (qsizetype g = 0; g < groups.size(); ++g) {
    if (g > 0) width += kGroupGap;
    for (qsizetype s = 0; s < groups[g].size(); ++s) {
      if (s > 0) width += kStripGap;
      width += groups[g][s].width();
      height = std::max(height, groups[g][s].height());
    }
  }
  QImage sheet(width, height, QImage::Format_RGB32);
  sheet.fill(kGapColour);
  QPainter painter(&sheet);
  int x = 0;
  for (qsizetype g = 0; g < groups.size(); ++g) {
    if (g > 0) x += kGroupGap;
    for (qsizetype s = 0; s < groups[g].size(); ++s) {
      if (s > 0) x += kStripGap;
      // Strips are aligned at the top, whatever their height.
      painter.drawImage(x, 0, groups[g][s]);
      x += groups[g][s].width();
    }
  }
  // Painting has to be finished before the sheet is returned or its pixels are read below.
  painter.end();
  if (scale == 1) return sheet;
  stopname::StripImage scaled(sheet.width(), sheet.height(), scale, kGapColour);
  for (int y = 0; y < sheet.height(); ++y) {
    for (int px = 0; px < sheet.width(); ++px) scaled.SetPixel(px, y, sheet.pixel(px, y));
  }
  QImage out = scaled.image();
  // With a ratio of 1 the image's logical size equals its pixel count, whatever ratio the scaled
  // image came with.
  out.setDevicePixelRatio(1.0);
  return out;
}

// Options with a value carry their default here as text, except --png, so ReadStripOptions can
// read and check them without asking whether they were given.
void AddStripOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Draws stop names on the stop-name strip as the panel shows them, without scrolling.\n"
      "Several TEXTs (and several font modes) are placed side by side in one PNG."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("the stop name(s)"),
                               QStringLiteral("TEXT [TEXT...]"));
  parser.addOptions({
      {QStringLiteral("font-mode"),
       QStringLiteral("font mode 0..4 (0 gothic, 1 mincho, 2 kanji gothic, 3 kanji mincho, "
                      "4 alphanumerics gothic); a list such as 0,1 draws every TEXT per mode"),
       QStringLiteral("M"), QStringLiteral("0")},
      {QStringLiteral("bold"), QStringLiteral("bold characters")},
      {QStringLiteral("mode"), QStringLiteral("layout mode (2 sets two characters closer)"),
       QStringLiteral("MODE"), QStringLiteral("0")},
      {QStringLiteral("appearance"), QStringLiteral("window border: 1 sunken, 0 flat"),
       QStringLiteral("0|1"), QStringLiteral("1")},
      {QStringLiteral("png"),
       QStringLiteral("write the whole strip image(s) to OUT.png (- writes standard output)"),
       QStringLiteral("OUT.png")},
      {QStringLiteral("json"),
       QStringLiteral("print bytes, pieces, height, scrolls and dots (an array for several)")},
      {QStringLiteral("scale"), QStringLiteral("image pixels per strip pixel in the PNG, 1..8"),
       QStringLiteral("N"), QStringLiteral("1")},
  });
}

struct StripOptions {
  // In the order given, repeats included: "0,0" draws each text twice.
  QList<qint16> fontModes;
  qint16 mode = 0;
  qint16 appearance = 1;
  bool bold = false;
  int scale = 1;
};

// The options that set up the strip; nullopt after printing what is wrong.
std::optional<StripOptions> ReadStripOptions(const QCommandLineParser& parser) {
  const QString command = QStringLiteral("strip");
  StripOptions options;
  // The split keeps empty words, so "0,,1" hands three words to the check, the middle one empty.
  for (const QString& word : parser.value(QStringLiteral("font-mode")).split(QLatin1Char(','))) {
    const auto fontMode = ParseBoundedIntOption(command, QStringLiteral("font-mode"), word, 0, 4,
                                                QStringLiteral("(or a list such as 0,1)"));
    if (!fontMode) return std::nullopt;
    options.fontModes.append(qint16(*fontMode));
  }
  // Any 16-bit value passes here, not only those the help names; the bounds make the cast below
  // lossless.
  const auto mode = ParseBoundedIntOption(
      command, QStringLiteral("mode"), parser.value(QStringLiteral("mode")), kInt16Min, kInt16Max);
  if (!mode) return std::nullopt;
  options.mode = qint16(*mode);
  const QString appearance = parser.value(QStringLiteral("appearance"));
  // Compared as text, so "01" or "+1" is refused and the toInt below cannot fail.
  if (appearance != QLatin1String("0") && appearance != QLatin1String("1")) {
    Fail(QStringLiteral("--appearance takes 0 or 1, not '%1'").arg(appearance));
    return std::nullopt;
  }
  options.appearance = qint16(appearance.toInt());
  const auto scale = ParseBoundedIntOption(command, QStringLiteral("scale"),
                                           parser.value(QStringLiteral("scale")), 1, kMaxScale);
  if (!scale) return std::nullopt;
  options.scale = *scale;
  options.bold = parser.isSet(QStringLiteral("bold"));
  return options;
}

// A character without a code page 932 form is drawn as "?": say so, and go on.
void WarnOfUnencodable(const QStringList& texts) {
  for (const QString& text : texts) {
    // A negative index means the whole text can be encoded. Only the first bad character of each
    // text is reported.
    const qsizetype bad = cp932::FirstUnencodable(text);
    if (bad >= 0) {
      Fail(QStringLiteral("%1 in '%2' has no code page 932 form; it is drawn as '?'")
               .arg(DescribeCharacter(text, bad), text));
    }
  }
}

// The images are nested and the objects flat: with two font modes and three texts there are two
// groups of three images and six objects, and strip s of group g belongs to object g * 3 + s.
struct DrawnStrips {
  QList<QList<QImage>> groups;  // one group of strips per font mode
  QJsonArray objects;           // one object per strip, in the same order
};

// Every text on the strip, for each font mode in turn.
DrawnStrips DrawStrips(const StripOptions& options, const QStringList& texts) {
  // One control draws every strip. Appearance, mode and bold hold for the whole run and are set
  // before the first drawing; the font mode changes once per group.
  stopname::ChimeiCtl_A control;
  control.SetAppearance(options.appearance);
  control.SetMode(options.mode);
  control.SetFontBold(options.bold);
  DrawnStrips drawn;
  for (const qint16 fontMode : options.fontModes) {
    control.SetFontMode(fontMode);
    QList<QImage> group;
    for (const QString& text : texts) {
      DrawnStrip strip = DrawStrip(control, text);
      group.append(strip.image);
      drawn.objects.append(strip.json);
    }
    drawn.groups.append(group);
  }
  return drawn;
}

}  // namespace

// Returns 2 for wrong words or options, 1 when the PNG cannot be written, and 0 otherwise, even if
// some characters were drawn as "?".
int RunStrip(const QStringList& arguments) {
  QCommandLineParser parser;
  AddStripOptions(parser);
  // A code of 0 or more ends the command with that exit code; a negative one means go on.
  if (const int code = ParseCommandWords(
          parser, QStringLiteral("strip"),
          QStringLiteral("Usage: faretool strip [options] TEXT [TEXT...]"), arguments);
      code >= 0) {
    return code;
  }
  const QStringList texts = parser.positionalArguments();
  if (texts.isEmpty()) {
    Fail(QStringLiteral("no TEXT given (see --help)"));
    return 2;
  }
  const std::optional<StripOptions> options = ReadStripOptions(parser);
  if (!options) return 2;
  WarnOfUnencodable(texts);
  const DrawnStrips drawn = DrawStrips(*options, texts);

  const bool png = parser.isSet(QStringLiteral("png"));
  if (png) {
    const QString path = parser.value(QStringLiteral("png"));
    if (!WriteCommandOutput(QStringLiteral("strip"), path,
                            PngBytes(Compose(drawn.groups, options->scale)))) {
      // A failed write ends the command before any JSON is printed.
      return 1;
    }
  }
  // JSON is the default output: it is left out only when --png is given without --json.
  if (parser.isSet(QStringLiteral("json")) || !png) {
    // The number of strips is texts times font modes, so a single TEXT with --font-mode 0,1
    // already prints an array of two.
    const QJsonDocument document = drawn.objects.size() == 1
                                       ? QJsonDocument(drawn.objects.at(0).toObject())
                                       : QJsonDocument(drawn.objects);
    std::fputs(document.toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}

}  // namespace faretool
