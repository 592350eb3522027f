// One text file of a feed as a table: the header's column names and the rows of fields.
//
// The files are UTF-8 with an optional byte-order mark, a header row naming the columns in any
// order, fields separated by commas, a field in double quotes may hold commas, line ends and ""
// for one quote, and lines end in CR LF or LF. Rows shorter than the header read as empty fields;
// blank lines are skipped.
//
// Memory is bounded by the file's bytes: the table keeps the file, 12 bytes for each row, and 8
// for each field of a row with a quoted field; the fields of other rows are found again when asked
// for. Nothing is reserved from the number of columns, so a header of many columns over many short
// lines costs no more than its bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <vector>

namespace gtfs {

class FeedTable {
 public:
  // Throws ImportFailure naming the file and line of a quoted field that is never closed.
  static FeedTable Parse(const QByteArray& bytes, const QString& fileName);

  const QString& fileName() const { return fileName_; }
  qsizetype rowCount() const { return static_cast<qsizetype>(rows_.size()); }

  // The most a feed's text file may be: offsets within it fit 31 bits.
  static constexpr qint64 kMaxFileBytes = (qint64(1) << 31) - 1;

  // The column of a header name, or -1 when the file has none.
  int Column(QByteArrayView name) const;
  // As Column, but a missing column throws ImportFailure naming the file and the column.
  int RequireColumn(QByteArrayView name) const;

  // Field `column` of row `row` (0-based, header excluded) with blanks at both ends removed; empty
  // when the column is -1 or the row is shorter.
  QByteArrayView Field(qsizetype row, int column) const;
  QString Text(qsizetype row, int column) const { return QString::fromUtf8(Field(row, column)); }
  // The 1-based line of the file where the row starts, for messages.
  int Line(qsizetype row) const { return rows_[static_cast<size_t>(row)].line; }

 private:
  // A field is a slice of the file itself, or of `unescaped_` when it held a doubled quote (the
  // top bit of `length`).
  struct Span {
    quint32 offset;
    quint32 length;
  };
  static constexpr quint32 kUnescaped = 0x80000000u;

  QString fileName_;
  QHash<QByteArray, int> columns_;
  QByteArray source_;
  QByteArray unescaped_;
  // A row: where it starts in the file, its line, and its fields in `spans_` when it has a quoted
  // field (kNoSpans otherwise: its fields are the file's bytes between commas).
  struct Row {
    quint32 offset;
    qint32 line;
    quint32 firstSpan;
  };
  static constexpr quint32 kNoSpans = 0xFFFFFFFFu;

  std::vector<Span> spans_;  // the fields of the quoted rows, a row's up to the next's
  std::vector<Row> rows_;
  std::vector<quint32> quotedRows_;  // the rows with spans, in order, to find where each ends
};

}  // namespace gtfs
