// The ticket-plugin host: every call reads and checks the plugin file, then answers from it.
#include "ticket_host.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/log_categories.h"
#include "ticket_plugin/ticket_drawing.h"
#include "ticket_plugin/ticket_plugin.h"

namespace ZoD4Ori {

// Answers the resource library's questions about a ticket plugin: its info, its remarks, its
// company names and its drawn ticket. Each call reads the file afresh through ReadTicketPluginFile
// and keeps nothing afterwards, so the calls need no order and a changed file shows at the next
// one. A refused plugin gives 0 before the caller's objects are touched.
qint32 Rz4_GetPlgInfo(const QString& pluginPath, ticket_plugin::PlgInfo& info) {
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPluginFile(pluginPath);
  if (!read.plugin) return 0;
  info = read.plugin->info;
  return 1;
}

qint32 Rz4_SetPlgComment(const QString& pluginPath, QWidget* textBox) {
  if (!textBox) return 0;
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPluginFile(pluginPath);
  if (!read.plugin) return 0;
  const QString& comment = read.plugin->comment;
  // QPlainTextEdit and QTextEdit are not related by inheritance, so each needs its own cast.
  if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox)) {
    plain->setPlainText(comment);
  } else if (auto* rich = qobject_cast<QTextEdit*>(textBox)) {
    rich->setPlainText(comment);
  } else if (auto* line = qobject_cast<QLineEdit*>(textBox)) {
    line->setText(comment);
  } else if (auto* label = qobject_cast<QLabel*>(textBox)) {
    label->setText(comment);
  } else {
    // A widget of another type gets 0 even though the plugin itself was read.
    return 0;
  }
  return 1;
}

qint32 Rz4_SetCorpAddList(const QString& pluginPath, QComboBox* list) {
  if (!list) return 0;
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPluginFile(pluginPath);
  if (!read.plugin) return 0;
  // Adding names selects none: an empty list would otherwise select its first new entry.
  const int selected = list->currentIndex();
  list->addItems(read.plugin->companies);
  // An index of -1, meaning no selection, is put back just as well as a real one.
  list->setCurrentIndex(selected);
  return 1;
}

qint32 Rz4_DrawSeiriken(const QString& pluginPath, QImage& surface, const QString& stopName,
                        const QString& dateText, const QString& timeText, qint32 route,
                        qint16 seiriNum, qint16 stopRow, qint16 companyIndex) {
  if (surface.isNull()) return 0;
  const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPluginFile(pluginPath);
  if (!read.plugin) {
    // The preview stays empty without a word; the reason is there for whoever asks.
    qCInfo(platform::lcPlugin, "%s", qUtf8Printable(read.error.ToText()));
    return 0;
  }
  QPainter painter(&surface);
  // Qt lets one painter at a time work on an image, so this one stays inactive if the surface is
  // already being painted.
  if (!painter.isActive()) return 0;
  const ticket_plugin::TicketFields fields{stopName, dateText, timeText,    route,
                                           seiriNum, stopRow,  companyIndex};
  return ticket_plugin::DrawTicket(*read.plugin, fields, painter) ? 1 : 0;
}

}  // namespace ZoD4Ori
