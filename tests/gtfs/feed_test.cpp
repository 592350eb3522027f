// Reading a whole feed: stop order, required files and fields, both forms of translations, and
// the same bytes from a folder, a zip and a zip holding the folder.
#include "gtfs/feed.h"

#include <gtest/gtest.h>

#include "feed_fixture.h"
#include "gtfs/import_failure.h"

namespace gtfs::testing {
namespace {

// The error of loading the files, or an error saying "(loaded)".
platform::FileError LoadError(const QMap<QString, QByteArray>& files) {
  try {
    LoadFiles(files);
  } catch (const ImportFailure& failure) {
    return failure.error();
  }
  // The empty file name matches no row of the fault table below, so a feed that loads by mistake
  // fails its case and shows "(loaded)" in the output.
  return platform::WholeFileError(QString(), QStringLiteral("(loaded)"));
}

// The sequences 30, 5 and 12 tell three orders apart: by line the stops would be S1, S3, S2, as
// text ("12", "30", "5") S2, S1, S3, and as numbers S3, S2, S1. The columns are also out of their
// usual order, and the times run past 24:00, as GTFS allows for trips after midnight.
TEST(Feed, OrdersATripsStopsByStopSequenceNotByLine) {
  auto files = OneTripFeed({"Z1", "Z2", "Z3"});
  files["stop_times.txt"] =
      "stop_sequence,trip_id,arrival_time,stop_id\n30,t1,25:10:00,S1\n5,t1,24:50:00,S3\n"
      "12,t1,25:00:00,S2\n";
  const Feed feed = LoadFiles(files);
  ASSERT_EQ(feed.trips.size(), 1);
  EXPECT_EQ(feed.trips[0].stopIds, (QStringList{"S3", "S2", "S1"}));
}

TEST(Feed, RefusesFaultsNamingFileLineAndField) {
  auto without = [](const char* name) {
    auto files = OneTripFeed({"Z1", "Z2"});
    files.remove(name);
    return files;
  };
  // Replaces one file of a feed that otherwise loads, so the refusal can come from that file alone
  // or from its links to the others.
  auto with = [](const char* name, const QByteArray& bytes) {
    auto files = OneTripFeed({"Z1", "Z2"});
    files[name] = bytes;
    return files;
  };
  const struct {
    const char* name;
    QMap<QString, QByteArray> files;
    const char* file;
    qint64 line;
    const char* field;
  } cases[] = {
      {"NoStopTimes", without("stop_times.txt"), "memory", 0, ""},
      {"NoStops", without("stops.txt"), "memory", 0, ""},
      {"NoStopName", with("stops.txt", "stop_id,zone_id\nS1,Z1\n"), "stops.txt", 0, "stop_name"},
      {"UnknownStopInStopTimes", with("stop_times.txt", "trip_id,stop_id,stop_sequence\nt1,S9,1\n"),
       "stop_times.txt", 2, "stop_id"},
      {"SequenceNotANumber",
       with("stop_times.txt", "trip_id,stop_id,stop_sequence\nt1,S1,1\nt1,S2,2.5\n"),
       "stop_times.txt", 3, "stop_sequence"},
      {"SequenceTwice", with("stop_times.txt", "trip_id,stop_id,stop_sequence\nt1,S1,4\nt1,S2,4\n"),
       "stop_times.txt", 3, "stop_sequence"},
      {"DirectionTwo", with("trips.txt", "route_id,trip_id,direction_id\nR,t1,2\n"), "trips.txt", 2,
       "direction_id"},
      {"TripTwice", with("trips.txt", "route_id,trip_id\nR,t1\nR,t1\n"), "trips.txt", 3, "trip_id"},
      {"EmptyRouteId", with("routes.txt", "route_id,route_short_name\nR,1\n,2\n"), "routes.txt", 3,
       "route_id"},
      {"StopsInShiftJis", with("stops.txt", "stop_id,stop_name\nS1,\x89\x77\x91\x4f\nS2,b\n"),
       "stops.txt", 2, ""},
      {"StopTwice", with("stops.txt", "stop_id,stop_name\nS1,a\nS2,b\nS1,c\n"), "stops.txt", 4,
       "stop_id"},
  };
  for (const auto& c : cases) {
    const platform::FileError error = LoadError(c.files);
    EXPECT_EQ(error.file, QString::fromUtf8(c.file))
        << c.name << ": " << error.ToText().toStdString();
    // The whole text goes into the failure output because a wrong line or file usually means that
    // another check refused the feed first.
    EXPECT_EQ(error.line, c.line) << c.name << ": " << error.ToText().toStdString();
    EXPECT_EQ(error.field, QString::fromUtf8(c.field)) << c.name;
  }
}

// The words of a refusal are the message the import prints, the field named once.
TEST(Feed, RefusalsReadAsOneLineWithTheFieldNamedOnce) {
  auto files = OneTripFeed({"Z1", "Z2"});
  files["stop_times.txt"] = "trip_id,stop_id,stop_sequence\nt1,S1,4\nt1,S2,4\n";
  EXPECT_EQ(LoadError(files).ToText(),
            QStringLiteral("stop_times.txt: line 3: trip t1 has stop_sequence 4 twice"));
  // The value is "2", a zero byte and "10". Code that stopped at the zero byte would read a valid
  // 2 and load the feed. The explicit length 49 keeps the bytes after the zero, and the literal is
  // split because \0 followed by 10 would be read as the single octal escape \010.
  files["stop_times.txt"] = QByteArray(
      "trip_id,stop_id,stop_sequence\nt1,S1,1\nt1,S2,2\0"
      "10\n",
      49);
  // The refusal quotes the value whole, zero byte included, so the expected text needs its own
  // length of 79.
  EXPECT_EQ(LoadError(files).ToText(),
            QString::fromUtf8(QByteArray("stop_times.txt: line 3: stop_sequence \"2\0"
                                         "10\" is not a whole number of 0 or more",
                                         79)));
}

// The first form is keyed in two ways: a row with record_id gives a reading for that one stop or
// trip, a row with field_value gives one for the text wherever it stands. The second form has just
// the text as its key, so its readings all land in textReadings. The language tag matches in
// either letter case, as the ja-hrkt row shows.
TEST(Feed, ReadsReadingsInBothFormsOfTranslations) {
  auto files = OneTripFeed({"Z1", "Z2"});
  files["translations.txt"] =
      "table_name,field_name,language,translation,record_id,field_value\n"
      "stops,stop_name,ja-Hrkt,ていりゅうじょいち,S1,\n"
      "stops,stop_name,ja-hrkt,ていりゅうじょに,,停留所2\n"
      "trips,trip_headsign,ja-Hrkt,しゅうてん,t1,\n"
      "stops,stop_name,en,Stop 1,S1,\n";
  Feed feed = LoadFiles(files);
  EXPECT_EQ(feed.stopNameReadings.value("S1"), "ていりゅうじょいち");
  EXPECT_EQ(feed.textReadings.value("停留所2"), "ていりゅうじょに");
  EXPECT_EQ(feed.headsignReadings.value("t1"), "しゅうてん");
  EXPECT_EQ(feed.stopNameReadings.size(), 1);  // the English row is no reading

  files["translations.txt"] =
      "trans_id,lang,translation\n停留所1,ja-Hrkt,ていりゅうじょいち\n停留所1,en,Stop 1\n"
      "\"終点, 北\",ja-Hrkt,しゅうてん\n";
  feed = LoadFiles(files);
  EXPECT_EQ(feed.textReadings.value("停留所1"), "ていりゅうじょいち");
  EXPECT_EQ(feed.textReadings.value("終点, 北"), "しゅうてん");
  // Two of the three rows: the English one is left out here too.
  EXPECT_EQ(feed.textReadings.size(), 2);
}

TEST(Feed, FaresNeedBothFareFilesAndLeaveOutRulesThroughZones) {
  auto files = OneTripFeed({"Z1", "Z2"});
  files["fare_attributes.txt"] = "fare_id,price\nF1,170\n";
  // Prices without rules do not count as fares, and the feed still loads.
  EXPECT_FALSE(LoadFiles(files).hasFareFiles);
  files["fare_rules.txt"] =
      "fare_id,origin_id,destination_id,contains_id,route_id\nF1,Z1,Z2,,R\nF1,Z1,Z2,Z9,\n";
  const Feed feed = LoadFiles(files);
  EXPECT_TRUE(feed.hasFareFiles);
  // The second rule differs from the first by its contains_id of Z9; it is counted in
  // containsRulesSkipped and kept out of fareRules, so that an importer can report it.
  ASSERT_EQ(feed.fareRules.size(), 1);
  EXPECT_EQ(feed.fareRules[0].routeId, "R");
  EXPECT_EQ(feed.containsRulesSkipped, 1);
}

TEST(FeedSources, FolderZipAndZipOfTheFolderGiveTheSameBytes) {
  const auto folder = OpenFeed(QStringLiteral(SAMPLE_FEED_DIR));
  const auto zip = OpenFeed(QStringLiteral(SAMPLE_FEED_ZIP));
  const auto nested = OpenFeed(QStringLiteral(SAMPLE_FEED_NESTED_ZIP));
  const QStringList names = QDir(QStringLiteral(SAMPLE_FEED_DIR)).entryList({"*.txt"});
  // Guards the loop below, which would pass without checking a thing if the folder were empty or
  // its path wrong.
  ASSERT_GE(names.size(), 8);
  for (const QString& name : names) {
    const std::optional<QByteArray> bytes = folder->ReadFile(name);
    // Needed before the comparisons: two absent files would compare equal as empty optionals.
    ASSERT_TRUE(bytes.has_value()) << name.toStdString();
    EXPECT_EQ(zip->ReadFile(name), bytes) << name.toStdString();
    EXPECT_EQ(nested->ReadFile(name), bytes) << name.toStdString();
  }
  // An absent file is an empty optional and not an exception, which lets the loader decide whether
  // the file was required.
  EXPECT_FALSE(zip->ReadFile(QStringLiteral("shapes.txt")).has_value());
  EXPECT_FALSE(folder->ReadFile(QStringLiteral("shapes.txt")).has_value());
}

}  // namespace
}  // namespace gtfs::testing
