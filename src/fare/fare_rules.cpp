// The pure rules of the fare operation.
#include "fare_rules.h"

#include <algorithm>
#include <limits>

namespace fare {

// Turns folder, route and section texts, fares and clock times into the forms the fare operation
// works with; each function depends on its arguments alone, so calls need no order.
QString FolderText(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) {
    return folder;
  }
  return folder + QLatin1Char('/');
}

QString RouteNumberText(const QString& routeText) {
  // The scan stops before the last character, so "000" keeps one "0"; an empty text skips the loop
  // and takes the fallback below.
  qsizetype first = 0;
  while (first < routeText.size() - 1 && routeText.at(first) == QLatin1Char('0')) ++first;
  const QString digits = routeText.mid(first);
  return digits.isEmpty() ? QStringLiteral("0") : digits;
}

qint32 RouteNumberValue(const QString& routeText) {
  bool ok = false;
  const qint32 value = routeText.toInt(&ok);
  return ok ? value : 0;
}

qint16 StartSectionFromText(const QString& sectionText) {
  // The leading digits count, as the entry holds digits only; large numbers saturate.
  qint64 value = 0;
  for (const QChar c : sectionText.trimmed()) {
    if (!c.isDigit()) break;
    // Capped at every digit, so a long entry cannot overflow; the cap lies above 300, so the final
    // clamp still sees "too large".
    value = std::min<qint64>(value * 10 + c.digitValue(), 100000);
  }
  if (value == 0) return 1;
  return static_cast<qint16>(std::min<qint64>(value, 300));
}

qint16 LateNightFare(qint16 fare) {
  if (fare == -1) return fare;
  // Doubled as int, so 20000 gives 40000 and is then clamped to 32767 instead of wrapping
  // negative.
  const int doubled = 2 * int(fare);
  return static_cast<qint16>(std::clamp(doubled, int(std::numeric_limits<qint16>::min()),
                                        int(std::numeric_limits<qint16>::max())));
}

QString TicketDateText(const QDateTime& now) { return now.toString(QStringLiteral("MM-dd-yyyy")); }

QString TicketTimeText(const QDateTime& now) { return now.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace fare
