// Stop patterns, zones to ticket numbers, fare rules to fares, and the readings of the names.
#include "route_import.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

#include "import_failure.h"
#include "platform/cp932.h"

namespace gtfs {
namespace {

constexpr int kMaxStops = fare::DataIo::kRowCount;
constexpr int kMaxTickets = fare::FareRecord::kFareCount;

QList<const Trip*> TripsOfRoute(const Feed& feed, const QString& routeId, int direction) {
  QList<const Trip*> trips;
  for (const Trip& trip : feed.trips) {
    if (trip.routeId == routeId && trip.direction == direction) trips << &trip;
  }
  return trips;
}

QList<StopPattern> PatternsOf(const QList<const Trip*>& trips, int direction) {
  QList<StopPattern> patterns;
  QHash<QString, qsizetype> byKey;
  for (const Trip* trip : trips) {
    if (trip->stopIds.isEmpty()) continue;  // a trip without stop times runs no pattern
    const QString key = trip->stopIds.join(QChar(0x1F));
    auto it = byKey.constFind(key);
    if (it == byKey.cend()) {
      it = byKey.insert(key, patterns.size());
      patterns.append({direction, trip->stopIds, {}});
    }
    patterns[*it].tripIds << trip->id;
  }
  std::stable_sort(patterns.begin(), patterns.end(),
                   [](const StopPattern& a, const StopPattern& b) {
                     return a.tripIds.size() > b.tripIds.size();
                   });
  return patterns;
}

bool RuleApplies(const FareRule& rule, const QString& routeId) {
  return rule.routeId.isEmpty() || rule.routeId == routeId;
}

// How a zone is named in messages; a stop without a zone is named by itself.
QString ZoneName(const ImportedStop& stop) {
  return stop.zoneId.isEmpty() ? QStringLiteral("stop %1 (%2, no zone)").arg(stop.name, stop.stopId)
                               : QStringLiteral("zone %1").arg(stop.zoneId);
}

QString QuotedStop(const Stop& stop) {
  return QStringLiteral("stop \"%1\" (stop_id %2)").arg(stop.name, stop.id);
}

void RequireCp932(const QString& text, const QString& what) {
  if (const qsizetype bad = cp932::FirstUnencodable(text); bad >= 0) {
    // A character outside the basic plane is two UTF-16 units: name it whole.
    const qsizetype length = text.at(bad).isHighSurrogate() ? 2 : 1;
    throw ImportFailure(QStringLiteral("%1 has a character that code page 932 cannot hold: \"%2\"")
                            .arg(what, text.mid(bad, length)));
  }
}

// A reading the announcement's reading file can hold, judged by that file's own reader.
bool IsUsableReading(const QString& written, const QString& reading) {
  return sound::ReadReadingFile(sound::EncodeReadingFile({{written, reading}})).ok();
}

// The price of the most specific rule that matches: naming the route beats not naming it, then
// naming more of origin and destination; among equals the first in the file. Rules are indexed by
// their zones, since a large feed has a rule for every pair of zones.
class FareLookup {
 public:
  // Only rules between the given zones (and "any") are kept.
  FareLookup(const Feed& feed, const QString& routeId, const QSet<QString>& zones) : feed_(feed) {
    // Per origin and destination (either may be "any") the rule that wins between equals.
    auto served = [&](const QString& zone) { return zone.isEmpty() || zones.contains(zone); };
    for (const FareRule& rule : feed.fareRules) {
      if (!RuleApplies(rule, routeId) || !served(rule.originId) || !served(rule.destinationId)) {
        continue;
      }
      const FareRule*& held = byZones_[Key(rule.originId, rule.destinationId)];
      if (held == nullptr || (held->routeId.isEmpty() && !rule.routeId.isEmpty())) held = &rule;
    }
  }

  const FareRule* Find(const QString& origin, const QString& destination) const {
    const FareRule* best = nullptr;
    int bestScore = -1;
    for (const auto& [from, to] :
         {std::pair{origin, destination}, std::pair{origin, QString()},
          std::pair{QString(), destination}, std::pair{QString(), QString()}}) {
      const FareRule* rule = byZones_.value(Key(from, to), nullptr);
      if (rule == nullptr) continue;
      const int score =
          (rule->routeId.isEmpty() ? 0 : 4) + (from.isEmpty() ? 0 : 1) + (to.isEmpty() ? 0 : 1);
      if (score > bestScore) {
        best = rule;
        bestScore = score;
      }
    }
    return best;
  }

  qint16 Price(const FareRule& rule, const QString& pair) const {
    const auto it = feed_.farePrices.constFind(rule.fareId);
    if (it == feed_.farePrices.cend()) {
      throw ImportFailure(
          QStringLiteral("fare_rules.txt names fare_id %1 (%2), which fare_attributes.txt does "
                         "not list")
              .arg(rule.fareId, pair));
    }
    bool ok = false;
    const double price = it->toDouble(&ok);
    if (!ok || !std::isfinite(price) || price != std::floor(price)) {
      throw ImportFailure(QStringLiteral("fare %1 (%2) has the price \"%3\", not a whole number")
                              .arg(rule.fareId, pair, *it));
    }
    if (price < -32768 || price > 32767) {
      throw ImportFailure(
          QStringLiteral("fare %1 (%2) is %3, outside the range -32768..32767 a fare table holds")
              .arg(rule.fareId, pair, *it));
    }
    return static_cast<qint16>(price);
  }

 private:
  static QString Key(const QString& origin, const QString& destination) {
    return origin + QChar(0x1F) + destination;
  }

  const Feed& feed_;
  QHash<QString, const FareRule*> byZones_;
};

}  // namespace

QList<StopPattern> RoutePatterns(const Feed& feed, const QString& routeId, int direction) {
  return PatternsOf(TripsOfRoute(feed, routeId, direction), direction);
}

QList<RouteListing> ListRoutes(const Feed& feed) {
  QHash<QString, std::array<QList<const Trip*>, 2>> tripsByRoute;
  for (const Trip& trip : feed.trips) tripsByRoute[trip.routeId][trip.direction] << &trip;
  QList<RouteListing> listings;
  for (const Route& route : feed.routes) {
    RouteListing listing{route, {}, {}, false};
    const auto trips = tripsByRoute.value(route.id);
    for (int d = 0; d < 2; ++d) {
      listing.trips[d] = static_cast<int>(trips[d].size());
      listing.patterns[d] = static_cast<int>(PatternsOf(trips[d], d).size());
    }
    listing.hasFares = feed.hasFareFiles &&
                       std::any_of(feed.fareRules.cbegin(), feed.fareRules.cend(),
                                   [&](const FareRule& r) { return RuleApplies(r, route.id); });
    listings << listing;
  }
  return listings;
}

namespace {

const Trip& FindTrip(const Feed& feed, const QString& id) {
  const auto it = std::find_if(feed.trips.cbegin(), feed.trips.cend(),
                               [&](const Trip& t) { return t.id == id; });
  if (it == feed.trips.cend())
    throw ImportFailure(QStringLiteral("the feed has no trip %1").arg(id));
  return *it;
}

// The pattern of the named trip, else the most frequent one of the direction; fills in which.
StopPattern ChoosePattern(const Feed& feed, const ImportRequest& request, ImportedRoute& result) {
  const Trip* namedTrip = nullptr;
  if (!request.tripId.isEmpty()) {
    namedTrip = &FindTrip(feed, request.tripId);
    if (namedTrip->routeId != result.route.id) {
      throw ImportFailure(QStringLiteral("trip %1 belongs to route %2, not to route %3")
                              .arg(namedTrip->id, namedTrip->routeId, result.route.id));
    }
    if (namedTrip->stopIds.isEmpty()) {
      throw ImportFailure(QStringLiteral("trip %1 has no stop times").arg(namedTrip->id));
    }
    result.direction = namedTrip->direction;
  }
  const QList<StopPattern> patterns = RoutePatterns(feed, result.route.id, result.direction);
  if (patterns.isEmpty()) {
    throw ImportFailure(QStringLiteral("route %1 has no trips with stop times in direction %2")
                            .arg(result.route.id)
                            .arg(result.direction));
  }
  qsizetype chosen = 0;
  if (namedTrip != nullptr) {
    while (!patterns[chosen].tripIds.contains(namedTrip->id)) ++chosen;
  }
  const StopPattern& pattern = patterns[chosen];
  result.tripId = namedTrip != nullptr ? namedTrip->id : pattern.tripIds.first();
  result.patternTrips = static_cast<int>(pattern.tripIds.size());
  result.patternRank = static_cast<int>(chosen + 1);
  result.directionPatterns = static_cast<int>(patterns.size());
  result.oppositePatterns =
      static_cast<int>(RoutePatterns(feed, result.route.id, 1 - result.direction).size());
  return pattern;
}

// A new ticket number wherever the zone changes, and for every stop without a zone.
void NumberTickets(const Feed& feed, const StopPattern& pattern, ImportedRoute& result) {
  if (pattern.stopIds.size() > kMaxStops) {
    throw ImportFailure(QStringLiteral("trip %1 has %2 stops; a fare table holds at most %3")
                            .arg(result.tripId)
                            .arg(pattern.stopIds.size())
                            .arg(kMaxStops));
  }
  if (pattern.stopIds.size() < 2) {
    throw ImportFailure(
        QStringLiteral("trip %1 has a single stop; a route needs at least two").arg(result.tripId));
  }
  for (const QString& id : pattern.stopIds) {
    const Stop& stop = *feed.FindStop(id);
    RequireCp932(stop.name, QuotedStop(stop));
    if (cp932::Encode(stop.name).size() > 0xFFFF) {
      throw ImportFailure(QStringLiteral("%1 is longer than 65535 bytes").arg(QuotedStop(stop)));
    }
    const bool sameZone = !result.stops.isEmpty() && !stop.zoneId.isEmpty() &&
                          result.stops.last().zoneId == stop.zoneId;
    if (!sameZone) ++result.ticketCount;
    result.stops.append({stop.id, stop.name, stop.zoneId, static_cast<qint16>(result.ticketCount)});
  }
  if (result.ticketCount > kMaxTickets) {
    throw ImportFailure(
        QStringLiteral("trip %1 passes %2 fare zones (ticket numbers); a fare table holds at most "
                       "%3")
            .arg(result.tripId)
            .arg(result.ticketCount)
            .arg(kMaxTickets));
  }
}

// One row per stop: value k is the fare from ticket k's zone to the stop's zone, 0 for tickets
// issued later.
void FillFares(const Feed& feed, ImportedRoute& result) {
  // The first stop of each ticket number stands for its zone.
  QList<const ImportedStop*> ticketStop(result.ticketCount + 1, nullptr);
  for (const ImportedStop& stop : result.stops) {
    if (ticketStop[stop.ticket] == nullptr) ticketStop[stop.ticket] = &stop;
  }
  // fares[{k, t}]: boarding with ticket k, paying at a stop of ticket t (k <= t).
  std::map<std::pair<int, int>, qint16> fares;
  result.feedHasFares = feed.hasFareFiles;
  if (feed.hasFareFiles) {
    QSet<QString> zones;
    for (const ImportedStop& stop : result.stops) zones.insert(stop.zoneId);
    const FareLookup lookup(feed, result.route.id, zones);
    for (int t = 1; t <= result.ticketCount; ++t) {
      for (int k = 1; k <= t; ++k) {
        const ImportedStop& from = *ticketStop[k];
        const ImportedStop& to = *ticketStop[t];
        const QString pair = QStringLiteral("%1 to %2").arg(ZoneName(from), ZoneName(to));
        const FareRule* rule = lookup.Find(from.zoneId, to.zoneId);
        if (rule == nullptr) {
          ++result.farePairsMissing;
          result.warnings << QStringLiteral("no fare from %1 (ticket %2 to %3); 0 written")
                                 .arg(pair)
                                 .arg(k)
                                 .arg(t);
          fares[{k, t}] = 0;
        } else {
          ++result.farePairsFound;
          fares[{k, t}] = lookup.Price(*rule, pair);
        }
      }
    }
    if (feed.containsRulesSkipped > 0) {
      result.warnings << QStringLiteral("%1 fare rules with contains_id were not used")
                             .arg(feed.containsRulesSkipped);
    }
  } else {
    result.warnings << QStringLiteral(
        "the feed gives no fares (fare_attributes.txt and fare_rules.txt); every fare is 0");
  }
  for (const ImportedStop& stop : result.stops) {
    fare::FareRecord record;
    record.StopName = stop.name;
    record.SeiriNum = stop.ticket;
    for (int k = 1; k <= stop.ticket; ++k) {
      record.Fare[static_cast<size_t>(k - 1)] = fares[{k, stop.ticket}];
    }
    result.records << record;
  }
}

// Readings of the names the announcements speak: by id first, then by the text itself.
void CollectReadings(const Feed& feed, ImportedRoute& result) {
  QStringList unread;
  auto addReading = [&](const QString& written, QString reading) {
    if (std::any_of(result.readings.cbegin(), result.readings.cend(),
                    [&](const sound::ReadingOverride& r) { return r.written == written; })) {
      return;
    }
    if (reading.isEmpty()) reading = feed.textReadings.value(written);
    if (reading.isEmpty()) {
      if (!unread.contains(written)) unread << written;
      return;
    }
    if (!IsUsableReading(written, reading)) {
      result.warnings << QStringLiteral("the reading \"%1\" of \"%2\" is not in kana; not used")
                             .arg(reading, written);
      return;
    }
    if (reading != written) result.readings.append({written, reading});
  };
  for (const ImportedStop& stop : result.stops) {
    addReading(stop.name, feed.stopNameReadings.value(stop.stopId));
  }
  addReading(result.headsign, feed.headsignReadings.value(result.tripId));
  if (!unread.isEmpty()) {
    result.warnings << QStringLiteral("no reading (ja-Hrkt) in translations.txt for: %1")
                           .arg(unread.join(QStringLiteral(", ")));
  }
}

}  // namespace

ImportedRoute ImportRoute(const Feed& feed, const ImportRequest& request) {
  const Route* route = feed.FindRoute(request.routeId);
  if (route == nullptr) {
    throw ImportFailure(QStringLiteral("the feed has no route %1").arg(request.routeId));
  }
  ImportedRoute result;
  result.route = *route;
  result.direction = request.direction;
  NumberTickets(feed, ChoosePattern(feed, request, result), result);

  const Trip& trip = FindTrip(feed, result.tripId);
  result.headsign = trip.headsign;
  if (result.headsign.isEmpty()) {
    result.headsign = result.stops.last().name;
    result.warnings << QStringLiteral("trip %1 has no trip_headsign; the last stop's name is used")
                           .arg(trip.id);
  }
  RequireCp932(result.headsign,
               QStringLiteral("the headsign \"%1\" of trip %2").arg(result.headsign, trip.id));

  FillFares(feed, result);
  CollectReadings(feed, result);
  return result;
}

}  // namespace gtfs
