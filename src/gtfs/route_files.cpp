// Encoding an imported route through the fare table and announcement writers, and saving it.
#include "route_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "fare/fare_failure.h"
#include "fare/fare_file.h"
#include "import_failure.h"
#include "platform/file_write.h"

namespace gtfs {
namespace {

// Up to five digits, as the control panel's route entry takes them.
std::optional<QString> PlainRouteNumber(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
  if (!digits.match(text).hasMatch()) return std::nullopt;
  qsizetype first = 0;
  while (first < text.size() - 1 && text.at(first) == QLatin1Char('0')) ++first;
  return text.mid(first);
}

QByteArray FareTableBytes(const QList<fare::FareRecord>& records) {
  try {
    return fare::FareFileBytes(records);
  } catch (const fare::FareFailure& failure) {
    throw ImportFailure(failure.description());
  }
}

}  // namespace

QString RouteFileNumber(const ImportedRoute& route, const QString& numberOption) {
  if (!numberOption.isEmpty()) {
    if (const auto number = PlainRouteNumber(numberOption)) return *number;
    throw ImportFailure(
        QStringLiteral("--number %1 is not a route number of 1 to 5 digits").arg(numberOption));
  }
  if (const auto number = PlainRouteNumber(route.route.shortName)) return *number;
  throw ImportFailure(
      QStringLiteral("the short name \"%1\" of route %2 is not a route number; give one with "
                     "--number")
          .arg(route.route.shortName, route.route.id));
}

QList<sound::TapeRecord> Announcements(const ImportedRoute& route) {
  QList<sound::TapeRecord> records;
  for (qsizetype i = 0; i < route.stops.size(); ++i) {
    if (i == 0) {
      records.append({QStringLiteral("この バスは %1 行きです。").arg(route.headsign), 0, 0});
    } else {
      records.append({QStringLiteral("次は、%1です。").arg(route.stops[i].name), 1, 1});
    }
  }
  return records;
}

QStringList WriteRouteFiles(const ImportedRoute& route, const QString& folder,
                            const QString& number, bool force) {
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  QList<platform::FileToWrite> outputs;
  outputs.append({dir.filePath(number + QStringLiteral(".hy3")), FareTableBytes(route.records)});
  outputs.append(
      {sound::TapeFilePath(dir.path(), number), sound::EncodeTapeFile(Announcements(route))});
  if (!route.readings.isEmpty()) {
    outputs.append(
        {sound::ReadingFilePath(dir.path(), number), sound::EncodeReadingFile(route.readings)});
  }
  if (!force) {
    QStringList existing;
    for (const platform::FileToWrite& output : outputs) {
      if (QFileInfo::exists(output.path)) existing << output.path;
    }
    if (!existing.isEmpty()) {
      throw ImportFailure(
          QStringLiteral("%1 already %2; nothing written (--force replaces it)")
              .arg(existing.join(QStringLiteral(", ")),
                   existing.size() == 1 ? QStringLiteral("exists") : QStringLiteral("exist")));
    }
  }
  if (!dir.exists() && !QDir().mkpath(dir.path())) {
    throw ImportFailure(QStringLiteral("%1: the folder cannot be made").arg(dir.path()));
  }
  // All or nothing: a route whose announcements cannot be written keeps its old table too.
  if (const auto error = platform::WriteOutsideFiles(outputs)) {
    throw ImportFailure(error->ToText() + QStringLiteral("; nothing written"));
  }
  QStringList written;
  for (const platform::FileToWrite& output : outputs) written << output.path;
  return written;
}

}  // namespace gtfs
