// Encodes barcodes through libzint, one fresh symbol per encoding.
#include "ticket_plugin/ticket_barcode.h"

#include <zint.h>

#include <memory>

namespace ticket_plugin {

namespace {

// Turns data into a grid with one pixel per module, then works out where that grid fits in an
// item's box. The table maps each symbology to its libzint id and says whether it is linear, which
// decides both the rows kept and the way the box is filled. Failures come back as a null image
// with an error text, and placement turns a null image into an empty rectangle.
struct ZintSymbology {
  Symbology symbology;
  int zintId;
  bool linear;
};
constexpr ZintSymbology kZintSymbologies[] = {
    {Symbology::Codabar, BARCODE_CODABAR, true}, {Symbology::Code39, BARCODE_CODE39, true},
    {Symbology::Itf, BARCODE_C25INTER, true},    {Symbology::Code128, BARCODE_CODE128, true},
    {Symbology::QrCode, BARCODE_QRCODE, false},
};

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

BarcodeModules EncodeBarcode(Symbology symbology, const QByteArray& utf8Data) {
  const ZintSymbology* entry = nullptr;
  for (const ZintSymbology& candidate : kZintSymbologies) {
    if (candidate.symbology == symbology) entry = &candidate;
  }
  BarcodeModules result;
  if (!entry) {
    result.error = QStringLiteral("unknown symbology");
    return result;
  }
  // Set before the data checks, so results that carry an error for a known symbology still tell
  // its kind.
  result.linear = entry->linear;
  if (utf8Data.isEmpty()) {
    result.error = QStringLiteral("no data");
    return result;
  }
  // The deleter frees the symbol and its bitmap on every return below.
  const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) {
    result.error = QStringLiteral("out of memory");
    return result;
  }
  symbol->symbology = entry->zintId;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;
  symbol->whitespace_width = 0;
  symbol->border_width = 0;
  // At scale 0.5 libzint draws one pixel per module; a linear symbol then needs one row only.
  symbol->scale = 0.5f;
  symbol->height = 1.0f;
  const int code = ZBarcode_Encode_and_Buffer(
      symbol.get(), reinterpret_cast<const unsigned char*>(utf8Data.constData()),
      int(utf8Data.size()), 0);
  // Codes below ZINT_ERROR are warnings, and the symbol is still used.
  if (code >= ZINT_ERROR || !symbol->bitmap || symbol->bitmap_width <= 0 ||
      symbol->bitmap_height <= 0) {
    result.error = QString::fromLatin1(symbol->errtxt);
    if (result.error.isEmpty()) result.error = QStringLiteral("cannot be encoded");
    return result;
  }
  // The rows of a linear symbol are alike, so the first one is enough.
  const int height = entry->linear ? 1 : symbol->bitmap_height;
  const QImage bitmap(symbol->bitmap, symbol->bitmap_width, height, symbol->bitmap_width * 3,
                      QImage::Format_RGB888);
  // `bitmap` only wraps libzint's buffer; converting to another format makes a copy that outlives
  // the symbol.
  result.modules = bitmap.convertToFormat(QImage::Format_RGB32);
  return result;
}

QRect BarcodePlacement(const QRect& box, const BarcodeModules& symbol) {
  if (symbol.modules.isNull()) return {};
  const int columns = symbol.modules.width();
  const int rows = symbol.modules.height();
  if (symbol.linear) {
    // Integer division keeps the bars equally wide: 95 columns in a box 200 wide get 2 pixels
    // each, 190 in all, starting 5 pixels in.
    const int module = box.width() / columns;
    if (module < 1) return {};
    const int width = module * columns;
    return {box.x() + (box.width() - width) / 2, box.y(), width, box.height()};
  }
  // Modules must stay square, so the tighter side decides: 25 by 25 modules in a 100 by 60 box get
  // 2 pixels, not 4.
  const int module = std::min(box.width() / columns, box.height() / rows);
  if (module < 1) return {};
  const int width = module * columns;
  const int height = module * rows;
  return {box.x() + (box.width() - width) / 2, box.y() + (box.height() - height) / 2, width,
          height};
}

}  // namespace ticket_plugin
