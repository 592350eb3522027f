// Splitting a feed's text file into header and fields without copying unquoted fields.
#include "feed_csv.h"

#include "import_failure.h"

namespace gtfs {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView Trimmed(QByteArrayView view) {
  qsizetype first = 0;
  qsizetype last = view.size();
  while (first < last && IsBlank(view[first])) ++first;
  while (last > first && IsBlank(view[last - 1])) --last;
  return view.sliced(first, last - first);
}

}  // namespace

FeedTable FeedTable::Parse(const QByteArray& bytes, const QString& fileName) {
  FeedTable table;
  table.fileName_ = fileName;
  table.source_ = bytes;
  const char* data = bytes.constData();
  const qsizetype size = bytes.size();
  qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;

  std::vector<Span> row;
  bool header = true;
  auto endRow = [&](int rowLine) {
    const bool blank = row.size() == 1 && !row[0].unescaped && row[0].length == 0;
    if (!blank) {
      if (header) {
        for (size_t c = 0; c < row.size(); ++c) {
          const QByteArrayView name = Trimmed(QByteArrayView(data + row[c].offset, row[c].length));
          table.columns_.insert(name.toByteArray(), static_cast<int>(c));
        }
        header = false;
      } else {
        table.rowFirstSpan_.push_back(static_cast<qsizetype>(table.spans_.size()));
        table.rowLine_.push_back(rowLine);
        table.rowFieldCount_.push_back(static_cast<int>(row.size()));
        table.spans_.insert(table.spans_.end(), row.begin(), row.end());
      }
    }
    row.clear();
  };

  while (i < size) {
    const int rowLine = line;
    // One row: fields until a line end outside quotes, or the end of the file.
    for (;;) {
      while (i < size && IsBlank(data[i])) ++i;
      if (i < size && data[i] == '"') {
        ++i;
        const int quoteLine = line;
        const qsizetype contentStart = i;
        bool doubled = false;
        QByteArray value;
        for (;;) {
          if (i >= size) {
            throw ImportFailure(QStringLiteral("%1: line %2: a quoted field is not closed")
                                    .arg(fileName)
                                    .arg(quoteLine));
          }
          if (data[i] == '"') {
            if (i + 1 < size && data[i + 1] == '"') {
              if (!doubled) value = QByteArray(data + contentStart, i - contentStart);
              doubled = true;
              value += '"';
              i += 2;
              continue;
            }
            break;
          }
          if (data[i] == '\n') ++line;
          if (doubled) value += data[i];
          ++i;
        }
        const qsizetype contentEnd = i++;
        // Anything between the closing quote and the next separator is not part of the value.
        while (i < size && data[i] != ',' && data[i] != '\n' && data[i] != '\r') ++i;
        if (doubled) {
          row.push_back({table.unescaped_.size(), value.size(), true});
          table.unescaped_ += value;
        } else {
          row.push_back({contentStart, contentEnd - contentStart, false});
        }
      } else {
        const qsizetype start = i;
        while (i < size && data[i] != ',' && data[i] != '\n' && data[i] != '\r') ++i;
        qsizetype end = i;
        while (end > start && IsBlank(data[end - 1])) --end;
        row.push_back({start, end - start, false});
      }
      if (i < size && data[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < size && data[i] == '\r') ++i;
    if (i < size && data[i] == '\n') ++i;
    ++line;
    endRow(rowLine);
  }
  return table;
}

int FeedTable::Column(QByteArrayView name) const { return columns_.value(name.toByteArray(), -1); }

int FeedTable::RequireColumn(QByteArrayView name) const {
  const int column = Column(name);
  if (column < 0) {
    throw ImportFailure(QStringLiteral("%1: the required column %2 is missing")
                            .arg(fileName_, QString::fromUtf8(name)));
  }
  return column;
}

QByteArrayView FeedTable::Field(qsizetype row, int column) const {
  const auto r = static_cast<size_t>(row);
  if (column < 0 || column >= rowFieldCount_[r]) return {};
  const Span& span = spans_[static_cast<size_t>(rowFirstSpan_[r] + column)];
  const QByteArray& from = span.unescaped ? unescaped_ : source_;
  return Trimmed(QByteArrayView(from.constData() + span.offset, span.length));
}

}  // namespace gtfs
