// Recording fakes of the fare logic's ports, and fare table files made for tests.
#pragma once

#include <QBuffer>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <functional>

#include "fare/fare_file.h"
#include "fare/fare_operation.h"
#include "platform/event_clock.h"
#include "support/test_files.h"

namespace fare::testing {

// The messages of route setting, as the user reads them.
inline const QString kNoFile = QStringLiteral("指定した系統のデータがありません...");
inline const QString kCountZero =
    QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
inline const QString kSectionTooLarge = QStringLiteral(
    "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");

// The panel as the fare logic sees it: what each cell and the strip show, and every call in order.
class RecordingPanel final : public PanelPort {
 public:
  std::array<QVariant, 85> cells{};  // cells[1..84]
  QStringList log;
  QStringList names;  // every stop name shown, in order

  void SetCellValue(int cell, const QVariant& value) override {
    cells[static_cast<size_t>(cell)] = value;
    log << QStringLiteral("value %1 %2").arg(cell).arg(value.toString());
  }
  void ResetCell(int cell, bool lit) override {
    cells[static_cast<size_t>(cell)] = lit ? QStringLiteral("8888") : QString();
    log << QStringLiteral("reset %1 %2").arg(cell).arg(lit ? "lit" : "blank");
  }
  void SetChimei(const QString& name) override {
    names << name;
    log << QStringLiteral("chimei ") + name;
    if (onChimei) onChimei(name);
  }
  void ClearTicketPreview() override { log << QStringLiteral("clear-preview"); }
  void RepaintTicketPreview() override { log << QStringLiteral("repaint-preview"); }

  std::function<void(const QString&)> onChimei;
};

class FakeControlPanel final : public ControlPanelPort {
 public:
  std::array<QString, 2> routeText;
  std::array<QString, 2> sectionText;
  int enableCount = 0;
  bool displayCleared = false;

  QString RouteEntryText(int frame) override { return routeText[static_cast<size_t>(frame)]; }
  QString SectionEntryText(int frame) override { return sectionText[static_cast<size_t>(frame)]; }
  void EnableStepControls() override { ++enableCount; }
  bool DisplayCleared() const override { return displayCleared; }
};

// Sound, tape, ticket and messages all land in one ordered log.
class RecordingServices final : public SoundPort,
                                public TapePort,
                                public TicketPort,
                                public MessagePort {
 public:
  QStringList log;
  QStringList messages;
  QStringList ticketCalls;

  void SndPlay(const QString& file, const QString& alias, qint16 sync, qint16 wait) override {
    log << QStringLiteral("sound %1 %2 %3 %4").arg(file, alias).arg(sync).arg(wait);
  }
  void TapeLoad(const QString& folder, const QString& route) override {
    log << QStringLiteral("tape %1|%2").arg(folder, route);
  }
  qint32 Rz4_DrawSeiriken(const QString& plugin, const QString& stop, const QString& date,
                          const QString& time, qint32 route, qint16 seiri, qint16 row,
                          qint16 company) override {
    ticketCalls << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(plugin, stop, date, time)
                       .arg(route)
                       .arg(seiri)
                       .arg(row)
                       .arg(company);
    return 1;
  }
  void ShowMessage(const QString& text) override {
    messages << text;
    log << QStringLiteral("message ") + text;
  }
};

// A fare operation wired to the fakes, with a fare data folder of its own.
template <class Panel>
struct BasicFareRig {
  QTemporaryDir folder;
  Panel panel;
  FakeControlPanel controlPanel;
  RecordingServices services;
  FixedFareSettings settings;
  platform::InstantEventClock clock;
  FareOperation operation{FarePorts{.panel = panel,
                                    .controlPanel = controlPanel,
                                    .sound = services,
                                    .tape = services,
                                    .ticket = services,
                                    .messages = services,
                                    .settings = settings,
                                    .clock = clock}};

  BasicFareRig() {
    settings.values.fareDataDir = folder.path();
    settings.values.routeSetSound = QStringLiteral("set.wav");
  }

  void WriteFile(const QString& name, const QByteArray& bytes) {
    testsupport::WriteTestFile(folder.path(), name, bytes);
  }

  void SetRoute(const QString& route, const QString& section, int frame = 1) {
    controlPanel.routeText[static_cast<size_t>(frame)] = route;
    controlPanel.sectionText[static_cast<size_t>(frame)] = section;
    operation.SetRoute(frame);
  }
};

using FareRig = BasicFareRig<RecordingPanel>;

// Record r (1-based) of a made-up route: name "停留所r", ticket number r, value k = 10·r + k.
inline FareRecord MadeRecord(int r) {
  FareRecord record;
  record.StopName = QStringLiteral("停留所%1").arg(r);
  record.SeiriNum = static_cast<qint16>(r);
  for (int k = 1; k <= FareRecord::kFareCount; ++k) {
    record.Fare[static_cast<size_t>(k - 1)] = static_cast<qint16>(10 * r + k);
  }
  return record;
}

// Sets route 7 of `count` stops, "停留所r旧", at section 2, so a refused route shows what it left
// alone; returns its records and leaves the logs empty.
template <class Rig>
QList<FareRecord> SetOldRoute(Rig& rig, int count) {
  QList<FareRecord> old;
  for (int r = 1; r <= count; ++r) {
    FareRecord record = MadeRecord(r);
    record.StopName += QStringLiteral("旧");
    old << record;
  }
  rig.WriteFile(QStringLiteral("7.hy3"), FareFileBytes(old));
  rig.SetRoute(QStringLiteral("7"), QStringLiteral("2"));
  rig.services.log.clear();
  rig.panel.log.clear();
  return old;
}

inline QByteArray MadeFareFile(int count) {
  QList<FareRecord> records;
  for (int r = 1; r <= count; ++r) records << MadeRecord(r);
  return FareFileBytes(records);
}

// A file whose count field says `count`, followed by the given record bytes.
inline QByteArray WithCount(qint16 count, const QByteArray& recordBytes = {}) {
  QByteArray bytes(2, '\0');
  bytes[0] = static_cast<char>(count & 0xFF);
  bytes[1] = static_cast<char>((count >> 8) & 0xFF);
  return bytes + recordBytes;
}

}  // namespace fare::testing
