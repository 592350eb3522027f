// From a feed's route to a fare table: the stop pattern, the ticket numbers that follow the fare
// zones, the fare of every ticket at every stop, and the texts and readings to announce.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "fare/fare_table.h"
#include "feed.h"
#include "tape_file/tape_file.h"

namespace gtfs {

// One stop sequence of a route and direction, and the trips that run it.
struct StopPattern {
  int direction = 0;
  QStringList stopIds;
  QStringList tripIds;  // in trips.txt order
};

// The patterns of one route and direction, the most frequent first (ties: the one whose first
// trip comes first in trips.txt).
QList<StopPattern> RoutePatterns(const Feed& feed, const QString& routeId, int direction);

// What --list shows of a route.
struct RouteListing {
  Route route;
  int trips[2] = {0, 0};     // per direction
  int patterns[2] = {0, 0};  // per direction
  bool hasFares = false;     // some fare rule applies to it
};
QList<RouteListing> ListRoutes(const Feed& feed);

// Which price is written when fare rules of one route, origin and destination disagree.
enum class FareConflictChoice { First, Lowest, Highest };

struct ImportRequest {
  QString routeId;
  int direction = kOnlyDirection;
  QString tripId;          // when not empty, this trip's pattern, whatever the direction
  bool poleNames = false;  // show each pole's own name, not its station's
  bool strict = false;     // refuse a name that code page 932 cannot hold instead of writing 〓
  FareConflictChoice fareConflict = FareConflictChoice::First;

  // The direction the route runs in when it runs in one only, else direction 0.
  static constexpr int kOnlyDirection = -1;
};

struct ImportedStop {
  QString stopId;
  // As shown: the station's name for a pole of a station, with 〓 for a character that code
  // page 932 cannot hold.
  QString name;
  QString feedName;  // as the feed writes it, for looking up its reading
  QString zoneId;
  QString namedByStopId;  // the stop whose name is shown, and whose reading is looked up
  qint16 ticket = 0;
};

// One thing the import did on its own judgement. Warnings of one kind are said together.
struct ImportWarning {
  QString kind;    // what happened, the same for every warning of its kind
  QString detail;  // where; empty when the kind says it all

  QString Text() const { return detail.isEmpty() ? kind : kind + QStringLiteral(": ") + detail; }
  bool operator==(const ImportWarning&) const = default;
};

struct ImportedRoute {
  Route route;
  QString tripId;  // the trip whose pattern and headsign were used
  QString headsign;
  int direction = 0;
  bool onlyDirection = false;  // the direction was taken as the only one the route runs in
  int patternTrips = 0;        // trips that run the pattern used
  int patternRank = 1;         // 1 for the most frequent pattern of the direction
  int directionPatterns = 0;   // patterns of the route in this direction, the one used included
  int oppositePatterns = 0;    // patterns of the route in the other direction
  QList<ImportedStop> stops;
  int ticketCount = 0;
  QList<fare::FareRecord> records;  // one per stop, in order
  int farePairsFound = 0;
  int farePairsMissing = 0;
  int farePairsWithinZone = 0;   // a ticket paid at its own zone without a rule: 0, not a warning
  int farePairsDisagreeing = 0;  // pairs whose rules give more than one price
  bool feedHasFares = false;
  // Written form and reading (よみがな) of each stop name and the headsign that the feed reads.
  QList<tape_file::ReadingOverride> readings;
  QList<ImportWarning> warnings;

  QStringList WarningTexts() const;
};

// Throws ImportFailure for an unknown route or trip, a route without trips in the direction, more
// than 301 stops or 150 ticket numbers, a fare that 16 bits cannot hold or that is not a number,
// and, with `strict`, a stop name or headsign that code page 932 cannot hold (else its character
// is written as 〓 with a warning).
ImportedRoute ImportRoute(const Feed& feed, const ImportRequest& request);

}  // namespace gtfs
