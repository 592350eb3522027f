// The resource library's ticket-plugin host and its date dialog.
#pragma once

#include <QString>
#include <QtGlobal>

#include "ticket_plugin/plg_info.h"

class QComboBox;
class QImage;
class QWidget;

namespace ZoD4Ori {

// The 16-byte date record the date dialog fills: eight 16-bit fields, year at byte 0, month at
// byte 2, day of the week (0 Sunday) at byte 4, day at byte 6, then the time of day.
struct DateRecord {
  qint16 Year = 0;
  qint16 Month = 0;
  qint16 DayOfWeek = 0;
  qint16 Day = 0;
  qint16 Hour = 0;
  qint16 Minute = 0;
  qint16 Second = 0;
  qint16 Milliseconds = 0;
};
static_assert(sizeof(DateRecord) == 16, "the date record is sixteen bytes");

// Each call reads the plugin from its path again; the program keeps no handle.

// Fills `info` and returns 1 for a valid plugin; 0 for anything else, leaving `info` as it was.
qint32 Rz4_GetPlgInfo(const QString& pluginPath, ticket_plugin::PlgInfo& info);

// Writes the plugin's remarks into a text box (a plain or rich text edit, a line edit or a
// label); 0 and nothing written when the plugin is not valid.
qint32 Rz4_SetPlgComment(const QString& pluginPath, QWidget* textBox);

// Adds the plugin's company names to the end of the list; 0 when the plugin is not valid.
qint32 Rz4_SetCorpAddList(const QString& pluginPath, QComboBox* list);

// Draws the ticket of one stop into `surface`; 1 when every item was drawn. A draw that fails
// part-way leaves what it drew.
qint32 Rz4_DrawSeiriken(const QString& pluginPath, QImage& surface, const QString& stopName,
                        const QString& dateText, const QString& timeText, qint32 route,
                        qint16 seiriNum, qint16 stopRow, qint16 companyIndex);

// The date dialog: a calendar opened on the record's date (today when the record is zero);
// nonzero with the record filled when the user confirms, 0 with it untouched when cancelled.
qint32 Call_dlg111(QWidget* owner, DateRecord& date);

}  // namespace ZoD4Ori
