// From a feed's route to fare table rows: zones to ticket numbers, fare rule precedence, missing
// pairs, the choice of stop pattern, and the readings that go with the names.
#include "gtfs/route_import.h"

#include <gtest/gtest.h>

#include "feed_fixture.h"

namespace gtfs::testing {
namespace {

QList<qint16> Tickets(const ImportedRoute& route) {
  QList<qint16> tickets;
  for (const fare::FareRecord& record : route.records) tickets << record.SeiriNum;
  return tickets;
}

// Values 1..count of a row.
QList<qint16> Fares(const fare::FareRecord& record, int count) {
  return QList<qint16>(record.Fare.begin(), record.Fare.begin() + count);
}

struct TicketCase {
  const char* name;
  QStringList zones;
  QList<qint16> tickets;
};

void PrintTo(const TicketCase& c, std::ostream* os) { *os << c.name; }

class TicketNumbers : public ::testing::TestWithParam<TicketCase> {};

TEST_P(TicketNumbers, FollowTheZonesAlongThePattern) {
  const ImportedRoute route = ImportRoute(LoadFiles(OneTripFeed(GetParam().zones)), {"R", 0, ""});
  EXPECT_EQ(Tickets(route), GetParam().tickets);
  EXPECT_EQ(route.ticketCount, GetParam().tickets.last());
}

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
  auto files = OneTripFeed({"Z1", "Z1", "Z2", "Z3"});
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
  EXPECT_EQ(Fares(route.records[0], 3), (QList<qint16>{170, 0, 0}));
  EXPECT_EQ(Fares(route.records[1], 3), (QList<qint16>{170, 0, 0}));
  EXPECT_EQ(Fares(route.records[2], 3), (QList<qint16>{200, 170, 0}));
  EXPECT_EQ(Fares(route.records[3], 4), (QList<qint16>{280, 0, 170, 0}));
  EXPECT_EQ(route.farePairsFound, 5);
  EXPECT_EQ(route.farePairsMissing, 1);
  EXPECT_TRUE(route.warnings.contains("no fare from zone Z2 to zone Z3 (ticket 2 to 3); 0 written"))
      << route.warnings.join('\n').toStdString();
}

TEST(Fares, ARuleWithoutZonesIsTheRoutesFlatFareEvenForAStopWithoutZone) {
  auto files = OneTripFeed({"Z1", "", "Z2"});
  files["fare_attributes.txt"] = "fare_id,price\nFLAT,210\nF170,170\n";
  files["fare_rules.txt"] = "fare_id,route_id,origin_id,destination_id\nFLAT,R,,\nF170,R,Z1,Z1\n";
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  EXPECT_EQ(Fares(route.records[0], 3), (QList<qint16>{170, 0, 0}));
  EXPECT_EQ(Fares(route.records[1], 3), (QList<qint16>{210, 210, 0}));
  EXPECT_EQ(Fares(route.records[2], 3), (QList<qint16>{210, 210, 210}));
  EXPECT_EQ(route.farePairsMissing, 0);
}

TEST(Fares, AStopWithoutZoneIsNamedInTheWarning) {
  auto files = FaredFeed();
  files["stops.txt"].replace("S3,停留所3,Z2", "S3,停留所3,");
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  EXPECT_TRUE(route.warnings.contains(
      "no fare from zone Z1 to stop 停留所3 (S3, no zone) (ticket 1 to 2); 0 written"))
      << route.warnings.join('\n').toStdString();
}

TEST(Fares, AFeedWithoutFaresGivesZerosAndSaysSo) {
  const ImportedRoute route = ImportRoute(LoadFiles(OneTripFeed({"Z1", "Z2"})), {"R", 0, ""});
  EXPECT_FALSE(route.feedHasFares);
  EXPECT_EQ(Fares(route.records[1], 2), (QList<qint16>{0, 0}));
  EXPECT_TRUE(route.warnings.contains(
      "the feed gives no fares (fare_attributes.txt and fare_rules.txt); every fare is 0"));
}

// Route R: t1 and t3 run A-B-C, t2 runs A-B, t4 runs C-B-A the other way; route Q has t5.
QMap<QString, QByteArray> PatternFeed() {
  QMap<QString, QByteArray> files;
  files["stops.txt"] = "stop_id,stop_name,zone_id\nA,甲,1\nB,乙,2\nC,丙,3\n";
  files["routes.txt"] = "route_id,route_short_name\nR,7\nQ,8\n";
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
  ASSERT_EQ(listings.size(), 2);
  EXPECT_EQ(listings[0].route.id, "R");
  EXPECT_EQ(listings[0].trips[0], 3);
  EXPECT_EQ(listings[0].patterns[0], 2);
  EXPECT_EQ(listings[0].trips[1], 1);
  EXPECT_EQ(listings[0].patterns[1], 1);
  EXPECT_FALSE(listings[0].hasFares);
  EXPECT_EQ(listings[1].trips[1], 0);
}

TEST(Patterns, ATieGoesToThePatternWhoseTripComesFirst) {
  auto files = PatternFeed();
  files["trips.txt"] = "route_id,trip_id,direction_id\nR,t2,0\nR,t1,0\n";
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  EXPECT_EQ(route.tripId, "t2");
  EXPECT_EQ(route.headsign, "乙");  // no headsign: the last stop's name
}

TEST(Readings, ByIdThenByTextAndOnlyInKana) {
  auto files = OneTripFeed({"Z1", "Z2", "Z3"});
  files["stops.txt"] =
      "stop_id,stop_name,zone_id\nS1,ソラミネ駅,Z1\nS2,緑ヶ丘,Z2\nS3,ABCモール,Z3\n";
  files["translations.txt"] =
      "table_name,field_name,language,translation,record_id,field_value\n"
      "stops,stop_name,ja-Hrkt,そらみねえき,S1,\n"
      "stops,stop_name,ja-Hrkt,みどりがおか,,緑ヶ丘\n"
      "stops,stop_name,ja-Hrkt,ABCもーる,,ABCモール\n"
      "trips,trip_headsign,ja-Hrkt,しゅうてん,t1,\n";
  const ImportedRoute route = ImportRoute(LoadFiles(files), {"R", 0, ""});
  EXPECT_EQ(route.readings, (QList<sound::ReadingOverride>{{"ソラミネ駅", "そらみねえき"},
                                                           {"緑ヶ丘", "みどりがおか"},
                                                           {"終点", "しゅうてん"}}));
  EXPECT_TRUE(
      route.warnings.contains("the reading \"ABCもーる\" of \"ABCモール\" is not in kana; "
                              "not used"))
      << route.warnings.join('\n').toStdString();
}

}  // namespace
}  // namespace gtfs::testing
