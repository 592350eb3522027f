// Drawing a ticket plugin's items with the values of one stop.
#pragma once

#include <QString>
#include <QStringList>

#include "ticket_plugin/ticket_plugin.h"

class QPainter;

namespace ticket_plugin {

// What the draw call hands over for one stop.
struct TicketFields {
  QString stopName;
  QString dateText;
  QString timeText;
  qint32 route = 0;
  qint16 seiriNum = 0;
  qint16 stopRow = 0;
  qint16 companyIndex = -1;  // −1: nothing selected
};

// The company printed for a list index: the first company when nothing (or no such entry) is
// selected, empty when the plugin names none.
QString CompanyName(const QStringList& companies, qint16 companyIndex);

// A template with its placeholders replaced by the stop's values.
QString ExpandTemplate(const TextTemplate& text, const TicketFields& fields,
                       const QStringList& companies);

// The font family that stands for a face of the plugin format.
QString FaceFamily(TextFace face);

// Draws every item in file order onto a white ticket; stops at the first item that cannot be
// drawn (a barcode its data does not fit) and returns false, leaving what it drew.
bool DrawTicket(const TicketPlugin& plugin, const TicketFields& fields, QPainter& painter);

}  // namespace ticket_plugin
