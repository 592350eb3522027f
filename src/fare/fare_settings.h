// The settings the fare logic reads, through one read-only view (the options dialog implements it).
#pragma once

#include <QString>
#include <array>

namespace fare {

// Cells and columns are list indexes as the options store them: cell − 1, column − 1, −1 for none.
class FareSettings {
 public:
  // Virtual, so an implementation can be deleted through a FareSettings pointer.
  virtual ~FareSettings() = default;

  // The settings are pure virtual, so a new one added here needs an override in each concrete
  // implementation, FixedFareSettings among them.
  virtual QString FareDataDir() const = 0;
  virtual QString TapeDataDir() const = 0;
  virtual QString RouteSetSound() const = 0;

  virtual bool InfoStop() const = 0;
  virtual int InfoStopCell() const = 0;
  virtual bool InfoStopFromZero() const = 0;
  virtual bool InfoSeiri() const = 0;
  virtual int InfoSeiriCell() const = 0;
  virtual bool InfoRoute() const = 0;
  virtual int InfoRouteCell() const = 0;
  virtual bool InfoData() const = 0;
  virtual int InfoDataColumn() const = 0;
  virtual int InfoDataCell() const = 0;

  virtual bool StepSoundSync() const = 0;
  virtual bool StepSoundByColumn() const = 0;
  virtual QString StepSound() const = 0;
  // A list index like the cells: 0 is the first column, −1 none.
  virtual int StepSoundColumn() const = 0;
  virtual QString StepSoundByValue(int value) const = 0;  // value 1, 2 or 3

  virtual bool UseSeiriPrev() const = 0;
  virtual QString SeiriPlgFile() const = 0;
  virtual int SeiriDateMode() const = 0;  // 0 today, 1 the route-setting date, 2 the fixed date
  virtual QString SeiriFixedDate() const = 0;

  // The control panel's "深夜料金" check box and company list, read at each stop display.
  virtual bool LateNightFare() const = 0;
  virtual int SelectedCompanyIndex() const = 0;  // −1 when nothing is selected
};

// Plain values behind the view, with the options' defaults.
struct FareSettingsValues {
  // The folder texts start empty, which FolderText leaves empty rather than turning into a lone
  // separator.
  QString fareDataDir;
  QString tapeDataDir;
  QString routeSetSound;
  bool infoStop = false;
  // Starts at index 0, which is cell 1 and not "none"; the infoStop switch, off by default, is
  // separate from the cell choice.
  int infoStopCell = 0;
  bool infoStopFromZero = false;
  bool infoSeiri = false;
  int infoSeiriCell = 0;
  bool infoRoute = false;
  int infoRouteCell = 0;
  bool infoData = false;
  int infoDataColumn = 0;
  int infoDataCell = 0;
  bool stepSoundSync = false;
  bool stepSoundByColumn = false;
  QString stepSound;
  int stepSoundColumn = 0;
  // Slot 0 belongs to value 1 and slot 2 to value 3; StepSoundByValue does the shift.
  std::array<QString, 3> stepSoundByValue;
  bool useSeiriPrev = false;
  QString seiriPlgFile;
  // Starts at 0, today's date; seiriFixedDate is the date meant by mode 2.
  int seiriDateMode = 0;
  QString seiriFixedDate;
  bool lateNightFare = false;
  // Unlike the cell and column indexes, this starts at −1, so no company counts as selected until
  // one is set.
  int selectedCompanyIndex = -1;
};

// Answers each setting straight from the public values struct. Nothing is cached, so a change to a
// field shows at the next call, and nothing is checked on the way in or out except the argument of
// StepSoundByValue.
class FixedFareSettings : public FareSettings {
 public:
  FareSettingsValues values;

  // Returned as stored, without a separator added at the end; FolderText is the function that
  // appends one.
  QString FareDataDir() const override { return values.fareDataDir; }
  QString TapeDataDir() const override { return values.tapeDataDir; }
  QString RouteSetSound() const override { return values.routeSetSound; }
  bool InfoStop() const override { return values.infoStop; }
  int InfoStopCell() const override { return values.infoStopCell; }
  bool InfoStopFromZero() const override { return values.infoStopFromZero; }
  bool InfoSeiri() const override { return values.infoSeiri; }
  int InfoSeiriCell() const override { return values.infoSeiriCell; }
  bool InfoRoute() const override { return values.infoRoute; }
  int InfoRouteCell() const override { return values.infoRouteCell; }
  bool InfoData() const override { return values.infoData; }
  int InfoDataColumn() const override { return values.infoDataColumn; }
  int InfoDataCell() const override { return values.infoDataCell; }
  bool StepSoundSync() const override { return values.stepSoundSync; }
  bool StepSoundByColumn() const override { return values.stepSoundByColumn; }
  QString StepSound() const override { return values.stepSound; }
  int StepSoundColumn() const override { return values.stepSoundColumn; }
  QString StepSoundByValue(int value) const override {
    // The range test must come first, as indexing a std::array checks nothing: value 2 reads slot
    // 1, while 0 or 4 gives an empty text instead of reading outside the array.
    return value >= 1 && value <= 3 ? values.stepSoundByValue[static_cast<size_t>(value - 1)]
                                    : QString();
  }
  bool UseSeiriPrev() const override { return values.useSeiriPrev; }
  QString SeiriPlgFile() const override { return values.seiriPlgFile; }
  // Passed through unchecked, so a number outside 0 to 2 reaches the caller as it is.
  int SeiriDateMode() const override { return values.seiriDateMode; }
  QString SeiriFixedDate() const override { return values.seiriFixedDate; }
  bool LateNightFare() const override { return values.lateNightFare; }
  int SelectedCompanyIndex() const override { return values.selectedCompanyIndex; }
};

}  // namespace fare
