// The ticket plugin file (.4SP): its model, its one reader and its one writer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "platform/file_error.h"
#include "ticket_plugin/plg_info.h"

namespace ticket_plugin {

// Files larger than this are refused before they are read.
constexpr qint64 kMaxPluginFileBytes = 1024 * 1024;
constexpr int kMaxPreviewSide = 2000;
constexpr int kPluginFormatVersion = 1;
constexpr int kMaxDrawItems = 512;
constexpr int kMaxCompanies = 64;
constexpr int kMaxCompanyNameChars = 64;

// The drawing budget of one ticket, in units of about one pixel filled. A character costs its
// square of pixels times kTextCostPerPixel, because drawing its outline costs that much more than
// a fill, and every item a fixed share for setting it up (a text's font most of all); a plugin
// over the budget is refused, so every accepted ticket draws in a few milliseconds.
constexpr qint64 kTextCostPerPixel = 64;
constexpr qint64 kTextItemCost = 64'000;
constexpr qint64 kOtherItemCost = 4'000;
constexpr qint64 kMaxDrawCost = 20'000'000;
// Stop names are counted at this many characters; a longer name is condensed into the same box.
constexpr int kCostedStopNameChars = 64;

// A value the draw call supplies, named in a template as {stop}, {date}, {route:3} ...
enum class TicketField { Stop, Date, Time, Route, Number, Row, Company };

// One piece of a text or barcode template: literal text, or a field, zero-padded to `width`
// digits when it is a number and `width` > 0.
struct TemplatePart {
  QString literal;
  std::optional<TicketField> field;
  int width = 0;

  friend bool operator==(const TemplatePart&, const TemplatePart&) = default;
};

struct TextTemplate {
  QString source;  // as written in the file
  QList<TemplatePart> parts;

  friend bool operator==(const TextTemplate&, const TextTemplate&) = default;
};

enum class TextFace { Gothic, Mincho, PGothic };
enum class TextAlign { Left, Center, Right };

struct TextItem {
  int x = 0, y = 0, w = 0, h = 0;
  int size = 0;  // pixel size of the face
  bool bold = false;
  TextAlign align = TextAlign::Left;
  TextFace face = TextFace::Gothic;
  TextTemplate text;

  friend bool operator==(const TextItem&, const TextItem&) = default;
};

struct LineItem {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width = 1;

  friend bool operator==(const LineItem&, const LineItem&) = default;
};

struct BoxItem {
  int x = 0, y = 0, w = 0, h = 0;
  int width = 1;  // border width; 0 with `filled` gives a solid box
  bool filled = false;

  friend bool operator==(const BoxItem&, const BoxItem&) = default;
};

enum class Symbology { Codabar, Code39, Itf, Code128, QrCode };

struct BarcodeItem {
  int x = 0, y = 0, w = 0, h = 0;
  Symbology symbology = Symbology::Code128;
  TextTemplate data;

  friend bool operator==(const BarcodeItem&, const BarcodeItem&) = default;
};

using DrawItem = std::variant<TextItem, LineItem, BoxItem, BarcodeItem>;

struct TicketPlugin {
  PlgInfo info;
  QString comment;  // the remarks, lines joined by LF
  QStringList companies;
  QList<DrawItem> items;

  friend bool operator==(const TicketPlugin&, const TicketPlugin&) = default;
};

struct PluginReadResult {
  std::optional<TicketPlugin> plugin;
  // Set when `plugin` is empty: the file (when read from one), the 1-based line (0 for the file as
  // a whole), the field and why, as in "line 12, size: not a number: 'abc'".
  platform::FileError error;
};

// What drawing one item costs at the widest values of its placeholders, and a whole ticket
// (the white preview included); the reader refuses a plugin whose ticket costs over kMaxDrawCost.
qint64 DrawItemCost(const DrawItem& item);
qint64 DrawCost(const TicketPlugin& plugin);

// Reads a whole plugin file, UTF-8 (with or without a byte-order mark) or code page 932.
PluginReadResult ReadTicketPlugin(const QByteArray& bytes);

// Reads the plugin at `path`, refusing a missing file and one over kMaxPluginFileBytes unread.
PluginReadResult ReadTicketPluginFile(const QString& path);

// Writes a plugin as UTF-8 text with LF line ends, in the canonical order; reading it back gives
// the same plugin.
QByteArray WriteTicketPlugin(const TicketPlugin& plugin);

// The names of symbologies and faces as the file writes them.
QString SymbologyName(Symbology symbology);

}  // namespace ticket_plugin
