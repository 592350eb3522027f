// Pure rules of the fare operation: folder texts, route numbers, section clamping, late-night
// fares, dates.
#pragma once

#include <QDateTime>
#include <QString>

namespace fare {

// A folder setting with a separator appended when it is not empty and has none at its end;
// an empty setting stays empty, so a file name then stands alone in the current folder.
QString FolderText(const QString& folder);

// The route number as plain decimal text without leading zeros: "00012" gives "12", "" gives "0".
QString RouteNumberText(const QString& routeText);

// The numeric route for the ticket draw: 0 when empty or beyond 32 bits.
qint32 RouteNumberValue(const QString& routeText);

// The section text as a start section: empty or 0 gives 1, 301 or more gives 300.
qint16 StartSectionFromText(const QString& sectionText);

// The late-night fare: doubled in 16 bits, −1 kept; a fare that cannot be doubled in 16 bits
// saturates at the 16-bit limit so the display keeps working.
qint16 LateNightFare(qint16 fare);

// Ticket dates and times: "MM-dd-yyyy" and "HH:mm:ss".
QString TicketDateText(const QDateTime& now);
QString TicketTimeText(const QDateTime& now);

}  // namespace fare
