// The one failure of a feed import: a file error naming the file, line and field at fault, or a
// message about the feed's contents (a stop, a trip, a fare).
#pragma once

#include <QString>
#include <stdexcept>

#include "platform/file_error.h"

namespace gtfs {

class ImportFailure : public std::runtime_error {
 public:
  // A fault of the feed's contents that no one place in a file holds.
  explicit ImportFailure(const QString& message)
      : ImportFailure(platform::WholeFileError(QString(), message)) {}
  explicit ImportFailure(platform::FileError error)
      : std::runtime_error(error.ToText().toStdString()),
        error_(std::move(error)),
        message_(error_.ToText()) {}

  const platform::FileError& error() const { return error_; }
  // The error as the user reads it.
  const QString& message() const { return message_; }

 private:
  platform::FileError error_;
  QString message_;
};

// A fault in a field of a feed's file, at its 1-based line, in words that name the field.
inline ImportFailure FieldFailure(const QString& file, qint64 line, const QString& field,
                                  const QString& message) {
  platform::FileError error = platform::LineError(file, line, field, message);
  error.messageNamesField = true;
  return ImportFailure(std::move(error));
}

}  // namespace gtfs
