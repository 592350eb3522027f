// faretool dump and build: round trips, refusals with the row and column, and the bundled samples.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/faretool_run.h"
#include "support/test_files.h"

namespace {

using testsupport::ToolRun;

ToolRun Faretool(const QStringList& arguments) { return testsupport::RunFaretool(arguments); }

class TableCommands : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    return testsupport::WriteTestFile(dir.path(), name, bytes);
  }
  QTemporaryDir dir;
};

TEST_F(TableCommands, BuildThenDumpGivesBackTheCsv) {
  const QString csv = Write("t.csv",
                            "\xEF\xBB\xBF# a comment\r\n"
                            "name,ticket,1,2,3\r\n"
                            "ソラミネ駅,1,170,,-1\r\n"
                            "\"港, 北口\",2\r\n"
                            "ｱｲｳ（東）→。,-32768,32767,0,5\n");
  const QString hy3 = dir.filePath("t.hy3");
  const ToolRun build = Faretool({"build", csv, hy3});
  ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
  const ToolRun dump = Faretool({"dump", hy3});
  ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
  const QStringList lines = dump.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  auto expected = [](const QString& head, const QStringList& values) {
    QStringList fields = head.split('|') + values;
    while (fields.size() < 3 + 150) fields << "0";
    return fields.join('\t');
  };
  EXPECT_EQ(lines[0], expected("1|ソラミネ駅|1", {"170", "0", "-1"}));
  EXPECT_EQ(lines[1], expected("2|港, 北口|2", {}));
  EXPECT_EQ(lines[2], expected("3|ｱｲｳ（東）→。|-32768", {"32767", "0", "5"}));
  // The name is stored in code page 932: "ソラミネ駅" is 10 bytes.
  QFile file(hy3);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.left(4), QByteArray("\x03\x00\x0a\x00", 4));
}

TEST_F(TableCommands, BuildRefusesBadRowsNamingLineAndColumn) {
  QByteArray tooMany;
  for (int i = 0; i < 302; ++i) tooMany += "駅," + QByteArray::number(i) + "\n";
  const struct {
    const char* name;
    QByteArray csv;
    const char* where;
  } cases[] = {
      {"value too large", "a,1,10\nb,2,10,32768\n", "line 2, column 4:"},
      {"value too small", "a,1,-32769\n", "line 1, column 3:"},
      {"not a number", "a,1,10\nb,x\n", "line 2, column 2:"},
      {"name outside code page 932", "a,1\n\xF0\x9F\x9A\x8C,2\n",
       "line 2, column 1: the stop name \"\xF0\x9F\x9A\x8C\" has a character that code page 932 "
       "cannot hold: \"\xF0\x9F\x9A\x8C\" (U+1F68C)"},
      {"more than 301 rows", tooMany, "line 302, column 1: more than 301 rows"},
      {"more than 150 values", "a,1" + QByteArray(",1").repeated(151) + "\n",
       "line 1, column 153:"},
      {"open quote", "\"a,1\n", "line 1: a quoted field is not closed"},
      {"no rows", "# nothing\n", "no rows"},
  };
  for (const auto& c : cases) {
    const QString out = dir.filePath("out.hy3");
    QFile::remove(out);
    const ToolRun run = Faretool({"build", Write("bad.csv", c.csv), out});
    EXPECT_NE(run.exitCode, 0) << c.name;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.where)))
        << c.name << ": " << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << c.name;
    EXPECT_FALSE(QFile::exists(out)) << c.name;
  }
}

TEST_F(TableCommands, DumpEscapesControlCharactersSoARecordStaysOneLine) {
  const QByteArray name("a\0b\tc\nd\re\\f\x1F\x7Fg", 14);
  QByteArray bytes("\x01\x00", 2);
  bytes += char(name.size());
  bytes += '\0';
  bytes += name;
  bytes += QByteArray(2 + 300, '\0');
  const ToolRun run = Faretool({"dump", Write("controls.hy3", bytes)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1);
  const QStringList fields = lines[0].split('\t');
  ASSERT_EQ(fields.size(), 3 + 150);
  EXPECT_EQ(fields[1], QStringLiteral("a\\x00b\\tc\\nd\\re\\\\f\\x1F\\x7Fg"));
}

TEST_F(TableCommands, BuildOfASingleRowWarnsAndStillWritesIt) {
  const QString out = dir.filePath("one.hy3");
  const ToolRun build = Faretool({"build", Write("one.csv", "駅前,1,170\n"), out});
  EXPECT_EQ(build.exitCode, 0);
  EXPECT_TRUE(build.err.contains("warning:")) << build.err.toStdString();
  EXPECT_TRUE(build.err.contains("route setting always rejects")) << build.err.toStdString();
  const ToolRun dump = Faretool({"dump", out});
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_TRUE(dump.out.startsWith(QStringLiteral("1\t駅前\t1\t170\t")));
  // Two rows are what route setting can use: no warning.
  EXPECT_TRUE(Faretool({"build", Write("two.csv", "a,1\nb,2\n"), out}).err.isEmpty());
}

TEST_F(TableCommands, DumpRefusesFilesThatAreNotFareTables) {
  const struct {
    const char* name;
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {"count zero", QByteArray("\x00\x00", 2), "レコード数が 0 です"},
      {"negative count", QByteArray("\xff\xff", 2), "レコード数が -1 です"},
      {"more than 301", QByteArray("\x2e\x01", 2), "レコード数 302 は多すぎます"},
      {"cut short", QByteArray("\x02\x00\x00\x00", 4), "途中で終わっています"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Faretool({"dump", Write("bad.hy3", c.bytes)});
    EXPECT_NE(run.exitCode, 0) << c.name;
    EXPECT_TRUE(run.out.isEmpty()) << c.name;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason)))
        << c.name << ": " << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << c.name;
  }
  EXPECT_NE(Faretool({"dump", dir.filePath("missing.hy3")}).exitCode, 0);
}

TEST_F(TableCommands, HelpAndUsage) {
  for (const char* command : {"dump", "build"}) {
    const ToolRun help = Faretool({command, "--help"});
    EXPECT_EQ(help.exitCode, 0) << command;
    EXPECT_TRUE(help.out.contains("Usage:")) << command;
  }
  EXPECT_EQ(Faretool({"--help"}).exitCode, 0);
  EXPECT_EQ(Faretool({}).exitCode, 2);
  EXPECT_EQ(Faretool({"frobnicate"}).exitCode, 2);
  EXPECT_EQ(Faretool({"build", "only-one.csv"}).exitCode, 2);
}

TEST_F(TableCommands, BundledSamplesAreBuiltFromTheirSources) {
  const QDir samples(QStringLiteral(SRM_SOURCE_DIR "/samples"));
  const QStringList sources = QDir(samples.filePath("src")).entryList({"route*.csv"}, QDir::Files);
  ASSERT_GE(sources.size(), 3);
  for (const QString& source : sources) {
    const QString route = source.mid(5).chopped(4);  // route12.csv -> 12
    const QString built = dir.filePath(route + ".hy3");
    ASSERT_EQ(Faretool({"build", samples.filePath("src/" + source), built}).exitCode, 0)
        << route.toStdString();
    QFile a(built), b(samples.filePath(route + ".hy3"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << route.toStdString();
    EXPECT_EQ(a.readAll(), b.readAll()) << "samples/" << route.toStdString() << ".hy3 is stale";
  }
}

}  // namespace
