// Splitting a feed's text file into header and fields without copying unquoted fields.
#include "feed_csv.h"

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

// The offset of the first byte that does not begin a well-formed UTF-8 sequence (no overlong
// form, no surrogate, nothing past U+10FFFF), or -1; checked in place, nothing decoded.
qsizetype FirstBadUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype size = bytes.size();
  qsizetype i = 0;
  while (i < size) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    unsigned char lowest = 0x80, highest = 0xBF;  // the bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c == 0xE0) {
      extra = 2, lowest = 0xA0;
    } else if (c == 0xED) {
      extra = 2, highest = 0x9F;
    } else if (c >= 0xE1 && c <= 0xEF) {
      extra = 2;
    } else if (c == 0xF0) {
      extra = 3, lowest = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      extra = 3;
    } else if (c == 0xF4) {
      extra = 3, highest = 0x8F;
    } else {
      return i;
    }
    if (size - i <= extra || p[i + 1] < lowest || p[i + 1] > highest) return i;
    for (int k = 2; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
    }
    i += extra + 1;
  }
  return -1;
}

}  // namespace

FeedTable FeedTable::Parse(const QByteArray& bytes, const QString& fileName) {
  if (bytes.size() > kMaxFileBytes) {
    throw ImportFailure(
        platform::WholeFileError(fileName, QStringLiteral("the file is larger than 2 GB")));
  }
  // A feed saved in another encoding (often Shift_JIS) would turn every name into U+FFFD.
  if (const qsizetype bad = FirstBadUtf8(bytes); bad >= 0) {
    platform::FileError error = platform::OffsetError(
        fileName, bad, QString(), QStringLiteral("not UTF-8 text (the files of a feed are UTF-8)"));
    error.line = std::count(bytes.cbegin(), bytes.cbegin() + bad, '\n') + 1;
    throw ImportFailure(std::move(error));
  }
  FeedTable table;
  table.fileName_ = fileName;
  table.source_ = bytes;
  const char* data = bytes.constData();
  const qsizetype size = bytes.size();
  qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;

  // A row takes at least a line end, so reserving one per line end costs 12 bytes per byte of
  // those at most and saves the copies of growing.
  std::vector<Span>& spans = table.spans_;
  const qsizetype lineEnds = std::count(bytes.cbegin(), bytes.cend(), '\n');
  table.rows_.reserve(static_cast<size_t>(lineEnds + 1));
  bool header = true;
  bool quoted = false;  // whether the row being read has a quoted field
  auto endRow = [&](int rowLine, qsizetype rowStart, size_t first) {
    const size_t count = spans.size() - first;
    const bool blank = count == 1 && spans[first].length == 0;
    if (blank) {
      spans.resize(first);
    } else if (header) {
      for (size_t c = 0; c < count; ++c) {
        const Span& span = spans[first + c];
        const QByteArray& from = span.length & kUnescaped ? table.unescaped_ : table.source_;
        table.columns_.insert(
            Trimmed(QByteArrayView(from.constData() + span.offset, span.length & ~kUnescaped))
                .toByteArray(),
            static_cast<int>(c));
      }
      spans.resize(first);
      header = false;
    } else if (quoted) {
      table.quotedRows_.push_back(static_cast<quint32>(table.rows_.size()));
      table.rows_.push_back({static_cast<quint32>(rowStart), rowLine, static_cast<quint32>(first)});
    } else {
      spans.resize(first);
      table.rows_.push_back({static_cast<quint32>(rowStart), rowLine, kNoSpans});
    }
  };
  auto span = [](qsizetype offset, qsizetype length, bool unescaped) {
    return Span{static_cast<quint32>(offset),
                static_cast<quint32>(length) | (unescaped ? kUnescaped : 0u)};
  };

  while (i < size) {
    const int rowLine = line;
    const qsizetype rowStart = i;
    const size_t first = spans.size();
    quoted = false;
    // One row: fields until a line end outside quotes, or the end of the file.
    for (;;) {
      while (i < size && IsBlank(data[i])) ++i;
      if (i < size && data[i] == '"') {
        ++i;
        quoted = true;
        const int quoteLine = line;
        const qsizetype quoteAt = i - 1;
        const qsizetype contentStart = i;
        bool doubled = false;
        QByteArray value;
        for (;;) {
          if (i >= size) {
            platform::FileError error = platform::OffsetError(
                fileName, quoteAt, QString(), QStringLiteral("a quoted field is not closed"));
            error.line = quoteLine;
            throw ImportFailure(std::move(error));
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
          spans.push_back(span(table.unescaped_.size(), value.size(), true));
          table.unescaped_ += value;
        } else {
          spans.push_back(span(contentStart, contentEnd - contentStart, false));
        }
      } else {
        const qsizetype start = i;
        while (i < size && data[i] != ',' && data[i] != '\n' && data[i] != '\r') ++i;
        qsizetype end = i;
        while (end > start && IsBlank(data[end - 1])) --end;
        spans.push_back(span(start, end - start, false));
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
    endRow(rowLine, rowStart, first);
  }
  return table;
}

int FeedTable::Column(QByteArrayView name) const { return columns_.value(name.toByteArray(), -1); }

int FeedTable::RequireColumn(QByteArrayView name) const {
  const int column = Column(name);
  if (column < 0) {
    const QString columnName = QString::fromUtf8(name);
    throw FieldFailure(fileName_, 0, columnName,
                       QStringLiteral("the required column %1 is missing").arg(columnName));
  }
  return column;
}

QByteArrayView FeedTable::Field(qsizetype row, int column) const {
  if (column < 0) return {};
  const Row& at = rows_[static_cast<size_t>(row)];
  if (at.firstSpan == kNoSpans) {
    // The fields of a row without quotes are the bytes between its commas, up to its line end.
    const char* data = source_.constData();
    const qsizetype size = source_.size();
    qsizetype start = at.offset;
    for (int c = 0; c < column; ++c) {
      while (start < size && data[start] != ',' && data[start] != '\n' && data[start] != '\r') {
        ++start;
      }
      if (start >= size || data[start] != ',') return {};
      ++start;
    }
    qsizetype end = start;
    while (end < size && data[end] != ',' && data[end] != '\n' && data[end] != '\r') ++end;
    return Trimmed(QByteArrayView(data + start, end - start));
  }
  const size_t first = at.firstSpan;
  const auto next =
      std::upper_bound(quotedRows_.cbegin(), quotedRows_.cend(), static_cast<quint32>(row));
  const size_t end = next == quotedRows_.cend() ? spans_.size() : rows_[*next].firstSpan;
  if (static_cast<size_t>(column) >= end - first) return {};
  const Span& span = spans_[first + static_cast<size_t>(column)];
  const QByteArray& from = span.length & kUnescaped ? unescaped_ : source_;
  return Trimmed(QByteArrayView(from.constData() + span.offset, span.length & ~kUnescaped));
}

}  // namespace gtfs
