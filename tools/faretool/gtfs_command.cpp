// faretool import-gtfs: routes of a GTFS-JP feed to fare tables and their announcement files.
#include <QCommandLineParser>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <optional>

#include "command_line.h"
#include "commands.h"
#include "gtfs/feed.h"
#include "gtfs/import_failure.h"
#include "gtfs/route_files.h"
#include "gtfs/route_import.h"

namespace faretool {
namespace {

// Turns a GTFS-JP feed into route files or a printed list of its routes, depending on which of
// --route, --all and --list is given. RunImportGtfs checks the whole command line first, then
// loads the feed once and hands it to one of three branches, the two importing ones also getting
// the request made from the options. The gtfs functions do the import; the code here passes them
// their options and words the results as summaries and warnings. An ImportFailure thrown while the
// feed is opened, listed or imported ends in one place, as an error line and exit code 1; a bad
// command line gives 2.
const QString kCommand = QStringLiteral("import-gtfs");
// Examples of a kind of warning shown without --verbose.
constexpr qsizetype kWarningExamples = 3;

// Adds no newline, so each caller's text must bring its own. The bytes are UTF-8 whatever the
// locale, and the temporary that holds them lives until fputs returns.
void Print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

// A count of exactly 1 takes the singular and any other the plural: 1 gives "1 trip", 0 gives "0
// trips". Both words are read as Latin-1.
QString Plural(qsizetype count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString DirectionSummary(int trips, int patterns) {
  return Plural(trips, "trip", "trips") + QStringLiteral(", ") +
         Plural(patterns, "pattern", "patterns");
}

void PrintListing(const gtfs::Feed& feed, bool json) {
  const QList<gtfs::RouteListing> listings = gtfs::ListRoutes(feed);
  if (json) {
    QJsonArray routes;
    for (const gtfs::RouteListing& listing : listings) {
      QJsonObject route{{QStringLiteral("route_id"), listing.route.id},
                        {QStringLiteral("short_name"), listing.route.shortName},
                        {QStringLiteral("long_name"), listing.route.longName},
                        {QStringLiteral("fares"), listing.hasFares}};
      // The index doubles as the direction_id, so the keys come out as direction_0 and
      // direction_1. Both are written for each route whatever the counts, so a reader of the JSON
      // need not test for a missing key.
      for (int d = 0; d < 2; ++d) {
        route.insert(QStringLiteral("direction_%1").arg(d),
                     QJsonObject{{QStringLiteral("trips"), listing.trips[d]},
                                 {QStringLiteral("patterns"), listing.patterns[d]}});
      }
      routes.append(route);
    }
    Print(QString::fromUtf8(QJsonDocument(routes).toJson(QJsonDocument::Indented)));
    return;
  }
  // These six tab-separated headings must stay in step with the six items joined for each route
  // below; a column added to one needs its match at the same place in the other.
  QString out =
      QStringLiteral("route_id\tshort name\tlong name\tdirection 0\tdirection 1\tfares\n");
  for (const gtfs::RouteListing& listing : listings) {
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

// `named` says that the user picked the trip with --trip; otherwise the import chose it, and the
// wording gives the reason for the choice.
QString PatternSummary(const gtfs::ImportedRoute& route, bool named) {
  QString how = named ? QStringLiteral("the pattern of trip %1").arg(route.tripId)
                      : QStringLiteral("trip %1, the most frequent pattern").arg(route.tripId);
  // Each arg() call fills the lowest-numbered marker left, in all its places, so the calls follow
  // %1 to %9 although %9 stands early in the text, and one call fills both uses of %2. With
  // direction 0, rank 1 of 3 patterns and 2 patterns the other way, the line reads "(1 of 3, ...);
  // other patterns: 2 in direction 0, 2 in direction 1".
  return QStringLiteral(
             "pattern: %1 of direction %2%9 (%3 of %4, run by %5); other patterns: %6 "
             "in direction %2, %7 in direction %8\n")
      .arg(how)
      .arg(route.direction)
      .arg(route.patternRank)
      .arg(route.directionPatterns)
      .arg(Plural(route.patternTrips, "trip", "trips"))
      .arg(route.directionPatterns - 1)
      .arg(route.oppositePatterns)
      .arg(1 - route.direction)
      .arg(route.onlyDirection ? QStringLiteral(", the only direction the route runs in")
                               : QString());
}

QString FareSummary(const gtfs::ImportedRoute& route) {
  // A feed without fares gets this line in place of the pair counts, which would otherwise read
  // like a fault of the one route.
  if (!route.feedHasFares) {
    return QStringLiteral("fare pairs: none, the feed gives no fares (all 0)\n");
  }
  QString line = QStringLiteral("fare pairs: %1 found, %2 missing")
                     .arg(route.farePairsFound)
                     .arg(route.farePairsMissing);
  // This part and the next appear when their counts are above zero. With 40 pairs found, none
  // missing and 2 disagreeing, the line is "fare pairs: 40 found, 0 missing, 2 with disagreeing
  // rules".
  if (route.farePairsWithinZone > 0) {
    line += QStringLiteral(", %1 paid in the zone of boarding without a rule (0)")
                .arg(route.farePairsWithinZone);
  }
  if (route.farePairsDisagreeing > 0) {
    line += QStringLiteral(", %1 with disagreeing rules").arg(route.farePairsDisagreeing);
  }
  return line + QLatin1Char('\n');
}

// One line per kind of warning with its count and a few examples; every one with `verbose`.
void PrintWarnings(const QList<gtfs::ImportWarning>& warnings, bool verbose) {
  // A QHash keeps no order, so `kinds` remembers the order in which each kind first appears and
  // the hash gathers the warnings under it. The hash holds pointers into the caller's list, which
  // must not change while they are in use.
  QStringList kinds;
  QHash<QString, QList<const gtfs::ImportWarning*>> byKind;
  for (const gtfs::ImportWarning& warning : warnings) {
    if (!byKind.contains(warning.kind)) kinds << warning.kind;
    byKind[warning.kind].append(&warning);
  }
  for (const QString& kind : kinds) {
    const QList<const gtfs::ImportWarning*>& group = byKind[kind];
    // A kind that occurs once is printed in full even without `verbose`, since a count and an
    // example would be no shorter.
    if (verbose || group.size() == 1) {
      for (const gtfs::ImportWarning* warning : group) {
        PrintCommandError(kCommand, QStringLiteral("warning: ") + warning->Text());
      }
      continue;
    }
    QStringList examples;
    // std::min needs both arguments of one type, which is why kWarningExamples is a qsizetype like
    // size().
    for (qsizetype i = 0; i < std::min(group.size(), kWarningExamples); ++i) {
      examples << group[i]->detail;
    }
    QString line = QStringLiteral("warning: %1 (%2 times): %3")
                       .arg(kind)
                       .arg(group.size())
                       .arg(examples.join(QStringLiteral("; ")));
    // The tail is added when examples were left out. Five warnings of one kind show three details
    // and "and 2 more"; exactly three show all their details and no tail.
    if (group.size() > kWarningExamples) {
      line += QStringLiteral("; and %1 more (--verbose lists every one)")
                  .arg(group.size() - kWarningExamples);
    }
    PrintCommandError(kCommand, line);
  }
}

void AddImportOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Builds a fare table (N.hy3), its announcement file (Ntp.csv) and the readings of its\n"
      "stop names (Nyomi.csv) from a route of a GTFS-JP feed (a zip file or a folder), or from\n"
      "every route with --all. Ticket numbers follow the fare zones along the route's most\n"
      "frequent stop pattern; poles are shown by the names of their stations."));
  parser.addPositionalArgument(QStringLiteral("FEED"),
                               QStringLiteral("The feed: a GTFS zip file or its folder."));
  // An entry with a value name takes a value, one without is a plain switch. The fourth item is a
  // default that value() returns when the option is absent, so --number-from, --fare-conflict and
  // --out can be read without isSet(). --direction has no default here, as its absence has a
  // meaning of its own.
  parser.addOptions({
      {QStringLiteral("list"), QStringLiteral("Print the feed's routes; write nothing.")},
      {QStringLiteral("json"), QStringLiteral("With --list: one JSON object per route.")},
      {QStringLiteral("route"), QStringLiteral("The route_id to import."),
       QStringLiteral("ROUTE_ID")},
      {QStringLiteral("all"),
       QStringLiteral("Import every route and direction with trips, and write routes.csv.")},
      {QStringLiteral("direction"),
       QStringLiteral("The direction_id whose patterns count (default: the only direction the "
                      "route runs in, else 0)."),
       QStringLiteral("0|1")},
      {QStringLiteral("trip"), QStringLiteral("Use this trip's stop pattern and headsign."),
       QStringLiteral("TRIP_ID")},
      {QStringLiteral("number"),
       QStringLiteral("The route number naming the files (default: from the short name)."),
       QStringLiteral("N")},
      {QStringLiteral("number-from"),
       QStringLiteral("With --all: the first number for routes without one of their own (1)."),
       QStringLiteral("N"), QStringLiteral("1")},
      {QStringLiteral("pole-names"),
       QStringLiteral("Show each pole's own stop_name, not its parent station's.")},
      {QStringLiteral("fare-conflict"),
       QStringLiteral("The price written when fare rules of one pair disagree (first)."),
       QStringLiteral("first|lowest|highest"), QStringLiteral("first")},
      {QStringLiteral("strict"),
       QStringLiteral("Refuse a name that code page 932 cannot hold instead of writing 〓.")},
      {QStringLiteral("verbose"), QStringLiteral("List every warning, not a few of each kind.")},
      {QStringLiteral("out"), QStringLiteral("The folder to write into (default: here)."),
       QStringLiteral("DIR"), QStringLiteral(".")},
      {QStringLiteral("force"), QStringLiteral("Replace files that already exist.")},
  });
  parser.addHelpOption();
}

// The request's options shared by one route and --all; nullopt after printing what is wrong.
std::optional<gtfs::ImportRequest> ReadRequest(const QCommandLineParser& parser) {
  gtfs::ImportRequest request;
  request.routeId = parser.value(QStringLiteral("route"));
  request.tripId = parser.value(QStringLiteral("trip"));
  request.poleNames = parser.isSet(QStringLiteral("pole-names"));
  request.strict = parser.isSet(QStringLiteral("strict"));
  const QString conflict = parser.value(QStringLiteral("fare-conflict"));
  // "first", also the option's default, matches no branch and leaves the request's fareConflict as
  // it was constructed. Any other word, an empty one included, is refused.
  if (conflict == QLatin1String("lowest")) {
    request.fareConflict = gtfs::FareConflictChoice::Lowest;
  } else if (conflict == QLatin1String("highest")) {
    request.fareConflict = gtfs::FareConflictChoice::Highest;
  } else if (conflict != QLatin1String("first")) {
    PrintCommandError(
        kCommand,
        QStringLiteral("--fare-conflict takes first, lowest or highest, not \"%1\"").arg(conflict));
    return std::nullopt;
  }
  // Without the option request.direction stays untouched, which lets the import tell "not given"
  // from an explicit 0.
  if (parser.isSet(QStringLiteral("direction"))) {
    const QString direction = parser.value(QStringLiteral("direction"));
    if (direction != QLatin1String("0") && direction != QLatin1String("1")) {
      PrintCommandError(kCommand,
                        QStringLiteral("--direction must be 0 or 1, not \"%1\" (see 'faretool "
                                       "import-gtfs --help')")
                            .arg(direction));
      return std::nullopt;
    }
    // The text is exactly "0" or "1" by now, so toInt() cannot fail.
    request.direction = direction.toInt();
  }
  return request;
}

int ImportOne(const gtfs::Feed& feed, const gtfs::ImportRequest& request,
              const QCommandLineParser& parser) {
  // Import, numbering and writing run before anything is printed. An ImportFailure from any of
  // them goes straight to the handler in RunImportGtfs, so no report claims files that were not
  // written.
  const gtfs::ImportedRoute route = gtfs::ImportRoute(feed, request);
  const gtfs::RouteNumber number =
      gtfs::RouteFileNumber(feed, route, parser.value(QStringLiteral("number")));
  const QStringList written =
      gtfs::WriteRouteFiles(route, parser.value(QStringLiteral("out")), number.number,
                            parser.isSet(QStringLiteral("force")));

  PrintWarnings(route.warnings, parser.isSet(QStringLiteral("verbose")));
  // The five strings go into one arg() call, which fills all markers at once; a percent sign in a
  // route's name is therefore not taken for a marker. Chained calls would search the names already
  // inserted.
  QString out = QStringLiteral("route %1 (%2 %3) as route number %4, by %5\n")
                    .arg(route.route.id, route.route.shortName, route.route.longName, number.number,
                         number.rule);
  // A non-empty tripId is what --trip leaves in the request, so it decides between the two
  // wordings of PatternSummary.
  out += PatternSummary(route, !request.tripId.isEmpty());
  out += QStringLiteral("headsign: %1\n").arg(route.headsign);
  out += QStringLiteral("stops: %1\n").arg(route.stops.size());
  out += QStringLiteral("ticket numbers: %1\n").arg(route.ticketCount);
  out += FareSummary(route);
  out += QStringLiteral("readings: %1\n").arg(route.readings.size());
  for (const QString& path : written) out += QStringLiteral("written: %1\n").arg(path);
  Print(out);
  return 0;
}

// Every route-direction: all are imported and numbered before anything is written.
int ImportAll(const gtfs::Feed& feed, const gtfs::ImportRequest& options,
              const QCommandLineParser& parser) {
  // The option's default "1" passes through the same range check as a typed value, so there is one
  // path for both. Exit code 2 marks a usage error, as elsewhere in this command.
  const std::optional<int> numberFrom =
      ParseBoundedIntOption(kCommand, QStringLiteral("number-from"),
                            parser.value(QStringLiteral("number-from")), 1, 99999);
  if (!numberFrom) return 2;
  const gtfs::FeedImport imported = gtfs::ImportAllRoutes(feed, options, *numberFrom);
  QList<gtfs::ImportWarning> warnings;
  QString out;
  // The lists `routes` and `numbers` run in parallel: the entry at i in one belongs to the entry
  // at i in the other. Warnings of all routes are gathered into one list so that PrintWarnings
  // groups them by kind across the feed, not route by route.
  for (qsizetype i = 0; i < imported.routes.size(); ++i) {
    const gtfs::ImportedRoute& route = imported.routes[i];
    const gtfs::RouteNumber& number = imported.numbers[i];
    warnings += route.warnings;
    out += QStringLiteral("route %1 direction %2 (%3 %4) as route number %5, by %6: %7, %8\n")
               .arg(route.route.id)
               .arg(route.direction)
               .arg(route.route.shortName, route.route.longName, number.number, number.rule)
               .arg(Plural(route.stops.size(), "stop", "stops"),
                    Plural(route.ticketCount, "ticket number", "ticket numbers"));
  }
  // The complete list of outputs is made before the first write, and its size is needed again for
  // the report below.
  const QList<gtfs::RouteOutput> outputs =
      gtfs::FeedOutputs(imported, parser.value(QStringLiteral("out")));
  if (!imported.routes.isEmpty())
    gtfs::WriteOutputs(outputs, parser.isSet(QStringLiteral("force")));
  PrintWarnings(warnings, parser.isSet(QStringLiteral("verbose")));
  for (const QString& line : imported.skipped) PrintCommandError(kCommand, line);
  out += QStringLiteral("routes: %1 imported, %2 not imported\n")
             .arg(imported.routes.size())
             .arg(imported.skipped.size());
  // One output is routes.csv, which the text names by itself, so it is taken off the count: 7
  // outputs read "6 files and routes.csv".
  out += QStringLiteral("written: %1 files and routes.csv\n").arg(outputs.size() - 1);
  // Replaces the whole report, since with no route imported the write above was skipped and the
  // counts would mislead.
  if (imported.routes.isEmpty()) out = QStringLiteral("routes: none imported; nothing written\n");
  Print(out);
  // A single skipped route makes the exit code 1 even though the other routes were written, so a
  // script can notice an incomplete import.
  return imported.skipped.isEmpty() ? 0 : 1;
}

}  // namespace

int RunImportGtfs(const QStringList& arguments) {
  const QString usage = QStringLiteral(
      "Usage: faretool import-gtfs FEED (--route ROUTE_ID | --all | --list) [options]");
  QCommandLineParser parser;
  AddImportOptions(parser);
  // A code of 0 or more ends the command here with that code; a negative one means the words were
  // parsed and the work goes on.
  if (const int code = ParseCommandWords(parser, kCommand, usage, arguments); code >= 0) {
    return code;
  }
  const bool list = parser.isSet(QStringLiteral("list"));
  const bool all = parser.isSet(QStringLiteral("all"));
  // Judged by the value and not by isSet(), so --route with an empty ROUTE_ID counts as not given.
  const bool route = !parser.value(QStringLiteral("route")).isEmpty();
  QString problem;
  if (parser.positionalArguments().size() != 1) {
    problem = usage;
  } else if (int(list) + int(all) + int(route) != 1) {
    problem = QStringLiteral("give one of --route ROUTE_ID, --all and --list");
  } else if (all &&
             (parser.isSet(QStringLiteral("number")) || parser.isSet(QStringLiteral("trip")) ||
              parser.isSet(QStringLiteral("direction")))) {
    problem = QStringLiteral(
        "--all numbers and chooses every route itself; --number, --trip and "
        "--direction are for one --route");
  }
  if (!problem.isEmpty()) {
    PrintCommandError(kCommand, problem + QStringLiteral(" (see 'faretool import-gtfs --help')"));
    return 2;
  }
  // Runs for --list too, so a wrong --fare-conflict or --direction is refused there as well,
  // before the feed is opened.
  const std::optional<gtfs::ImportRequest> request = ReadRequest(parser);
  if (!request) return 2;

  try {
    // `source` is declared before `feed` in the same block and so outlives it, through the whole
    // listing or import.
    const std::unique_ptr<gtfs::FeedSource> source =
        gtfs::OpenFeed(parser.positionalArguments().at(0));
    const gtfs::Feed feed = gtfs::LoadFeed(*source);
    if (list) {
      PrintListing(feed, parser.isSet(QStringLiteral("json")));
      return 0;
    }
    return all ? ImportAll(feed, *request, parser) : ImportOne(feed, *request, parser);
  } catch (const gtfs::ImportFailure& failure) {
    PrintCommandError(kCommand, failure.message());
    return 1;
  }
}

}  // namespace faretool
