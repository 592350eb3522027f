// Fuzz entry of the fare table reader: the input is the route's file, set on the instant clock.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "fare/fare_failure.h"
#include "fare/fare_file.h"
#include "fare/fare_operation.h"
#include "fare/fare_table.h"
#include "fuzz_entries.h"
#include "platform/event_clock.h"

namespace fuzzing {
namespace {

// Ports that take every call and keep nothing but the enable count.
class QuietPorts final : public fare::PanelPort,
                         public fare::ControlPanelPort,
                         public fare::SoundPort,
                         public fare::TapePort,
                         public fare::TicketPort,
                         public fare::MessagePort {
 public:
  QString section;
  int enabled = 0;
  int messages = 0;

  void SetCellValue(int cell, const QVariant&) override { FUZZ_CHECK(cell >= 1 && cell <= 84); }
  void ResetCell(int cell, bool) override { FUZZ_CHECK(cell >= 1 && cell <= 84); }
  void SetChimei(const QString&) override {}
  void ClearTicketPreview() override {}
  void RepaintTicketPreview() override {}
  QString RouteEntryText(int) override { return QStringLiteral("12"); }
  QString SectionEntryText(int) override { return section; }
  void EnableStepControls() override { ++enabled; }
  bool DisplayCleared() const override { return false; }
  void SndPlay(const QString&, const QString&, qint16, qint16) override {}
  void TapeLoad(const QString&, const QString&) override {}
  qint32 Rz4_DrawSeiriken(const QString&, const QString&, const QString&, const QString&, qint32,
                          qint16, qint16 row, qint16) override {
    FUZZ_CHECK(row >= 1 && row <= fare::DataIo::kRowCount);
    return 0;
  }
  void ShowMessage(const QString& text) override {
    FUZZ_CHECK(!text.isEmpty());
    ++messages;
  }
};

// Every setting that reads a column of the table is on, at the last columns a file can hold.
fare::FixedFareSettings ReadingEverySetting(const QString& folder) {
  fare::FixedFareSettings settings;
  fare::FareSettingsValues& v = settings.values;
  v.fareDataDir = folder;
  v.infoStop = v.infoSeiri = v.infoRoute = v.infoData = true;
  v.infoStopCell = 80;
  v.infoSeiriCell = 81;
  v.infoRouteCell = 82;
  v.infoDataCell = 83;
  v.infoDataColumn = fare::FareRecord::kFareCount - 1;
  v.stepSoundByColumn = true;
  v.stepSoundColumn = 99;
  v.useSeiriPrev = true;
  v.lateNightFare = true;
  return settings;
}

// Runs one route setting at `section` and, when it loads, every step forward and back.
void SetAndStep(fare::FareOperation& operation, QuietPorts& ports, const QString& section) {
  ports.section = section;
  const int enabledBefore = ports.enabled;
  const int messagesBefore = ports.messages;
  operation.SetRoute(1);
  const fare::RouteState& route = operation.route();
  const bool loaded = ports.enabled != enabledBefore;
  // Either the route is set or the user is told why not, never both and never neither.
  FUZZ_CHECK(loaded != (ports.messages != messagesBefore));
  if (!loaded) return;
  FUZZ_CHECK(route.StartSection >= 1 && route.StartSection <= route.StopCount - 1);
  FUZZ_CHECK(route.CurStop == route.StartSection - 1);
  for (int step = 0; step < fare::DataIo::kRowCount; ++step) operation.StepStop(1);
  FUZZ_CHECK(route.CurStop + 1 <= fare::DataIo::kRowCount);
  for (int step = 0; step < fare::DataIo::kRowCount; ++step) operation.StepStop(0);
  FUZZ_CHECK(route.CurStop == 0);
}

// The file read whole, as faretool dump reads it: a refusal names a field and a byte inside the
// file or where it ends.
void ReadWhole(const std::uint8_t* data, std::size_t size) {
  QBuffer buffer;
  buffer.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  buffer.open(QIODevice::ReadOnly);
  try {
    fare::ReadFareFile(buffer);
  } catch (const fare::FareFileFailure& failure) {
    FUZZ_CHECK(!failure.error().field.isEmpty());
    FUZZ_CHECK(failure.error().offset >= 0 && failure.error().offset <= qint64(size));
  }
}

}  // namespace

int FareTableEntry(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  static QuietPorts ports;
  static fare::FixedFareSettings settings = ReadingEverySetting(folder.path());
  static platform::InstantEventClock clock;
  {
    QFile file(folder.filePath(QStringLiteral("12.hy3")));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
  }
  // A fresh operation per input, so no route survives from the input before.
  fare::FareOperation operation(fare::FarePorts{.panel = ports,
                                                .controlPanel = ports,
                                                .sound = ports,
                                                .tape = ports,
                                                .ticket = ports,
                                                .messages = ports,
                                                .settings = settings,
                                                .clock = clock});
  SetAndStep(operation, ports, QStringLiteral("1"));
  SetAndStep(operation, ports, QStringLiteral("300"));
  ReadWhole(data, size);
  return 0;
}

}  // namespace fuzzing
