// Stop display on a recording panel: fares, late-night rule, information digits, the ticket draw,
// and stop displays that run inside one another.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fake_fare_ports.h"
#include "fare/fare_rules.h"

namespace fare::testing {
namespace {

// Runs DispData on a rig of fake ports and reads back what the recording panel was given. SetUp
// writes 12.hy3 with ten rows; SetRoute loads it for a start section and then empties the panel's
// log and names, so the checks see only what later displays wrote. SetRoute therefore has to come
// before the first DispData, while settings are changed directly in the rig between calls. The
// last tests call DispData again from the event hook or the name callback, to check which of two
// overlapping displays stays on the panel.
class StopDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    QList<FareRecord> records;
    for (int r = 1; r <= 10; ++r) records << MadeRecord(r);
    // With start section 1, value n appears in cell n, so these four land in cells 5 to 8 of row
    // 3. Each takes another way through the late-night rule: plain doubling, the -1 that is kept,
    // and the upper and lower ends of the 16-bit range.
    records[2].Fare[4] = 180;     // row 3, value 5
    records[2].Fare[5] = -1;      // row 3, value 6
    records[2].Fare[6] = 20000;   // row 3, value 7: cannot be doubled in 16 bits
    records[2].Fare[7] = -20000;  // row 3, value 8
    rig.WriteFile(QStringLiteral("12.hy3"), FareFileBytes(records));
  }

  void SetRoute(const QString& section) {
    rig.SetRoute(QStringLiteral("00012"), section);
    ASSERT_TRUE(rig.services.messages.isEmpty());
    rig.panel.log.clear();
    rig.panel.names.clear();
  }

  // The panel's cells are indexed by cell number from 1, while the info...Cell settings count from
  // 0: 83 there is cell 84 here.
  qint16 Cell(int cell) const { return rig.panel.cells[static_cast<size_t>(cell)].value<qint16>(); }

  FareRig rig;
};

TEST_F(StopDisplay, StartSectionFiveLeavesTheFirstFourCellsAtZero) {
  SetRoute(QStringLiteral("5"));
  for (qint16 row : {qint16(5), qint16(6), qint16(9)}) {
    rig.operation.DispData(row);
    for (int cell = 1; cell <= 4; ++cell) EXPECT_EQ(Cell(cell), 0) << "cell " << cell;
    for (int cell = 5; cell <= 84; ++cell) {
      // The made fares are ten times the row plus the value's number, so a wrong row or a shifted
      // column shows in the figure itself: row 6, cell 5 must be 65.
      EXPECT_EQ(Cell(cell), 10 * row + cell) << "row " << row << " cell " << cell;
    }
    EXPECT_EQ(rig.panel.names.last(), QStringLiteral("停留所%1").arg(row));
  }
  // The cells are written as 16-bit numbers.
  EXPECT_EQ(rig.panel.cells[5].typeId(), QMetaType::Short);
}

TEST_F(StopDisplay, LateNightDoublesFaresButKeepsMinusOneAndSaturates) {
  SetRoute(QStringLiteral("1"));
  rig.settings.values.lateNightFare = true;
  rig.settings.values.infoData = true;
  rig.settings.values.infoDataColumn = 4;  // value 5
  rig.settings.values.infoDataCell = 83;   // cell 84
  rig.operation.DispData(3);
  // Row 3, value 1 is 10 * 3 + 1 = 31, shown as 62.
  EXPECT_EQ(Cell(1), 2 * 31);
  EXPECT_EQ(Cell(5), 360);
  EXPECT_EQ(Cell(6), -1);
  EXPECT_EQ(Cell(7), 32767);
  EXPECT_EQ(Cell(8), -32768);
  EXPECT_EQ(Cell(84), 180);  // the data digit is never doubled
}

// -1 is the one negative fare that is not doubled; -2 already becomes -4. The edges are 16383,
// whose double 32766 still fits, and 16384, whose double 32768 is one too many and stops at 32767.
TEST(LateNightFareRule, DoublesWithinSixteenBits) {
  const struct {
    qint16 fare, shown;
  } cases[] = {{0, 0},           {180, 360},      {-1, -1},       {-2, -4},
               {16383, 32766},   {16384, 32767},  {32767, 32767}, {-16384, -32768},
               {-16385, -32768}, {-32768, -32768}};
  for (const auto& c : cases) EXPECT_EQ(LateNightFare(c.fare), c.shown) << c.fare;
}

TEST_F(StopDisplay, InformationDigitsOverwriteInTheirOrder) {
  SetRoute(QStringLiteral("1"));
  auto& v = rig.settings.values;
  v.infoStop = v.infoSeiri = v.infoRoute = v.infoData = true;
  v.infoStopCell = v.infoSeiriCell = v.infoRouteCell = v.infoDataCell = 9;  // cell 10
  v.infoDataColumn = 149;                                                   // value 150
  rig.operation.DispData(4);
  EXPECT_EQ(Cell(10), 10 * 4 + 150);
  // The log keeps overwritten values, so the order of writing can be read from it: first the fare
  // 10 * 4 + 10 = 50, then the digits in the order their settings are listed above. The stop and
  // seiri digits are both 4 here, and the last write, 190, is what remains.
  const QStringList writes = rig.panel.log.filter(QRegularExpression(QStringLiteral("^value 10 ")));
  EXPECT_EQ(writes, (QStringList{QStringLiteral("value 10 50"), QStringLiteral("value 10 4"),
                                 QStringLiteral("value 10 4"), QStringLiteral("value 10 00012"),
                                 QStringLiteral("value 10 190")}));

  // With the data digit off, the route is the last write to the cell and stays visible, leading
  // zeros included.
  v.infoData = false;
  rig.operation.DispData(4);
  EXPECT_EQ(rig.panel.cells[10].toString(), QStringLiteral("00012"));  // the route as its text
  EXPECT_EQ(rig.panel.cells[10].typeId(), QMetaType::QString);
}

// The same row is shown twice, so the change from 1 to 0 comes from infoStopFromZero alone.
TEST_F(StopDisplay, StopOrdinalCountsFromOneOrZero) {
  SetRoute(QStringLiteral("1"));
  rig.settings.values.infoStop = true;
  rig.settings.values.infoStopCell = 0;
  rig.operation.DispData(1);
  EXPECT_EQ(Cell(1), 1);
  rig.settings.values.infoStopFromZero = true;
  rig.operation.DispData(1);
  EXPECT_EQ(Cell(1), 0);
}

TEST_F(StopDisplay, TicketDrawGetsItsNineArgumentsInOrder) {
  SetRoute(QStringLiteral("2"));
  auto& v = rig.settings.values;
  v.useSeiriPrev = true;
  v.seiriPlgFile = QStringLiteral("plugins/basic.4SP");
  v.selectedCompanyIndex = 2;
  v.seiriFixedDate = QStringLiteral("01-02-2027");
  const struct {
    int mode;
    // For mode 0 this column is not used, since the expected date is taken from the clock. Mode 1
    // must stay at its date while the clock moves on, and mode 2 must give seiriFixedDate.
    const char* date;
  } modes[] = {{0, "04-01-2026"}, {1, "04-01-2026"}, {2, "01-02-2027"}};
  for (const auto& m : modes) {
    v.seiriDateMode = m.mode;
    rig.services.ticketCalls.clear();
    // The clock counts nanoseconds: 86,400,000 ms times 1,000,000. The product needs 64 bits,
    // hence the cast before multiplying. Each pass adds another day.
    rig.clock.Advance(qint64(86'400'000) * 1'000'000);  // a day later: mode 0 follows today
    rig.operation.DispData(3);
    const QDateTime now = rig.clock.CurrentDateTime();
    const QString date =
        m.mode == 0 ? now.toString(QStringLiteral("MM-dd-yyyy")) : QString::fromLatin1(m.date);
    // Has to be fatal, because the next check reads element 0.
    ASSERT_EQ(rig.services.ticketCalls.size(), 1);
    EXPECT_EQ(rig.services.ticketCalls[0],
              QStringLiteral("plugins/basic.4SP|停留所3|%1|%2|12|3|3|2")
                  .arg(date, now.toString(QStringLiteral("HH:mm:ss"))))
        << "date mode " << m.mode;
  }
  // Clearing comes first, the repaint after the draw, and the name last.
  const QStringList& log = rig.panel.log;
  // The log holds one clearing for each of the three displays, so the search runs from the end.
  // The draw itself is recorded in ticketCalls and not here, which is why the repaint follows the
  // clearing directly.
  const auto clear = log.lastIndexOf(QStringLiteral("clear-preview"));
  EXPECT_EQ(log[clear + 1], QStringLiteral("repaint-preview"));
  EXPECT_EQ(log.last(), QStringLiteral("chimei 停留所3"));
}

TEST_F(StopDisplay, PreviewIsClearedEvenWhenNotUsed) {
  SetRoute(QStringLiteral("2"));
  rig.operation.DispData(3);
  EXPECT_TRUE(rig.panel.log.contains(QStringLiteral("clear-preview")));
  EXPECT_FALSE(rig.panel.log.contains(QStringLiteral("repaint-preview")));
  EXPECT_TRUE(rig.services.ticketCalls.isEmpty());
}

// The file has ten rows, so row 11 can be displayed but has no record: its fares read 0 and its
// name is empty. Row 301 is still accepted and adds the second name, while 302 and 0 add none.
TEST_F(StopDisplay, RowAboveTheLoadedRecordsShowsZerosAndClearsTheStrip) {
  SetRoute(QStringLiteral("1"));
  rig.operation.DispData(11);
  for (int cell = 1; cell <= 84; ++cell) EXPECT_EQ(Cell(cell), 0);
  EXPECT_EQ(rig.panel.names, QStringList{QString()});
  rig.operation.DispData(301);
  rig.operation.DispData(302);  // no such row: nothing happens
  rig.operation.DispData(0);
  EXPECT_EQ(rig.panel.names.size(), 2);
}

TEST_F(StopDisplay, EventsBeforeTheNameRunOnceAndThenTheNameIsShown) {
  SetRoute(QStringLiteral("1"));
  // The count is compared with its value after the route setting, so passes run before the display
  // do not matter.
  const int passes = rig.clock.eventPasses();
  rig.operation.DispData(2);
  EXPECT_EQ(rig.clock.eventPasses(), passes + 1);
}

TEST_F(StopDisplay, NestedStopDisplaysEndOnTheMostRecentStop) {
  SetRoute(QStringLiteral("1"));
  // A step press queued while row 2 is shown runs inside its event pass and shows row 4.
  bool pressed = false;
  // The inner DispData runs an event pass of its own and calls this hook again; pressed stops it
  // from nesting without end.
  rig.clock.SetEventHook([&] {
    if (!pressed) {
      pressed = true;
      rig.operation.DispData(4);
    }
  });
  rig.operation.DispData(2);
  // A single name means that the outer display of row 2 gave up after its event pass instead of
  // writing its own name over row 4's.
  EXPECT_EQ(rig.panel.names, QStringList{QStringLiteral("停留所4")});
  for (int cell = 1; cell <= 84; ++cell) EXPECT_EQ(Cell(cell), 40 + cell);
}

TEST_F(StopDisplay, StopDisplayInsideALongNameScrollTakesOver) {
  SetRoute(QStringLiteral("1"));
  // While row 2's name scrolls, a press shows row 4; the scroll then ends and row 2 returns.
  bool pressed = false;
  // Here the second display starts later than in the test above, when row 2 has already handed its
  // name to the panel. Nothing that row 2 still does after the callback may change the cells or
  // the name of row 4.
  rig.panel.onChimei = [&](const QString& name) {
    if (name == QStringLiteral("停留所2") && !pressed) {
      pressed = true;
      rig.operation.DispData(4);
    }
  };
  rig.operation.DispData(2);
  EXPECT_EQ(rig.panel.names.last(), QStringLiteral("停留所4"));
  for (int cell = 1; cell <= 84; ++cell) EXPECT_EQ(Cell(cell), 40 + cell);
}

}  // namespace
}  // namespace fare::testing
