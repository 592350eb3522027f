// The ticket-plugin host of the resource library.
#include <QImage>

#include "zod4ori.h"

namespace ZoD4Ori {

qint32 Rz4_DrawSeiriken(const QString& pluginPath, QImage& surface, const QString& stopName,
                        const QString& dateText, const QString& timeText, qint32 route,
                        qint16 seiriNum, qint16 stopRow, qint16 companyIndex) {
  Q_UNUSED(pluginPath);
  Q_UNUSED(surface);
  Q_UNUSED(stopName);
  Q_UNUSED(dateText);
  Q_UNUSED(timeText);
  Q_UNUSED(route);
  Q_UNUSED(seiriNum);
  Q_UNUSED(stopRow);
  Q_UNUSED(companyIndex);
  // The host reads no ticket plugin format yet, so no plugin can be drawn: the result says so.
  return 0;
}

}  // namespace ZoD4Ori
