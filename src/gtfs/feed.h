// A feed read into memory: the stops, routes, trips with their stop sequences, fares and readings
// that the import uses. Ids are texts, never numbers.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "feed_source.h"

namespace gtfs {

struct Stop {
  QString id;
  QString name;
  QString zoneId;    // empty when the stop has no fare zone
  QString parentId;  // the station a pole (location_type 0 or empty) belongs to, else empty
};

struct Route {
  QString id;
  QString shortName;
  QString longName;
};

struct Trip {
  QString id;
  QString routeId;
  QString headsign;
  int direction = 0;    // 0 or 1; an empty direction_id reads as 0
  QStringList stopIds;  // in stop_sequence order
};

struct FareRule {
  QString fareId;
  QString routeId;        // empty: every route
  QString originId;       // empty: any zone
  QString destinationId;  // empty: any zone
  int line = 0;           // of fare_rules.txt, for messages
};

struct Feed {
  QList<Stop> stops;
  QHash<QString, qsizetype> stopIndex;  // stop_id → index into stops
  QList<Route> routes;                  // in file order
  QList<Trip> trips;                    // in file order
  bool hasFareFiles = false;            // fare_attributes.txt and fare_rules.txt both present
  QHash<QString, QString> farePrices;   // fare_id → price as written
  QList<FareRule> fareRules;            // in file order; rules with contains_id are left out
  int containsRulesSkipped = 0;
  // Readings (よみがな, language ja-Hrkt): by stop_id, by trip_id for headsigns, and by the
  // Japanese text itself.
  QHash<QString, QString> stopNameReadings;
  QHash<QString, QString> headsignReadings;
  QHash<QString, QString> textReadings;

  const Stop* FindStop(const QString& id) const {
    const auto it = stopIndex.constFind(id);
    return it == stopIndex.cend() ? nullptr : &stops[*it];
  }
  const Route* FindRoute(const QString& id) const;
};

// Reads stops.txt, routes.txt, trips.txt and stop_times.txt (required), fare_attributes.txt,
// fare_rules.txt and translations.txt (optional). Throws ImportFailure naming the file, line and
// field of the first fault.
Feed LoadFeed(FeedSource& source);

}  // namespace gtfs
