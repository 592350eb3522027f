// The logging categories, silent below the critical level until the user's rules switch them on.
#include "platform/log_categories.h"

namespace platform {

Q_LOGGING_CATEGORY(lcSound, "srm.sound", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSpeech, "srm.speech", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSettings, "srm.settings", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcPlugin, "srm.plugin", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcImport, "srm.import", QtCriticalMsg)

}  // namespace platform
