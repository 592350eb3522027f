// Fuzz entry of the ticket plugin format: the reader, the writer and the drawing of a ticket.
#include <QImage>
#include <QPainter>

#include "fuzz_entries.h"
#include "ticket_plugin/ticket_drawing.h"
#include "ticket_plugin/ticket_plugin.h"

namespace fuzzing {

// A refused file says why and where; a read one keeps its preview, items and companies inside the
// limits, reads back the same from what the writer makes of it, and draws at the preview size it
// asks for (the largest preview a plugin may ask for is drawn too).
int TicketPluginEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(bytes);
  if (!read.plugin) {
    FUZZ_CHECK(!read.error.message.isEmpty());
    // The line it names is one the file has.
    FUZZ_CHECK(read.error.line >= 0 &&
               read.error.line <= bytes.count('\n') + bytes.count('\r') + 1);
    return 0;
  }
  const ticket_plugin::TicketPlugin& plugin = *read.plugin;
  FUZZ_CHECK(plugin.info.PreviewWidth >= 1 &&
             plugin.info.PreviewWidth <= ticket_plugin::kMaxPreviewSide);
  FUZZ_CHECK(plugin.info.PreviewHeight >= 1 &&
             plugin.info.PreviewHeight <= ticket_plugin::kMaxPreviewSide);
  FUZZ_CHECK(plugin.items.size() <= ticket_plugin::kMaxDrawItems);
  FUZZ_CHECK(plugin.companies.size() <= ticket_plugin::kMaxCompanies);

  const ticket_plugin::PluginReadResult again =
      ticket_plugin::ReadTicketPlugin(ticket_plugin::WriteTicketPlugin(plugin));
  FUZZ_CHECK(again.plugin.has_value());
  FUZZ_CHECK(*again.plugin == plugin);

  // The values of a stop at their widest: a long name, the largest numbers, and a company index
  // one past the list.
  QImage image(plugin.info.PreviewWidth, plugin.info.PreviewHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const ticket_plugin::TicketFields fields{QStringLiteral("ソラミネ駅前（北口）ロータリー"),
                                           QStringLiteral("04-01-2026"),
                                           QStringLiteral("09:30:15"),
                                           99999,
                                           32767,
                                           301,
                                           qint16(plugin.companies.size())};
  ticket_plugin::DrawTicket(plugin, fields, painter);
  return 0;
}

}  // namespace fuzzing
