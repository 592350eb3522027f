// Draws the items of a ticket plugin with QPainter, barcodes through the module grid of libzint.
#include "ticket_plugin/ticket_drawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "ticket_plugin/ticket_barcode.h"

namespace ticket_plugin {

namespace {

// Paints a ticket by walking the plugin's items in order, so later items cover earlier ones. Text
// and barcode items first have their templates expanded with the stop's fields and the company
// list; barcodes are then encoded, placed and painted as black runs. The helpers that change the
// painter's state save and restore it, so one item's font, clip or scale does not reach the next.
// The first barcode that cannot be drawn ends the walk with false.
QString Number(qint64 value, int width) {
  // The width is a minimum: 7 at width 3 gives "007", while 1234 keeps its four digits.
  return width > 0 ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'))
                   : QString::number(value);
}

void DrawText(const TextItem& item, const QString& text, QPainter& painter) {
  QFont font(FaceFamily(item.face));
  // A pixel size ties the characters to the item's coordinates instead of the device's dots per
  // inch.
  font.setPixelSize(item.size);
  font.setBold(item.bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetrics metrics(font);
  const int advance = metrics.horizontalAdvance(text);
  const QRect box(item.x, item.y, item.w, item.h);
  Qt::Alignment align = Qt::AlignVCenter;
  switch (item.align) {
    case TextAlign::Left:
      align |= Qt::AlignLeft;
      break;
    case TextAlign::Center:
      align |= Qt::AlignHCenter;
      break;
    case TextAlign::Right:
      align |= Qt::AlignRight;
      break;
  }
  painter.save();
  // Set before the translation and scaling below, so the clip stays the item's own box.
  painter.setClipRect(box);
  painter.setFont(font);
  painter.setPen(Qt::black);
  if (advance > item.w) {
    // A long stop name is condensed to the box, as a ticket printer narrows its characters.
    painter.translate(item.x, item.y);
    // An advance of 200 in a box 150 wide scales by 0.75 across and not at all in height. The text
    // is then laid out in 200 units, which land on the 150 pixels.
    painter.scale(double(item.w) / advance, 1.0);
    painter.drawText(QRect(0, 0, advance, item.h), align, text);
  } else {
    painter.drawText(box, align, text);
  }
  painter.restore();
}

bool DrawBarcode(const BarcodeItem& item, const QString& data, QPainter& painter) {
  const BarcodeModules symbol = EncodeBarcode(item.symbology, data.toUtf8());
  const QRect placed = BarcodePlacement(QRect(item.x, item.y, item.w, item.h), symbol);
  // Covers both data that could not be encoded and a box too small for one pixel per module.
  if (placed.isEmpty()) return false;
  const int columns = symbol.modules.width();
  const int rows = symbol.modules.height();
  // Divides without remainder, because the placement is a whole multiple of the module count. A
  // linear symbol has one row, so its module height is the full box height.
  const int moduleWidth = placed.width() / columns;
  const int moduleHeight = placed.height() / rows;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int row = 0; row < rows; ++row) {
    const QRgb* line = reinterpret_cast<const QRgb*>(symbol.modules.constScanLine(row));
    int column = 0;
    while (column < columns) {
      if (qGray(line[column]) >= 128) {
        ++column;
        continue;
      }
      // Adjacent dark modules become one rectangle: columns 3 to 5 at 2 pixels per module fill 6
      // pixels, starting 6 from the left edge.
      const int start = column;
      while (column < columns && qGray(line[column]) < 128) ++column;
      const int rowTop = placed.y() + row * moduleHeight;
      const int rowHeight = symbol.linear ? placed.height() : moduleHeight;
      painter.fillRect(placed.x() + start * moduleWidth, rowTop, (column - start) * moduleWidth,
                       rowHeight, Qt::black);
    }
  }
  painter.restore();
  return true;
}

}  // namespace

QString CompanyName(const QStringList& companies, qint16 companyIndex) {
  if (companies.isEmpty()) return QString();
  // No selection (-1) or an index past the end of the list falls back to the first company.
  if (companyIndex < 0 || companyIndex >= companies.size()) return companies.first();
  return companies.at(companyIndex);
}

QString ExpandTemplate(const TextTemplate& text, const TicketFields& fields,
                       const QStringList& companies) {
  QString out;
  for (const TemplatePart& part : text.parts) {
    // A part without a field is literal text; the width counts only for the numeric fields.
    if (!part.field) {
      out += part.literal;
      continue;
    }
    switch (*part.field) {
      case TicketField::Stop:
        out += fields.stopName;
        break;
      case TicketField::Date:
        out += fields.dateText;
        break;
      case TicketField::Time:
        out += fields.timeText;
        break;
      case TicketField::Route:
        out += Number(fields.route, part.width);
        break;
      case TicketField::Number:
        out += Number(fields.seiriNum, part.width);
        break;
      case TicketField::Row:
        out += Number(fields.stopRow, part.width);
        break;
      case TicketField::Company:
        out += CompanyName(companies, fields.companyIndex);
        break;
    }
  }
  return out;
}

QString FaceFamily(TextFace face) {
  switch (face) {
    case TextFace::Mincho:
      return QStringLiteral("IPAMincho");
    case TextFace::PGothic:
      return QStringLiteral("IPAPGothic");
    // Leaves the switch for the default below, which also serves a value outside the enumeration.
    case TextFace::Gothic:
      break;
  }
  return QStringLiteral("IPAGothic");
}

bool DrawTicket(const TicketPlugin& plugin, const TicketFields& fields, QPainter& painter) {
  painter.save();
  // Rules and bars stay crisp on whole pixels; only the characters are smoothed.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // Covers whatever was painted in this area before, so an earlier ticket does not show through.
  painter.fillRect(0, 0, plugin.info.PreviewWidth, plugin.info.PreviewHeight, Qt::white);
  bool drawn = true;
  for (const DrawItem& item : plugin.items) {
    if (const auto* text = std::get_if<TextItem>(&item)) {
      DrawText(*text, ExpandTemplate(text->text, fields, plugin.companies), painter);
    } else if (const auto* line = std::get_if<LineItem>(&item)) {
      // Qt draws a pen of width 0 as one pixel wide, whatever the painter's scale.
      painter.setPen(QPen(Qt::black, line->width, Qt::SolidLine, Qt::FlatCap));
      painter.drawLine(line->x1, line->y1, line->x2, line->y2);
    } else if (const auto* box = std::get_if<BoxItem>(&item)) {
      const QRect rect(box->x, box->y, box->w, box->h);
      // A filled box ignores its border width; an unfilled one with width 0 paints nothing.
      if (box->filled) painter.fillRect(rect, Qt::black);
      if (box->width > 0 && !box->filled) {
        const int w = box->width;
        // The border lies inside the box, so the box never reaches past the preview.
        painter.fillRect(rect.x(), rect.y(), rect.width(), w, Qt::black);
        // QRect::bottom() is the last row inside: with y 10, height 20 and border 2 it is 29, so
        // this strip covers rows 28 and 29. The right edge works the same way.
        painter.fillRect(rect.x(), rect.bottom() - w + 1, rect.width(), w, Qt::black);
        painter.fillRect(rect.x(), rect.y(), w, rect.height(), Qt::black);
        painter.fillRect(rect.right() - w + 1, rect.y(), w, rect.height(), Qt::black);
      }
    } else if (const auto* barcode = std::get_if<BarcodeItem>(&item)) {
      if (!DrawBarcode(*barcode, ExpandTemplate(barcode->data, fields, plugin.companies),
                       painter)) {
        // Items already painted stay on the surface and the rest are left out; the break still
        // reaches the restore below.
        drawn = false;
        break;
      }
    }
  }
  painter.restore();
  return drawn;
}

}  // namespace ticket_plugin
