// The plugin host reads the plugin file at every call: its capability query and one ticket draw of
// the sample plugin, beside the bare file read and one copy of the preview image as references.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include "zod4ori/ticket_host.h"
#include "zod4ori/ticket_plugin.h"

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
    ticket::PlgInfo info{};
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

}  // namespace
