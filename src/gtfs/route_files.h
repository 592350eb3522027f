// The files an imported route becomes: its fare table "N.hy3", its announcement file "Ntp.csv"
// and, when the feed reads its names, the reading-override file "Nyomi.csv".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "feed.h"
#include "route_import.h"
#include "tape_file/tape_file.h"

namespace gtfs {

// The route number that names a route's files, and the rule that gave it.
struct RouteNumber {
  QString number;  // 1 to 5 digits, leading zeros dropped as route setting drops them; empty: none
  QString rule;    // for the summary: "--number", "the short name", ...
};

// The number a route takes by its short name: the short name itself when it is 1 to 5 digits,
// else the last run of digits in it ("川56" → 56) when no other route of the feed gives the same
// number that way; else no number.
RouteNumber NumberByShortName(const Feed& feed, const Route& route);

// `numberOption` when given, else the number by the short name. Throws ImportFailure when there is
// none or the option is not a route number.
RouteNumber RouteFileNumber(const Feed& feed, const ImportedRoute& route,
                            const QString& numberOption);

// One file of an import, not yet written.
struct RouteOutput {
  QString path;
  QByteArray bytes;
};

// A route-direction of --all with its number.
struct NumberedRoute {
  const Route* route = nullptr;
  int direction = 0;
  RouteNumber number;
};

// Every route-direction with trips, in routes.txt order, direction 0 first. The first direction a
// route runs in takes the number by its short name when there is one; every other one takes the
// next number from `numberFrom` on that no route-direction has yet. Throws ImportFailure when two
// take the same number by their short names, or numbers run past 99999.
QList<NumberedRoute> NumberAllRoutes(const Feed& feed, int numberFrom);

// Every route-direction of NumberAllRoutes imported with the options of `options` (its route and
// direction aside).
struct FeedImport {
  QList<ImportedRoute> routes;
  QList<RouteNumber> numbers;  // of each route
  QStringList skipped;         // the route-directions that could not be imported, and why
};
FeedImport ImportAllRoutes(const Feed& feed, const ImportRequest& options, int numberFrom);

// Every imported route's files and routes.csv, in `folder`.
QList<RouteOutput> FeedOutputs(const FeedImport& imported, const QString& folder);

// routes.csv: UTF-8, a header, one line per imported route-direction.
struct RoutesCsvRow {
  QString number;
  const ImportedRoute* route = nullptr;
};
QByteArray RoutesCsv(const QList<RoutesCsvRow>& rows);

// "この バスは <headsign> 行きです。" for the first stop, then "次は、<stop>です。" for each
// following stop, which also steps the fares (step flag 1) after sound 1.
QList<tape_file::TapeRecord> Announcements(const ImportedRoute& route);

// The files of one route in `folder`: N.hy3, Ntp.csv and, when there are readings, Nyomi.csv.
QList<RouteOutput> RouteOutputs(const ImportedRoute& route, const QString& folder,
                                const QString& number);

// Writes the files (into folders made when missing) and returns their paths. Without `force` an
// existing file is an ImportFailure before anything is written; the files are replaced all
// together or not at all.
QStringList WriteOutputs(const QList<RouteOutput>& outputs, bool force);

// RouteOutputs written with WriteOutputs.
QStringList WriteRouteFiles(const ImportedRoute& route, const QString& folder,
                            const QString& number, bool force);

}  // namespace gtfs
