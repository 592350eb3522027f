// Reading a feed's text files into the Feed model, checking the fields the import relies on.
#include "feed.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "feed_csv.h"
#include "import_failure.h"
#include "platform/whole_number.h"

namespace gtfs {
namespace {

// Builds a Feed from the text files of a FeedSource. LoadFeed runs the readers in order: those for
// stops and trips each fill a hash from id bytes to list index, and ReadStopTimes needs both to
// turn its rows into each trip's ordered stopIds. Fares and translations follow, and are skipped
// when their files are absent. A reader parses a file into a FeedTable, looks up its columns once,
// then copies the rows it wants into the model. A fault is thrown at once, so the caller never
// gets a half-filled Feed.
FeedTable ReadTable(FeedSource& source, const QString& name, bool required) {
  std::optional<QByteArray> bytes = source.ReadFile(name);
  if (!bytes) {
    if (required) {
      throw ImportFailure(platform::WholeFileError(
          source.Describe(), QStringLiteral("the required file %1 is missing").arg(name)));
    }
    return FeedTable::Parse({}, name);
  }
  return FeedTable::Parse(*bytes, name);
}

// A fault in column `field` of a row, in words that name the column.
ImportFailure AtLine(const FeedTable& table, qsizetype row, const QString& field,
                     const QString& what) {
  return FieldFailure(table.fileName(), table.Line(row), field, what);
}

// A key that borrows the field's bytes, for lookups while reading.
QByteArray Borrowed(QByteArrayView view) {
  // The array owns no bytes, so it must not be stored as a hash key: it would dangle once the
  // table it points into is gone.
  return QByteArray::fromRawData(view.data(), view.size());
}

void ReadStops(FeedSource& source, Feed& feed, QHash<QByteArray, qsizetype>& byBytes) {
  const FeedTable table = ReadTable(source, QStringLiteral("stops.txt"), true);
  const int id = table.RequireColumn("stop_id");
  const int name = table.RequireColumn("stop_name");
  const int zone = table.Column("zone_id");
  // An absent optional column is −1, for which Field gives an empty view; a feed without
  // location_type therefore has all its stops read as poles.
  const int locationType = table.Column("location_type");
  const int parent = table.Column("parent_station");
  feed.stops.reserve(table.rowCount());
  for (qsizetype r = 0; r < table.rowCount(); ++r) {
    Stop stop{table.Text(r, id), table.Text(r, name), table.Text(r, zone), {}};
    // Only a pole (a boarding place) is shown by the name of the station it belongs to.
    const QByteArrayView type = table.Field(r, locationType);
    if (type.isEmpty() || type == "0") stop.parentId = table.Text(r, parent);
    if (stop.id.isEmpty())
      throw AtLine(table, r, QStringLiteral("stop_id"), QStringLiteral("stop_id is empty"));
    if (feed.stopIndex.contains(stop.id)) {
      throw AtLine(table, r, QStringLiteral("stop_id"),
                   QStringLiteral("stop_id %1 appears twice").arg(stop.id));
    }
    // The size before the append is the index this stop is about to get. Both hashes must take it,
    // and the id must be read, before the stop is moved into the list.
    feed.stopIndex.insert(stop.id, feed.stops.size());
    byBytes.insert(stop.id.toUtf8(), feed.stops.size());
    feed.stops.append(std::move(stop));
  }
}

void ReadRoutes(FeedSource& source, Feed& feed) {
  const FeedTable table = ReadTable(source, QStringLiteral("routes.txt"), true);
  // Serves the duplicate check alone; the model keeps no index of routes, and FindRoute scans the
  // list.
  QSet<QString> seen;
  const int id = table.RequireColumn("route_id");
  const int shortName = table.Column("route_short_name");
  const int longName = table.Column("route_long_name");
  for (qsizetype r = 0; r < table.rowCount(); ++r) {
    Route route{table.Text(r, id), table.Text(r, shortName), table.Text(r, longName)};
    if (route.id.isEmpty())
      throw AtLine(table, r, QStringLiteral("route_id"), QStringLiteral("route_id is empty"));
    if (seen.contains(route.id)) {
      throw AtLine(table, r, QStringLiteral("route_id"),
                   QStringLiteral("route_id %1 appears twice").arg(route.id));
    }
    seen.insert(route.id);
    feed.routes.append(std::move(route));
  }
}

void ReadTrips(FeedSource& source, Feed& feed, QHash<QByteArray, qsizetype>& byBytes) {
  const FeedTable table = ReadTable(source, QStringLiteral("trips.txt"), true);
  const int routeId = table.RequireColumn("route_id");
  const int id = table.RequireColumn("trip_id");
  const int headsign = table.Column("trip_headsign");
  const int direction = table.Column("direction_id");
  feed.trips.reserve(table.rowCount());
  for (qsizetype r = 0; r < table.rowCount(); ++r) {
    Trip trip;
    trip.id = table.Text(r, id);
    trip.routeId = table.Text(r, routeId);
    trip.headsign = table.Text(r, headsign);
    const QByteArrayView directionText = table.Field(r, direction);
    // Trip::direction is already 0, so an empty text or "0" needs no assignment; anything else,
    // such as "2", is a fault.
    if (directionText == "1") {
      trip.direction = 1;
    } else if (!directionText.isEmpty() && directionText != "0") {
      throw AtLine(table, r, QStringLiteral("direction_id"),
                   QStringLiteral("direction_id \"%1\" is neither 0 nor 1")
                       .arg(QString::fromUtf8(directionText)));
    }
    if (trip.id.isEmpty())
      throw AtLine(table, r, QStringLiteral("trip_id"), QStringLiteral("trip_id is empty"));
    // Keyed by UTF-8 bytes rather than QString, so ReadStopTimes can look up a raw field without
    // decoding it for every row.
    const QByteArray key = trip.id.toUtf8();
    if (byBytes.contains(key)) {
      throw AtLine(table, r, QStringLiteral("trip_id"),
                   QStringLiteral("trip_id %1 appears twice").arg(trip.id));
    }
    byBytes.insert(key, feed.trips.size());
    feed.trips.append(std::move(trip));
  }
}

void ReadStopTimes(FeedSource& source, Feed& feed, const QHash<QByteArray, qsizetype>& stopsByBytes,
                   const QHash<QByteArray, qsizetype>& tripsByBytes) {
  const FeedTable table = ReadTable(source, QStringLiteral("stop_times.txt"), true);
  const int tripId = table.RequireColumn("trip_id");
  const int stopId = table.RequireColumn("stop_id");
  const int sequence = table.RequireColumn("stop_sequence");

  // 16 bytes a row of stop_times: stop and row indexes fit 32 bits, as the file fits 2 GB.
  struct Visit {
    qint64 sequence;
    qint32 stop;
    qint32 row;
  };
  // One slot per trip, at the same index as in feed.trips; a trip without stop times keeps an
  // empty slot and ends with no stops.
  std::vector<std::vector<Visit>> visits(static_cast<size_t>(feed.trips.size()));
  // Rows of one trip usually come together, so the last trip found is tried first.
  QByteArrayView lastTrip;
  qsizetype lastTripIndex = -1;
  for (qsizetype r = 0; r < table.rowCount(); ++r) {
    const QByteArrayView trip = table.Field(r, tripId);
    // After an unknown trip the index is −1, which forces a new lookup, so a row can never reuse a
    // failed result. The view stays valid between rows because the table outlives the loop.
    if (lastTripIndex < 0 || trip != lastTrip) {
      lastTrip = trip;
      lastTripIndex = tripsByBytes.value(Borrowed(trip), -1);
      // Skipped before the stop and sequence are checked, so faults in the rows of an unlisted
      // trip do not stop the import.
      if (lastTripIndex < 0) continue;  // a trip that trips.txt does not list is of no route
    }
    const QByteArrayView stop = table.Field(r, stopId);
    const qsizetype stopIndex = stopsByBytes.value(Borrowed(stop), -1);
    if (stopIndex < 0) {
      throw AtLine(table, r, QStringLiteral("stop_id"),
                   QStringLiteral("stop_id %1 is not in stops.txt").arg(QString::fromUtf8(stop)));
    }
    const std::optional<qint64> read = platform::ReadWholeNumber(table.Field(r, sequence));
    // Unreadable text becomes −1, so one test refuses both it and negative numbers.
    const qint64 order = read.value_or(-1);
    if (order < 0) {
      throw AtLine(table, r, QStringLiteral("stop_sequence"),
                   QStringLiteral("stop_sequence \"%1\" is not a whole number of 0 or more")
                       .arg(table.Text(r, sequence)));
    }
    // The row is kept so that a duplicate found after sorting can still be reported at its own
    // line.
    visits[static_cast<size_t>(lastTripIndex)].push_back(
        {order, static_cast<qint32>(stopIndex), static_cast<qint32>(r)});
  }
  for (size_t t = 0; t < visits.size(); ++t) {
    std::vector<Visit>& trip = visits[t];
    // Rows may come in any order: sequences 10, 30, 20 become 10, 20, 30. Being stable, the sort
    // leaves equal numbers in file order, so the duplicate reported below is the later row.
    std::stable_sort(trip.begin(), trip.end(),
                     [](const Visit& a, const Visit& b) { return a.sequence < b.sequence; });
    QStringList& ids = feed.trips[static_cast<qsizetype>(t)].stopIds;
    ids.reserve(static_cast<qsizetype>(trip.size()));
    for (size_t v = 0; v < trip.size(); ++v) {
      // Sorting puts equal numbers side by side, so comparing with the previous visit finds every
      // duplicate. Gaps such as 1, 5, 10 are accepted.
      if (v > 0 && trip[v].sequence == trip[v - 1].sequence) {
        throw AtLine(table, trip[v].row, QStringLiteral("stop_sequence"),
                     QStringLiteral("trip %1 has stop_sequence %2 twice")
                         .arg(feed.trips[static_cast<qsizetype>(t)].id)
                         .arg(trip[v].sequence));
      }
      ids.append(feed.stops[trip[v].stop].id);
    }
    // Given back as the trip's names are made, so the two never take their full size together.
    std::vector<Visit>().swap(trip);
  }
}

void ReadFares(FeedSource& source, Feed& feed) {
  std::optional<QByteArray> attributes = source.ReadFile(QStringLiteral("fare_attributes.txt"));
  std::optional<QByteArray> rules = source.ReadFile(QStringLiteral("fare_rules.txt"));
  // Prices and rules are of use only together; with either file absent, the other is not even
  // parsed and hasFareFiles stays false.
  if (!attributes || !rules) return;
  feed.hasFareFiles = true;

  const FeedTable prices = FeedTable::Parse(*attributes, QStringLiteral("fare_attributes.txt"));
  const int fareId = prices.RequireColumn("fare_id");
  const int price = prices.RequireColumn("price");
  for (qsizetype r = 0; r < prices.rowCount(); ++r) {
    // A repeated fare_id is no fault here: the later row replaces the earlier price. The price
    // stays text, so it is not checked as a number at this point.
    feed.farePrices.insert(prices.Text(r, fareId), prices.Text(r, price));
  }

  const FeedTable table = FeedTable::Parse(*rules, QStringLiteral("fare_rules.txt"));
  const int ruleFare = table.RequireColumn("fare_id");
  // Route and zone columns are optional; left out, they read as empty, which in a FareRule means
  // every route or any zone.
  const int routeId = table.Column("route_id");
  const int origin = table.Column("origin_id");
  const int destination = table.Column("destination_id");
  const int contains = table.Column("contains_id");
  feed.fareRules.reserve(table.rowCount());
  for (qsizetype r = 0; r < table.rowCount(); ++r) {
    // A rule that depends on the zones passed through cannot be told from one stop pair.
    if (!table.Field(r, contains).isEmpty()) {
      // Counted rather than dropped silently, so the number of rules left out is known after
      // loading.
      ++feed.containsRulesSkipped;
      continue;
    }
    feed.fareRules.append({table.Text(r, ruleFare), table.Text(r, routeId), table.Text(r, origin),
                           table.Text(r, destination), table.Line(r)});
  }
}

bool IsReadingLanguage(const QString& language) {
  // The whole tag must match, in any letter case: "ja-hrkt" counts, plain "ja" does not.
  return language.compare(QLatin1String("ja-Hrkt"), Qt::CaseInsensitive) == 0;
}

void ReadTranslations(FeedSource& source, Feed& feed) {
  std::optional<QByteArray> bytes = source.ReadFile(QStringLiteral("translations.txt"));
  if (!bytes) return;
  const FeedTable table = FeedTable::Parse(*bytes, QStringLiteral("translations.txt"));
  const int translation = table.RequireColumn("translation");
  // The presence of the table_name column decides which of two layouts the file has, and so which
  // columns are required.
  if (table.Column("table_name") >= 0) {
    // One row per translated field, naming its record by id or by the text itself.
    const int tableName = table.RequireColumn("table_name");
    const int fieldName = table.RequireColumn("field_name");
    const int language = table.RequireColumn("language");
    const int recordId = table.Column("record_id");
    const int fieldValue = table.Column("field_value");
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
      if (!IsReadingLanguage(table.Text(r, language))) continue;
      const QString reading = table.Text(r, translation);
      const QString record = table.Text(r, recordId);
      const QByteArrayView target = table.Field(r, tableName);
      const QByteArrayView field = table.Field(r, fieldName);
      // A record id takes precedence, and field_value is then ignored. Ids of other tables or
      // fields are passed over without a fault.
      if (!record.isEmpty()) {
        if (target == "stops" && field == "stop_name")
          feed.stopNameReadings.insert(record, reading);
        if (target == "trips" && field == "trip_headsign") {
          feed.headsignReadings.insert(record, reading);
        }
      } else if (const QString text = table.Text(r, fieldValue); !text.isEmpty()) {
        // Neither table nor field is looked at here, so a reading given by text applies to that
        // text wherever it occurs; a later row for the same text replaces it.
        feed.textReadings.insert(text, reading);
      }
    }
    // Leaves before the older layout's required columns are asked for, which would otherwise throw
    // for a file in the newer one.
    return;
  }
  // The older form: the Japanese text itself is the key.
  const int transId = table.RequireColumn("trans_id");
  const int lang = table.RequireColumn("lang");
  for (qsizetype r = 0; r < table.rowCount(); ++r) {
    if (IsReadingLanguage(table.Text(r, lang))) {
      feed.textReadings.insert(table.Text(r, transId), table.Text(r, translation));
    }
  }
}

}  // namespace

const Route* Feed::FindRoute(const QString& id) const {
  // A linear search in file order. The pointer leads into the routes list, so it holds only while
  // that list is unchanged; an unknown id gives null.
  const auto it = std::find_if(routes.cbegin(), routes.cend(),
                               [&](const Route& route) { return route.id == id; });
  return it == routes.cend() ? nullptr : &*it;
}

Feed LoadFeed(FeedSource& source) {
  Feed feed;
  // These two hashes live only for the load; their values are positions in feed.stops and
  // feed.trips, so neither list may be reordered before ReadStopTimes has run.
  QHash<QByteArray, qsizetype> stopsByBytes;
  QHash<QByteArray, qsizetype> tripsByBytes;
  ReadStops(source, feed, stopsByBytes);
  ReadRoutes(source, feed);
  ReadTrips(source, feed, tripsByBytes);
  ReadStopTimes(source, feed, stopsByBytes, tripsByBytes);
  ReadFares(source, feed);
  ReadTranslations(source, feed);
  return feed;
}

}  // namespace gtfs
