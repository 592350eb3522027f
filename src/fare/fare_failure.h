// The failures of the fare logic: each carries the description that route setting shows the user.
#pragma once

#include <QString>
#include <stdexcept>

#include "platform/file_error.h"

namespace fare {

class FareFailure : public std::runtime_error {
 public:
  explicit FareFailure(const QString& description)
      : std::runtime_error(description.toStdString()), description_(description) {}
  const QString& description() const { return description_; }

 private:
  QString description_;
};

// A fare table file refused: the description is the error's message, and the error says where.
class FareFileFailure : public FareFailure {
 public:
  explicit FareFileFailure(platform::FileError error)
      : FareFailure(error.message), error_(std::move(error)) {}
  const platform::FileError& error() const { return error_; }

 private:
  platform::FileError error_;
};

// A row or field number outside the table.
class SubscriptOutOfRange : public FareFailure {
 public:
  SubscriptOutOfRange() : FareFailure(QStringLiteral("インデックスが有効範囲にありません。")) {}
};

// A value that 16-bit arithmetic cannot hold.
class Overflow : public FareFailure {
 public:
  Overflow() : FareFailure(QStringLiteral("オーバーフローしました。")) {}
};

}  // namespace fare
