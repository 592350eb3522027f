// The resource library's version box.
#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace ZoD4Ori {

// Shows `text` (lines ending in CR LF) in a modal box owned by `owner`; returns when it is closed.
// `kind` 1 is the program's version box, the only kind there is.
qint32 Call_dlg110(QWidget* owner, qint32 kind, const QString& text);

}  // namespace ZoD4Ori
