// Fuzz entry of the announcement file and reading-override file readers.
#include <algorithm>

#include "fuzz_entries.h"
#include "platform/cp932.h"
#include "tape_file/tape_file.h"

namespace fuzzing {
namespace {

// Whether code page 932 gives back exactly this text; a file read as UTF-8 may hold characters
// that the code page 932 writer turns into "?" or into their Windows form.
bool SurvivesCp932(const QString& text) { return cp932::Decode(cp932::Encode(text)) == text; }

// The place a refusal names is inside the file: a line it has, a byte it holds.
void CheckPlace(const platform::FileError& error, const QByteArray& bytes) {
  FUZZ_CHECK(error.line >= 0 && error.line <= bytes.count('\n') + bytes.count('\r') + 1);
  FUZZ_CHECK(error.offset >= -1 && error.offset < qMax<qint64>(bytes.size(), 1));
  FUZZ_CHECK(!error.message.isEmpty());
}

// A file that fails names a place inside it; one that reads has a record per line, and what the
// writer makes of its records reads back to the same records.
void CheckTapeFile(const QByteArray& bytes) {
  const tape_file::TapeFileContents contents = tape_file::ReadTapeFile(bytes);
  if (!contents.ok()) {
    CheckPlace(*contents.error, bytes);
    return;
  }
  FUZZ_CHECK(contents.records.size() == contents.lineCount);
  if (!std::all_of(contents.records.begin(), contents.records.end(),
                   [](const auto& record) { return SurvivesCp932(record.text); })) {
    return;
  }
  const tape_file::TapeFileContents again =
      tape_file::ReadTapeFile(tape_file::EncodeTapeFile(contents.records));
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.records == contents.records);
}

void CheckReadingFile(const QByteArray& bytes) {
  const tape_file::ReadingFileContents contents = tape_file::ReadReadingFile(bytes);
  if (!contents.ok()) {
    CheckPlace(*contents.error, bytes);
    return;
  }
  if (!std::all_of(contents.overrides.begin(), contents.overrides.end(), [](const auto& entry) {
        return SurvivesCp932(entry.written) && SurvivesCp932(entry.reading);
      })) {
    return;
  }
  const tape_file::ReadingFileContents again =
      tape_file::ReadReadingFile(tape_file::EncodeReadingFile(contents.overrides));
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(again.overrides == contents.overrides);
}

}  // namespace

int TapeFileEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckTapeFile(bytes);
  CheckReadingFile(bytes);
  return 0;
}

}  // namespace fuzzing
