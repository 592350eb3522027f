// The in-memory fare table of 301 rows, owned by DataIo and written only by ClearFareTable and
// SetFareField.
#pragma once

#include <QString>
#include <QVariant>
#include <array>

namespace fare {

struct FareRecord {
  static constexpr int kFareCount = 150;

  QString StopName;
  qint16 SeiriNum = 0;
  std::array<qint16, kFareCount> Fare{};  // Fare[k] of the file is Fare[k - 1] here

  // Value k, 1 to 150.
  qint16 fare(int k) const { return Fare[static_cast<size_t>(k - 1)]; }

  bool operator==(const FareRecord&) const = default;
};

class DataIo {
 public:
  static constexpr int kRowCount = 301;
  static constexpr int kFieldCount = 2 + FareRecord::kFareCount;  // name, ticket number, 150 values

  // Every row empty: empty name, ticket number 0, all values 0.
  void ClearFareTable();

  // Field 1 the name (as text), field 2 the ticket number, fields 3 to 152 the values 1 to 150.
  // A row outside 1..301 or a field outside 1..152 throws SubscriptOutOfRange and stores nothing.
  void SetFareField(int row, int field, const QVariant& value);
  // The same rules for values that are already a text or a 16-bit number, without boxing them:
  // route setting stores 152 fields for each of up to 301 rows.
  void SetFareField(int row, int field, const QString& value);
  void SetFareField(int row, int field, qint16 value) {
    FareRecord& record = RowForField(row, field);
    if (field == 1) {
      record.StopName = QString::number(value);
    } else if (field == 2) {
      record.SeiriNum = value;
    } else {
      record.Fare[static_cast<size_t>(field - 3)] = value;
    }
  }

  // Row 1 to 301; any other row throws SubscriptOutOfRange.
  const FareRecord& FareTable(int row) const;

 private:
  // The row a field is stored in; throws SubscriptOutOfRange for a row or field out of range.
  FareRecord& RowForField(int row, int field) {
    if (row < 1 || row > kRowCount || field < 1 || field > kFieldCount) ThrowSubscriptOutOfRange();
    return rows_[static_cast<size_t>(row - 1)];
  }
  [[noreturn]] static void ThrowSubscriptOutOfRange();

  std::array<FareRecord, kRowCount> rows_{};
};

}  // namespace fare
