// The plugin host reads the plugin file at every call: its capability query and one ticket draw of
// the sample plugin, beside the bare file read and one copy of the preview image as references;
// then the draw of the sample and of the costliest plugins the drawing budget accepts.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include "ticket_plugin/ticket_drawing.h"
#include "ticket_plugin/ticket_plugin.h"
#include "zod4ori/ticket_host.h"

namespace {

QString SamplePlugin() { return QStringLiteral(SRM_SOURCE_DIR "/samples/tickets/seiriken.4SP"); }

// Reference: opening and reading the same file, without parsing it.
void BM_ReadPluginBytes(benchmark::State& state) {
  for (auto _ : state) {
    QFile file(SamplePlugin());
    file.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(file.readAll());
  }
}
BENCHMARK(BM_ReadPluginBytes);

void BM_Rz4_GetPlgInfo(benchmark::State& state) {
  for (auto _ : state) {
    ticket_plugin::PlgInfo info{};
    if (ZoD4Ori::Rz4_GetPlgInfo(SamplePlugin(), info) == 0) state.SkipWithError("refused");
    benchmark::DoNotOptimize(info);
  }
}
BENCHMARK(BM_Rz4_GetPlgInfo);

// Reference: painting the preview picture once from its kept image, as a repaint does.
void BM_CopyPreviewImage(benchmark::State& state) {
  QImage kept(200, 300, QImage::Format_RGB32);
  kept.fill(Qt::white);
  QImage screen(200, 300, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.drawImage(0, 0, kept);
  }
}
BENCHMARK(BM_CopyPreviewImage);

void BM_Rz4_DrawSeiriken(benchmark::State& state) {
  QImage preview(200, 300, QImage::Format_RGB32);
  qint16 number = 1;
  for (auto _ : state) {
    preview.fill(Qt::white);
    if (ZoD4Ori::Rz4_DrawSeiriken(SamplePlugin(), preview, QStringLiteral("営業所前"),
                                  QStringLiteral("04-01-2008"), QStringLiteral("14:05:09"), 12,
                                  number, 6, 1) == 0) {
      state.SkipWithError("not drawn");
    }
    number = qint16(number % 84 + 1);
  }
}
BENCHMARK(BM_Rz4_DrawSeiriken);

// A plugin of `count` equal items on the largest preview, as a user could write it.
QByteArray HeavyPlugin(const QString& item, int count, bool barcodes = false) {
  QString text = QStringLiteral(
                     "SRM4SP 1\n[info]\npreview = 2000 2000\ndate = 1\ntime = 1\nroute = 1\n"
                     "stop-name = 1\nbarcode = %1\nbarcode-count = %2\nhighest-route = 999\n"
                     "route-method = 0\nstop-range = 1 301\ncompany-switching = 0\n[draw]\n")
                     .arg(barcodes ? 1 : 0)
                     .arg(barcodes ? count : 0);
  for (int i = 0; i < count; ++i) text += item + QLatin1Char('\n');
  return text.toUtf8();
}

// The most items of one kind that the drawing budget accepts.
QByteArray CostliestPlugin(const QString& item, bool barcodes = false) {
  int count = 1;
  while (count < ticket_plugin::kMaxDrawItems &&
         ticket_plugin::ReadTicketPlugin(HeavyPlugin(item, count + 1, barcodes)).plugin) {
    ++count;
  }
  return HeavyPlugin(item, count, barcodes);
}

void DrawPlugin(benchmark::State& state, const QByteArray& bytes) {
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(bytes);
  if (!read.plugin) {
    state.SkipWithError(read.error.ToText().toUtf8().constData());
    return;
  }
  QImage preview(read.plugin->info.PreviewWidth, read.plugin->info.PreviewHeight,
                 QImage::Format_RGB32);
  const ticket_plugin::TicketFields fields{QStringLiteral("ソラミネ駅前"),
                                           QStringLiteral("04-01-2008"),
                                           QStringLiteral("14:05:09"),
                                           12,
                                           5,
                                           6,
                                           0};
  for (auto _ : state) {
    QPainter painter(&preview);
    ticket_plugin::DrawTicket(*read.plugin, fields, painter);
  }
  state.counters["items"] = double(read.plugin->items.size());
  state.counters["cost"] = double(ticket_plugin::DrawCost(*read.plugin));
}

void BM_DrawSamplePlugin(benchmark::State& state) {
  QFile file(SamplePlugin());
  file.open(QIODevice::ReadOnly);
  DrawPlugin(state, file.readAll());
}
BENCHMARK(BM_DrawSamplePlugin)->Unit(benchmark::kMillisecond);

// The costliest plugins the budget accepts, one per kind of item; each must draw in under 8 ms.
void BM_DrawCostliestTextPlugin(benchmark::State& state) {
  const int size = int(state.range(0));
  DrawPlugin(state,
             CostliestPlugin(QStringLiteral("text x=0 y=0 w=2000 h=%1 size=%1 text=WW").arg(size)));
}
BENCHMARK(BM_DrawCostliestTextPlugin)
    ->Arg(12)
    ->Arg(40)
    ->Arg(100)
    ->Arg(300)
    ->Arg(240)
    ->Unit(benchmark::kMillisecond);

void BM_DrawCostliestStopNamePlugin(benchmark::State& state) {
  DrawPlugin(state, CostliestPlugin(QStringLiteral(
                        "text x=0 y=0 w=2000 h=100 size=100 weight=bold face=mincho text={stop}")));
}
BENCHMARK(BM_DrawCostliestStopNamePlugin)->Unit(benchmark::kMillisecond);

void BM_DrawCostliestBoxPlugin(benchmark::State& state) {
  DrawPlugin(state, CostliestPlugin(QStringLiteral("box x=0 y=0 w=2000 h=2000 width=0 fill=yes")));
}
BENCHMARK(BM_DrawCostliestBoxPlugin)->Unit(benchmark::kMillisecond);

void BM_DrawCostliestLinePlugin(benchmark::State& state) {
  DrawPlugin(state, CostliestPlugin(QStringLiteral("line x1=0 y1=0 x2=1999 y2=1999 width=100")));
}
BENCHMARK(BM_DrawCostliestLinePlugin)->Unit(benchmark::kMillisecond);

void BM_DrawCostliestBarcodePlugin(benchmark::State& state) {
  DrawPlugin(state, CostliestPlugin(QStringLiteral("barcode x=0 y=0 w=2000 h=2000 "
                                                   "symbology=qrcode data={stop}{route}{number}"),
                                    true));
}
BENCHMARK(BM_DrawCostliestBarcodePlugin)->Unit(benchmark::kMillisecond);

}  // namespace
