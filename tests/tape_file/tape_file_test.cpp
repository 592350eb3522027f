// The announcement and reading-override files against bytes: field rules, failures, writer, names.
#include "tape_file/tape_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/cp932.h"

namespace tape_file {
namespace {

// The tables below hold readable text and turn it into code page 932 here, so that the reader gets
// file bytes and not a QString.
QByteArray Sjis(const QString& text) { return cp932::Encode(text); }

// The expected lists pin down two rules together: fields are taken three at a time, wherever the
// line ends fall, and the number of records is the number of lines. For `"a,0,0` followed by
// `1,1`, the open quote ends with its line and gives the text `a,0,0`, the next line supplies both
// flags, and the second of the two lines is left with an empty record.
TEST(TapeFile, ReadsRecordsByTheFieldRules) {
  const struct {
    const char* name;
    QString file;
    QList<TapeRecord> expected;
  } cases[] = {
      {"plain_fields", "次は、駅前です。,1,2\r\n", {{"次は、駅前です。", 1, 2}}},
      {"quoted_text_keeps_commas",
       "\"次は、市役所前, です\",0,3\r\n",
       {{"次は、市役所前, です", 0, 3}}},
      {"doubled_quote_is_one_quote",
       "\"「\"\"急行\"\"」です\",0,0\r\n",
       {{"「\"急行\"」です", 0, 0}}},
      {"blanks_before_fields_skipped_after_unquoted_dropped",
       "  駅前です  ,  1 , -1\r\n",
       {{"駅前です", 1, -1}}},
      {"text_after_closing_quote_ignored", "\"駅前\"です,1,0\r\n", {{"駅前", 1, 0}}},
      {"empty_flags_read_as_zero", "駅前,,\r\n", {{"駅前", 0, 0}}},
      {"quoted_flag", "駅前,\"1\",\"3\"\r\n", {{"駅前", 1, 3}}},
      {"flag_limits", "a,-32768,32767\r\n", {{"a", -32768, 32767}}},
      {"plus_sign", "a,+1,+0\r\n", {{"a", 1, 0}}},
      {"last_line_without_line_end", "a,0,0\r\nb,1,1", {{"a", 0, 0}, {"b", 1, 1}}},
      {"lf_and_cr_line_ends", "a,0,0\nb,1,1\rc,0,2\r\n", {{"a", 0, 0}, {"b", 1, 1}, {"c", 0, 2}}},
      {"unclosed_quote_ends_at_line_end", "\"a,0,0\r\n1,1\r\n", {{"a,0,0", 1, 1}, {}}},
      // Fields flow over line ends; the blank line still counts, so the last record stays empty.
      {"blank_line_moves_records_up", "a,1,0\r\n\r\nb,0,2\r\n", {{"a", 1, 0}, {"b", 0, 2}, {}}},
      {"fields_flow_over_a_line_end", "a,1\r\n2\r\nb,0,0\r\n", {{"a", 1, 2}, {"b", 0, 0}, {}}},
  };
  for (const auto& c : cases) {
    const TapeFileContents read = ReadTapeFile(Sjis(c.file));
    EXPECT_TRUE(read.ok()) << c.name << ": " << read.ErrorText().toStdString();
    EXPECT_EQ(read.records, c.expected) << c.name;
    // Blank lines count too: `a,1,0`, a blank line and `b,0,2` make three lines, so two filled
    // records are followed by one default record.
    EXPECT_EQ(read.lineCount, c.expected.size()) << c.name;
  }
}

// A fault is reported by line, by field where one value is to blame, and by byte offset where the
// bytes cannot be decoded. A record that is short or one too many has a line but an empty field
// name.
TEST(TapeFile, FailsWithTheLineOfTheFault) {
  const struct {
    const char* name;
    // The case with a NUL gives its length, 9, because a QByteArray made from the bare literal
    // would stop at the NUL. Its literal is split after `\0` so that the following `1` is not read
    // as part of the octal escape.
    QByteArray file;
    // 0 stands for a fault of the file as a whole: no bytes, or nothing but blank lines.
    qint64 line;
    const char* field;
    qint64 offset = -1;
  } cases[] = {
      {"empty_file", "", 0, ""},
      {"only_blank_lines", "\r\n  \r\n", 0, ""},
      {"last_record_short", "a,0,0\r\nb,1\r\n", 2, ""},
      {"more_records_than_lines", "a,0,0,b,0,0\r\n", 1, ""},
      {"decimal_point", "a,0,0\r\nb,1.5,0\r\n", 2, "step flag"},
      {"hexadecimal", "a,&H1,0\r\n", 1, "step flag"},
      {"too_large", "a,0,32768\r\n", 1, "sound flag"},
      {"too_small", "a,-32769,0\r\n", 1, "step flag"},
      {"sign_alone", "a,-,0\r\n", 1, "step flag"},
      {"nul_inside",
       QByteArray("a,2\0"
                  "1,0\r\n",
                  9),
       1, "step flag"},
      {"full_width_digit", Sjis("a,１,0\r\n"), 1, "step flag"},
      {"lone_lead_byte", "a,0,0\r\n\x82\r\n", 2, "", 7},
      {"undefined_byte", "a,0,0\r\nb,0,0\r\n\xff,0,0\r\n", 3, "", 14},
  };
  for (const auto& c : cases) {
    const TapeFileContents read = ReadTapeFile(c.file);
    // This has to be an ASSERT, because the lines below dereference `error`.
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_EQ(read.error->line, c.line) << c.name << ": " << read.ErrorText().toStdString();
    EXPECT_EQ(read.error->field, QString::fromUtf8(c.field)) << c.name;
    EXPECT_EQ(read.error->offset, c.offset) << c.name;
    // Bytes handed over directly have no path. The path is filled in when the file is read by
    // name, as ErrorsOfAFileNameIt checks.
    EXPECT_TRUE(read.error->file.isEmpty()) << c.name;
  }
}

// The last index, 99999, is odd, so the last record must carry step flag 1; a reader that lost or
// shifted a record on the way would show it there or in the line count.
TEST(TapeFile, ReadsAHundredThousandLines) {
  QByteArray file;
  for (int i = 0; i < 100000; ++i)
    file += "\x8e\x9f\x82\xcd," + QByteArray::number(i % 2) + ",3\r\n";
  const TapeFileContents read = ReadTapeFile(file);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.lineCount, 100000);
  EXPECT_EQ(read.records.last(), (TapeRecord{"次は", 1, 3}));
}

// Text is written in quotes even when it is empty, a quote inside it is doubled, and flags stand
// bare. The CR LF inside `a\r\nb` becomes one blank, since a line end would close the quoted field
// when the file is read.
TEST(TapeFile, WritesTheDocumentedBytes) {
  const QList<TapeRecord> records = {{"次は、\"駅前\"です。", 1, 2}, {"a\r\nb", -1, 0}, {"", 0, 3}};
  const QByteArray expected =
      "\"\x8e\x9f\x82\xcd\x81\x41\"\"\x89\x77\x91\x4f\"\"\x82\xc5\x82\xb7\x81\x42\",1,2\r\n"
      "\"a b\",-1,0\r\n"
      "\"\",0,3\r\n";
  EXPECT_EQ(EncodeTapeFile(records), expected);
  // No records give no bytes, which ReadTapeFile refuses as an empty file, so an empty list cannot
  // make the round trip of the next test.
  EXPECT_EQ(EncodeTapeFile({}), QByteArray());
}

TEST(TapeFile, WhatIsWrittenReadsBack) {
  // These texts would change if they were written without quotes: the lone quote, the blanks at
  // the front and the comma. The flags include both limits, -32768 and 32767. Text with a line
  // break is left out because the writer replaces the break.
  const QList<TapeRecord> records = {{"次は、市役所前です。運賃は230円です。", 1, 1},
                                     {"\"", 0, -32768},
                                     {"  前後の空白  ,カンマ", 32767, 3}};
  const TapeFileContents read = ReadTapeFile(EncodeTapeFile(records));
  ASSERT_TRUE(read.ok()) << read.ErrorText().toStdString();
  EXPECT_EQ(read.records, records);
}

// Unlike in the announcement file, a blank line here takes no place in the result: three lines
// give two overrides. A reading may be katakana or hiragana and may contain a blank, and a quoted
// name keeps its comma.
TEST(ReadingFile, ReadsPairsAndSkipsBlankLines) {
  const ReadingFileContents read = ReadReadingFile(
      Sjis("市役所前,シヤクショマエ\r\n\r\n\"東町,一丁目\",ひがしまち いっちょうめ\r\n"));
  ASSERT_TRUE(read.ok()) << read.ErrorText().toStdString();
  const QList<ReadingOverride> expected = {{"市役所前", "シヤクショマエ"},
                                           {"東町,一丁目", "ひがしまち いっちょうめ"}};
  EXPECT_EQ(read.overrides, expected);
  EXPECT_EQ(ReadReadingFile(EncodeReadingFile(expected)).overrides, expected);
}

// A line must have exactly two fields, both filled, and the reading may not contain kanji. The
// field name is set only when one of the two is at fault, not when their number is wrong.
TEST(ReadingFile, RefusesMalformedLinesNamingTheLine) {
  const struct {
    const char* name;
    QByteArray file;
    qint64 line;
    const char* field;
    qint64 offset = -1;
  } cases[] = {
      {"one_field", Sjis("駅前,エキマエ\r\n駅前\r\n"), 2, ""},
      {"three_fields", Sjis("駅前,エキ,マエ\r\n"), 1, ""},
      {"empty_written", Sjis(",エキマエ\r\n"), 1, "written"},
      {"empty_reading", Sjis("駅前,\r\n"), 1, "reading"},
      {"kanji_in_reading", Sjis("駅前,駅マエ\r\n"), 1, "reading"},
      {"bad_byte", "\x82\r\n", 1, "", 0},
  };
  for (const auto& c : cases) {
    const ReadingFileContents read = ReadReadingFile(c.file);
    ASSERT_FALSE(read.ok()) << c.name;
    // One bad line discards the whole result: in `one_field` the first line is good, yet no
    // override is returned.
    EXPECT_TRUE(read.overrides.isEmpty()) << c.name;
    EXPECT_EQ(read.error->line, c.line) << c.name << ": " << read.ErrorText().toStdString();
    EXPECT_EQ(read.error->field, QString::fromUtf8(c.field)) << c.name;
    EXPECT_EQ(read.error->offset, c.offset) << c.name;
  }
}

// Files saved as UTF-8 by an editor are read as such; code page 932 comes first, so a file valid in
// both (plain ASCII) reads the same either way.
TEST(TapeFile, UTF8FilesAreReadWhenTheyAreNotCodePage932) {
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"utf8", QByteArray("次は、駅前です。,1,1\r\n")},
      {"utf8_with_byte_order_mark", QByteArray("\xEF\xBB\xBF次は、駅前です。,1,1\r\n")},
      {"cp932", Sjis("次は、駅前です。,1,1\r\n")},
  };
  for (const auto& c : files) {
    const TapeFileContents read = ReadTapeFile(c.bytes);
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.ErrorText().toStdString();
    // The three byte forms must give the same record. A byte order mark that was kept would show
    // up as an extra character at the front of the text.
    EXPECT_EQ(read.records, (QList<TapeRecord>{{"次は、駅前です。", 1, 1}})) << c.name;
  }
  const ReadingFileContents readings = ReadReadingFile("\xEF\xBB\xBF駅前,えきまえ\n");
  ASSERT_TRUE(readings.ok()) << readings.ErrorText().toStdString();
  EXPECT_EQ(readings.overrides, (QList<ReadingOverride>{{"駅前", "えきまえ"}}));
  // Neither: a UTF-8 file cut inside a character.
  const TapeFileContents cut = ReadTapeFile(QByteArray("a,0,0\n駅前,0,0\n").chopped(3));
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(cut.error->line, 2);
}

TEST(TapeFile, ErrorsOfAFileNameIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("12tp.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a,0,0\r\nb,x,0\r\n");
  // Closing writes out what QFile still buffers, so the readers below find the whole file on disk.
  file.close();
  EXPECT_EQ(ReadTapeFileAt(path).ErrorText(),
            path + ": line 2: step flag 'x' is not a whole number from -32768 to 32767");
  EXPECT_TRUE(ReadReadingFileAt(path).ErrorText().startsWith(path + ": line 1: "));
  // A file that cannot be found has no line to name, so the text goes straight from the path to
  // the message.
  EXPECT_EQ(ReadTapeFileAt(dir.filePath("none.csv")).ErrorText(),
            dir.filePath("none.csv") + ": no such file");
}

// Leading zeros are dropped from the route, but `000` keeps one digit. A separator is added only
// when the folder is not empty and does not already end in `/` or `\`. A route that is empty or
// not a number gives an empty path, so `../x` cannot lead out of the folder.
TEST(TapeFile, NamesFromFolderAndRoute) {
  EXPECT_EQ(TapeFilePath("tape", "007"), "tape/7tp.csv");
  EXPECT_EQ(TapeFilePath("tape/", "12"), "tape/12tp.csv");
  EXPECT_EQ(TapeFilePath("C:\\tape\\", "105"), "C:\\tape\\105tp.csv");
  EXPECT_EQ(TapeFilePath("", "000"), "0tp.csv");
  EXPECT_EQ(ReadingFilePath("tape", "0012"), "tape/12yomi.csv");
  EXPECT_EQ(TapeFilePath("tape", "../x"), QString());
  EXPECT_EQ(TapeFilePath("tape", ""), QString());
}

TEST(TapeFile, MissingFileIsAFailure) {
  QTemporaryDir dir;
  const TapeFileContents read = ReadTapeFileAt(dir.filePath("12tp.csv"));
  ASSERT_FALSE(read.ok());
  // The message itself leaves the path out; ErrorText joins it with `file`.
  EXPECT_EQ(read.error->message, "no such file");
  EXPECT_EQ(read.error->file, dir.filePath("12tp.csv"));
  EXPECT_FALSE(ReadReadingFileAt(dir.filePath("12yomi.csv")).ok());
}

}  // namespace
}  // namespace tape_file

namespace tape_file {
namespace {

TEST(TapeFile, SampleAnnouncementsAndReadingsRead) {
  for (const char* route : {"3", "12", "105"}) {
    const QString folder = QStringLiteral(SRM_SOURCE_DIR "/samples");
    const TapeFileContents tape = ReadTapeFileAt(TapeFilePath(folder, route));
    ASSERT_TRUE(tape.ok()) << route << ": " << tape.ErrorText().toStdString();
    EXPECT_GT(tape.lineCount, 20) << route;
    EXPECT_TRUE(tape.records.first().text.startsWith("ご乗車ありがとうございます。")) << route;
    // The text is taken from the third record, so this asks for that text with both flags at 1 and
    // does not tie the test to the wording of a route.
    EXPECT_TRUE(tape.records.contains(TapeRecord{tape.records[2].text, 1, 1})) << route;
    // Each sample must also hold a record that pairs sound flag 3 with step flag 1.
    EXPECT_TRUE(std::any_of(tape.records.begin(), tape.records.end(), [](const TapeRecord& r) {
      return r.soundFlag == 3 && r.stepFlag == 1;
    })) << route;
    const ReadingFileContents readings = ReadReadingFileAt(ReadingFilePath(folder, route));
    EXPECT_TRUE(readings.ok()) << route << ": " << readings.ErrorText().toStdString();
  }
}

}  // namespace
}  // namespace tape_file
