// Defaults of the options record and the fare operation's view over it.
#include "settings/options.h"

#include <utility>

namespace settings {

namespace {

// A check box counts as on only in its on state; a greyed box is neither on nor off to the user.
bool IsOn(qint16 check) { return check == kCheckOn; }

}  // namespace

// Supplies the start-up options and turns the live options record into the plain answers the fare
// operation asks for. The view copies nothing from the record: check states, option groups and
// list positions are converted inside the getters, so a changed setting shows in the next call.
// The control panel's two values come through callbacks, either of which may be empty.
QString FormatSeiriDate(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

// The member initialisers in Options give the other start-up values; the date is filled here
// because it is known only at run time.
Options DefaultOptions(const QDate& today) {
  Options options;
  options.SeiriFixedDate = FormatSeiriDate(today);
  return options;
}

// Keeps a reference to the options, so the record must outlive this view.
OptionsFareSettings::OptionsFareSettings(const Options& options,
                                         std::function<bool()> lateNightFare,
                                         std::function<int()> selectedCompanyIndex)
    : options_(options),
      lateNightFare_(std::move(lateNightFare)),
      selectedCompanyIndex_(std::move(selectedCompanyIndex)) {}

QString OptionsFareSettings::FareDataDir() const { return options_.FareDataDir; }
QString OptionsFareSettings::TapeDataDir() const { return options_.TapeDataDir; }
QString OptionsFareSettings::RouteSetSound() const { return options_.RouteSetSound; }
// A greyed box, stored as 2, reads as false here, the same as an unchecked one.
bool OptionsFareSettings::InfoStop() const { return IsOn(options_.InfoStop); }
int OptionsFareSettings::InfoStopCell() const { return options_.InfoStopCell; }
bool OptionsFareSettings::InfoStopFromZero() const { return IsOn(options_.InfoStopFromZero); }
bool OptionsFareSettings::InfoSeiri() const { return IsOn(options_.InfoSeiri); }
int OptionsFareSettings::InfoSeiriCell() const { return options_.InfoSeiriCell; }
bool OptionsFareSettings::InfoRoute() const { return IsOn(options_.InfoRoute); }
int OptionsFareSettings::InfoRouteCell() const { return options_.InfoRouteCell; }
bool OptionsFareSettings::InfoData() const { return IsOn(options_.InfoData); }
int OptionsFareSettings::InfoDataColumn() const { return options_.InfoDataColumn; }
int OptionsFareSettings::InfoDataCell() const { return options_.InfoDataCell; }

// Each is the state of the group's "on" button, so a group with no button selected reads as off.
bool OptionsFareSettings::StepSoundSync() const {
  return options_.StepSoundSync == PlayModeChoice::Synchronous;
}
bool OptionsFareSettings::StepSoundByColumn() const {
  return options_.StepSoundByColumn == SoundSourceChoice::ByData;
}

QString OptionsFareSettings::StepSound() const { return options_.StepSound; }
int OptionsFareSettings::StepSoundColumn() const { return options_.StepSoundColumn; }
// Values count from 1 and the array from 0, so value 2 reads entry 1. A value outside 1 to 3, such
// as 0 or 4, gives an empty name.
QString OptionsFareSettings::StepSoundByValue(int value) const {
  return value >= 1 && value <= 3 ? options_.StepSoundByValue[static_cast<size_t>(value - 1)]
                                  : QString();
}
bool OptionsFareSettings::UseSeiriPrev() const { return IsOn(options_.UseSeiriPrev); }
QString OptionsFareSettings::SeiriPlgFile() const { return options_.SeiriPlgFile; }
// The enum's number passes through unchanged: 0 to 2 for a selected button, -1 when none is.
int OptionsFareSettings::SeiriDateMode() const { return static_cast<int>(options_.SeiriDateMode); }
QString OptionsFareSettings::SeiriFixedDate() const { return options_.SeiriFixedDate; }
bool OptionsFareSettings::LateNightFare() const {
  // Calling an empty std::function throws, so without a callback the box counts as off.
  return lateNightFare_ ? lateNightFare_() : false;
}
int OptionsFareSettings::SelectedCompanyIndex() const {
  // Without a callback the answer is -1.
  return selectedCompanyIndex_ ? selectedCompanyIndex_() : -1;
}

}  // namespace settings
