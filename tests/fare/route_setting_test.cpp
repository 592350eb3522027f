// Route setting: every message, the route state and the table afterwards, and the order of its
// calls.
#include <gtest/gtest.h>

#include "fake_fare_ports.h"

namespace fare::testing {
namespace {

// Before each case route 7 is loaded with 5 stops at section 2, so "unchanged" shows.
constexpr qint16 kOldStopCount = 5;
// CurStop counts from 0 and sections from 1, so section 2 is stop 1.
constexpr qint16 kOldCurStop = 1;

// One press of the route button: the file to write first, the two texts typed in, and what must
// hold afterwards. The state fields are checked for refused routes too, because a refusal changes
// some of them and keeps others.
struct RouteCase {
  const char* name;
  QString fileName;  // written into the fare folder; empty for none
  QByteArray fileBytes;
  QString routeText;
  QString sectionText;
  QString message;  // empty when the route is set
  bool messageIsPrefix;
  // Taken over from the typed section even when the route is refused: "999" becomes 300 and then
  // fails against 20 records.
  qint16 startSection;
  // Takes the count field as read, even 0 or a negative one that is then refused. The old 5
  // survives only where no count could be read, with a missing file or one of a single byte; an
  // empty file counts as 0.
  qint16 stopCount;
  // startSection - 1 once the section has been accepted, even if loading the records then fails:
  // the file of 302 records ends at 3 and the cut one at 2. Earlier refusals keep the old stop.
  qint16 curStop;
  // Tells how far loading came. A cut file leaves the old rows in place, while one with 302
  // records has already replaced them when row 302 fails.
  QString row1Name;  // row 1 of the table afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RouteCase. Without it a failure would dump the bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

QByteArray TruncatedFile() {
  // Five records announced, the third ends inside its values.
  return WithCount(5, MadeFareFile(3).mid(2).chopped(10));
}

// The section must be smaller than the count: 19 of 20 is set and 20 of 20 refused, so a file with
// one record can never be used. Section 300 therefore needs 301 records, which is just what the
// table holds. The counts -1 and -32768 are told apart by their messages, the first as a section
// failure and the second as an overflow.
const RouteCase kCases[] = {
    {"EmptySectionIsOne", "12.hy3", MadeFareFile(20), "12", "", "", false, 1, 20, 0, "停留所1"},
    {"SectionZeroIsOne", "12.hy3", MadeFareFile(20), "12", "0", "", false, 1, 20, 0, "停留所1"},
    {"SectionTripleZeroIsOne", "12.hy3", MadeFareFile(20), "12", "000", "", false, 1, 20, 0,
     "停留所1"},
    {"Section999ClampsTo300AndNeedsMoreRecords", "12.hy3", MadeFareFile(20), "12", "999",
     kSectionTooLarge, false, 300, 20, kOldCurStop, "停留所1旧"},
    {"Section999With301RecordsStartsAtRow300", "12.hy3", MadeFareFile(301), "12", "999", "", false,
     300, 301, 299, "停留所1"},
    {"LeadingZerosOpenThePlainNumber", "12.hy3", MadeFareFile(20), "00012", "3", "", false, 3, 20,
     2, "停留所1"},
    {"EmptyRouteOpensZero", "0.hy3", MadeFareFile(4), "", "1", "", false, 1, 4, 0, "停留所1"},
    {"MissingFile", "", {}, "13", "1", kNoFile, false, 1, kOldStopCount, kOldCurStop, "停留所1旧"},
    {"CountZero", "12.hy3", WithCount(0), "12", "1", kCountZero, false, 1, 0, kOldCurStop,
     "停留所1旧"},
    {"EmptyFileCountsAsZero", "12.hy3", QByteArray(), "12", "1", kCountZero, false, 1, 0,
     kOldCurStop, "停留所1旧"},
    {"OneRecordIsAlwaysTooFew", "12.hy3", MadeFareFile(1), "12", "1", kSectionTooLarge, false, 1, 1,
     kOldCurStop, "停留所1旧"},
    {"LastSectionOfTheFile", "12.hy3", MadeFareFile(20), "12", "19", "", false, 19, 20, 18,
     "停留所1"},
    {"SectionEqualToCountIsTooLarge", "12.hy3", MadeFareFile(20), "12", "20", kSectionTooLarge,
     false, 20, 20, kOldCurStop, "停留所1旧"},
    {"MinusOneIsASectionFailure", "12.hy3", WithCount(-1), "12", "1", kSectionTooLarge, false, 1,
     -1, kOldCurStop, "停留所1旧"},
    {"SmallestCountOverflows", "12.hy3", WithCount(-32768), "12", "1",
     QStringLiteral("オーバーフローしました。"), false, 1, -32768, kOldCurStop, "停留所1旧"},
    {"MoreThan301RecordsFailsAtRow302", "12.hy3", MadeFareFile(302), "12", "4",
     QStringLiteral("インデックスが有効範囲にありません。"), false, 4, 302, 3, "停留所1"},
    {"TrailingBytesAreIgnored", "12.hy3", MadeFareFile(20) + QByteArray(37, '\x7f'), "12", "2", "",
     false, 2, 20, 1, "停留所1"},
    {"CutShortFileIsReported", "12.hy3", TruncatedFile(), "12", "3",
     QStringLiteral("運賃データファイルが途中で終わっています"), true, 3, 5, 2, "停留所1旧"},
    {"CutShortCountIsReported", "12.hy3", QByteArray("\x05"), "12", "2",
     QStringLiteral("運賃データファイルが途中で終わっています"), true, 2, kOldStopCount,
     kOldCurStop, "停留所1旧"},
};

class RouteSetting : public ::testing::TestWithParam<RouteCase> {
 protected:
  // Loading the old route empties the service and panel logs, so the indices in the test start at
  // the press under test.
  void SetUp() override {
    SetOldRoute(rig, kOldStopCount);
    // The messages are kept in a list of their own that is not emptied, so this proves the old
    // route was set without complaint. A failure here skips the test body.
    ASSERT_TRUE(rig.services.messages.isEmpty());
  }

  FareRig rig;
};

TEST_P(RouteSetting, ReportsAndLeavesTheStateAsExpected) {
  const RouteCase& c = GetParam();
  if (!c.fileName.isEmpty()) rig.WriteFile(c.fileName, c.fileBytes);
  rig.SetRoute(c.routeText, c.sectionText);

  const RouteState& route = rig.operation.route();
  if (c.message.isEmpty()) {
    EXPECT_TRUE(rig.services.messages.isEmpty()) << rig.services.messages.join(u'|').toStdString();
  } else {
    // Fatal, so that the first message exists when it is read below.
    ASSERT_EQ(rig.services.messages.size(), 1);
    // Messages about a cut file go on after the fixed wording, so only their beginning is
    // compared.
    if (c.messageIsPrefix) {
      EXPECT_TRUE(rig.services.messages[0].startsWith(c.message))
          << rig.services.messages[0].toStdString();
    } else {
      EXPECT_EQ(rig.services.messages[0], c.message);
    }
  }
  // Kept exactly as typed: "00012" stays "00012" here, while the tape call below gets 12.
  EXPECT_EQ(route.RouteText, c.routeText);
  EXPECT_EQ(route.StartSection, c.startSection);
  EXPECT_EQ(route.StopCount, c.stopCount);
  EXPECT_EQ(route.CurStop, c.curStop);
  EXPECT_EQ(rig.operation.dataIo().FareTable(1).StopName, c.row1Name);

  // The sound plays and the announcements reload on every press, whatever follows.
  ASSERT_GE(rig.services.log.size(), 2);
  EXPECT_EQ(rig.services.log[0], QStringLiteral("sound set.wav S1 0 0"));
  // No tape folder is set, so nothing stands before the bar. An empty route text gives 0, matching
  // the case that opens 0.hy3.
  EXPECT_EQ(rig.services.log[1], QStringLiteral("tape |") + QString::number(c.routeText.toInt()));
  // A rejected route leaves the panel alone.
  if (!c.message.isEmpty()) {
    // Holds for late failures as well, where the current stop has already moved.
    EXPECT_TRUE(rig.panel.log.isEmpty());
  }
}

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RouteSetting, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RouteSettingLoad, MoreThan301RecordsLeaveTheFirst301InTheTable) {
  FareRig rig;
  rig.WriteFile(QStringLiteral("9.hy3"), MadeFareFile(302));
  rig.SetRoute(QStringLiteral("9"), QStringLiteral("1"));
  // Rows stored before the failure stay; the load is not rolled back.
  EXPECT_EQ(rig.operation.dataIo().FareTable(301), MadeRecord(301));
  EXPECT_TRUE(rig.panel.log.isEmpty());
}

TEST(RouteSettingLoad, ALongerEarlierRouteLeavesNothingBehind) {
  FareRig rig;
  rig.WriteFile(QStringLiteral("1.hy3"), MadeFareFile(30));
  rig.WriteFile(QStringLiteral("2.hy3"), MadeFareFile(3));
  rig.SetRoute(QStringLiteral("1"), QStringLiteral("1"));
  rig.SetRoute(QStringLiteral("2"), QStringLiteral("1"));
  EXPECT_EQ(rig.operation.dataIo().FareTable(3), MadeRecord(3));
  // Row 4 was filled by the first route. It must be a blank record now, or stepping could show
  // stops of a route no longer set.
  EXPECT_EQ(rig.operation.dataIo().FareTable(4), FareRecord{});
}

TEST(RouteSettingLoad, AnEmptyFareFolderReadsFromTheCurrentFolder) {
  FareRig rig;
  rig.WriteFile(QStringLiteral("5.hy3"), MadeFareFile(3));
  rig.settings.values.fareDataDir.clear();
  const QString before = QDir::currentPath();
  QDir::setCurrent(rig.folder.path());
  rig.SetRoute(QStringLiteral("5"), QStringLiteral("1"));
  // The current folder belongs to the whole process, so it is put back before anything is checked.
  QDir::setCurrent(before);
  EXPECT_TRUE(rig.services.messages.isEmpty());
  EXPECT_EQ(rig.operation.route().StopCount, 3);
}

TEST(RouteSettingLoad, AFolderThatDoesNotExistIsAFailureOfItsOwn) {
  FareRig rig;
  rig.settings.values.fareDataDir = rig.folder.filePath(QStringLiteral("missing"));
  rig.SetRoute(QStringLiteral("5"), QStringLiteral("1"));
  ASSERT_EQ(rig.services.messages.size(), 1);
  EXPECT_TRUE(rig.services.messages[0].startsWith(QStringLiteral("パスが見つかりません。")));
  // Setting a route must not create the folder it failed to find.
  EXPECT_FALSE(QFileInfo::exists(rig.settings.values.fareDataDir));
}

TEST(RouteSettingLoad, FolderTextsGetASeparatorAndTheTapeItsFolder) {
  FareRig rig;
  rig.settings.values.tapeDataDir = QStringLiteral("tapes");
  rig.WriteFile(QStringLiteral("3.hy3"), MadeFareFile(3));
  // Uses frame 0, where the other tests take the rig's default of 1, and leading zeros that must
  // vanish from both the file name and the tape call.
  rig.SetRoute(QStringLiteral("003"), QStringLiteral("1"), 0);
  EXPECT_EQ(rig.services.log[1], QStringLiteral("tape tapes/|3"));
  EXPECT_TRUE(rig.services.messages.isEmpty());
}

TEST(RouteSettingSequence, LampTestThenZerosThenTheStartStop) {
  FareRig rig;
  rig.WriteFile(QStringLiteral("12.hy3"), MadeFareFile(6));
  int passesDuringLampTest = -1;
  // The hook can run more than once, but the cells show the lamp test only at first, so the flag
  // going from -1 to 0 limits the checks to the first run.
  rig.clock.SetEventHook([&] {
    if (passesDuringLampTest < 0) {
      passesDuringLampTest = 0;
      // Every cell is lit and the strip says "系統設定" while the lamp test is painted.
      for (int cell = 1; cell <= 84; ++cell) {
        EXPECT_EQ(rig.panel.cells[static_cast<size_t>(cell)].toString(), QStringLiteral("8888"));
      }
      EXPECT_EQ(rig.panel.names.last(), QStringLiteral("系統設定"));
      // Nothing has been slept yet, so the lit panel is painted before the wait and not after it.
      EXPECT_EQ(rig.clock.sleptMilliseconds(), 0);
    }
  });
  rig.SetRoute(QStringLiteral("12"), QStringLiteral("2"));

  const QStringList& log = rig.panel.log;
  // The strip text is at 0, the lit cells at 1 to 84, the zeros at 85 to 168, and the 83 fares
  // from 169 on, beginning with cell 2.
  ASSERT_EQ(log.size(), 1 + 84 + 84 + 83 + 2);
  EXPECT_EQ(log[0], QStringLiteral("chimei 系統設定"));
  EXPECT_EQ(log[1], QStringLiteral("reset 1 lit"));
  EXPECT_EQ(log[84], QStringLiteral("reset 84 lit"));
  EXPECT_EQ(log[85], QStringLiteral("value 1 0"));
  EXPECT_EQ(log[168], QStringLiteral("value 84 0"));
  EXPECT_EQ(log[169], QStringLiteral("value 2 %1").arg(10 * 2 + 2));  // row 2, cell 2
  EXPECT_EQ(log.last(), QStringLiteral("chimei 停留所2"));
  // The sum of the waits the clock was asked for during the whole press.
  EXPECT_EQ(rig.clock.sleptMilliseconds(), 3000);
  EXPECT_EQ(rig.controlPanel.enableCount, 1);
  EXPECT_EQ(rig.operation.route().RouteSetDate, QStringLiteral("04-01-2026"));
}

TEST(RouteSettingSequence, FixedDateModeTakesTheFixedDate) {
  FareRig rig;
  // Mode 2 selects the fixed date text, which is taken over unchanged.
  rig.settings.values.seiriDateMode = 2;
  rig.settings.values.seiriFixedDate = QStringLiteral("12-24-2026");
  rig.WriteFile(QStringLiteral("1.hy3"), MadeFareFile(3));
  rig.SetRoute(QStringLiteral("1"), QStringLiteral("1"));
  EXPECT_EQ(rig.operation.route().RouteSetDate, QStringLiteral("12-24-2026"));
}

TEST(RouteSettingSequence, FailedRouteAfterAGoodOneKeepsTheStepControls) {
  FareRig rig;
  rig.WriteFile(QStringLiteral("1.hy3"), MadeFareFile(3));
  rig.SetRoute(QStringLiteral("1"), QStringLiteral("1"));
  rig.SetRoute(QStringLiteral("2"), QStringLiteral("1"));
  // The count stays at the one call from the good route: a refused route does not enable the
  // controls again.
  EXPECT_EQ(rig.controlPanel.enableCount, 1);
  EXPECT_EQ(rig.services.messages, QStringList{kNoFile});
}

}  // namespace
}  // namespace fare::testing
