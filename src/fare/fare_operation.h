// The route state and the two central operations: route setting (SetRoute) and stop display
// (DispData).
#pragma once

#include <QObject>
#include <QString>

#include "fare_ports.h"
#include "fare_settings.h"
#include "fare_table.h"
#include "platform/event_clock.h"
#include "platform/panel_units.h"

namespace fare {

// One route state for the whole program, starting empty and zero.
struct RouteState {
  QString RouteText;        // digits as entered, leading zeros kept
  qint16 StartSection = 0;  // 1..300 after clamping; also the first fare cell written
  qint16 StopCount = 0;     // the record count of the last fare table file opened
  qint16 CurStop = 0;       // counted from 0; the current row is CurStop + 1
  QString RouteSetDate;     // taken at the last successful route setting
};

// Named where they are wired (designated initialisers), so two ports given in the wrong places
// do not compile unnoticed.
struct FarePorts {
  PanelPort& panel;
  ControlPanelPort& controlPanel;
  SoundPort& sound;
  TapePort& tape;
  TicketPort& ticket;
  MessagePort& messages;
  const FareSettings& settings;
  platform::EventClock& clock;
};

class FareOperation : public QObject {
  Q_OBJECT
 public:
  static constexpr int kFareCellCount = platform::kFareCellCount;
  static constexpr int kLampTestMs = 3000;

  explicit FareOperation(FarePorts ports) : ports_(ports) {}

  // The click of either "リセット" button: frame 0 the digit lists, 1 the keypad.
  void SetRoute(int frame);

  // The step buttons: direction 0 back, 1 forward; the step sound on "S2", then the new stop.
  void StepStop(int direction);

  // Shows row 1..301 of the fare table: fares, information digits, ticket, then the stop name.
  void DispData(qint16 row);

  const RouteState& route() const { return route_; }
  RouteState& route() { return route_; }
  const DataIo& dataIo() const { return dataIo_; }
  DataIo& dataIo() { return dataIo_; }

 signals:
  // The stop of `row` has its fares on the cells; its name is given to the strip next.
  void StopShown(qint16 row);

 private:
  enum class LoadResult { Loaded, NoFile, CountZero, SectionTooLarge };
  LoadResult LoadFareFile(const QString& fileName);
  void SetInfoCell(int cellIndex, const QVariant& value);

  FarePorts ports_;
  DataIo dataIo_;
  RouteState route_;
  // Counts stop displays, so one that finds a newer one ran inside it leaves the name to it.
  quint64 displayGeneration_ = 0;
};

}  // namespace fare
