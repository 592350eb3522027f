// A reader of comma-separated text: quoted fields, doubled quotes, CR LF or LF line ends.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace faretool {

struct CsvRow {
  int line = 0;  // 1-based line where the row starts
  QStringList fields;
  bool firstQuoted = false;  // the first field was written in quotes
};

// Parses the whole text; a byte-order mark at the start is skipped. Returns false (with `error`)
// for a quoted field that is never closed.
bool ParseCsv(const QString& text, QList<CsvRow>& rows, QString& error);

// One field as ParseCsv reads it back: quoted when it holds a comma, a quote or a line end, starts
// with "#" (which would make a comment of its row) or with a blank.
QString CsvField(const QString& text);

}  // namespace faretool
