// Route setting and stop display.
#include "fare_operation.h"

#include <QBuffer>
#include <QFileInfo>

#include "fare_failure.h"
#include "fare_file.h"
#include "fare_rules.h"
#include "platform/file_open.h"

namespace fare {
namespace {

const QString& MessageNoFile() {
  static const QString text = QStringLiteral("指定した系統のデータがありません...");
  return text;
}
const QString& MessageCountZero() {
  static const QString text =
      QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
  return text;
}
const QString& MessageSectionTooLarge() {
  static const QString text = QStringLiteral(
      "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");
  return text;
}

// Rows past 301 fail in SetFareField; reading one more than that is enough to reach the failure.
constexpr int kRecordsKept = DataIo::kRowCount + 1;

}  // namespace

void FareOperation::SetRoute(int frame) {
  const FareSettings& settings = ports_.settings;
  const QString fareFolder = FolderText(settings.FareDataDir());
  const QString tapeFolder = FolderText(settings.TapeDataDir());

  ports_.sound.SndPlay(settings.RouteSetSound(), QStringLiteral("S1"), 0, 0);

  route_.RouteText = ports_.controlPanel.RouteEntryText(frame);
  route_.StartSection = StartSectionFromText(ports_.controlPanel.SectionEntryText(frame));

  const QString routeNumber = RouteNumberText(route_.RouteText);
  ports_.tape.TapeLoad(tapeFolder, routeNumber);

  try {
    // A folder that does not exist is a failure of its own, not a missing route.
    if (!fareFolder.isEmpty() && !QFileInfo(fareFolder).isDir()) {
      throw FareFailure(QStringLiteral("パスが見つかりません。(%1)").arg(fareFolder));
    }
    switch (LoadFareFile(fareFolder + routeNumber + QStringLiteral(".hy3"))) {
      case LoadResult::Loaded:
        break;
      case LoadResult::NoFile:
        ports_.messages.ShowMessage(MessageNoFile());
        return;
      case LoadResult::CountZero:
        ports_.messages.ShowMessage(MessageCountZero());
        return;
      case LoadResult::SectionTooLarge:
        ports_.messages.ShowMessage(MessageSectionTooLarge());
        return;
    }
  } catch (const FareFailure& failure) {
    ports_.messages.ShowMessage(failure.description());
    return;
  }

  ports_.panel.SetChimei(QStringLiteral("系統設定"));

  // The lamp test lights every segment of every fare cell before the fares appear.
  for (int cell = 1; cell <= kFareCellCount; ++cell) ports_.panel.ResetCell(cell, true);
  ports_.clock.ProcessPendingEvents();
  ports_.clock.Sleep(kLampTestMs);
  for (int cell = 1; cell <= kFareCellCount; ++cell) {
    ports_.panel.SetCellValue(cell, QVariant::fromValue<qint16>(0));
  }

  ports_.controlPanel.EnableStepControls();

  route_.RouteSetDate = settings.SeiriDateMode() == 2
                            ? settings.SeiriFixedDate()
                            : TicketDateText(ports_.clock.CurrentDateTime());

  DispData(static_cast<qint16>(route_.CurStop + 1));
}

FareOperation::LoadResult FareOperation::LoadFareFile(const QString& fileName) {
  // The file is closed when this returns or throws, before any message is shown.
  if (!QFileInfo(fileName).isFile()) return LoadResult::NoFile;
  // Read whole within the table's limit: a huge or swapped file is refused before it is read.
  platform::ReadFile file = platform::ReadOutsideFile(fileName, kMaxFareFileBytes);
  if (!file.bytes) {
    platform::FileError error = file.error;
    error.message = QStringLiteral("ファイルを開けません。(%1)").arg(file.error.ToText());
    throw FareFileFailure(std::move(error));
  }
  QBuffer buffer(&*file.bytes);
  buffer.open(QIODevice::ReadOnly);
  FareFileReader reader(buffer, fileName);
  const qint16 count = reader.ReadRecordCount();
  route_.StopCount = count;
  if (count == 0) return LoadResult::CountZero;
  // N − 1 cannot be formed for the smallest 16-bit count.
  if (count == std::numeric_limits<qint16>::min()) throw Overflow();
  if (count - 1 < route_.StartSection) return LoadResult::SectionTooLarge;

  route_.CurStop = static_cast<qint16>(route_.StartSection - 1);

  QList<FareRecord> records;
  records.reserve(std::min<int>(count, kRecordsKept));
  for (int i = 1; i <= count; ++i) {
    FareRecord record = reader.ReadRecord(i, count);
    if (records.size() < kRecordsKept) records.append(std::move(record));
  }

  dataIo_.ClearFareTable();
  for (int row = 1; row <= records.size(); ++row) {
    const FareRecord& record = records[row - 1];
    dataIo_.SetFareField(row, 1, record.StopName);
    dataIo_.SetFareField(row, 2, record.SeiriNum);
    for (int k = 1; k <= FareRecord::kFareCount; ++k)
      dataIo_.SetFareField(row, 2 + k, record.fare(k));
  }
  return LoadResult::Loaded;
}

void FareOperation::StepStop(int direction) {
  if (direction == 0) {
    if (route_.CurStop <= 0) return;
    --route_.CurStop;
  } else {
    // The table has 301 rows: a count that does not limit stepping (0 after a rejected file) must
    // not carry the display past them.
    if (route_.CurStop + 1 == route_.StopCount || route_.CurStop + 2 > DataIo::kRowCount) return;
    ++route_.CurStop;
  }
  const FareSettings& settings = ports_.settings;
  const qint16 row = static_cast<qint16>(route_.CurStop + 1);
  QString sound = settings.StepSound();
  bool play = true;
  if (settings.StepSoundByColumn()) {
    const int column = settings.StepSoundColumn() + 1;
    const int code =
        column >= 1 && column <= FareRecord::kFareCount ? dataIo_.FareTable(row).fare(column) : 0;
    play = code >= 1 && code <= 3;
    sound = settings.StepSoundByValue(code);
  }
  if (play) {
    ports_.sound.SndPlay(sound, QStringLiteral("S2"), settings.StepSoundSync() ? -1 : 0, 0);
  }
  DispData(row);
}

void FareOperation::SetInfoCell(int cellIndex, const QVariant& value) {
  const int cell = cellIndex + 1;
  if (cell < 1 || cell > kFareCellCount) return;  // no cell chosen
  ports_.panel.SetCellValue(cell, value);
}

void FareOperation::DispData(qint16 row) {
  if (row < 1 || row > DataIo::kRowCount) return;
  const quint64 generation = ++displayGeneration_;
  const FareSettings& settings = ports_.settings;
  // A copy: a route set from inside the event pass below may replace the table.
  const FareRecord record = dataIo_.FareTable(row);

  for (int cell = route_.StartSection; cell <= kFareCellCount; ++cell) {
    const bool lateNight = settings.LateNightFare();
    const qint16 fare = record.fare(cell);
    ports_.panel.SetCellValue(cell, QVariant::fromValue(lateNight ? LateNightFare(fare) : fare));
  }

  if (settings.InfoStop()) {
    const qint16 ordinal = settings.InfoStopFromZero() ? qint16(row - 1) : row;
    SetInfoCell(settings.InfoStopCell(), QVariant::fromValue(ordinal));
  }
  if (settings.InfoSeiri())
    SetInfoCell(settings.InfoSeiriCell(), QVariant::fromValue(record.SeiriNum));
  if (settings.InfoRoute()) SetInfoCell(settings.InfoRouteCell(), route_.RouteText);
  if (settings.InfoData()) {
    const int column = settings.InfoDataColumn() + 1;
    if (column >= 1 && column <= FareRecord::kFareCount) {
      SetInfoCell(settings.InfoDataCell(), QVariant::fromValue(record.fare(column)));
    }
  }

  const QDateTime now = ports_.clock.CurrentDateTime();
  QString dateText;
  switch (settings.SeiriDateMode()) {
    case 1:
      dateText = route_.RouteSetDate;
      break;
    case 2:
      dateText = settings.SeiriFixedDate();
      break;
    default:
      dateText = TicketDateText(now);
      break;
  }

  ports_.panel.ClearTicketPreview();
  if (settings.UseSeiriPrev()) {
    ports_.ticket.Rz4_DrawSeiriken(settings.SeiriPlgFile(), record.StopName, dateText,
                                   TicketTimeText(now), RouteNumberValue(route_.RouteText),
                                   record.SeiriNum, row,
                                   static_cast<qint16>(settings.SelectedCompanyIndex()));
    ports_.panel.RepaintTicketPreview();
  }

  ports_.clock.ProcessPendingEvents();
  // A stop display that ran inside the event pass has shown its own fares and name, and a
  // display clear pressed in during it leaves the strip empty.
  if (generation != displayGeneration_ || ports_.controlPanel.DisplayCleared()) return;
  emit StopShown(row);
  ports_.panel.SetChimei(record.StopName);
}

}  // namespace fare
