// The backlight state the options' reactions apply.
#include "settings/set_prop.h"

namespace settings {

qint16 BacklightToApply(qint16 selectedBacklight) {
  return selectedBacklight == kBacklightOff || selectedBacklight == kBacklightOn1
             ? selectedBacklight
             : static_cast<qint16>(kBacklightOn2);
}

}  // namespace settings
