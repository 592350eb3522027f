// The resource library of the product family: dialogs, the OS name and byte-string helpers (the
// ticket-plugin host is in zod4ori/ticket_host.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace ZoD4Ori {

// Byte count of a text already in code page 932.
qint32 LenB_ASCII(const QByteArray& cp932Text);

// At most `length` bytes of a code page 932 text from the 1-based byte `start`; empty past the end.
QByteArray MidB_ASCII(const QByteArray& cp932Text, qint32 start, qint32 length);

// The operating system's name as shown to the user; exactly "Windows Vista" turns speech off.
QString GetOsInfo();

// The digit-format dialog of a cell: edits zero mode, shift and zero fill; 1 when the user accepts.
qint32 Call_dlg100(QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero);

}  // namespace ZoD4Ori
