// The byte-string helpers and the OS name of the resource library (QtCore only).
#include "zod4ori_text.h"

#include <QSysInfo>

namespace ZoD4Ori {

qint32 LenB_ASCII(const QByteArray& cp932Text) { return static_cast<qint32>(cp932Text.size()); }

QByteArray MidB_ASCII(const QByteArray& cp932Text, qint32 start, qint32 length) {
  if (start < 1 || length <= 0 || start > cp932Text.size()) return {};
  return cp932Text.mid(start - 1, length);
}

QString GetOsInfo() { return QSysInfo::prettyProductName(); }

}  // namespace ZoD4Ori
