// From a feed's route to fare table rows: zones to ticket numbers, fare rule precedence, missing
// pairs, the choice of stop pattern, and the readings that go with the names.
#include "gtfs/route_import.h"

#include <gtest/gtest.h>

#include "feed_fixture.h"
#include "gtfs/import_failure.h"
#include "gtfs/route_files.h"

namespace gtfs::testing {
namespace {

// Checks the import by building small feeds in memory, as maps from file name to CSV bytes, and
// comparing the resulting route with written-out values. A test takes a feed from a builder, may
// replace or edit its files while they are still text, then passes it through LoadFiles to
// ImportRoute with a request of route, direction and trip; an empty trip leaves the choice to the
// import. The result has one record per stop, holding its ticket number and a row of fares indexed
// by the boarding ticket. Further tests call ListRoutes, NumberByShortName and NumberAllRoutes on
// the loaded feed.
QList<qint16> Tickets(const ImportedRoute& route) {
  QList<qint16> tickets;
  for (const fare::FareRecord& record : route.records) tickets << record.SeiriNum;
  return tickets;
}

// Values 1..count of a row.
QList<qint16> Fares(const fare::FareRecord& record, int count) {
  // Element 0 is the fare from ticket 1, so a count of 3 gives the fares from tickets 1, 2 and 3.
  // Nothing checks count against the length of Fare, so it must not be larger.
  return QList<qint16>(record.Fare.begin(), record.Fare.begin() + count);
}

// One stop per entry of zones and one expected number per stop, so both lists have the same
// length. Neither may be empty, because the test reads the last ticket.
struct TicketCase {
  const char* name;
  QStringList zones;
  QList<qint16> tickets;
};

// GoogleTest finds this through the argument's namespace and prints the case name in a failure, in
// place of the struct's raw bytes.
void PrintTo(const TicketCase& c, std::ostream* os) { *os << c.name; }

class TicketNumbers : public ::testing::TestWithParam<TicketCase> {};

TEST_P(TicketNumbers, FollowTheZonesAlongThePattern) {
  const ImportedRoute route = ImportRoute(LoadFiles(OneTripFeed(GetParam().zones)), {"R", 0, ""});
  EXPECT_EQ(Tickets(route), GetParam().tickets);
  // Numbers never fall along the trip, so the last stop carries the highest one. For zones A, B, A
  // that is 3, although only two zones differ.
  EXPECT_EQ(route.ticketCount, GetParam().tickets.last());
}

// A stop keeps the number of the one before only if both have the same zone. In A, none, A, A the
// first stop gets 1, the stop without zone 2, the next A starts a new run with 3 and the last A
// stays on 3. The lambda's result becomes part of the test name, so case names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Zones, TicketNumbers,
    ::testing::Values(
        TicketCase{"ZonesGroupSeveralStops", {"A", "A", "B", "B", "B", "C"}, {1, 1, 2, 2, 2, 3}},
        TicketCase{"EveryStopItsOwnZone", {"1", "2", "3"}, {1, 2, 3}},
        TicketCase{"StopWithoutZoneGetsItsOwnNumber", {"A", "", "A", "A"}, {1, 2, 3, 3}},
        TicketCase{"TwoStopsWithoutZoneAreTwoNumbers", {"", ""}, {1, 2}},
        TicketCase{"ZoneComingBackCountsAgain", {"A", "B", "A"}, {1, 2, 3}}),
    [](const auto& row) { return std::string(row.param.name); });

// Stops in zones Z1 Z1 Z2 Z3 on route R; general rules, one rule of route R, one of another route,
// and no rule from Z2 to Z3.
QMap<QString, QByteArray> FaredFeed() {
  // The stops get tickets 1, 1, 2, 3: four rows, but only three boarding tickets to fill in.
  auto files = OneTripFeed({"Z1", "Z1", "Z2", "Z3"});
  // F200 is priced 200.0 and must still come out as the whole number 200.
  files["fare_attributes.txt"] =
      "fare_id,price,currency_type\nF170,170,JPY\nF200,200.0,JPY\nF280,280,JPY\nF300,300,JPY\n"
      "F999,999,JPY\n";
  files["fare_rules.txt"] =
      "fare_id,route_id,origin_id,destination_id\n"
      "F170,,Z1,Z1\nF170,,Z2,Z2\nF170,,Z3,Z3\nF200,,Z1,Z2\n"
      "F300,,Z1,Z3\nF280,R,Z1,Z3\n"  // the route's own rule wins, wherever it stands
      "F999,R9,Z1,Z1\n";             // another route's rule never applies
  return files;
}

TEST(Fares, RouteRulesBeatGeneralOnesAndAMissingPairIsZeroWithAWarning) {
  const ImportedRoute route = ImportRoute(LoadFiles(FaredFeed()), {"R", 0, ""});
  ASSERT_EQ(route.records.size(), 4);
  // A row looks back from its stop: the first value is the fare from ticket 1. The first two stops
  // lie in Z1, so only 170 is filled and later tickets stay 0. In the last row ticket 1 pays the
  // route's own 280 and not 300, ticket 2 has no rule and gives 0, and ticket 3 pays 170.
  EXPECT_EQ(Fares(route.records[0], 3), (QList<qint16>{170, 0, 0}));
  EXPECT_EQ(Fares(route.records[1], 3), (QList<qint16>{170, 0, 0}));
  EXPECT_EQ(Fares(route.records[2], 3), (QList<qint16>{200, 170, 0}));
  EXPECT_EQ(Fares(route.records[3], 4), (QList<qint16>{280, 0, 170, 0}));
  // Pairs are counted by ticket, not by stop: 1-1, 1-2, 2-2, 1-3 and 3-3 are found and 2-3 is
  // missing. Counting by stop would find six, since two stops share ticket 1.
  EXPECT_EQ(route.farePairsFound, 5);
  EXPECT_EQ(route.farePairsMissing, 1);
  // QStringList::contains compares whole strings, so the full wording of the warning is fixed
  // here, with its zones and ticket numbers.
  EXPECT_TRUE(route.WarningTexts().contains(
      "no fare for a pair of zones, 0 written: from zone Z2 to zone Z3 (ticket 2 to 3)"))
      << route.WarningTexts().join('\n').toStdString();
}

TEST(Fares, ARuleWithoutZonesIsTheRoutesFlatFareEvenForAStopWithoutZone) {
  auto files = OneTripFeed({"Z1", "", "Z2"});
  files["fare_attributes.txt"] = "fare_id,price\nFLAT,210\nF170,170\n";
  files["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id\nFLAT,R,,\nF170,R,Z1,Z1\n";
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  // The zone rule F170 beats the flat 210 from Z1 to Z1, although FLAT stands first in the file.
  // All other pairs fall back to 210, among them those that start or end at the stop without zone,
  // where no zone rule could match.
  EXPECT_EQ(Fares(route.records[0], 3), (QList<qint16>{170, 0, 0}));
  EXPECT_EQ(Fares(route.records[1], 3), (QList<qint16>{210, 210, 0}));
  EXPECT_EQ(Fares(route.records[2], 3), (QList<qint16>{210, 210, 210}));
  EXPECT_EQ(route.farePairsMissing, 0);
}

TEST(Fares, AStopWithoutZoneIsNamedInTheWarning) {
  auto files = FaredFeed();
  // The bytes must match the fixture's row exactly; otherwise nothing is replaced and S3 keeps Z2.
  // The comma stays so that the zone field is present but empty. S3 still gets ticket 2, now as a
  // stop without zone.
  files["stops.txt"].replace("S3,停留所3,Z2", "S3,停留所3,");
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  EXPECT_TRUE(route.WarningTexts().contains(
      "no fare for a pair of zones, 0 written: from zone Z1 to stop 停留所3 (S3, no zone) "
      "(ticket 1 to 2)"))
      << route.WarningTexts().join('\n').toStdString();
}

TEST(Fares, AFeedWithoutFaresGivesZerosAndSaysSo) {
  const ImportedRoute route = ImportRoute(LoadFiles(OneTripFeed({"Z1", "Z2"})), {"R", 0, ""});
  // The flag tells a feed without fare files from one whose rules merely leave out a pair; the
  // fares are 0 in both cases.
  EXPECT_FALSE(route.feedHasFares);
  EXPECT_EQ(Fares(route.records[1], 2), (QList<qint16>{0, 0}));
  EXPECT_TRUE(route.WarningTexts().contains(
      "the feed gives no fares (fare_attributes.txt and fare_rules.txt); every fare is 0"));
}

// Route R: t1 and t3 run A-B-C, t2 runs A-B, t4 runs C-B-A the other way; route Q has t5.
QMap<QString, QByteArray> PatternFeed() {
  QMap<QString, QByteArray> files;
  files["stops.txt"] = "stop_id,stop_name,zone_id\nA,甲,1\nB,乙,2\nC,丙,3\n";
  files["routes.txt"] = "route_id,route_short_name\nR,7\nQ,8\n";
  // t2 stands before t1, so taking the first trip would give the wrong pattern. The direction of
  // t3 is empty and counts as 0, which gives A-B-C its second trip.
  files["trips.txt"] =
      "route_id,trip_id,trip_headsign,direction_id\nR,t2,乙行,0\nR,t1,丙行,0\nR,t3,丙行,\n"
      "R,t4,甲行,1\nQ,t5,丙行,0\n";
  files["stop_times.txt"] =
      "trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,C,3\nt2,A,1\nt2,B,2\nt3,A,1\nt3,B,2\n"
      "t3,C,3\nt4,C,1\nt4,B,2\nt4,A,3\nt5,A,1\nt5,C,2\n";
  return files;
}

TEST(Patterns, TheMostFrequentPatternOrTheNamedTrip) {
  const Feed feed = LoadFiles(PatternFeed());
  // Rank 1 is the pattern with the most trips in its direction: A-B-C has two trips and A-B one,
  // so t2 has rank 2 of 2 patterns. In the last case the request says direction 0 but names t4,
  // and the trip's own direction 1 wins; the opposite patterns are then the two of direction 0.
  const struct {
    const char* name;
    ImportRequest request;
    QString trip;
    QString headsign;
    QStringList names;
    int direction, rank, patternTrips, directionPatterns, oppositePatterns;
  } cases[] = {
      {"MostFrequentOfDirection0", {"R", 0, ""}, "t1", "丙行", {"甲", "乙", "丙"}, 0, 1, 2, 2, 1},
      {"NamedTripOfTheRarerPattern", {"R", 0, "t2"}, "t2", "乙行", {"甲", "乙"}, 0, 2, 1, 2, 1},
      {"Direction1", {"R", 1, ""}, "t4", "甲行", {"丙", "乙", "甲"}, 1, 1, 1, 1, 2},
      {"NamedTripSetsTheDirection",
       {"R", 0, "t4"},
       "t4",
       "甲行",
       {"丙", "乙", "甲"},
       1,
       1,
       1,
       1,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportedRoute route = ImportRoute(feed, c.request);
    QStringList names;
    for (const ImportedStop& stop : route.stops) names << stop.name;
    EXPECT_EQ(route.tripId, c.trip);
    EXPECT_EQ(route.headsign, c.headsign);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(route.direction, c.direction);
    EXPECT_EQ(route.patternRank, c.rank);
    EXPECT_EQ(route.patternTrips, c.patternTrips);
    EXPECT_EQ(route.directionPatterns, c.directionPatterns);
    EXPECT_EQ(route.oppositePatterns, c.oppositePatterns);
  }
}

TEST(Patterns, ListingCountsTripsAndPatternsPerDirection) {
  const QList<RouteListing> listings = ListRoutes(LoadFiles(PatternFeed()));
  // An ASSERT, because the lines below index the list and must not run if it is shorter.
  ASSERT_EQ(listings.size(), 2);
  EXPECT_EQ(listings[0].route.id, "R");
  // The index is the direction. Direction 0 holds t1, t2 and t3, the last through its empty
  // direction field, in two patterns; t4 alone makes up direction 1.
  EXPECT_EQ(listings[0].trips[0], 3);
  EXPECT_EQ(listings[0].patterns[0], 2);
  EXPECT_EQ(listings[0].trips[1], 1);
  EXPECT_EQ(listings[0].patterns[1], 1);
  EXPECT_FALSE(listings[0].hasFares);
  EXPECT_EQ(listings[1].trips[1], 0);
}

TEST(Patterns, ATieGoesToThePatternWhoseTripComesFirst) {
  auto files = PatternFeed();
  // Both patterns now have one trip. The order in trips.txt decides, since stop_times.txt still
  // lists t1 first. Stop times of trips no longer listed stay in the feed and do not stop the
  // import.
  files["trips.txt"] = "route_id,trip_id,direction_id\nR,t2,0\nR,t1,0\n";
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  EXPECT_EQ(route.tripId, "t2");
  EXPECT_EQ(route.headsign, "乙");  // no headsign: the last stop's name
}

TEST(Readings, ByIdThenByTextAndOnlyInKana) {
  auto files = OneTripFeed({"Z1", "Z2", "Z3"});
  files["stops.txt"] =
      "stop_id,stop_name,zone_id\nS1,ソラミネ駅,Z1\nS2,緑ヶ丘,Z2\nS3,ABCモール,Z3\n";
  // The first reading is tied to a stop by record_id, the second to any stop of that text by
  // field_value. The third has Latin letters in it, and the fourth belongs to the headsign of trip
  // t1.
  files["translations.txt"] =
      "table_name,field_name,language,translation,record_id,field_value\n"
      "stops,stop_name,ja-Hrkt,そらみねえき,S1,\n"
      "stops,stop_name,ja-Hrkt,みどりがおか,,緑ヶ丘\n"
      "stops,stop_name,ja-Hrkt,ABCもーる,,ABCモール\n"
      "trips,trip_headsign,ja-Hrkt,しゅうてん,t1,\n";
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  // The list is compared in order: stops along the pattern, then the headsign. Readings are keyed
  // by the shown text, not by id, and the rejected one leaves no entry for its stop.
  EXPECT_EQ(route.readings, (QList<tape_file::ReadingOverride>{{"ソラミネ駅", "そらみねえき"},
                                                               {"緑ヶ丘", "みどりがおか"},
                                                               {"終点", "しゅうてん"}}));
  EXPECT_TRUE(
      route.WarningTexts().contains("a reading is not in kana and is not used: \"ABCもーる\" of "
                                    "\"ABCモール\""))
      << route.WarningTexts().join('\n').toStdString();
}

TEST(Fares, PayingInTheZoneOfBoardingWithoutARuleIsCountedNotWarned) {
  auto files = OneTripFeed({"Z1", "Z2"});
  files["fare_attributes.txt"] = "fare_id,price\nF210,210\n";
  // Without a route_id column the rule is a general one and applies to route R.
  files["fare_rules.txt"] = "fare_id,origin_id,destination_id\nF210,Z1,Z2\n";
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  EXPECT_EQ(Fares(route.records[1], 2), (QList<qint16>{210, 0}));
  EXPECT_EQ(route.farePairsFound, 1);
  // Z1 to Z1 and Z2 to Z2 have no rule. They are counted here and not as missing, though 0 is
  // written for them too.
  EXPECT_EQ(route.farePairsWithinZone, 2);
  EXPECT_EQ(route.farePairsMissing, 0);
  // filter keeps the texts that contain "fare", so a warning about something else does not fail
  // this test.
  EXPECT_TRUE(route.WarningTexts().filter("fare").isEmpty())
      << route.WarningTexts().join('\n').toStdString();
}

// Z1 to Z2 has three rules of route R in file order (230, 210, 250) beside a general one, and
// Z2 to Z2 two that agree; Z1 to Z1 has one.
TEST(Fares, DisagreeingRulesAreChosenAsAskedAndWarnedOnceForTheRoute) {
  auto files = OneTripFeed({"Z1", "Z2"});
  files["fare_attributes.txt"] =
      "fare_id,price\nF170,170\nF210,210\nF230,230\nF250,250\nF999,999\nG170,170\n";
  files["fare_rules.txt"] =
      "fare_id,route_id,origin_id,destination_id\n"
      "F170,R,Z1,Z1\nF999,,Z1,Z2\nF230,R,Z1,Z2\nF210,R,Z1,Z2\nF250,R,Z1,Z2\n"
      "F170,R,Z2,Z2\nG170,R,Z2,Z2\n";
  const struct {
    FareConflictChoice choice;
    qint16 written;
    const char* named;
  } cases[] = {
      {FareConflictChoice::First, 230, "the first in the file"},
      {FareConflictChoice::Lowest, 210, "the lowest"},
      {FareConflictChoice::Highest, 250, "the highest"},
  };
  const Feed feed = LoadFiles(files);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    ImportRequest request{"R", 0, ""};
    request.fareConflict = c.choice;
    const ImportedRoute route = ImportRoute(feed, request);
    EXPECT_EQ(Fares(route.records[1], 2), (QList<qint16>{c.written, 170}));
    EXPECT_EQ(route.farePairsDisagreeing, 1);
    const QStringList fareWarnings = route.WarningTexts().filter("fare");
    ASSERT_EQ(fareWarnings.size(), 1) << fareWarnings.join('\n').toStdString();
    // Each arg call fills the lowest marker still open, so the name of the choice must come before
    // the price.
    EXPECT_EQ(fareWarnings[0],
              QStringLiteral("fare rules disagree on route R: 1 pair with more than one price, %1 "
                             "written (--fare-conflict); e.g. zone Z1 to zone Z2: 230 (F230, "
                             "fare_rules.txt line 4), 210 (F210, fare_rules.txt line 5), 250 "
                             "(F250, fare_rules.txt line 6), %2 written")
                  .arg(QLatin1String(c.named))
                  .arg(c.written));
  }
}

// A pole under a station: shown by the station's name and read by the station's id, unless the
// poles' own names are asked for.
QMap<QString, QByteArray> StationFeed() {
  auto files = OneTripFeed({"Z1", "Z2", "Z3"});
  // ST is a station and no stop of the trip. S1 names it as parent, S2 has no parent, and S3 names
  // one that is not in the file, so it keeps its own name.
  files["stops.txt"] =
      "stop_id,stop_name,zone_id,location_type,parent_station\n"
      "ST,川崎駅西口,,1,\n"
      "S1,川崎駅西口57番のりば,Z1,0,ST\n"
      "S2,幸町,Z2,,\n"
      "S3,終点1番のりば,Z3,,NOSUCH\n";
  files["translations.txt"] =
      "table_name,field_name,language,translation,record_id,field_value\n"
      "stops,stop_name,ja-Hrkt,かわさきえきにしぐち,ST,\n"
      "stops,stop_name,ja-Hrkt,さいわいちょう,,幸町\n";
  return files;
}

TEST(Stations, APoleIsShownAndReadByItsStation) {
  const Feed feed = LoadFiles(StationFeed());
  const ImportedRoute route = ImportRoute(feed, {"R", 0, ""});
  ASSERT_EQ(route.records.size(), 3);
  EXPECT_EQ(route.records[0].StopName, "川崎駅西口");
  EXPECT_EQ(route.records[1].StopName, "幸町");
  EXPECT_EQ(route.records[2].StopName, "終点1番のりば") << "a parent that is not listed";
  // Only the shown name comes from the station; the stop keeps the id of its pole.
  EXPECT_EQ(route.stops[0].stopId, "S1");
  EXPECT_EQ(route.readings,
            (QList<tape_file::ReadingOverride>{{"川崎駅西口", "かわさきえきにしぐち"},
                                               {"幸町", "さいわいちょう"}}));

  ImportRequest poles{"R", 0, ""};
  poles.poleNames = true;
  const ImportedRoute own = ImportRoute(feed, poles);
  EXPECT_EQ(own.records[0].StopName, "川崎駅西口57番のりば");
  // The reading of ST belongs to the station's name, so it is not used once the pole's own name is
  // shown.
  EXPECT_EQ(own.readings, (QList<tape_file::ReadingOverride>{{"幸町", "さいわいちょう"}}));
}

TEST(Patterns, ARouteRunningOneWayIsImportedInThatDirection) {
  auto files = OneTripFeed({"Z1", "Z2"});
  files["trips.txt"] = "route_id,trip_id,trip_headsign,direction_id\nR,t1,終点,1\n";
  const Feed feed = LoadFiles(files);
  const ImportedRoute route = ImportRoute(feed, {"R", ImportRequest::kOnlyDirection, ""});
  EXPECT_EQ(route.direction, 1);
  EXPECT_TRUE(route.onlyDirection);
  // Direction 0 has no trips. The import fails here and does not turn to direction 1, because only
  // kOnlyDirection allows that.
  EXPECT_THROW(ImportRoute(feed, {"R", 0, ""}), ImportFailure) << "a direction asked for stays";

  const ImportedRoute both =
      ImportRoute(LoadFiles(PatternFeed()), {"R", ImportRequest::kOnlyDirection, ""});
  EXPECT_EQ(both.direction, 0);
  EXPECT_FALSE(both.onlyDirection);
}

TEST(Names, ACharacterOutsideCodePage932IsAPlaceholderUnlessStrict) {
  auto files = OneTripFeed({"Z1", "Z2"});
  // This character lies beyond U+FFFF and takes two UTF-16 units in a QString, yet it must become
  // a single 〓.
  files["stops.txt"].replace("停留所1", "𠮷野町");
  files["trips.txt"].replace("終点", "𠮷野町行");
  files["translations.txt"] =
      "table_name,field_name,language,translation,record_id,field_value\n"
      "stops,stop_name,ja-Hrkt,よしのちょう,,𠮷野町\n";
  const Feed feed = LoadFiles(files);
  const ImportedRoute route = ImportRoute(feed, {"R", 0, ""});
  EXPECT_EQ(route.records[0].StopName, "〓野町");
  EXPECT_EQ(route.headsign, "〓野町行");
  // The translation is looked up by the feed's original text, but the reading is stored under the
  // name as written, or it would not match the record.
  EXPECT_TRUE(route.readings.contains(tape_file::ReadingOverride{"〓野町", "よしのちょう"}));
  const QStringList texts = route.WarningTexts();
  EXPECT_TRUE(
      texts.contains("a character that code page 932 cannot hold is written as 〓: "
                     "\"𠮷\" (U+20BB7) in stop \"𠮷野町\" (stop_id S1)"))
      << texts.join('\n').toStdString();
  EXPECT_TRUE(
      texts.contains("a character that code page 932 cannot hold is written as 〓: "
                     "\"𠮷\" (U+20BB7) in the headsign \"𠮷野町行\" of trip t1"))
      << texts.join('\n').toStdString();

  ImportRequest strict{"R", 0, ""};
  strict.strict = true;
  try {
    ImportRoute(feed, strict);
    // Without this line an import that throws nothing would leave the try block quietly and the
    // test would pass.
    ADD_FAILURE() << "strict import went through";
  } catch (const ImportFailure& failure) {
    // Both the stop and the headsign hold the character; the failure names the stop.
    EXPECT_EQ(failure.message(),
              "stop \"𠮷野町\" (stop_id S1) has a character that code page "
              "932 cannot hold: \"𠮷\" (U+20BB7)");
  }
}

Feed FeedOfShortNames(const QStringList& shortNames) {
  QByteArray routes = "route_id,route_short_name\n";
  // The routes become R0, R1 and so on in place of the fixture's own. Its trip stays as it is,
  // since these tests only read the routes.
  for (qsizetype i = 0; i < shortNames.size(); ++i) {
    routes += "R" + QByteArray::number(i) + "," + shortNames[i].toUtf8() + "\n";
  }
  auto files = OneTripFeed({"Z1", "Z2"});
  files["routes.txt"] = routes;
  return LoadFiles(files);
}

TEST(RouteNumbers, FromTheShortNameOrItsLastDigitsWhenNoOtherRouteHasThem) {
  // Leading zeros are dropped, so 007 gives 7. 系統3-2A gives 2, the last run of digits, not 3. 川56
  // and 鶴56 block each other, while the plain 56 keeps its number.
  const struct {
    const char* name;
    QStringList shortNames;
    QStringList numbers;  // of each route; "" for none
  } cases[] = {
      {"DigitsAsTheyAre", {"21", "007", "123456"}, {"21", "7", ""}},
      {"LastRunOfDigits", {"川56", "川57", "系統3-2A"}, {"56", "57", "2"}},
      {"SameDigitsTwiceGiveNone", {"川56", "鶴56", "56"}, {"", "", "56"}},
      {"NoDigitsGiveNone", {"循環", ""}, {"", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Feed feed = FeedOfShortNames(c.shortNames);
    QStringList numbers;
    for (const Route& route : feed.routes) numbers << NumberByShortName(feed, route).number;
    EXPECT_EQ(numbers, c.numbers);
  }
  const Feed feed = FeedOfShortNames({"川56"});
  EXPECT_EQ(NumberByShortName(feed, feed.routes[0]).rule, "the digits of the short name \"川56\"");
}

TEST(RouteNumbers, AllRoutesTakeTheirOwnOrTheNextFreeNumber) {
  // R (short name 7) runs both ways, Q (no number) one way, P (short name 2) one way.
  auto files = PatternFeed();
  files["routes.txt"] = "route_id,route_short_name\nR,7\nQ,循環\nP,2\n";
  files["trips.txt"] += "P,t6,丙行,1\n";
  files["stop_times.txt"] += "t6,A,1\nt6,C,2\n";
  const Feed feed = LoadFiles(files);
  QStringList numbered;
  for (const NumberedRoute& entry : NumberAllRoutes(feed, 1)) {
    numbered << QStringLiteral("%1/%2=%3")
                    .arg(entry.route->id)
                    .arg(entry.direction)
                    .arg(entry.number.number);
  }
  // Numbers from short names are set aside first: R takes 7 and P takes 2. The rest get the next
  // free number from 1 on, in route order: R's second direction 1, then Q 3, because 2 is already
  // held by P further down.
  EXPECT_EQ(numbered, (QStringList{"R/0=7", "R/1=1", "Q/0=3", "P/1=2"}));

  QStringList from7;
  for (const NumberedRoute& entry : NumberAllRoutes(feed, 7)) from7 << entry.number.number;
  // Counting from 7 finds 7 taken and gives 8 and 9. P keeps 2, although it lies below the start.
  EXPECT_EQ(from7, (QStringList{"7", "8", "9", "2"}));

  files["routes.txt"] = "route_id,route_short_name\nR,7\nQ,07\n";
  // 07 is read as 7, so both routes claim the same number by their whole short name, and that is a
  // failure, not a case for the next free number.
  EXPECT_THROW(NumberAllRoutes(LoadFiles(files), 1), ImportFailure) << "two routes take 7";
}

}  // namespace
}  // namespace gtfs::testing
