// Encoding an imported route through the fare table and announcement writers, and saving it.
#include "route_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <utility>

#include "fare/fare_failure.h"
#include "fare/fare_file.h"
#include "import_failure.h"
#include "platform/file_write.h"

namespace gtfs {
namespace {

// Up to five digits, as the control panel's route entry takes them.
std::optional<QString> PlainRouteNumber(const QString& text) {
  // Only ASCII digits count, so a full-width "５６" is no route number here.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
  if (!digits.match(text).hasMatch()) return std::nullopt;
  // Stops one short of the end, so a name of zeros keeps its last one: "007" gives "7" and "000"
  // gives "0".
  qsizetype first = 0;
  while (first < text.size() - 1 && text.at(first) == QLatin1Char('0')) ++first;
  return text.mid(first);
}

// The last run of digits in a name, as a route number, when it has one of 1 to 5 digits.
std::optional<QString> LastDigitsRoute(const QString& text) {
  // "A12-3b" captures "3". A run is captured whole, so six digits are refused by PlainRouteNumber,
  // not cut to five.
  static const QRegularExpression lastDigits(QStringLiteral("([0-9]+)[^0-9]*$"));
  const QRegularExpressionMatch match = lastDigits.match(text);
  return match.hasMatch() ? PlainRouteNumber(match.captured(1)) : std::nullopt;
}

// Turns the fare writer's own exception into an ImportFailure, the type the rest of the import
// throws.
QByteArray FareTableBytes(const QList<fare::FareRecord>& records) {
  try {
    return fare::FareFileBytes(records);
  } catch (const fare::FareFailure& failure) {
    throw ImportFailure(failure.description());
  }
}

}  // namespace

RouteNumber NumberByShortName(const Feed& feed, const Route& route) {
  // A plain number is taken without a look at the other routes; NumberAllRoutes finds two routes
  // that share one.
  if (const auto number = PlainRouteNumber(route.shortName)) {
    return {*number, QStringLiteral("the short name")};
  }
  const std::optional<QString> digits = LastDigitsRoute(route.shortName);
  if (!digits) return {};
  for (const Route& other : feed.routes) {
    // Told apart by address, so `route` must be the element of feed.routes itself. A copy would
    // meet its original here, find the same digits and lose its number.
    if (&other == &route) continue;
    // Zeros are dropped on both sides before comparing: beside a route "056", "川56" gets no
    // number, while "056" still gives 56.
    std::optional<QString> theirs = PlainRouteNumber(other.shortName);
    if (!theirs) theirs = LastDigitsRoute(other.shortName);
    if (theirs == digits) return {};
  }
  return {*digits, QStringLiteral("the digits of the short name \"%1\"").arg(route.shortName)};
}

RouteNumber RouteFileNumber(const Feed& feed, const ImportedRoute& route,
                            const QString& numberOption) {
  if (!numberOption.isEmpty()) {
    if (const auto number = PlainRouteNumber(numberOption)) {
      return {*number, QStringLiteral("--number")};
    }
    throw ImportFailure(
        QStringLiteral("--number %1 is not a route number of 1 to 5 digits").arg(numberOption));
  }
  // An ImportedRoute holds a copy of its Route, so the feed's own entry is looked up for the
  // address test in NumberByShortName.
  const Route* listed = feed.FindRoute(route.route.id);
  if (RouteNumber number = NumberByShortName(feed, listed != nullptr ? *listed : route.route);
      !number.number.isEmpty()) {
    return number;
  }
  throw ImportFailure(
      QStringLiteral("the short name \"%1\" of route %2 gives no route number of its own; give "
                     "one with --number")
          .arg(route.route.shortName, route.route.id));
}

QList<NumberedRoute> NumberAllRoutes(const Feed& feed, int numberFrom) {
  // For each route id, which of the two directions has a trip with stop times; the others get no
  // entry and use up no number.
  QHash<QString, std::array<bool, 2>> runs;
  for (const Trip& trip : feed.trips) {
    if (!trip.stopIds.isEmpty()) runs[trip.routeId][static_cast<size_t>(trip.direction)] = true;
  }
  QList<NumberedRoute> numbered;
  // Points into `numbered`, so it is filled only once that list has stopped growing; a later
  // append could move the entries.
  QHash<QString, const NumberedRoute*> byShortName;
  for (const Route& route : feed.routes) {
    const std::array<bool, 2> directions = runs.value(route.id, {false, false});
    bool first = true;
    for (int d = 0; d < 2; ++d) {
      if (!directions[static_cast<size_t>(d)]) continue;
      NumberedRoute entry{&route, d, {}};
      // True only for the first direction that runs, which may be direction 1. With "56" running
      // both ways and numbers from 900, direction 0 gets 56 and direction 1 gets 900.
      if (std::exchange(first, false)) entry.number = NumberByShortName(feed, route);
      numbered.append(entry);
    }
  }
  // Only plain numbers can clash here, such as "56" and "056", since digits taken out of a longer
  // name were already dropped when another route gives them.
  for (const NumberedRoute& entry : numbered) {
    if (entry.number.number.isEmpty()) continue;
    if (const NumberedRoute* other = byShortName.value(entry.number.number); other != nullptr) {
      throw ImportFailure(
          QStringLiteral("routes %1 and %2 both take route number %3 from their short names; "
                         "nothing written (import them one at a time with --number)")
              .arg(other->route->id, entry.route->id, entry.number.number));
    }
    byShortName.insert(entry.number.number, &entry);
  }
  int next = numberFrom;
  // Runs after all the short-name numbers are known, so a counted number cannot take one that a
  // later route has by name: from 55, with 55 and 56 taken, the first is 57.
  for (NumberedRoute& entry : numbered) {
    if (!entry.number.number.isEmpty()) continue;
    while (byShortName.contains(QString::number(next))) ++next;
    // Tested only when an entry still needs a number, so 99999 itself can be given out.
    if (next > 99999) {
      throw ImportFailure(
          QStringLiteral("route numbers from --number-from %1 run past 99999; nothing written")
              .arg(numberFrom));
    }
    entry.number = {QString::number(next), QStringLiteral("--number-from")};
    ++next;
  }
  return numbered;
}

QByteArray RoutesCsv(const QList<RoutesCsvRow>& rows) {
  const auto quoted = [](const QString& text) {
    static const QRegularExpression special(QStringLiteral("[\",\r\n]"));
    // Most names pass unchanged; a name such as 5"A becomes "5""A".
    if (!text.contains(special)) return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
  };
  QString out = QStringLiteral(
      "number,route_id,direction_id,route_short_name,route_long_name,stops,tickets\r\n");
  for (const RoutesCsvRow& row : rows) {
    const ImportedRoute& route = *row.route;
    // The fields must stay in the order of the header above.
    out += QStringList{row.number,
                       quoted(route.route.id),
                       QString::number(route.direction),
                       quoted(route.route.shortName),
                       quoted(route.route.longName),
                       QString::number(route.stops.size()),
                       QString::number(route.ticketCount)}
               .join(QLatin1Char(',')) +
           QStringLiteral("\r\n");
  }
  return out.toUtf8();
}

QList<tape_file::TapeRecord> Announcements(const ImportedRoute& route) {
  QList<tape_file::TapeRecord> records;
  // One record for each stop, as in the fare table. The first stop's own name is not spoken: its
  // record gives the headsign and leaves the fares where they are.
  for (qsizetype i = 0; i < route.stops.size(); ++i) {
    if (i == 0) {
      records.append({QStringLiteral("この バスは %1 行きです。").arg(route.headsign), 0, 0});
    } else {
      records.append({QStringLiteral("次は、%1です。").arg(route.stops[i].name), 1, 1});
    }
  }
  return records;
}

FeedImport ImportAllRoutes(const Feed& feed, const ImportRequest& options, int numberFrom) {
  FeedImport imported;
  // Numbering stands outside the try, so a clash of numbers ends the whole import, while a route
  // that fails below is only skipped.
  for (const NumberedRoute& entry : NumberAllRoutes(feed, numberFrom)) {
    ImportRequest request = options;
    request.routeId = entry.route->id;
    request.direction = entry.direction;
    // A named trip would override the direction in ChoosePattern, and would throw for every route
    // but its own.
    request.tripId.clear();
    try {
      imported.routes.append(ImportRoute(feed, request));
      // Reached only when ImportRoute returned, which keeps `numbers` and `routes` in step by
      // index. The number of a skipped route is left unused.
      imported.numbers.append(entry.number);
    } catch (const ImportFailure& failure) {
      imported.skipped << QStringLiteral("route %1 direction %2 not imported: %3")
                              .arg(entry.route->id)
                              .arg(entry.direction)
                              .arg(failure.message());
    }
  }
  return imported;
}

QList<RouteOutput> FeedOutputs(const FeedImport& imported, const QString& folder) {
  QList<RouteOutput> outputs;
  QList<RoutesCsvRow> rows;
  for (qsizetype i = 0; i < imported.routes.size(); ++i) {
    outputs += RouteOutputs(imported.routes[i], folder, imported.numbers[i].number);
    // The row points into `imported`, which outlives the RoutesCsv call below.
    rows.append({imported.numbers[i].number, &imported.routes[i]});
  }
  outputs.append(
      {QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(QStringLiteral("routes.csv")),
       RoutesCsv(rows)});
  return outputs;
}

QList<RouteOutput> RouteOutputs(const ImportedRoute& route, const QString& folder,
                                const QString& number) {
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  QList<RouteOutput> outputs;
  outputs.append({dir.filePath(number + QStringLiteral(".hy3")), FareTableBytes(route.records)});
  outputs.append({tape_file::TapeFilePath(dir.path(), number),
                  tape_file::EncodeTapeFile(Announcements(route))});
  // Without readings the file is not listed, so WriteOutputs neither checks for nor replaces one
  // already in the folder.
  if (!route.readings.isEmpty()) {
    outputs.append({tape_file::ReadingFilePath(dir.path(), number),
                    tape_file::EncodeReadingFile(route.readings)});
  }
  return outputs;
}

QStringList WriteOutputs(const QList<RouteOutput>& outputs, bool force) {
  if (!force) {
    // All the existing paths are gathered first, so one message names them all, and a refusal
    // comes before any folder is made.
    QStringList existing;
    for (const RouteOutput& output : outputs) {
      if (QFileInfo::exists(output.path)) existing << output.path;
    }
    if (!existing.isEmpty()) {
      throw ImportFailure(
          QStringLiteral("%1 already %2; nothing written (--force replaces it)")
              .arg(existing.join(QStringLiteral(", ")),
                   existing.size() == 1 ? QStringLiteral("exists") : QStringLiteral("exist")));
    }
  }
  QList<platform::FileToWrite> files;
  QStringList written;
  for (const RouteOutput& output : outputs) {
    const QString folder = QFileInfo(output.path).path();
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
      throw ImportFailure(QStringLiteral("%1: the folder cannot be made").arg(folder));
    }
    // Collected for a single call, since files can be replaced together only when the writer gets
    // them together.
    files.append({output.path, output.bytes});
    written << output.path;
  }
  if (const std::optional<platform::FileError> error = platform::WriteOutsideFiles(files)) {
    throw ImportFailure(*error);
  }
  return written;
}

QStringList WriteRouteFiles(const ImportedRoute& route, const QString& folder,
                            const QString& number, bool force) {
  // The files are fully encoded in memory before WriteOutputs starts, so an encoding failure
  // leaves the folder untouched.
  return WriteOutputs(RouteOutputs(route, folder, number), force);
}

}  // namespace gtfs
