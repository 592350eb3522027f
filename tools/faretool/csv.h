// A reader of comma-separated text: quoted fields, doubled quotes, CR LF or LF line ends.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace faretool {

struct CsvRow {
  int line = 0;  // 1-based line where the row starts
  QStringList fields;
};

// Parses the whole text; a byte-order mark at the start is skipped. Returns false (with `error`)
// for a quoted field that is never closed.
bool ParseCsv(const QString& text, QList<CsvRow>& rows, QString& error);

}  // namespace faretool
