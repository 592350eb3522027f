// The resource library's dialogs and its ticket-plugin host (its byte-string helpers and the OS
// name, which need no window, are in platform/zod4ori_text.h).
#pragma once

#include <QString>
#include <QtGlobal>

class QImage;
class QWidget;

namespace ZoD4Ori {

// The digit-format dialog of a cell: edits zero mode, shift and zero fill; 1 when the user accepts.
qint32 Call_dlg100(QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero);

// Draws the boarding ticket of `pluginPath` into `surface`; the caller ignores the result.
qint32 Rz4_DrawSeiriken(const QString& pluginPath, QImage& surface, const QString& stopName,
                        const QString& dateText, const QString& timeText, qint32 route,
                        qint16 seiriNum, qint16 stopRow, qint16 companyIndex);

}  // namespace ZoD4Ori
