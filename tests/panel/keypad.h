// Route setting as the user types it on the control panel's keypad.
#pragma once

#include <QPushButton>
#include <QString>

#include "panel/control_panel.h"

namespace panel_test {

// "系統", the route's digits, "区間", the section's digits, then "リセット" of the keypad frame.
inline void TypeRoute(panel::FrmCtl& ctl, const QString& route, const QString& section) {
  ctl.Key(panel::kKeyRoute)->click();
  for (QChar digit : route) ctl.Key(digit.digitValue())->click();
  ctl.Key(panel::kKeySection)->click();
  for (QChar digit : section) ctl.Key(digit.digitValue())->click();
  ctl.ResetButton(1)->click();
}

}  // namespace panel_test
