// Comma-separated text as the fare table sources use it.
#include "csv.h"

#include <algorithm>

namespace faretool {

// Splits comma-separated text into rows in one pass over the characters, and quotes single fields
// so that the same pass reads them back unchanged. ParseCsv empties `rows` first, but after a
// failure it still holds the rows completed before the error. An empty line becomes a row with one
// empty field, so callers must expect it.
bool ParseCsv(const QString& text, QList<CsvRow>& rows, QString& error) {
  rows.clear();
  qsizetype i = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  int line = 1;
  CsvRow row{line, {}, false};
  QString field;
  bool quoted = false;
  bool fieldStarted = false;
  auto endRow = [&] {
    row.fields << field;
    rows << row;
    field.clear();
    fieldStarted = false;
    // `line` has already moved past the line end here, so the new row gets its own starting line,
    // even after a quoted field that spans several.
    row = CsvRow{line, {}, false};
  };
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
          field += QLatin1Char('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        if (c == QLatin1Char('\n')) ++line;
        field += c;
      }
    } else if (c == QLatin1Char('"') && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
      if (row.fields.isEmpty()) row.firstQuoted = true;
    } else if (c == QLatin1Char(',')) {
      row.fields << field;
      field.clear();
      fieldStarted = false;
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
      ++line;
      endRow();
    } else {
      field += c;
      fieldStarted = true;
    }
    ++i;
  }
  if (quoted) {
    error = QStringLiteral("line %1: a quoted field is not closed").arg(row.line);
    return false;
  }
  // Ends a last row that has no line end; text that does end in one gets no extra empty row.
  if (fieldStarted || !row.fields.isEmpty() || !field.isEmpty()) endRow();
  return true;
}

QString CsvField(const QString& text) {
  const bool plain = !text.startsWith(QLatin1Char('#')) && !text.startsWith(QLatin1Char(' ')) &&
                     std::none_of(text.cbegin(), text.cend(), [](QChar c) {
                       return c == QLatin1Char(',') || c == QLatin1Char('"') ||
                              c == QLatin1Char('\r') || c == QLatin1Char('\n');
                     });
  if (plain) return text;
  return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

}  // namespace faretool
