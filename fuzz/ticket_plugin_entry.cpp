// Fuzz entry of the ticket plugin reader and its drawing.
#include <QImage>
#include <QPainter>

#include "fuzz_entries.h"
#include "zod4ori/ticket_drawing.h"
#include "zod4ori/ticket_plugin.h"

namespace fuzzing {

// A refused file says why; a read one keeps its preview and items inside the limits, reads back
// the same from what the writer makes of it, and draws. Only small previews are drawn, so that
// the fuzzer spends its time on the reader.
int TicketPluginEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const ticket::PluginReadResult read = ticket::ReadTicketPlugin(bytes);
  if (!read.plugin) {
    FUZZ_CHECK(!read.error.message.isEmpty());
    return 0;
  }
  const ticket::TicketPlugin& plugin = *read.plugin;
  FUZZ_CHECK(plugin.info.PreviewWidth >= 1 && plugin.info.PreviewWidth <= ticket::kMaxPreviewSide);
  FUZZ_CHECK(plugin.info.PreviewHeight >= 1 &&
             plugin.info.PreviewHeight <= ticket::kMaxPreviewSide);
  FUZZ_CHECK(plugin.items.size() <= ticket::kMaxDrawItems);
  const ticket::PluginReadResult again =
      ticket::ReadTicketPlugin(ticket::WriteTicketPlugin(plugin));
  FUZZ_CHECK(again.plugin.has_value());
  FUZZ_CHECK(*again.plugin == plugin);
  if (qint64(plugin.info.PreviewWidth) * plugin.info.PreviewHeight <= 256 * 256) {
    QImage image(plugin.info.PreviewWidth, plugin.info.PreviewHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    ticket::DrawTicket(plugin,
                       {QStringLiteral("停留所"), QStringLiteral("04-01-2008"),
                        QStringLiteral("14:05:09"), 12, 5, 6, 1},
                       painter);
  }
  return 0;
}

}  // namespace fuzzing
