// faretool import-gtfs: a route of a GTFS-JP feed to a fare table and its announcement files.
#include <QCommandLineParser>
#include <cstdio>

#include "command_line.h"
#include "commands.h"
#include "gtfs/feed.h"
#include "gtfs/import_failure.h"
#include "gtfs/route_files.h"
#include "gtfs/route_import.h"

namespace faretool {
namespace {

const QString kCommand = QStringLiteral("import-gtfs");

void Print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

QString Plural(int count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString DirectionSummary(int trips, int patterns) {
  return Plural(trips, "trip", "trips") + QStringLiteral(", ") +
         Plural(patterns, "pattern", "patterns");
}

void PrintListing(const gtfs::Feed& feed) {
  QString out =
      QStringLiteral("route_id\tshort name\tlong name\tdirection 0\tdirection 1\tfares\n");
  for (const gtfs::RouteListing& listing : gtfs::ListRoutes(feed)) {
    out += QStringList{listing.route.id,
                       listing.route.shortName,
                       listing.route.longName,
                       DirectionSummary(listing.trips[0], listing.patterns[0]),
                       DirectionSummary(listing.trips[1], listing.patterns[1]),
                       listing.hasFares ? QStringLiteral("yes") : QStringLiteral("no")}
               .join(QLatin1Char('\t')) +
           QLatin1Char('\n');
  }
  Print(out);
}

QString PatternSummary(const gtfs::ImportedRoute& route, bool named) {
  QString how = named ? QStringLiteral("the pattern of trip %1").arg(route.tripId)
                      : QStringLiteral("trip %1, the most frequent pattern").arg(route.tripId);
  return QStringLiteral(
             "pattern: %1 of direction %2 (%3 of %4, run by %5); other patterns: %6 "
             "in direction %2, %7 in direction %8\n")
      .arg(how)
      .arg(route.direction)
      .arg(route.patternRank)
      .arg(route.directionPatterns)
      .arg(Plural(route.patternTrips, "trip", "trips"))
      .arg(route.directionPatterns - 1)
      .arg(route.oppositePatterns)
      .arg(1 - route.direction);
}

}  // namespace

int RunImportGtfs(const QStringList& arguments) {
  const QString usage = QStringLiteral(
      "Usage: faretool import-gtfs FEED --route ROUTE_ID [--direction 0|1] [--trip TRIP_ID] "
      "[--number N] [--out DIR] [--force] [--list]");
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Builds a fare table (N.hy3), its announcement file (Ntp.csv) and the readings of its\n"
      "stop names (Nyomi.csv) from one route of a GTFS-JP feed, a zip file or a folder.\n"
      "Ticket numbers follow the fare zones along the route's most frequent stop pattern."));
  parser.addPositionalArgument(QStringLiteral("FEED"),
                               QStringLiteral("The feed: a GTFS zip file or its folder."));
  parser.addOptions({
      {QStringLiteral("list"), QStringLiteral("Print the feed's routes; write nothing.")},
      {QStringLiteral("route"), QStringLiteral("The route_id to import."),
       QStringLiteral("ROUTE_ID")},
      {QStringLiteral("direction"), QStringLiteral("The direction_id whose patterns count (0)."),
       QStringLiteral("0|1"), QStringLiteral("0")},
      {QStringLiteral("trip"), QStringLiteral("Use this trip's stop pattern and headsign."),
       QStringLiteral("TRIP_ID")},
      {QStringLiteral("number"),
       QStringLiteral("The route number naming the files (default: the short name)."),
       QStringLiteral("N")},
      {QStringLiteral("out"), QStringLiteral("The folder to write into (default: here)."),
       QStringLiteral("DIR"), QStringLiteral(".")},
      {QStringLiteral("force"), QStringLiteral("Replace files that already exist.")},
  });
  parser.addHelpOption();
  if (const int code = ParseCommandWords(parser, kCommand, usage, arguments); code >= 0) {
    return code;
  }
  const bool list = parser.isSet(QStringLiteral("list"));
  const QString direction = parser.value(QStringLiteral("direction"));
  QString problem;
  if (parser.positionalArguments().size() != 1) {
    problem = usage;
  } else if (!list && parser.value(QStringLiteral("route")).isEmpty()) {
    problem = QStringLiteral("--route ROUTE_ID is required (--list shows the routes)");
  } else if (direction != QLatin1String("0") && direction != QLatin1String("1")) {
    problem = QStringLiteral("--direction must be 0 or 1, not \"%1\"").arg(direction);
  }
  if (!problem.isEmpty()) {
    PrintCommandError(kCommand, problem + QStringLiteral(" (see 'faretool import-gtfs --help')"));
    return 2;
  }

  try {
    const std::unique_ptr<gtfs::FeedSource> source =
        gtfs::OpenFeed(parser.positionalArguments().at(0));
    const gtfs::Feed feed = gtfs::LoadFeed(*source);
    if (list) {
      PrintListing(feed);
      return 0;
    }
    gtfs::ImportRequest request;
    request.routeId = parser.value(QStringLiteral("route"));
    request.direction = direction.toInt();
    request.tripId = parser.value(QStringLiteral("trip"));
    const gtfs::ImportedRoute route = gtfs::ImportRoute(feed, request);
    const QString number = gtfs::RouteFileNumber(route, parser.value(QStringLiteral("number")));
    const QStringList written = gtfs::WriteRouteFiles(
        route, parser.value(QStringLiteral("out")), number, parser.isSet(QStringLiteral("force")));

    for (const QString& warning : route.warnings) {
      PrintCommandError(kCommand, QStringLiteral("warning: ") + warning);
    }
    QString out = QStringLiteral("route %1 (%2 %3) as route number %4\n")
                      .arg(route.route.id, route.route.shortName, route.route.longName, number);
    out += PatternSummary(route, !request.tripId.isEmpty());
    out += QStringLiteral("headsign: %1\n").arg(route.headsign);
    out += QStringLiteral("stops: %1\n").arg(route.stops.size());
    out += QStringLiteral("ticket numbers: %1\n").arg(route.ticketCount);
    out += route.feedHasFares
               ? QStringLiteral("fare pairs: %1 found, %2 missing\n")
                     .arg(route.farePairsFound)
                     .arg(route.farePairsMissing)
               : QStringLiteral("fare pairs: none, the feed gives no fares (all 0)\n");
    out += QStringLiteral("readings: %1\n").arg(route.readings.size());
    for (const QString& path : written) out += QStringLiteral("written: %1\n").arg(path);
    Print(out);
    return 0;
  } catch (const gtfs::ImportFailure& failure) {
    PrintCommandError(kCommand, failure.message());
    return 1;
  }
}

}  // namespace faretool
