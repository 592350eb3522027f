// Splitting a feed's text file into header and fields without copying unquoted fields.
#include "feed_csv.h"

#include <QStringDecoder>
#include <algorithm>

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

bool IsUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  // The decoder knows of a bad sequence only once it has converted the bytes.
  const QString text = decoder(bytes);
  return !decoder.hasError();
}

}  // namespace

FeedTable FeedTable::Parse(const QByteArray& bytes, const QString& fileName) {
  // A feed saved in another encoding (often Shift_JIS) would turn every name into U+FFFD.
  if (!IsUtf8(bytes)) {
    int line = 1;
    for (const QByteArray& text : bytes.split('\n')) {
      if (!IsUtf8(text)) break;
      ++line;
    }
    throw ImportFailure(
        QStringLiteral("%1: line %2: not UTF-8 text (the files of a feed are UTF-8)")
            .arg(fileName)
            .arg(line));
  }
  FeedTable table;
  table.fileName_ = fileName;
  table.source_ = bytes;
  const char* data = bytes.constData();
  const qsizetype size = bytes.size();
  qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;

  // Fields go straight into the table; a blank line or the header takes its own back out.
  std::vector<Span>& spans = table.spans_;
  const qsizetype lineEstimate = std::count(bytes.cbegin(), bytes.cend(), '\n') + 1;
  table.rowFirstSpan_.reserve(static_cast<size_t>(lineEstimate));
  table.rowLine_.reserve(static_cast<size_t>(lineEstimate));
  table.rowFieldCount_.reserve(static_cast<size_t>(lineEstimate));
  bool header = true;
  auto endRow = [&](int rowLine, size_t first) {
    const size_t count = spans.size() - first;
    const bool blank = count == 1 && !spans[first].unescaped && spans[first].length == 0;
    if (blank) {
      spans.resize(first);
    } else if (header) {
      for (size_t c = 0; c < count; ++c) {
        const Span& span = spans[first + c];
        table.columns_.insert(
            Trimmed(QByteArrayView(data + span.offset, span.length)).toByteArray(),
            static_cast<int>(c));
      }
      spans.resize(first);
      spans.reserve(static_cast<size_t>(lineEstimate) * count);
      header = false;
    } else {
      table.rowFirstSpan_.push_back(static_cast<qsizetype>(first));
      table.rowLine_.push_back(rowLine);
      table.rowFieldCount_.push_back(static_cast<int>(count));
    }
  };

  while (i < size) {
    const int rowLine = line;
    const size_t first = spans.size();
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
          spans.push_back({table.unescaped_.size(), value.size(), true});
          table.unescaped_ += value;
        } else {
          spans.push_back({contentStart, contentEnd - contentStart, false});
        }
      } else {
        const qsizetype start = i;
        while (i < size && data[i] != ',' && data[i] != '\n' && data[i] != '\r') ++i;
        qsizetype end = i;
        while (end > start && IsBlank(data[end - 1])) --end;
        spans.push_back({start, end - start, false});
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
    endRow(rowLine, first);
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
