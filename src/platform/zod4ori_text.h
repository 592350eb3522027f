// The resource library's operations that need no window: byte-string helpers and the OS name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace ZoD4Ori {

// Byte count of a text already in code page 932.
qint32 LenB_ASCII(const QByteArray& cp932Text);

// At most `length` bytes of a code page 932 text from the 1-based byte `start`; empty past the end.
QByteArray MidB_ASCII(const QByteArray& cp932Text, qint32 start, qint32 length);

// The operating system's name as shown to the user; exactly "Windows Vista" turns speech off.
QString GetOsInfo();

}  // namespace ZoD4Ori
