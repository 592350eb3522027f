// Speed of the digit cells: a stop change redraws the panel's 84 four-position fare cells.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <memory>
#include <vector>

#include "controls/digit/degit_drawing.h"
#include "controls/digit/degit_format.h"
#include "controls/digit/m_degit.h"
#include "platform/panel_units.h"

namespace {

using platform::kPanelSize;
constexpr int kFareCells = platform::kFareCellCount;

// The reference of the cell figures: one copy of a whole panel-sized picture onto a window-like
// surface. The premultiplied picture copies as it is; the plain ARGB32 one is converted per pixel.
void BM_BlitFullPanel(benchmark::State& state) {
  const auto format = static_cast<QImage::Format>(state.range(0));
  QImage picture(kPanelSize, format);
  picture.fill(QColor(0x20, 0x20, 0x24));
  QImage surface(kPanelSize, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&surface);
    painter.drawImage(0, 0, picture);
    painter.end();
    benchmark::DoNotOptimize(surface.constBits());
  }
}
BENCHMARK(BM_BlitFullPanel)
    ->Arg(QImage::Format_ARGB32_Premultiplied)
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_ARGB32)
    ->ArgName("format");

std::vector<std::unique_ptr<digit::M_Degit>> MakeCells(qint16 style) {
  std::vector<std::unique_ptr<digit::M_Degit>> cells;
  for (int i = 0; i < kFareCells; ++i) {
    cells.push_back(std::make_unique<digit::M_Degit>());
    cells.back()->SetDegitStyle(style);
  }
  return cells;
}

// Every iteration gives every cell a new fare, as stepping to the next stop does.
void BM_Redraw84CellsWithNewFares(benchmark::State& state) {
  auto cells = MakeCells(static_cast<qint16>(state.range(0)));
  int stop = 0;
  for (auto _ : state) {
    ++stop;
    for (int i = 0; i < kFareCells; ++i) {
      cells[i]->SetValue(QVariant::fromValue(static_cast<qint16>((stop * 10 + i * 37) % 9990 + 1)));
    }
    benchmark::DoNotOptimize(cells.front()->Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * kFareCells);
}
BENCHMARK(BM_Redraw84CellsWithNewFares)->Arg(0)->Arg(1)->Arg(2)->ArgName("style");

// The same fares again: the cells see an unchanged drawing and leave their images alone.
void BM_Set84CellsToTheSameFares(benchmark::State& state) {
  auto cells = MakeCells(0);
  for (int i = 0; i < kFareCells; ++i) cells[i]->SetValue(QVariant::fromValue<qint16>(230));
  for (auto _ : state) {
    for (int i = 0; i < kFareCells; ++i) cells[i]->SetValue(QVariant::fromValue<qint16>(230));
  }
  state.SetItemsProcessed(state.iterations() * kFareCells);
}
BENCHMARK(BM_Set84CellsToTheSameFares);

// The lamp test: every segment of every cell lit, then every cell set to 0 (blank).
void BM_LampTestThenZero84Cells(benchmark::State& state) {
  auto cells = MakeCells(0);
  for (auto _ : state) {
    for (auto& cell : cells) cell->ResetDegit(true);
    for (auto& cell : cells) cell->SetValue(QVariant::fromValue<qint16>(0));
  }
  state.SetItemsProcessed(state.iterations() * kFareCells * 2);
}
BENCHMARK(BM_LampTestThenZero84Cells);

// One drawing into an image of a high-density screen.
void BM_RenderOneCellAtRatio2(benchmark::State& state) {
  digit::DegitDrawing drawing;
  drawing.shownText = QStringLiteral("1230");
  drawing.keta = 4;
  drawing.boldFace = true;
  drawing.cellWidth = 52;
  drawing.backColor = Qt::gray;
  drawing.unlitColor = Qt::lightGray;
  drawing.litColor = Qt::yellow;
  QImage image(104, 40, QImage::Format_RGB32);
  image.setDevicePixelRatio(2.0);
  for (auto _ : state) {
    digit::RenderDegit(image, drawing);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RenderOneCellAtRatio2);

// The formatting alone.
void BM_ShownText(benchmark::State& state) {
  const digit::DegitFormat format{4, 2, 3, 1};
  qint16 value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(digit::ShownText(QVariant::fromValue(value), format));
    value = static_cast<qint16>((value + 7) % 1000);
  }
}
BENCHMARK(BM_ShownText);

}  // namespace
