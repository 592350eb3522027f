// The digit-format dialog of the resource library.
#include "zod4ori.h"

namespace ZoD4Ori {

qint32 Call_dlg100(QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero) {
  Q_UNUSED(owner);
  Q_UNUSED(keta);
  Q_UNUSED(zeroMode);
  Q_UNUSED(shift);
  Q_UNUSED(fillZero);
  return 0;  // cancelled: the values stay as they are
}

}  // namespace ZoD4Ori
