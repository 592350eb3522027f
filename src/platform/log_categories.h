// The program's logging categories. They say nothing unless switched on with QT_LOGGING_RULES,
// for example QT_LOGGING_RULES="srm.sound.debug=true" (or "srm.*=true" for all of them).
#pragma once

#include <QLoggingCategory>

namespace platform {

Q_DECLARE_LOGGING_CATEGORY(lcSound)     // "srm.sound": sound files, outputs, GStreamer's own
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)    // "srm.speech": the speech engine and the dictionary
Q_DECLARE_LOGGING_CATEGORY(lcSettings)  // "srm.settings": the settings files
Q_DECLARE_LOGGING_CATEGORY(lcPlugin)    // "srm.plugin": ticket plugins
Q_DECLARE_LOGGING_CATEGORY(lcImport)    // "srm.import": timetable feeds

}  // namespace platform
