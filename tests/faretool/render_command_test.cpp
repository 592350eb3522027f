// faretool render as its users run it: the real executable on the bundled samples, its JSON, its
// picture and its refusals.
#include <gtest/gtest.h>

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

TEST(FaretoolRender, RouteSettingThatShowsAMessageStillExitsZero) {
  const ToolRun run = Render({"--route", "12", "--section", "30", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(
      Strings(run.json["messages"]),
      QStringList{
          "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい."});
  EXPECT_EQ(run.json["stopCount"].toInt(), 24);
  EXPECT_EQ(run.json["stop"].toString(), QString());
  EXPECT_EQ(Strings(run.json["cells"]), QStringList(84, QString()));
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

TEST(FaretoolRender, BadOptionsExitTwoWithOneLine) {
  const QList<QStringList> cases = {
      {"--section", "1"},
      {"--route", "1234567", "--section", "1"},
      {"--route", "12", "--section", "x"},
      {"--route", "12", "--section", "1", "--backlight", "3"},
      {"--route", "12", "--section", "1", "--forward", "-1"},
      {"--route", "12", "--section", "1", "--settings", "SRM-84.in4"},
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
