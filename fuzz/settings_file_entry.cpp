// Fuzz entry of the settings file reader: the staging records, then the options in them applied to
// the options dialog on the offscreen platform, checked against the check the load makes.
#include <QDate>

#include "fuzz_entries.h"
#include "settings/frm_option.h"
#include "settings/settings_file.h"

namespace fuzzing {
namespace {

// Choosers that answer as a user who cancels, so no dialog opens while the records are applied.
settings::OptionChoosers CancellingChoosers() {
  settings::OptionChoosers choosers;
  choosers.folder = [](QWidget*, const QString&) { return QString(); };
  choosers.file = [](QWidget*, qint32, const QString&, const QString&, const QString&) {
    return QString();
  };
  choosers.color = [](QWidget*, quint32&, ZoD4Ori::CustomColorBlock&) { return qint32(0); };
  choosers.showFolder = [](const QString&) {};
  return choosers;
}

bool IsControlPanelField(const QString& description) {
  for (const char* field : {"ScrollSpeed", "ScrollWait", "PreviewOpen", "LateNightFare"}) {
    if (description.contains(QLatin1String(field))) return true;
  }
  return false;
}

}  // namespace

int SettingsFileEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QDate today(2026, 4, 1);

  settings::SettingsFile staged = settings::DefaultSettingsFile(today);
  const settings::SettingsFileRead read = settings::ReadSettingsFile(bytes, staged);
  FUZZ_CHECK(read.complete == read.firstMissingField.isEmpty());
  if (read.complete) FUZZ_CHECK(bytes.size() >= settings::kSettingsFileFixedBytes);
  FUZZ_CHECK(!settings::DescribeSettingsFile(staged).isEmpty());

  // The dialog refuses the first value the load's check names, or, when it takes every option,
  // the check names a control of the control panel or nothing.
  // One dialog for the whole run, as in the program, which creates it once.
  settings::FrmOption& dialog = WidgetForTheRun<settings::FrmOption>(
      [&] { return new settings::FrmOption(CancellingChoosers(), today); });
  const std::optional<settings::LoadFailure> refused = dialog.SetOptionInfo(staged);
  const std::optional<settings::LoadFailure> stop = settings::FindLoadStop(staged);
  if (refused) {
    FUZZ_CHECK(stop && stop->code == refused->code && stop->description == refused->description);
    FUZZ_CHECK(!settings::LoadFailureMessage(*refused).isEmpty());
  } else if (stop) {
    FUZZ_CHECK(IsControlPanelField(stop->description));
  }

  // What is staged is written whole and reads back to the same bytes.
  const QByteArray written = settings::WriteSettingsFile(staged);
  FUZZ_CHECK(written.size() >= settings::kSettingsFileFixedBytes);
  settings::SettingsFile again = settings::DefaultSettingsFile(today);
  FUZZ_CHECK(settings::ReadSettingsFile(written, again).complete);
  FUZZ_CHECK(settings::WriteSettingsFile(again) == written);
  return 0;
}

}  // namespace fuzzing
