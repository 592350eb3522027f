// Stop patterns, zones to ticket numbers, fare rules to fares, and the readings of the names.
#include "route_import.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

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

// A name with a character code page 932 cannot hold: refused when strict, else that character is
// written as the placeholder 〓 and a warning names it.
QString EncodableName(const QString& text, const QString& what, bool strict,
                      QList<ImportWarning>& warnings) {
  QString result;
  for (qsizetype i = 0; i < text.size();) {
    // A character outside the basic plane is two UTF-16 units: it is named and replaced whole.
    const qsizetype length =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2
                                                                                               : 1;
    const QString character = text.mid(i, length);
    i += length;
    if (cp932::CanEncode(character)) {
      result += character;
      continue;
    }
    const char32_t code = length == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                      : character.at(0).unicode();
    const QString named =
        QStringLiteral("\"%1\" (U+%2)")
            .arg(character,
                 QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0'));
    if (strict) {
      throw ImportFailure(
          QStringLiteral("%1 has a character that code page 932 cannot hold: %2").arg(what, named));
    }
    warnings.append({QStringLiteral("a character that code page 932 cannot hold is written as 〓"),
                     QStringLiteral("%1 in %2").arg(named, what)});
    result += QChar(0x3013);
  }
  return result;
}

// A reading the announcement's reading file can hold, judged by that file's own reader.
bool IsUsableReading(const QString& written, const QString& reading) {
  return tape_file::ReadReadingFile(tape_file::EncodeReadingFile({{written, reading}})).ok();
}

// The price of the most specific rules that match: naming the route beats not naming it, then
// naming more of origin and destination. Rules are indexed by their zones, since a large feed has
// a rule for every pair of zones; rules of equal standing for one pair are kept in file order, and
// when their prices differ the request's choice decides.
class FareLookup {
 public:
  // Only rules between the given zones (and "any") are kept.
  FareLookup(const Feed& feed, const QString& routeId, const QSet<QString>& zones,
             FareConflictChoice choice)
      : feed_(feed), choice_(choice) {
    auto served = [&](const QString& zone) { return zone.isEmpty() || zones.contains(zone); };
    for (const FareRule& rule : feed.fareRules) {
      if (!RuleApplies(rule, routeId) || !served(rule.originId) || !served(rule.destinationId)) {
        continue;
      }
      QList<const FareRule*>& held = byZones_[Key(rule.originId, rule.destinationId)];
      if (!held.isEmpty() && held.first()->routeId.isEmpty() && !rule.routeId.isEmpty()) {
        held.clear();
      }
      if (held.isEmpty() || held.first()->routeId.isEmpty() == rule.routeId.isEmpty()) {
        held.append(&rule);
      }
    }
  }

  // The rules of equal standing that decide a pair, in file order; null when none applies.
  const QList<const FareRule*>* Find(const QString& origin, const QString& destination) const {
    const QList<const FareRule*>* best = nullptr;
    int bestScore = -1;
    for (const auto& [from, to] :
         {std::pair{origin, destination}, std::pair{origin, QString()},
          std::pair{QString(), destination}, std::pair{QString(), QString()}}) {
      const auto it = byZones_.constFind(Key(from, to));
      if (it == byZones_.cend()) continue;
      const int score = (it->first()->routeId.isEmpty() ? 0 : 4) + (from.isEmpty() ? 0 : 1) +
                        (to.isEmpty() ? 0 : 1);
      if (score > bestScore) {
        best = &*it;
        bestScore = score;
      }
    }
    return best;
  }

  struct Decision {
    qint16 price = 0;
    QList<qint16> prices;  // of every rule, in file order, when they disagree; else empty
  };

  Decision Decide(const QList<const FareRule*>& rules, const QString& pair) const {
    Decision decision;
    QList<qint16> prices;
    for (const FareRule* rule : rules) prices.append(Price(*rule, pair));
    decision.price = prices.first();
    if (std::all_of(prices.cbegin(), prices.cend(),
                    [&](qint16 p) { return p == prices.first(); })) {
      return decision;
    }
    decision.prices = prices;
    if (choice_ == FareConflictChoice::Lowest) {
      decision.price = *std::min_element(prices.cbegin(), prices.cend());
    } else if (choice_ == FareConflictChoice::Highest) {
      decision.price = *std::max_element(prices.cbegin(), prices.cend());
    }
    return decision;
  }

 private:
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

  static QString Key(const QString& origin, const QString& destination) {
    return origin + QChar(0x1F) + destination;
  }

  const Feed& feed_;
  FareConflictChoice choice_;
  QHash<QString, QList<const FareRule*>> byZones_;
};

QString ChoiceName(FareConflictChoice choice) {
  switch (choice) {
    case FareConflictChoice::Lowest:
      return QStringLiteral("the lowest");
    case FareConflictChoice::Highest:
      return QStringLiteral("the highest");
    case FareConflictChoice::First:
      break;
  }
  return QStringLiteral("the first in the file");
}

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
  } else if (request.direction == ImportRequest::kOnlyDirection) {
    // A route that runs one way only (a loop, or a feed that gives each way its own route) is
    // imported in that direction.
    const bool runs0 = !RoutePatterns(feed, result.route.id, 0).isEmpty();
    const bool runs1 = !RoutePatterns(feed, result.route.id, 1).isEmpty();
    result.direction = !runs0 && runs1 ? 1 : 0;
    result.onlyDirection = runs0 != runs1;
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
void NumberTickets(const Feed& feed, const ImportRequest& request, const StopPattern& pattern,
                   ImportedRoute& result) {
  QList<ImportWarning> placeholderWarnings;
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
    const Stop& pole = *feed.FindStop(id);
    const Stop* parent =
        request.poleNames || pole.parentId.isEmpty() ? nullptr : feed.FindStop(pole.parentId);
    const Stop& named = parent != nullptr && !parent->name.isEmpty() ? *parent : pole;
    const QString name =
        EncodableName(named.name, QuotedStop(named), request.strict, placeholderWarnings);
    if (cp932::Encode(name).size() > 0xFFFF) {
      throw ImportFailure(QStringLiteral("%1 is longer than 65535 bytes").arg(QuotedStop(named)));
    }
    const bool sameZone = !result.stops.isEmpty() && !pole.zoneId.isEmpty() &&
                          result.stops.last().zoneId == pole.zoneId;
    if (!sameZone) ++result.ticketCount;
    result.stops.append({pole.id, name, named.name, pole.zoneId, named.id,
                         static_cast<qint16>(result.ticketCount)});
  }
  // A station passed twice is named once.
  for (const ImportWarning& warning : placeholderWarnings) {
    if (!result.warnings.contains(warning)) result.warnings.append(warning);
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
// Which rules disagreed for the route, for its one warning.
struct Disagreement {
  QString pair;
  QList<const FareRule*> rules;
  QList<qint16> prices;
  qint16 written = 0;
};

QString DescribeDisagreement(const Disagreement& example, int pairs, FareConflictChoice choice) {
  QStringList prices;
  for (qsizetype i = 0; i < example.rules.size(); ++i) {
    prices << QStringLiteral("%1 (%2, fare_rules.txt line %3)")
                  .arg(example.prices[i])
                  .arg(example.rules[i]->fareId)
                  .arg(example.rules[i]->line);
  }
  return QStringLiteral(
             "%1 with more than one price, %2 written (--fare-conflict); e.g. %3: %4, "
             "%5 written")
      .arg(pairs == 1 ? QStringLiteral("1 pair") : QStringLiteral("%1 pairs").arg(pairs),
           ChoiceName(choice), example.pair, prices.join(QStringLiteral(", ")))
      .arg(example.written);
}

// One row per stop: value k is the fare from ticket k's zone to the stop's zone, 0 for tickets
// issued later.
void FillFares(const Feed& feed, const ImportRequest& request, ImportedRoute& result) {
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
    const FareLookup lookup(feed, result.route.id, zones, request.fareConflict);
    std::optional<Disagreement> firstDisagreement;
    for (int t = 1; t <= result.ticketCount; ++t) {
      for (int k = 1; k <= t; ++k) {
        const ImportedStop& from = *ticketStop[k];
        const ImportedStop& to = *ticketStop[t];
        const QString pair = QStringLiteral("%1 to %2").arg(ZoneName(from), ZoneName(to));
        const QList<const FareRule*>* rules = lookup.Find(from.zoneId, to.zoneId);
        fares[{k, t}] = 0;
        if (rules == nullptr && k == t) {
          // Paying where one boarded: no rule is the normal case, and 0 is right.
          ++result.farePairsWithinZone;
        } else if (rules == nullptr) {
          ++result.farePairsMissing;
          result.warnings.append(
              {QStringLiteral("no fare for a pair of zones, 0 written"),
               QStringLiteral("from %1 (ticket %2 to %3)").arg(pair).arg(k).arg(t)});
        } else {
          ++result.farePairsFound;
          const FareLookup::Decision decision = lookup.Decide(*rules, pair);
          fares[{k, t}] = decision.price;
          if (!decision.prices.isEmpty()) {
            ++result.farePairsDisagreeing;
            if (!firstDisagreement) {
              firstDisagreement = Disagreement{pair, *rules, decision.prices, decision.price};
            }
          }
        }
      }
    }
    if (firstDisagreement) {
      result.warnings.append(
          {QStringLiteral("fare rules disagree on route %1").arg(result.route.id),
           DescribeDisagreement(*firstDisagreement, result.farePairsDisagreeing,
                                request.fareConflict)});
    }
    if (feed.containsRulesSkipped > 0) {
      result.warnings.append({QStringLiteral("%1 fare rules with contains_id were not used")
                                  .arg(feed.containsRulesSkipped),
                              {}});
    }
  } else {
    result.warnings.append({QStringLiteral("the feed gives no fares (fare_attributes.txt and "
                                           "fare_rules.txt); every fare is 0"),
                            {}});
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
void CollectReadings(const Feed& feed, const QString& headsignInFeed, ImportedRoute& result) {
  QStringList unread;
  auto addReading = [&](const QString& written, const QString& feedText, QString reading) {
    if (std::any_of(result.readings.cbegin(), result.readings.cend(),
                    [&](const tape_file::ReadingOverride& r) { return r.written == written; })) {
      return;
    }
    if (reading.isEmpty()) reading = feed.textReadings.value(feedText);
    if (reading.isEmpty()) {
      if (!unread.contains(written)) unread << written;
      return;
    }
    if (!IsUsableReading(written, reading)) {
      result.warnings.append({QStringLiteral("a reading is not in kana and is not used"),
                              QStringLiteral("\"%1\" of \"%2\"").arg(reading, written)});
      return;
    }
    if (reading != written) result.readings.append({written, reading});
  };
  for (const ImportedStop& stop : result.stops) {
    addReading(stop.name, stop.feedName, feed.stopNameReadings.value(stop.namedByStopId));
  }
  addReading(result.headsign, headsignInFeed, feed.headsignReadings.value(result.tripId));
  for (const QString& written : unread) {
    result.warnings.append({QStringLiteral("no reading (ja-Hrkt) in translations.txt"),
                            QStringLiteral("\"%1\"").arg(written)});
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
  NumberTickets(feed, request, ChoosePattern(feed, request, result), result);

  const Trip& trip = FindTrip(feed, result.tripId);
  result.headsign = trip.headsign;
  if (result.headsign.isEmpty()) {
    result.headsign = result.stops.last().name;
    result.warnings.append(
        {QStringLiteral("a trip has no trip_headsign; the last stop's name is used"),
         QStringLiteral("trip %1").arg(trip.id)});
  } else {
    result.headsign =
        EncodableName(result.headsign,
                      QStringLiteral("the headsign \"%1\" of trip %2").arg(trip.headsign, trip.id),
                      request.strict, result.warnings);
  }

  FillFares(feed, request, result);
  CollectReadings(feed, trip.headsign.isEmpty() ? result.stops.last().feedName : trip.headsign,
                  result);
  return result;
}

QStringList ImportedRoute::WarningTexts() const {
  QStringList texts;
  for (const ImportWarning& warning : warnings) texts << warning.Text();
  return texts;
}

}  // namespace gtfs
