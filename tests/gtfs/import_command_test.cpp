// faretool import-gtfs as users run it: the sample feed from a folder and from zips, the listing,
// every refusal writing nothing, existing files, and the imported route shown by the fare logic.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

#include "fare/fake_fare_ports.h"
#include "feed_fixture.h"
#include "support/faretool_run.h"
#include "support/small_disk.h"
#include "tape_file/tape_file.h"

namespace gtfs::testing {
namespace {

using testsupport::RunFaretool;
using testsupport::ToolRun;

// Runs the faretool program on real and made-up feeds, then judges it from outside: exit code,
// printed text and the files left in the output folder. Faretool puts the subcommand before the
// arguments, and FilesIn and ReadBytes look at the results. Several tests go on to load the
// written files through the fare logic's FareRig, the tape file readers or faretool render, so the
// import is checked against the code that uses its output. Exit code 0 is an import or listing
// done, 1 a refusal and 2 a fault in the command line.
ToolRun Faretool(const QStringList& arguments) {
  return RunFaretool(QStringList{"import-gtfs"} + arguments);
}

// A file that cannot be opened reads as empty bytes, so whether a file exists is checked through
// FilesIn.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Sorted by name, so that lists can be compared whole. Subfolders are left out, which matters
// where the feed folder lies inside the output folder, and a folder that does not exist gives an
// empty list.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

const QString kSampleFolder = QStringLiteral(SAMPLE_FEED_DIR);

TEST(ImportCommand, SampleRouteFromFolderAndZipsGivesTheSameFiles) {
  QTemporaryDir dir;
  const QStringList feeds{kSampleFolder, QStringLiteral(SAMPLE_FEED_ZIP),
                          QStringLiteral(SAMPLE_FEED_NESTED_ZIP)};
  // Run 0, from the plain folder, has its printed report checked in detail; the two zip runs are
  // then compared with the files it left in folder "0".
  for (int i = 0; i < feeds.size(); ++i) {
    const QString out = dir.filePath(QString::number(i));
    const ToolRun run = Faretool({feeds[i], "--route", "R21", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(FilesIn(out), (QStringList{"21.hy3", "21tp.csv", "21yomi.csv"}));
    if (i == 0) {
      // The sample feed has fares and readings for all that this route needs, so even a warning
      // here is a failure.
      EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
      // The numbers hang together: 5 ticket numbers give 5 * 6 / 2 = 15 fare pairs, counting the
      // pair of each zone with itself.
      for (const char* line :
           {"route R21 (21 ソラミネ駅 - 岬口) as route number 21, by the short name\n",
            "pattern: trip 21-0-0700, the most frequent pattern of direction 0 (1 of 2, run by 4 "
            "trips); other patterns: 1 in direction 0, 1 in direction 1\n",
            "headsign: 岬口\n", "stops: 10\n", "ticket numbers: 5\n",
            "fare pairs: 15 found, 0 missing\n", "readings: 10\n"}) {
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << run.out.toStdString();
      }
      EXPECT_TRUE(run.out.contains("written: " + QDir(out).filePath("21tp.csv")));
      continue;
    }
    // The names were compared above, so this covers the same three files as run 0, byte for byte.
    for (const QString& name : FilesIn(out)) {
      EXPECT_EQ(ReadBytes(QDir(out).filePath(name)), ReadBytes(dir.filePath("0/" + name)))
          << name.toStdString() << " from " << feeds[i].toStdString();
    }
  }
}

TEST(ImportCommand, ListShowsRoutesPatternsAndFares) {
  const ToolRun run = Faretool({kSampleFolder, "--list"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Compared whole, so tabs, row order and the singular forms "1 trip" and "1 pattern" are part of
  // the contract. R40 shows that a direction without trips is still listed, with zeros.
  EXPECT_EQ(
      run.out,
      "route_id\tshort name\tlong name\tdirection 0\tdirection 1\tfares\n"
      "R21\t21\tソラミネ駅 - 岬口\t6 trips, 2 patterns\t2 trips, 1 pattern\tyes\n"
      "R30\t30\tソラミネ駅 - 空港（国内線）, 北ニュータウン経由\t2 trips, 1 pattern\t1 trip, 1 "
      "pattern\tyes\n"
      "R40\tミ4\t北口 - 岬口\t0 trips, 0 patterns\t2 trips, 1 pattern\tyes\n");

  // The JSON form gives counts as numbers where the table has phrases. Comparing the whole object
  // below also catches a key that is added or renamed.
  const ToolRun json = Faretool({kSampleFolder, "--list", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
  const QJsonArray routes = QJsonDocument::fromJson(json.out.toUtf8()).array();
  ASSERT_EQ(routes.size(), 3);
  EXPECT_EQ(routes[2].toObject(),
            (QJsonObject{{"route_id", "R40"},
                         {"short_name", "ミ4"},
                         {"long_name", "北口 - 岬口"},
                         {"direction_0", QJsonObject{{"trips", 0}, {"patterns", 0}}},
                         {"direction_1", QJsonObject{{"trips", 2}, {"patterns", 1}}},
                         {"fares", true}}));
}

// Without --trip the route takes its most frequent pattern of 10 stops. Naming a trip of the
// shorter pattern must change the stop count, the number of announcements and the destination in
// the first one together.
TEST(ImportCommand, TheTripOptionTakesTheShortTurnAndItsHeadsign) {
  QTemporaryDir dir;
  const ToolRun run =
      Faretool({kSampleFolder, "--route", "R21", "--trip", "21-0-0730", "--out", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("stops: 8\n"));
  // Read back with the reader of the tape file format, so the test also proves that the written
  // file parses.
  const tape_file::TapeFileContents tape = tape_file::ReadTapeFileAt(dir.filePath("21tp.csv"));
  ASSERT_TRUE(tape.ok()) << tape.ErrorText().toStdString();
  ASSERT_EQ(tape.records.size(), 8);
  EXPECT_EQ(tape.records[0].text, "この バスは 港（フェリー乗り場） 行きです。");
}

// Each refusal exits 1 with its message and leaves the output folder empty.
TEST(ImportCommand, RefusalsWriteNothing) {
  // All 302 stops share the zone "Z", so the limit on ticket numbers stays out of the way and the
  // limit of 301 stops is the one that is hit.
  QStringList many;
  for (int i = 0; i < 302; ++i) many << "Z";
  // The opposite case: 151 stops are well under 301, but each has its own zone, one more than the
  // 150 that a table holds.
  QStringList eachOwnZone;
  for (int i = 0; i < 151; ++i) eachOwnZone << QString::number(i);
  // The one rule covers travel inside Z1, so the price is used by a single known pair and the
  // message can name it. 32768 is the first value above the 16-bit range.
  auto withFare = [](const QByteArray& price) {
    auto files = OneTripFeed({"Z1", "Z2"});
    files["fare_attributes.txt"] = "fare_id,price\nF1," + price + "\n";
    files["fare_rules.txt"] = "fare_id,origin_id,destination_id\nF1,Z1,Z1\n";
    return files;
  };
  // If `from` is not in the file, the feed stays as it was and the import succeeds, so a change to
  // the texts of OneTripFeed shows up here as a failed case.
  auto changed = [](const char* name, const QByteArray& from, const QByteArray& to) {
    auto files = OneTripFeed({"Z1", "Z2", "Z3"});
    files[name].replace(from, to);
    return files;
  };
  auto without = [](const char* name) {
    auto files = OneTripFeed({"Z1", "Z2"});
    files.remove(name);
    return files;
  };
  // The two --strict cases use characters that an import without that option replaces and carries
  // on with. TruncatedZip keeps the start of a real archive but loses the directory that a zip
  // stores at its end. A number of six digits is refused with exit code 1 like the rest, not
  // treated as a usage fault.
  const struct {
    const char* name;
    QMap<QString, QByteArray> files;  // written as a folder feed, unless `zipBytes` is set
    QByteArray zipBytes;
    QStringList options;
    QString message;
  } cases[] = {
      {"TooManyStops",
       OneTripFeed(many),
       {},
       {},
       "trip t1 has 302 stops; a fare table holds at most 301"},
      {"TooManyTickets",
       OneTripFeed(eachOwnZone),
       {},
       {},
       "trip t1 passes 151 fare zones (ticket numbers); a fare table holds at most 150"},
      {"FareAboveRange",
       withFare("32768"),
       {},
       {},
       "fare F1 (zone Z1 to zone Z1) is 32768, outside the range -32768..32767 a fare table holds"},
      {"FareNotANumber",
       withFare("170円"),
       {},
       {},
       "fare F1 (zone Z1 to zone Z1) has the price \"170円\", not a whole number"},
      {"StrictNameOutsideCodePage932",
       changed("stops.txt", "停留所2", "ソウル（서울）"),
       {},
       {"--strict"},
       "stop \"ソウル（서울）\" (stop_id S2) has a character that code page 932 cannot hold: "
       "\"서\" (U+C11C)"},
      {"StrictHeadsignOutsideCodePage932",
       changed("trips.txt", "終点", "𠮷野"),
       {},
       {"--strict"},
       "the headsign \"𠮷野\" of trip t1 has a character that code page 932 cannot hold: \"𠮷\" "
       "(U+20BB7)"},
      {"UnknownRoute",
       OneTripFeed({"Z1", "Z2"}),
       {},
       {"--route", "NOPE"},
       "the feed has no route NOPE"},
      {"UnknownTrip", OneTripFeed({"Z1", "Z2"}), {}, {"--trip", "t9"}, "the feed has no trip t9"},
      {"NoTripsInDirection",
       OneTripFeed({"Z1", "Z2"}),
       {},
       {"--direction", "1"},
       "route R has no trips with stop times in direction 1"},
      {"ShortNameWithoutDigits",
       changed("routes.txt", "R,7,", "R,急行,"),
       {},
       {},
       "the short name \"急行\" of route R gives no route number of its own; give one with "
       "--number"},
      {"NumberOfSixDigits",
       OneTripFeed({"Z1", "Z2"}),
       {},
       {"--number", "123456"},
       "--number 123456 is not a route number of 1 to 5 digits"},
      {"MissingRequiredFile",
       without("trips.txt"),
       {},
       {},
       "the required file trips.txt is missing"},
      {"BrokenZip",
       {},
       "PK\x03\x04 this is not an archive",
       {},
       "not a readable GTFS zip archive or folder"},
      {"TruncatedZip",
       {},
       ReadBytes(QStringLiteral(SAMPLE_FEED_ZIP)).left(3000),
       {},
       "not a readable GTFS zip archive or folder"},
  };
  // Each case gets a temporary folder of its own, so files of one case cannot make the next one
  // refuse for another reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    QString feed = dir.filePath("feed");
    if (c.zipBytes.isEmpty()) {
      WriteFolder(feed, c.files);
    } else {
      feed = dir.filePath("feed.zip");
      QFile file(feed);
      file.open(QIODevice::WriteOnly);
      file.write(c.zipBytes);
    }
    QStringList options = c.options;
    // The cases that do not test the route itself get the fixture's route R, since an import has
    // to be told which route to take.
    if (!options.contains("--route"))
      options << "--route"
              << "R";
    const QString out = dir.filePath("out");
    const ToolRun run = Faretool(QStringList{feed, "--out", out} + options);
    EXPECT_EQ(run.exitCode, 1);
    // The prefix tells the tool's own refusal from a crash or from a library's message on the same
    // stream.
    EXPECT_TRUE(run.err.startsWith("faretool import-gtfs: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    // Stronger than an empty folder: the output folder is not even created, so the checks must all
    // come before the first write.
    EXPECT_FALSE(QFileInfo::exists(out));
  }
}

TEST(ImportCommand, AnExistingFileIsReplacedOnlyWithForce) {
  QTemporaryDir dir;
  WriteFolder(dir.filePath("feed"), OneTripFeed({"Z1", "Z2"}));
  // One of the files to be written is already there, the other is not. The refusal has to hold
  // back 7.hy3 as well, or the folder would end up with a table that does not match its
  // announcements.
  WriteFolder(dir.filePath("out"), {{"7tp.csv", "mine"}});
  const QStringList words{dir.filePath("feed"), "--route", "R", "--out", dir.filePath("out")};
  const ToolRun refused = Faretool(words);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.contains("7tp.csv already exists; nothing written (--force replaces it)"))
      << refused.err.toStdString();
  EXPECT_EQ(FilesIn(dir.filePath("out")), QStringList{"7tp.csv"});
  EXPECT_EQ(ReadBytes(dir.filePath("out/7tp.csv")), "mine");

  // The number 007 must give the same file names as 7: leading zeros are dropped, otherwise the
  // old 7tp.csv would stay beside a new 007tp.csv.
  const ToolRun forced = Faretool(words + QStringList{"--force", "--number", "007"});
  ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
  // No readings and no fares in this feed: no reading file, and the warnings say why.
  EXPECT_EQ(FilesIn(dir.filePath("out")), (QStringList{"7.hy3", "7tp.csv"}));
  // Checked along with the listing above, which shows that the file is still there and was not
  // just removed.
  EXPECT_NE(ReadBytes(dir.filePath("out/7tp.csv")), "mine");
  EXPECT_TRUE(forced.out.contains("fare pairs: none, the feed gives no fares (all 0)\n"));
  EXPECT_TRUE(forced.err.contains("warning: the feed gives no fares")) << forced.err.toStdString();
}

// A forced import that cannot write one of its files changes none of them, and says why.
TEST(ImportCommand, AFailedWriteLeavesEveryOldFile) {
  struct Scene {
    const char* name;
    // Puts the fault in place after a good import. False means that it could not be set up on this
    // machine, and the scene is then skipped.
    std::function<bool(const QString& out, testsupport::SmallDisk& disk)> breakIt;
    QString message;
  };
  const Scene scenes[] = {
      {"the third file's place is a folder",
       [](const QString& out, testsupport::SmallDisk&) {
         // The first two files can be written but the third cannot take its place, so this tests
         // that the first two are not replaced ahead of a failure.
         return QFile::remove(out + "/21yomi.csv") && QDir(out).mkdir("21yomi.csv");
       },
       "21yomi.csv: cannot write: Is a directory"},
      {"a full disk",
       [](const QString&, testsupport::SmallDisk& disk) {
         // Filled once the old files are in place; filled any earlier, the preparing import would
         // itself run out of room.
         disk.Fill();
         return disk.Mounted();
       },
       ": No space left on device"},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    testsupport::SmallDisk disk(512 * 1024);
    QTemporaryDir plain;
    // Mounting the small disk can fail, and the folder scene does not need it, so an ordinary
    // temporary folder takes its place.
    const QString out = disk.Mounted() ? disk.Path() : plain.path();
    const QStringList words{kSampleFolder, "--route", "R21", "--out", out, "--force"};
    // Creates the three files that the scene then damages; without a good first run the failure
    // below would prove nothing.
    ASSERT_EQ(Faretool(words).exitCode, 0);
    // Known words replace the imported contents. A second import of the same feed writes the same
    // bytes, so without them a replaced file could not be told from an untouched one.
    WriteFolder(out, {{"21.hy3", "old table"}, {"21tp.csv", "old announcements"}});
    if (!scene.breakIt(out, disk)) continue;  // a full disk needs root

    const ToolRun run = Faretool(words);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(scene.message)) << run.err.toStdString();
    EXPECT_EQ(ReadBytes(out + "/21.hy3"), "old table");
    EXPECT_EQ(ReadBytes(out + "/21tp.csv"), "old announcements");
    // Hidden files are listed too, so a temporary file left behind under a dotted name is found as
    // well.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).filter(".tmp"), QStringList());
  }
}

// A route number belongs to one direction of one route. R21 and R30 run both ways, so the first
// direction takes the number of the short name and the second takes the next one from 50 up: 50
// for R21 and 51 for R30. R40 has trips in direction 1 alone and takes 4 from "ミ4".
TEST(ImportCommand, AllWritesEveryRouteDirectionAndRoutesCsv) {
  QTemporaryDir dir;
  const ToolRun run =
      Faretool({kSampleFolder, "--all", "--number-from", "50", "--out", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Five imports of three files each, and routes.csv. The order is that of text, so 30 comes
  // before 4.
  EXPECT_EQ(FilesIn(dir.path()),
            (QStringList{"21.hy3", "21tp.csv", "21yomi.csv", "30.hy3", "30tp.csv", "30yomi.csv",
                         "4.hy3", "4tp.csv", "4yomi.csv", "50.hy3", "50tp.csv", "50yomi.csv",
                         "51.hy3", "51tp.csv", "51yomi.csv", "routes.csv"}));
  // Rows follow the feed's routes and directions, not the numbers given out, which is why 50
  // stands before 30. Lines end in CR LF, and the long name of R30 is quoted because it has a
  // comma.
  EXPECT_EQ(ReadBytes(dir.filePath("routes.csv")),
            QByteArray("number,route_id,direction_id,route_short_name,route_long_name,stops,"
                       "tickets\r\n"
                       "21,R21,0,21,ソラミネ駅 - 岬口,10,5\r\n"
                       "50,R21,1,21,ソラミネ駅 - 岬口,10,5\r\n"
                       "30,R30,0,30,\"ソラミネ駅 - 空港（国内線）, 北ニュータウン経由\",5,4\r\n"
                       "51,R30,1,30,\"ソラミネ駅 - 空港（国内線）, 北ニュータウン経由\",5,4\r\n"
                       "4,R40,1,ミ4,北口 - 岬口,4,3\r\n"));
  for (const char* line :
       {"route R40 direction 1 (ミ4 北口 - 岬口) as route number 4, by the digits of the short "
        "name \"ミ4\": 4 stops, 3 ticket numbers\n",
        "route R21 direction 1 (21 ソラミネ駅 - 岬口) as route number 50, by --number-from: 10 "
        "stops, 5 ticket numbers\n",
        "routes: 5 imported, 0 not imported\n"}) {
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << run.out.toStdString();
  }
  // Route 4: the pole 北口1番のりば shown as its station, 𠮷 as 〓, the disagreeing rules
  // written by the first in the file.
  fare::testing::FareRig rig;
  // The rig reads its tables from its own folder, so the imported table has to be there before
  // SetRoute.
  QFile::copy(dir.filePath("4.hy3"), rig.folder.filePath("4.hy3"));
  rig.SetRoute("4", "1");
  // Asserted, as the checks after it mean nothing if the table did not load. Stops count from 1 in
  // FareTable.
  ASSERT_EQ(rig.operation.dataIo().FareTable(1).StopName, "北口");
  EXPECT_EQ(rig.operation.dataIo().FareTable(2).StopName, "〓野町");
  EXPECT_EQ(rig.operation.dataIo().FareTable(2).Fare[0], 210);
  EXPECT_TRUE(
      run.err.contains("warning: fare rules disagree on route R40: 1 pair with more than "
                       "one price, the first in the file written"))
      << run.err.toStdString();

  // The same folder without --force. More than one file is in the way, hence "exist" where a
  // single file gives "exists".
  const ToolRun again = Faretool({kSampleFolder, "--all", "--out", dir.path()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(again.err.contains("already exist; nothing written (--force replaces it)"))
      << again.err.toStdString();
}

TEST(ImportCommand, WarningsOfAKindAreOneLineUnlessVerbose) {
  // Six zones and a single rule: fifteen pairs between zones have no fare.
  auto files = OneTripFeed({"Z1", "Z2", "Z3", "Z4", "Z5", "Z6"});
  files["fare_attributes.txt"] = "fare_id,price\nF1,100\n";
  files["fare_rules.txt"] = "fare_id,origin_id,destination_id\nF1,Z1,Z1\n";
  QTemporaryDir dir;
  WriteFolder(dir.filePath("feed"), files);
  const QStringList words{dir.filePath("feed"), "--route", "R", "--out", dir.path()};
  const ToolRun run = Faretool(words);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Three pairs are given as examples, so 15 - 3 = 12 are left for "and 12 more".
  EXPECT_TRUE(run.err.contains(
      "faretool import-gtfs: warning: no fare for a pair of zones, 0 written (15 times): from "
      "zone Z1 to zone Z2 (ticket 1 to 2); from zone Z1 to zone Z3 (ticket 1 to 3); from zone "
      "Z2 to zone Z3 (ticket 2 to 3); and 12 more (--verbose lists every one)\n"))
      << run.err.toStdString();
  // Six stop names and the headsign, none of which has a reading because the feed has no
  // translations.txt.
  EXPECT_TRUE(run.err.contains("warning: no reading (ja-Hrkt) in translations.txt (7 times)"))
      << run.err.toStdString();
  // One line for each kind of warning and no others; without the grouping there would be 22.
  EXPECT_EQ(run.err.count('\n'), 2);
  // Six zones give 21 pairs: 15 between different zones, all missing, and 6 inside one zone. Of
  // those, Z1 has the rule, and the other 5 count as paid on boarding instead of as missing.
  EXPECT_TRUE(run.out.contains(
      "fare pairs: 1 found, 15 missing, 5 paid in the zone of boarding without a rule (0)\n"))
      << run.out.toStdString();

  // --force is needed because the run before left its files in the same folder.
  const ToolRun verbose = Faretool(words + QStringList{"--verbose", "--force"});
  ASSERT_EQ(verbose.exitCode, 0) << verbose.err.toStdString();
  // With --verbose each pair has a line of its own, and the "(15 times)" form is gone, since the
  // text counted here has the colon straight after "written".
  EXPECT_EQ(verbose.err.count("warning: no fare for a pair of zones, 0 written: "), 15);
}

// The national format's sample feed, a real operator's two loops that run one way each: every
// pole is shown by its station where it has one, and each route is numbered by its short name.
TEST(ImportCommand, TheNationalSampleFeedImportsWhole) {
  QTemporaryDir dir;
  const ToolRun run =
      Faretool({QStringLiteral(NATIONAL_SAMPLE_FEED_DIR), "--all", "--out", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("as route number 56, by the digits of the short name \"川56\""))
      << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("as route number 57, by the digits of the short name \"川57\""));
  const QByteArray routes = ReadBytes(dir.filePath("routes.csv"));
  // The direction comes from the feed: 56 runs in direction 1 and 57 in direction 0. Each route
  // has one direction, so no number has to be made up and --number-from is not needed.
  EXPECT_TRUE(routes.contains("56,25000-1,1,川56,矢向末吉橋循環,")) << routes.toStdString();
  EXPECT_TRUE(routes.contains("57,21000-0,0,川57,末吉橋矢向循環,")) << routes.toStdString();

  fare::testing::FareRig rig;
  QFile::copy(dir.filePath("56.hy3"), rig.folder.filePath("56.hy3"));
  rig.SetRoute("56", "1");
  // Loading reports its faults as messages and not as an exception, so an empty list is the sign
  // that the table was accepted.
  ASSERT_TRUE(rig.services.messages.isEmpty()) << rig.services.messages.join('\n').toStdString();
  // Taken from the loaded table, which ties the last stop and the number of announcements below to
  // it without fixing the count here.
  const int stops = rig.operation.route().StopCount;
  EXPECT_EQ(rig.operation.dataIo().FareTable(1).StopName, "川崎駅西口");
  EXPECT_EQ(rig.operation.dataIo().FareTable(1).Fare[0], 210);
  // The route is a loop: the last stop carries the same station name as the first, yet it must
  // stay a stop of its own.
  EXPECT_EQ(rig.operation.dataIo().FareTable(stops).StopName, "川崎駅西口");
  const tape_file::TapeFileContents tape = tape_file::ReadTapeFileAt(dir.filePath("56tp.csv"));
  ASSERT_TRUE(tape.ok()) << tape.ErrorText().toStdString();
  EXPECT_EQ(tape.records.size(), stops);
}

// These are faults of the command line itself, so the exit code is 2 and the text points to the
// help, where a refused feed or option value such as an unknown route gives 1.
TEST(ImportCommand, UsageFaultsExitTwo) {
  for (const QStringList& words :
       {QStringList{kSampleFolder}, QStringList{"--route", "R21"},
        QStringList{kSampleFolder, "--route", "R21", "--direction", "2"}}) {
    const ToolRun run = Faretool(words);
    EXPECT_EQ(run.exitCode, 2) << words.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains("see 'faretool import-gtfs --help'")) << run.err.toStdString();
  }
}

// The imported route loaded by route setting and stepped: the fares, names and tickets it shows.
TEST(ImportEndToEnd, RouteSettingShowsTheImportedFaresAtEachStop) {
  // The rig comes first because the import writes straight into its folder; SetRoute then reads
  // the very files that faretool made.
  fare::testing::FareRig rig;
  const ToolRun run = Faretool({kSampleFolder, "--route", "R21", "--out", rig.folder.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

  rig.SetRoute("21", "1");
  ASSERT_TRUE(rig.services.messages.isEmpty()) << rig.services.messages.join('\n').toStdString();
  EXPECT_EQ(rig.operation.route().StopCount, 10);
  // Cells count from 1 here, cell k being the fare of ticket k, held as the 16-bit number of the
  // fare table.
  auto cell = [&](int k) { return rig.panel.cells[static_cast<size_t>(k)].value<qint16>(); };
  EXPECT_EQ(rig.panel.names.last(), "ソラミネ駅");
  // At the first stop just ticket 1 has been given out, so cell 1 holds a fare and cell 2 is still
  // 0.
  EXPECT_EQ(cell(1), 170);
  EXPECT_EQ(cell(2), 0);

  for (int i = 0; i < 8; ++i) rig.operation.StepStop(1);  // to 灯台下, ticket 5 (zone Z5)
  EXPECT_EQ(rig.panel.names.last(), "灯台下");
  // Eight steps from stop 1 lead to stop 9, and FareTable counts from 1 as well.
  EXPECT_EQ(rig.operation.dataIo().FareTable(9).SeiriNum, 5);
  // Ticket 1 pays the route's own through fare, the others the general zone fares.
  EXPECT_EQ((QList<qint16>{cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)}),
            (QList<qint16>{330, 300, 250, 210, 170, 0}));

  // The announcements and readings read back through the sound subsystem's reader.
  const tape_file::TapeFileContents tape =
      tape_file::ReadTapeFileAt(rig.folder.filePath("21tp.csv"));
  ASSERT_TRUE(tape.ok()) << tape.ErrorText().toStdString();
  // One record for each of the 10 stops. Records count from 0, so record 8 belongs to stop 9, the
  // one the panel stands at. Record 0 announces the destination instead of a next stop.
  ASSERT_EQ(tape.records.size(), 10);
  EXPECT_EQ(tape.records[0], (tape_file::TapeRecord{"この バスは 岬口 行きです。", 0, 0}));
  EXPECT_EQ(tape.records[8], (tape_file::TapeRecord{"次は、灯台下です。", 1, 1}));
  const tape_file::ReadingFileContents readings =
      tape_file::ReadReadingFileAt(rig.folder.filePath("21yomi.csv"));
  ASSERT_TRUE(readings.ok()) << readings.ErrorText().toStdString();
  // Looked up by content and not by position, so the order of the readings is left open.
  EXPECT_TRUE(readings.overrides.contains(tape_file::ReadingOverride{"灯台下", "とうだいした"}));
  EXPECT_TRUE(readings.overrides.contains(
      tape_file::ReadingOverride{"港（フェリー乗り場）", "みなと ふぇりーのりば"}));
}

// The same route on the real panel window, through faretool render.
TEST(ImportEndToEnd, RenderShowsTheImportedRouteOnThePanel) {
  QTemporaryDir dir;
  ASSERT_EQ(Faretool({kSampleFolder, "--route", "R21", "--out", dir.path()}).exitCode, 0);
  // The same route, section and eight steps as in the test above, so the stop and the fares must
  // agree with what the rig showed.
  const ToolRun run = RunFaretool({"render", "--data", dir.path(), "--route", "21", "--section",
                                   "1", "--forward", "8", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QJsonObject shown = QJsonDocument::fromJson(run.out.toUtf8()).object();
  // A table that loads with complaints would still give a panel to render, so the messages are
  // checked as well.
  EXPECT_EQ(shown["messages"].toArray().size(), 0);
  EXPECT_EQ(shown["stop"].toString(), "灯台下");
  EXPECT_EQ(shown["stopCount"].toInt(), 10);
  QStringList cells;
  // The array counts from 0, so its entries 0 to 5 are the cells 1 to 6 of the rig. Fares are
  // compared as the text shown, and the 0 of the sixth cell appears as a blank.
  for (int k = 0; k < 6; ++k) cells << shown["cells"].toArray().at(k).toString();
  EXPECT_EQ(cells, (QStringList{"330", "300", "250", "210", "170", ""}));
}

}  // namespace
}  // namespace gtfs::testing
