// The program's window icon, drawn in code after the icon in packaging/.
#pragma once

#include <QIcon>

namespace panel {

QIcon ApplicationIcon();

}  // namespace panel
