// Colours of the digit cell: 32-bit 0x00BBGGRR values (red in the low byte) and their QColor.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace digit {

// The high byte is ignored.
inline QColor ColorFromBgr(qint32 bgr) {
  const auto bits = static_cast<quint32>(bgr);
  return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                static_cast<int>((bits >> 16) & 0xFFu));
}

inline qint32 BgrFromColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<qint32>(static_cast<quint32>(rgb.red()) |
                             (static_cast<quint32>(rgb.green()) << 8) |
                             (static_cast<quint32>(rgb.blue()) << 16));
}

}  // namespace digit
