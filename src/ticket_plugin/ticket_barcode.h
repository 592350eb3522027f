// Barcode symbols of a ticket, encoded by libzint into a grid of modules.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include "ticket_plugin/ticket_plugin.h"

namespace ticket_plugin {

// One pixel per module, black a bar or a dark square, white a space; no quiet zone. A linear
// symbol is one row high.
struct BarcodeModules {
  QImage modules;  // null when the data cannot be encoded
  bool linear = true;
  QString error;  // libzint's reason when `modules` is null
};

// Encodes UTF-8 data; codabar data must begin and end with A to D, itf takes digits only.
BarcodeModules EncodeBarcode(Symbology symbology, const QByteArray& utf8Data);

// Where the modules land in the item's box: whole pixels per module, as many as fit, centred.
// Empty when not even one pixel per module fits.
QRect BarcodePlacement(const QRect& box, const BarcodeModules& symbol);

}  // namespace ticket_plugin
