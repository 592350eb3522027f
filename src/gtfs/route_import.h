// From a feed's route to a fare table: the stop pattern, the ticket numbers that follow the fare
// zones, the fare of every ticket at every stop, and the texts and readings to announce.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "fare/fare_table.h"
#include "feed.h"
#include "sound/tape_file.h"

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

struct ImportRequest {
  QString routeId;
  int direction = 0;
  QString tripId;  // when not empty, this trip's pattern, whatever the direction
};

struct ImportedStop {
  QString stopId;
  QString name;
  QString zoneId;
  qint16 ticket = 0;
};

struct ImportedRoute {
  Route route;
  QString tripId;  // the trip whose pattern and headsign were used
  QString headsign;
  int direction = 0;
  int patternTrips = 0;       // trips that run the pattern used
  int patternRank = 1;        // 1 for the most frequent pattern of the direction
  int directionPatterns = 0;  // patterns of the route in this direction, the one used included
  int oppositePatterns = 0;   // patterns of the route in the other direction
  QList<ImportedStop> stops;
  int ticketCount = 0;
  QList<fare::FareRecord> records;  // one per stop, in order
  int farePairsFound = 0;
  int farePairsMissing = 0;
  bool feedHasFares = false;
  // Written form and reading (よみがな) of each stop name and the headsign that the feed reads.
  QList<sound::ReadingOverride> readings;
  QStringList warnings;
};

// Throws ImportFailure for an unknown route or trip, a route without trips in the direction, more
// than 301 stops or 150 ticket numbers, a fare that 16 bits cannot hold or that is not a number,
// and a stop name or headsign that code page 932 cannot hold.
ImportedRoute ImportRoute(const Feed& feed, const ImportRequest& request);

}  // namespace gtfs
