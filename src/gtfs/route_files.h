// The files an imported route becomes: its fare table "N.hy3", its announcement file "Ntp.csv"
// and, when the feed reads its names, the reading-override file "Nyomi.csv".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "route_import.h"
#include "sound/tape_file.h"

namespace gtfs {

// The route number that names the files: `numberOption` when given, else the route's short name
// when it is a number; 1 to 5 digits, leading zeros dropped as route setting drops them. Throws
// ImportFailure otherwise.
QString RouteFileNumber(const ImportedRoute& route, const QString& numberOption);

// "この バスは <headsign> 行きです。" for the first stop, then "次は、<stop>です。" for each
// following stop, which also steps the fares (step flag 1) after sound 1.
QList<sound::TapeRecord> Announcements(const ImportedRoute& route);

// Writes the files into `folder` (made when missing) and returns their paths. Without `force`
// an existing file is an ImportFailure before anything is written. The files are written all or
// nothing: a failure on any of them leaves every one as it was.
QStringList WriteRouteFiles(const ImportedRoute& route, const QString& folder,
                            const QString& number, bool force);

}  // namespace gtfs
