// Fuzz entry of the settings file reader, up to the staging records and the check the load makes
// of them.
#include <QDate>

#include "fuzz_entries.h"
#include "settings/settings_file.h"

namespace fuzzing {

int SettingsFileEntry(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QDate today(2026, 4, 1);

  settings::SettingsFile staged = settings::DefaultSettingsFile(today);
  const settings::SettingsFileRead read = settings::ReadSettingsFile(bytes, staged);
  FUZZ_CHECK(read.complete == read.firstMissingField.isEmpty());
  if (read.complete) FUZZ_CHECK(bytes.size() >= settings::kSettingsFileFixedBytes);

  if (const auto stop = settings::FindLoadStop(staged)) {
    FUZZ_CHECK(!settings::LoadFailureMessage(*stop).isEmpty());
  }
  FUZZ_CHECK(!settings::DescribeSettingsFile(staged).isEmpty());

  // What is staged is written whole and reads back to the same bytes.
  const QByteArray written = settings::WriteSettingsFile(staged);
  FUZZ_CHECK(written.size() >= settings::kSettingsFileFixedBytes);
  settings::SettingsFile again = settings::DefaultSettingsFile(today);
  FUZZ_CHECK(settings::ReadSettingsFile(written, again).complete);
  FUZZ_CHECK(settings::WriteSettingsFile(again) == written);
  return 0;
}

}  // namespace fuzzing
