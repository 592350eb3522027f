// faretool strip: draws stop names on the stop-name strip, without scrolling, as PNG or JSON.
#include <QCommandLineParser>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <cstdio>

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
constexpr QRgb kGapColour = qRgb(0x30, 0x30, 0x30);
constexpr int kMaxScale = 8;

void Fail(const QString& message) { PrintCommandError(QStringLiteral("strip"), message); }

bool ParseInt16(const QString& text, qint16& value) {
  bool ok = false;
  const int parsed = text.toInt(&ok);
  if (!ok || parsed < -32768 || parsed > 32767) return false;
  value = qint16(parsed);
  return true;
}

struct DrawnStrip {
  QImage image;  // one pixel per strip pixel
  QJsonObject json;
};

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
  return {control.Picture1()->image().LogicalImage(), json};
}

// The strips side by side, each group of one font mode after the other, every strip pixel a
// block of `scale` × `scale` image pixels.
QImage Compose(const QList<QList<QImage>>& groups, int scale) {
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
      painter.drawImage(x, 0, groups[g][s]);
      x += groups[g][s].width();
    }
  }
  painter.end();
  if (scale == 1) return sheet;
  stopname::StripImage scaled(sheet.width(), sheet.height(), scale, kGapColour);
  for (int y = 0; y < sheet.height(); ++y) {
    for (int px = 0; px < sheet.width(); ++px) scaled.SetPixel(px, y, sheet.pixel(px, y));
  }
  QImage out = scaled.image();
  out.setDevicePixelRatio(1.0);
  return out;
}

}  // namespace

int RunStrip(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Draws stop names on the stop-name strip as the panel shows them, without scrolling.\n"
      "Several TEXTs (and several font modes) are placed side by side in one PNG."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("TEXT"), QStringLiteral("the stop name(s)"),
                               QStringLiteral("TEXT [TEXT...]"));
  const QCommandLineOption fontModeOption(
      QStringLiteral("font-mode"),
      QStringLiteral("font mode 0..4 (0 gothic, 1 mincho, 2 kanji gothic, 3 kanji mincho, "
                     "4 alphanumerics gothic); a list such as 0,1 draws every TEXT per mode"),
      QStringLiteral("M"), QStringLiteral("0"));
  const QCommandLineOption boldOption(QStringLiteral("bold"), QStringLiteral("bold characters"));
  const QCommandLineOption modeOption(QStringLiteral("mode"),
                                      QStringLiteral("layout mode (2 sets two characters closer)"),
                                      QStringLiteral("MODE"), QStringLiteral("0"));
  const QCommandLineOption appearanceOption(QStringLiteral("appearance"),
                                            QStringLiteral("window border: 1 sunken, 0 flat"),
                                            QStringLiteral("0|1"), QStringLiteral("1"));
  const QCommandLineOption pngOption(QStringLiteral("png"),
                                     QStringLiteral("write the whole strip image(s) to OUT.png"),
                                     QStringLiteral("OUT.png"));
  const QCommandLineOption jsonOption(
      QStringLiteral("json"),
      QStringLiteral("print bytes, pieces, height, scrolls and dots (an array for several)"));
  const QCommandLineOption scaleOption(
      QStringLiteral("scale"), QStringLiteral("image pixels per strip pixel in the PNG, 1..8"),
      QStringLiteral("N"), QStringLiteral("1"));
  parser.addOptions({fontModeOption, boldOption, modeOption, appearanceOption, pngOption,
                     jsonOption, scaleOption});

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

  QList<qint16> fontModes;
  for (const QString& word : parser.value(fontModeOption).split(QLatin1Char(','))) {
    qint16 fontMode = 0;
    if (!ParseInt16(word.trimmed(), fontMode) || fontMode < 0 || fontMode > 4) {
      Fail(QStringLiteral("--font-mode takes 0 to 4 (or a list such as 0,1), not '%1'").arg(word));
      return 2;
    }
    fontModes.append(fontMode);
  }
  qint16 mode = 0;
  if (!ParseInt16(parser.value(modeOption), mode)) {
    Fail(QStringLiteral("--mode takes a number, not '%1'").arg(parser.value(modeOption)));
    return 2;
  }
  const QString appearanceText = parser.value(appearanceOption);
  if (appearanceText != QLatin1String("0") && appearanceText != QLatin1String("1")) {
    Fail(QStringLiteral("--appearance takes 0 or 1, not '%1'").arg(appearanceText));
    return 2;
  }
  bool scaleOk = false;
  const int scale = parser.value(scaleOption).toInt(&scaleOk);
  if (!scaleOk || scale < 1 || scale > kMaxScale) {
    Fail(QStringLiteral("--scale takes 1 to %1, not '%2'")
             .arg(kMaxScale)
             .arg(parser.value(scaleOption)));
    return 2;
  }
  for (const QString& text : texts) {
    const qsizetype bad = cp932::FirstUnencodable(text);
    if (bad >= 0) {
      Fail(QStringLiteral("%1 in '%2' has no code page 932 form; it is drawn as '?'")
               .arg(DescribeCharacter(text, bad), text));
    }
  }

  stopname::ChimeiCtl_A control;
  control.SetAppearance(qint16(appearanceText.toInt()));
  control.SetMode(mode);
  control.SetFontBold(parser.isSet(boldOption));

  QList<QList<QImage>> groups;
  QJsonArray objects;
  for (const qint16 fontMode : fontModes) {
    control.SetFontMode(fontMode);
    QList<QImage> group;
    for (const QString& text : texts) {
      DrawnStrip strip = DrawStrip(control, text);
      group.append(strip.image);
      objects.append(strip.json);
    }
    groups.append(group);
  }

  if (parser.isSet(pngOption)) {
    const QString path = parser.value(pngOption);
    if (!Compose(groups, scale).save(path, "PNG")) {
      Fail(QStringLiteral("cannot write '%1'").arg(path));
      return 1;
    }
  }
  if (parser.isSet(jsonOption) || !parser.isSet(pngOption)) {
    const QJsonDocument document =
        objects.size() == 1 ? QJsonDocument(objects.at(0).toObject()) : QJsonDocument(objects);
    std::fputs(document.toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}

}  // namespace faretool
