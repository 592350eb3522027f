// faretool dump and build: round trips, refusals with the row and column, and the bundled samples.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/faretool_run.h"
#include "support/non_regular_files.h"
#include "support/test_files.h"

namespace {

using testsupport::ToolRun;

ToolRun Faretool(const QStringList& arguments) { return testsupport::RunFaretool(arguments); }

using testsupport::BytesRun;

// Input goes to the tool's standard input. Output stays as raw bytes, which a binary table written
// to "-" needs.
BytesRun FaretoolWithInput(const QStringList& arguments, const QByteArray& input) {
  return testsupport::RunFaretoolWithInput(arguments, input);
}

// A file that cannot be opened reads as empty bytes without failing the test here, so a failure
// has to show in the comparison the caller makes.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

class TableCommands : public ::testing::Test {
 protected:
  // Returns the path of the written file, so a call can stand directly among the tool's arguments.
  QString Write(const QString& name, const QByteArray& bytes) {
    return testsupport::WriteTestFile(dir.path(), name, bytes);
  }
  QTemporaryDir dir;
};

TEST_F(TableCommands, BuildThenDumpGivesBackTheCsv) {
  // Five lines give three records, since the comment and the header row are dropped. The rows mix
  // CR LF with a bare LF and include an empty value, a quoted comma and both ends of the signed
  // 16-bit range.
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
  // A dumped record has 153 fields: its number, name and ticket, then 150 values. The head is
  // split at "|" because a name may hold a comma. The first record supplies 3 + 3 fields, so 147
  // zeros are added.
  auto expected = [](const QString& head, const QStringList& values) {
    QStringList fields = head.split('|') + values;
    while (fields.size() < 3 + 150) fields << "0";
    return fields.join('\t');
  };
  // The empty value between 170 and -1 comes back as 0.
  EXPECT_EQ(lines[0], expected("1|ソラミネ駅|1", {"170", "0", "-1"}));
  EXPECT_EQ(lines[1], expected("2|港, 北口|2", {}));
  EXPECT_EQ(lines[2], expected("3|ｱｲｳ（東）→。|-32768", {"32767", "0", "5"}));
  // The name is stored in code page 932: "ソラミネ駅" is 10 bytes.
  QFile file(hy3);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  // Both numbers are 16-bit with the low byte first: 3 records, then the length of the first name,
  // 10, counted in bytes and not characters.
  EXPECT_EQ(bytes.left(4), QByteArray("\x03\x00\x0a\x00", 4));
}

TEST_F(TableCommands, BuildRefusesBadRowsNamingLineAndColumn) {
  QByteArray tooMany;
  // 302 rows are one more than a table may hold, so the refusal has to name the last line.
  for (int i = 0; i < 302; ++i) tooMany += "駅," + QByteArray::number(i) + "\n";
  const struct {
    const char* name;
    // The NUL case passes its length, 9, because a plain C string would end at the NUL and leave
    // the valid row "a,1,2". Its literal is split in two because \0 followed by 10 would be read
    // as the single octal escape \010.
    QByteArray csv;
    // Text that must appear somewhere in the error. Lines and columns count from 1, and the name
    // and ticket are columns too, so the 151st value is in column 2 + 151 = 153.
    const char* where;
  } cases[] = {
      {"value too large", "a,1,10\nb,2,10,32768\n", "line 2, column 4:"},
      {"value too small", "a,1,-32769\n", "line 1, column 3:"},
      {"not a number", "a,1,10\nb,x\n", "line 2, column 2:"},
      {"NUL inside a number",
       QByteArray("a,1,2\0"
                  "10\n",
                  9),
       "line 1, column 3: \"2\\x0010\" is not a whole number"},
      {"fraction", "a,1,2.5\n", "line 1, column 3:"},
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
    // The path is shared by all cases. Removing it first makes the check at the end of the loop
    // speak for this run alone.
    QFile::remove(out);
    const ToolRun run = Faretool({"build", Write("bad.csv", c.csv), out});
    EXPECT_NE(run.exitCode, 0) << c.name;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.where)))
        << c.name << ": " << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << c.name;
    // A refused build must leave no output file behind, not even a partial one.
    EXPECT_FALSE(QFile::exists(out)) << c.name;
  }
}

TEST_F(TableCommands, DumpEscapesControlCharactersSoARecordStaysOneLine) {
  // The explicit length of 14 keeps the bytes after the NUL.
  const QByteArray name("a\0b\tc\nd\re\\f\x1F\x7Fg", 14);
  // The table is put together by hand, so its name does not depend on what build accepts. It
  // starts with a record count of 1, low byte first.
  QByteArray bytes("\x01\x00", 2);
  bytes += char(name.size());
  bytes += '\0';
  bytes += name;
  // Two bytes for the ticket number and 300 for the 150 values of two bytes each, all zero.
  bytes += QByteArray(2 + 300, '\0');
  const ToolRun run = Faretool({"dump", Write("controls.hy3", bytes)});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1);
  const QStringList fields = lines[0].split('\t');
  ASSERT_EQ(fields.size(), 3 + 150);
  // Tabs separate fields and newlines separate records, so either one left raw in a name would
  // break the counts above. The backslash is doubled so that a real one cannot be taken for the
  // start of an escape.
  EXPECT_EQ(fields[1], QStringLiteral("a\\x00b\\tc\\nd\\re\\\\f\\x1F\\x7Fg"));
}

TEST_F(TableCommands, BuildOfASingleRowWarnsAndStillWritesIt) {
  const QString out = dir.filePath("one.hy3");
  const ToolRun build = Faretool({"build", Write("one.csv", "駅前,1,170\n"), out});
  // A warning leaves the exit code at 0, and the dump below shows that the record was written.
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
  // The count is a signed 16-bit number with the low byte first: FF FF is -1, and 2E 01 is 256 +
  // 46 = 302. The last case promises two records but ends after a name length of 0, so the ticket
  // number is missing at byte 4.
  const struct {
    const char* name;
    QByteArray bytes;
    const char* reason;
  } cases[] = {
      {"count zero", QByteArray("\x00\x00", 2), "レコード数が 0 です"},
      {"negative count", QByteArray("\xff\xff", 2), "レコード数が -1 です"},
      {"more than 301", QByteArray("\x2e\x01", 2), "レコード数 302 は多すぎます"},
      {"cut short", QByteArray("\x02\x00\x00\x00", 4),
       "byte 4, ticket number of record 1: not a valid fare table: 運賃データファイルが途中で"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Faretool({"dump", Write("bad.hy3", c.bytes)});
    EXPECT_NE(run.exitCode, 0) << c.name;
    // Nothing may reach standard output before the refusal, or a caller could take it for part of
    // a table.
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
  // A missing command, an unknown one and too few arguments are usage mistakes with exit code 2.
  // Refused files exit with 1 in the tests further down.
  EXPECT_EQ(Faretool({}).exitCode, 2);
  EXPECT_EQ(Faretool({"frobnicate"}).exitCode, 2);
  EXPECT_EQ(Faretool({"build", "only-one.csv"}).exitCode, 2);
}

TEST_F(TableCommands, BundledSamplesAreBuiltFromTheirSources) {
  const QDir samples(QStringLiteral(SRM_SOURCE_DIR "/samples"));
  const QStringList sources = QDir(samples.filePath("src")).entryList({"route*.csv"}, QDir::Files);
  // With a wrong or empty folder the loop would check nothing and the test would pass.
  ASSERT_GE(sources.size(), 3);
  for (const QString& source : sources) {
    const QString route = source.mid(5).chopped(4);  // route12.csv -> 12
    const QString built = dir.filePath(route + ".hy3");
    ASSERT_EQ(Faretool({"build", samples.filePath("src/" + source), built}).exitCode, 0)
        << route.toStdString();
    QFile a(built), b(samples.filePath(route + ".hy3"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << route.toStdString();
    // The comparison is byte for byte, so a change to a source, or to what build writes, needs the
    // matching sample to be rebuilt.
    EXPECT_EQ(a.readAll(), b.readAll()) << "samples/" << route.toStdString() << ".hy3 is stale";
  }
}

// What spreadsheets and editors save: Shift_JIS, a byte-order mark with CR LF, and separators other
// than commas, which are refused at the line where a stop lacks its ticket number.
TEST_F(TableCommands, BuildReadsTheEncodingsAuthorsSaveAndRefusesOtherSeparators) {
  const QString utf8 = QStringLiteral("ソラミネ駅,1,170\n港（北口）,2,210,170\n");
  const QString reference = Write("utf8.csv", utf8.toUtf8());
  ASSERT_EQ(Faretool({"build", reference, dir.filePath("utf8.hy3")}).exitCode, 0);
  // The table built from plain UTF-8 is the yardstick: each readable variant below must give
  // exactly these bytes.
  const QByteArray expected = ReadBytes(dir.filePath("utf8.hy3"));

  const struct {
    const char* name;
    // The Shift_JIS bytes spell the same two stops. ソ is 83 5C, whose second byte is also the
    // ASCII backslash, so decoding must go by whole characters.
    QByteArray csv;
    QString notice;  // the one line on standard error, if any
  } readable[] = {
      {"ShiftJis",
       QByteArray("\x83\x5C\x83\x89\x83\x7E\x83\x6C\x89\x77,1,170\n"
                  "\x8D\x60\x81\x69\x96\x6B\x8C\xFB\x81\x6A,2,210,170\n"),
       "faretool build: %1: not UTF-8; read as Shift_JIS (code page 932)\n"},
      {"Utf8WithByteOrderMarkAndCrLf", "\xEF\xBB\xBF" + utf8.toUtf8().replace("\n", "\r\n"), ""},
  };
  for (const auto& c : readable) {
    SCOPED_TRACE(c.name);
    const QString csv = Write(QString::fromLatin1(c.name) + ".csv", c.csv);
    const QString hy3 = dir.filePath(QString::fromLatin1(c.name) + ".hy3");
    const ToolRun run = Faretool({"build", csv, hy3});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Standard error is compared in full, so an unexpected notice fails too. The empty notice
    // skips arg(), which would complain that there is no place to fill.
    EXPECT_EQ(run.err, c.notice.isEmpty() ? QString() : c.notice.arg(csv));
    EXPECT_EQ(ReadBytes(hy3), expected);
  }

  const struct {
    const char* name;
    QByteArray csv;
    const char* message;
  } refused[] = {
      {"Tabs", "name\tticket\t1\nソラミネ駅\t1\t170\n",
       "line 1, column 2: one field only; a stop needs its name and its ticket number, "
       "separated by commas (this line is separated by tabs: save the file as comma-separated "
       "CSV)"},
      {"Semicolons", "# fares\nソラミネ駅;1;170\n",
       "line 2, column 2: one field only; a stop needs its name and its ticket number, "
       "separated by commas (this line is separated by semicolons: save the file as "
       "comma-separated CSV)"},
      {"NameWithoutTicket", "ソラミネ駅,1,170\n港\n",
       "line 2, column 2: one field only; a stop needs its name and its ticket number, "
       "separated by commas"},
      {"NeitherEncoding", "a,1\r\nb,2\r\n\xFF\xFE,3\r\n",
       "line 3, byte offset 10: neither UTF-8 nor Shift_JIS (code page 932) text"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const QString csv = Write(QString::fromLatin1(c.name) + ".csv", c.csv);
    const QString hy3 = dir.filePath(QString::fromLatin1(c.name) + ".hy3");
    const ToolRun run = Faretool({"build", csv, hy3});
    EXPECT_EQ(run.exitCode, 1);
    // Both places are filled in one call, so a percent sign in the path is not taken for another
    // place.
    EXPECT_EQ(run.err, QStringLiteral("faretool build: %1: %2\n").arg(csv, c.message));
    EXPECT_FALSE(QFile::exists(hy3));
  }
}

// dump --csv writes what build reads: through standard output and input, every table comes back
// byte for byte, names that need quoting included.
TEST_F(TableCommands, DumpCsvBuildsBackTheSameBytes) {
  // These names would be lost or changed without proper quoting: a leading # would make a comment,
  // a comma or line break would split the row, and inner quotes must be doubled. A leading space
  // and an empty name must survive as well. Ticket 3 appears twice, which build accepts.
  const QString odd = Write("odd.csv",
                            "\"#1 のりば\",1,170\n"
                            "\"港, 北口\",2,210,170\n"
                            "\"「\"\"急行\"\"」\",3,-32768,32767,0\n"
                            "\" 前に空白\",3\n"
                            "\"改\n行\",4\n"
                            ",5,1\n");
  ASSERT_EQ(Faretool({"build", odd, dir.filePath("odd.hy3")}).exitCode, 0);
  QStringList tables{dir.filePath("odd.hy3")};
  const QDir samples(QStringLiteral(SRM_SOURCE_DIR "/samples"));
  for (const QString& name : samples.entryList({"*.hy3"}, QDir::Files)) {
    tables << samples.filePath(name);
  }
  // The table made above plus at least three samples. Without this check a missing samples folder
  // would go unnoticed.
  ASSERT_GE(tables.size(), 4);
  for (const QString& table : tables) {
    SCOPED_TRACE(table.toStdString());
    // "-" stands for standard input here, and for both input and output in the build below, so the
    // table makes the whole trip without a file in between.
    const BytesRun dump = FaretoolWithInput({"dump", "--csv", "-"}, ReadBytes(table));
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const BytesRun build = FaretoolWithInput({"build", "-", "-"}, dump.out);
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    // Silence rules out the Shift_JIS notice and the warning for a single row.
    EXPECT_TRUE(build.err.isEmpty()) << build.err.toStdString();
    EXPECT_EQ(build.out, ReadBytes(table));
  }
}

// A fare table or a source that is a FIFO, a device, a folder, a socket, a link to one of them or
// a sparse file far past the limit: refused by name and kind, never read.
TEST_F(TableCommands, DumpAndBuildRefuseFilesThatAreNotPlainFiles) {
  for (const testsupport::SpecialFile& kind : testsupport::SpecialFiles()) {
    SCOPED_TRACE(kind.kind);
    // A new folder for each kind keeps the special file and any out.hy3 apart from those of the
    // kind before.
    QTemporaryDir folder;
    const QString path = kind.make(folder.path(), "12.hy3");
    // An empty path means the special file could not be made, and the checks below would then
    // prove nothing.
    ASSERT_FALSE(path.isEmpty());
    // The same path is given once as a table and once as a source, so both commands must refuse it
    // despite its .hy3 name.
    for (const QStringList& words :
         {QStringList{"dump", path}, QStringList{"build", path, folder.filePath("out.hy3")}}) {
      const ToolRun run = Faretool(words);
      EXPECT_EQ(run.exitCode, 1) << words.join(' ').toStdString();
      EXPECT_TRUE(run.err.contains(path + ": " + kind.message)) << run.err.toStdString();
      EXPECT_FALSE(QFileInfo::exists(folder.filePath("out.hy3")));
    }
  }
}

}  // namespace
