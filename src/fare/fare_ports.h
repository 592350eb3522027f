// The small interfaces through which the fare logic reaches the panel, sound, tape and messages.
#pragma once

#include <QString>
#include <QVariant>

namespace fare {

// The fare panel: 84 fare cells, the stop-name strip and the ticket preview.
class PanelPort {
 public:
  virtual ~PanelPort() = default;
  // Degit(cell).Value = value, cell 1 to 84.
  virtual void SetCellValue(int cell, const QVariant& value) = 0;
  // Degit(cell).ResetDegit(lit): every segment lit, or blank.
  virtual void ResetCell(int cell, bool lit) = 0;
  // Shows a stop name; returns when the scroll of a long name has ended.
  virtual void SetChimei(const QString& name) = 0;
  virtual void ClearTicketPreview() = 0;
  virtual void RepaintTicketPreview() = 0;
};

// The control panel's route entry and its step controls.
class ControlPanelPort {
 public:
  virtual ~ControlPanelPort() = default;
  // Frame 0 is the digit lists, frame 1 the keypad.
  virtual QString RouteEntryText(int frame) = 0;
  virtual QString SectionEntryText(int frame) = 0;
  // "データ戻し", "データ送り" and "表示消去" become usable.
  virtual void EnableStepControls() = 0;
  // True while "表示消去" is pressed in: nothing may be drawn on the cleared display.
  virtual bool DisplayCleared() const = 0;
};

class SoundPort {
 public:
  virtual ~SoundPort() = default;
  virtual void SndPlay(const QString& fileName, const QString& alias, qint16 sync,
                       qint16 waitMs) = 0;
};

class TapePort {
 public:
  virtual ~TapePort() = default;
  virtual void TapeLoad(const QString& folderText, const QString& routeNumber) = 0;
};

// The ticket draw of the resource library into the ticket preview, whose picture the adapter
// owns; its result is not used.
class TicketPort {
 public:
  virtual ~TicketPort() = default;
  virtual qint32 Rz4_DrawSeiriken(const QString& pluginPath, const QString& stopName,
                                  const QString& dateText, const QString& timeText, qint32 route,
                                  qint16 seiriNum, qint16 stopRow, qint16 companyIndex) = 0;
};

// A message box with one OK button and the application title; returns when it is closed.
class MessagePort {
 public:
  virtual ~MessagePort() = default;
  virtual void ShowMessage(const QString& text) = 0;
};

}  // namespace fare
