// Fuzz entry of the settings file reader: the records, the load's refusal rule over them, then the
// options shown by the options dialog on the offscreen platform.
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
  choosers.color = [](QWidget*, platform::ColorRef&, ZoD4Ori::CustomColorBlock&) {
    return qint32(0);
  };
  choosers.showFolder = [](const QString&) {};
  return choosers;
}

}  // namespace

int SettingsFileEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QDate today(2026, 4, 1);

  settings::SettingsFile staged = settings::DefaultSettingsFile(today);
  const settings::SettingsFileRead read = settings::ReadSettingsFile(bytes, staged);
  // A file cut short names the first field it lacks, which starts inside it or where it ends.
  if (read.cutShort) {
    FUZZ_CHECK(!read.cutShort->field.isEmpty() && settings::FindSettingField(read.cutShort->field));
    FUZZ_CHECK(read.cutShort->offset >= 0 && read.cutShort->offset <= bytes.size());
  }
  if (read.complete()) FUZZ_CHECK(bytes.size() >= settings::kSettingsFileFixedBytes);
  FUZZ_CHECK(!settings::DescribeSettingsFile(staged).isEmpty());

  // The load's rule puts every refused value back to its default and keeps the rest; after it
  // nothing is refused, and the dialog shows the options as they are.
  const settings::SettingsFile defaults = settings::DefaultSettingsFile(today);
  const QList<settings::LoadFailure> refused = settings::ReplaceRefusedValues(staged, defaults);
  for (const settings::LoadFailure& failure : refused) {
    FUZZ_CHECK(settings::FindSettingField(failure.field) != nullptr);
    FUZZ_CHECK(!settings::LoadFailureMessage(failure).isEmpty());
  }
  FUZZ_CHECK(settings::ReplaceRefusedValues(staged, defaults).isEmpty());
  // One dialog for the whole run, as in the program, which creates it once.
  settings::FrmOption& dialog = WidgetForTheRun<settings::FrmOption>(
      [&] { return new settings::FrmOption(CancellingChoosers(), today); });
  dialog.SetOptionInfo(staged.options);
  FUZZ_CHECK(dialog.options().SeiriNumStyle == staged.options.SeiriNumStyle);
  FUZZ_CHECK(dialog.options().PanelAssign == staged.options.PanelAssign);

  // What is staged is written whole and reads back to the same bytes.
  const QByteArray written = settings::WriteSettingsFile(staged);
  FUZZ_CHECK(written.size() >= settings::kSettingsFileFixedBytes);
  settings::SettingsFile again = settings::DefaultSettingsFile(today);
  FUZZ_CHECK(settings::ReadSettingsFile(written, again).complete());
  FUZZ_CHECK(settings::WriteSettingsFile(again) == written);
  return 0;
}

}  // namespace fuzzing
