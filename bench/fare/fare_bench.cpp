// Loading a full fare table file, and one stop display on a recording panel.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fare/fake_fare_ports.h"

namespace {

using namespace fare;
using namespace fare::testing;

// Keeps what the cells and the strip show, nothing more, so the figure is the fare logic's.
class ValuePanel final : public PanelPort {
 public:
  std::array<QVariant, 85> cells{};
  QString name;
  void SetCellValue(int cell, const QVariant& value) override { cells[size_t(cell)] = value; }
  void ResetCell(int cell, bool lit) override { cells[size_t(cell)] = lit ? -1 : 0; }
  void SetChimei(const QString& text) override { name = text; }
  void ClearTicketPreview() override {}
  void RepaintTicketPreview() override {}
};

struct BenchRig : BasicFareRig<ValuePanel> {
  BenchRig() {
    WriteFile(QStringLiteral("12.hy3"), MadeFareFile(301));
    controlPanel.routeText[0] = QStringLiteral("12");
    controlPanel.sectionText[0] = QStringLiteral("1");
  }
};

void BM_ReadFareFile301(benchmark::State& state) {
  const QByteArray bytes = MadeFareFile(301);
  for (auto _ : state) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(ReadFareFile(buffer));
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadFareFile301);

// The reference of the reader: the same bytes read and cut into records by a plain loop, names
// kept as their bytes.
struct PlainRecord {
  std::string nameBytes;
  qint16 seiriNum = 0;
  std::array<qint16, FareRecord::kFareCount> fares{};
};

std::vector<PlainRecord> PlainReadAndParse(QIODevice& device) {
  const QByteArray bytes = device.readAll();
  const char* at = bytes.constData();
  const char* end = at + bytes.size();
  const auto int16 = [&at] {
    qint16 value;
    std::memcpy(&value, at, 2);
    at += 2;
    return value;
  };
  std::vector<PlainRecord> records;
  if (end - at < 2) return records;
  const qint16 count = int16();
  records.reserve(size_t(std::max<qint16>(count, 0)));
  for (int i = 0; i < count && end - at >= 2; ++i) {
    const auto length = static_cast<quint16>(int16());
    if (end - at < length + 2 + 2 * FareRecord::kFareCount) break;
    PlainRecord& record = records.emplace_back();
    record.nameBytes.assign(at, length);
    at += length;
    record.seiriNum = int16();
    std::memcpy(record.fares.data(), at, 2 * FareRecord::kFareCount);
    at += 2 * FareRecord::kFareCount;
  }
  return records;
}

void BM_PlainReadAndParse301(benchmark::State& state) {
  const QByteArray bytes = MadeFareFile(301);
  for (auto _ : state) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(PlainReadAndParse(buffer));
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainReadAndParse301);

// The whole route setting on a 301-record file: open, read, fill the table, lamp test, start stop.
void BM_SetRoute301(benchmark::State& state) {
  BenchRig rig;
  for (auto _ : state) rig.operation.SetRoute(0);
  if (!rig.services.messages.isEmpty()) state.SkipWithError("route setting failed");
}
BENCHMARK(BM_SetRoute301);

void BM_DispData(benchmark::State& state) {
  BenchRig rig;
  rig.operation.SetRoute(0);
  rig.settings.values.lateNightFare = state.range(0) != 0;
  rig.settings.values.infoRoute = true;
  rig.settings.values.useSeiriPrev = true;
  qint16 row = 1;
  for (auto _ : state) {
    rig.operation.DispData(row);
    row = static_cast<qint16>(row % 300 + 1);
  }
}
BENCHMARK(BM_DispData)->Arg(0)->Arg(1);

}  // namespace
