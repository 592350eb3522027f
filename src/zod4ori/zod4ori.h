// The resource library: its dialogs and the ticket-plugin host. This header holds the digit-format
// dialog; the version box is in zod4ori_dlg110.h, the file, folder and colour dialogs in
// rz3_dialogs.h, the plugin host and the date dialog in ticket_host.h, the plugin format in
// ticket_plugin.h. The byte-string helpers and the OS name, which need no window, are in
// platform/zod4ori_text.h.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace ZoD4Ori {

// The digit-format dialog of a cell: edits zero mode, shift and zero fill; 1 when the user accepts.
qint32 Call_dlg100(QWidget* owner, qint16 keta, qint16& zeroMode, qint16& shift, qint16& fillZero);

}  // namespace ZoD4Ori
