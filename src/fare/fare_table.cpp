// ClearFareTable and SetFareField, the only writers of the fare table.
#include "fare_table.h"

#include <limits>

#include "fare_failure.h"

namespace fare {
namespace {

// Clears, fills and reads the rows of the fare table. The SetFareField overloads here find the
// record through RowForField, convert through ToInt16 and store last, so a bad index or value
// throws with the record unchanged.
qint16 ToInt16(const QVariant& value) {
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  // An empty text also ends here, as it is no number; it is not stored as 0.
  if (!ok) throw FareFailure(QStringLiteral("型が一致しません。"));
  // Tested at 64 bits before narrowing: 32768 throws instead of becoming −32768.
  if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max()) {
    throw Overflow();
  }
  return static_cast<qint16>(number);
}

}  // namespace

void DataIo::ClearFareTable() {
  for (FareRecord& row : rows_) row = FareRecord{};
}

// Defined here so that fare_table.h, whose inline RowForField calls it, does not need
// fare_failure.h.
void DataIo::ThrowSubscriptOutOfRange() { throw SubscriptOutOfRange(); }

void DataIo::SetFareField(int row, int field, const QString& value) {
  FareRecord& record = RowForField(row, field);
  if (field == 1) {
    record.StopName = value;
  } else {
    // A text in a number field converts, or fails, as any other value does.
    const qint16 number = ToInt16(QVariant(value));
    (field == 2 ? record.SeiriNum : record.Fare[static_cast<size_t>(field - 3)]) = number;
  }
}

void DataIo::SetFareField(int row, int field, const QVariant& value) {
  FareRecord& record = RowForField(row, field);
  if (field == 1) {
    record.StopName = value.toString();
  } else if (field == 2) {
    record.SeiriNum = ToInt16(value);
  } else {
    // Field 3 goes to Fare[0] and field 152 to Fare[149].
    record.Fare[static_cast<size_t>(field - 3)] = ToInt16(value);
  }
}

const FareRecord& DataIo::FareTable(int row) const {
  if (row < 1 || row > kRowCount) throw SubscriptOutOfRange();
  return rows_[static_cast<size_t>(row - 1)];
}

}  // namespace fare
