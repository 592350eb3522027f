// The one failure of a feed import: its message names the file, line, stop or fare at fault.
#pragma once

#include <QString>
#include <stdexcept>

namespace gtfs {

class ImportFailure : public std::runtime_error {
 public:
  explicit ImportFailure(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

}  // namespace gtfs
