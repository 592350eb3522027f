// faretool render as its users run it: the real executable on the bundled samples, its JSON, its
// picture and its refusals.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
  int exitCode;
  QJsonObject json;
  QString err;
};

ToolRun Render(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(FARETOOL_PATH),
                QStringList{QStringLiteral("render"), QStringLiteral("--data"),
                            QStringLiteral(SRM_SOURCE_DIR "/samples")} +
                    arguments);
  process.waitForFinished(60000);
  return {process.exitCode(), QJsonDocument::fromJson(process.readAllStandardOutput()).object(),
          QString::fromUtf8(process.readAllStandardError())};
}

QStringList Strings(const QJsonValue& array) {
  QStringList strings;
  for (const QJsonValue& value : array.toArray()) strings << value.toString();
  return strings;
}

TEST(FaretoolRender, RouteSettingThatShowsAMessageExitsThreeAndStillWritesTheJson) {
  const ToolRun run = Render({"--route", "12", "--section", "30", "--json"});
  ASSERT_EQ(run.exitCode, 3) << run.err.toStdString();
  EXPECT_EQ(
      Strings(run.json["messages"]),
      QStringList{
          "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい."});
  EXPECT_EQ(run.json["stopCount"].toInt(), 24);
  EXPECT_EQ(run.json["stop"].toString(), QString());
  EXPECT_EQ(Strings(run.json["cells"]), QStringList(84, QString()));
}

// Nothing typed before "リセット": an empty section is section 1, an empty route opens 0.hy3.
TEST(FaretoolRender, EmptyRouteAndSectionAreTheEntriesOfNothingTyped) {
  const ToolRun section = Render({"--route", "12", "--section", "", "--json"});
  ASSERT_EQ(section.exitCode, 0) << section.err.toStdString();
  EXPECT_EQ(section.json["startSection"].toInt(), 1);
  EXPECT_EQ(section.json["stopCount"].toInt(), 24);

  const ToolRun route = Render({"--route", "", "--section", "", "--json"});
  EXPECT_EQ(route.exitCode, 3) << "the samples have no 0.hy3";
  EXPECT_EQ(Strings(route.json["messages"]).size(), 1);
}

TEST(FaretoolRender, SteppedStopShowsItsFaresNameAndLabels) {
  const ToolRun run =
      Render({"--route", "12", "--section", "1", "--forward", "3", "--back", "1", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.json["messages"].toArray().isEmpty());
  EXPECT_EQ(run.json["row"].toInt(), 3);
  EXPECT_EQ(run.json["startSection"].toInt(), 1);
  EXPECT_EQ(run.json["stop"].toString(), QStringLiteral("市役所前"));
  const QStringList cells = Strings(run.json["cells"]);
  ASSERT_EQ(cells.size(), 84);
  EXPECT_EQ(cells.mid(0, 4), (QStringList{"200", "180", "170", ""}));
  const QStringList labels = Strings(run.json["labels"]);
  ASSERT_EQ(labels.size(), 84);
  EXPECT_EQ(labels.first(), QStringLiteral("１"));
  EXPECT_EQ(labels.last(), QStringLiteral("８４"));
}

TEST(FaretoolRender, LateNightStopShowsDoubledFares) {
  const ToolRun run =
      Render({"--route", "12", "--section", "1", "--forward", "2", "--late-night", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Strings(run.json["cells"]).mid(0, 3), (QStringList{"400", "360", "340"}));
}

TEST(FaretoolRender, PngIsThePanelWindowWithALongNameStandingStill) {
  QTemporaryDir folder;
  const QString png = folder.filePath(QStringLiteral("panel.png"));
  const ToolRun run = Render({"--route", "105", "--section", "1", "--forward", "29", "--backlight",
                              "2", "--png", png, "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.json["stop"].toString(), QStringLiteral("森の駅（終点）"));
  const QImage image(png);
  EXPECT_EQ(image.size(), QSize(938, 284));
}

// The box of the pixels in `area` that have the brightest colour found there (a cell's lit
// segments).
QRect BrightestBox(const QImage& image, const QRect& area) {
  QRgb brightest = 0;
  const auto sum = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (sum(image.pixel(x, y)) > sum(brightest)) brightest = image.pixel(x, y);
    }
  }
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) == brightest) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

QRect Scaled(const QRect& rect, int scale) { return {rect.topLeft() * scale, rect.size() * scale}; }

// Every edge of `box` within `pixels` of the same edge of `expected`.
void ExpectNear(const QRect& box, const QRect& expected, int pixels) {
  EXPECT_LE(std::abs(box.left() - expected.left()), pixels) << "left";
  EXPECT_LE(std::abs(box.top() - expected.top()), pixels) << "top";
  EXPECT_LE(std::abs(box.right() - expected.right()), pixels) << "right";
  EXPECT_LE(std::abs(box.bottom() - expected.bottom()), pixels) << "bottom";
}

// ×1 is today's picture byte for byte; ×2 and ×3 draw the same cells and dots at their new
// places and sizes: the lit segments cover the box of ×1 times the scale, each dot of the strip
// is lit in the middle of its block, and from ×3 on a dot is a round lamp.
TEST(FaretoolRender, ScaleDrawsThePanelAgainAtTheNewSize) {
  QTemporaryDir folder;
  const auto render = [&folder](const QString& scale) {
    const QString png = folder.filePath(QStringLiteral("panel-%1.png").arg(scale));
    QStringList arguments{"--route", "12", "--section", "1", "--forward", "2", "--png", png};
    if (!scale.isEmpty()) arguments << "--scale" << scale;
    const ToolRun run = Render(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(png);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray plain = render(QString());
  EXPECT_EQ(render(QStringLiteral("1")), plain);
  const QImage one = QImage::fromData(plain).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(one.size(), QSize(938, 284));

  const QRect cell1(129, 47, 52, 20);
  const QRect cell84(865, 241, 52, 20);
  const QRect litAtOne = BrightestBox(one, cell1);
  ASSERT_TRUE(litAtOne.isValid());
  const QRect strip(34, 45, 33, 191);  // inside the strip's border
  const QRgb stripBack = one.pixel(strip.topLeft());
  for (const int scale : {2, 3}) {
    SCOPED_TRACE(scale);
    const QImage zoomed =
        QImage::fromData(render(QString::number(scale))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(zoomed.size(), QSize(938, 284) * scale);
    ExpectNear(BrightestBox(zoomed, Scaled(cell1, scale)), Scaled(litAtOne, scale), scale);
    // An empty cell shows its eights unlit at the same place; the segments' gaps keep their
    // width in pixels, so the eights end a pixel or so short of the scaled box.
    ExpectNear(BrightestBox(zoomed, Scaled(cell84, scale)),
               Scaled(BrightestBox(one, cell84), scale), 2 * scale);

    int dots = 0;
    int wrong = 0;
    int roundCorners = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
      for (int x = strip.left(); x <= strip.right(); ++x) {
        const QRgb atOne = one.pixel(x, y);
        const QRgb middle = zoomed.pixel(x * scale + scale / 2, y * scale + scale / 2);
        wrong += middle != atOne;
        if (atOne == stripBack) continue;
        ++dots;
        roundCorners += zoomed.pixel(x * scale, y * scale) != atOne;
      }
    }
    EXPECT_GT(dots, 100);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(roundCorners, scale >= 3 ? dots : 0);
  }
}

TEST(FaretoolRender, BadOptionsExitTwoWithOneLine) {
  const QList<QStringList> cases = {
      {"--section", "1"},
      {"--route", "1234567", "--section", "1"},
      {"--route", "12", "--section", "x"},
      {"--route", "12", "--section", "1", "--backlight", "3"},
      {"--route", "12", "--section", "1", "--forward", "-1"},
      {"--route", "12", "--section", "1", "--settings", "SRM-84.in4"},
      {"--route", "12", "--section", "1", "--scale", "5"},
      {"--route", "12", "--section", "1", "--scale", "1.2"},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(arguments.join(u' ').toStdString());
    const ToolRun run = Render(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("faretool render: "))) << run.err.toStdString();
  }
}

}  // namespace
