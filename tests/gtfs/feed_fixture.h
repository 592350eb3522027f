// Small feeds for tests: text files held in memory, a builder of one-route feeds from zones, and
// the same files written into a folder.
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include "gtfs/feed.h"
#include "gtfs/feed_source.h"

namespace gtfs::testing {

class MemoryFeed final : public FeedSource {
 public:
  QMap<QString, QByteArray> files;

  std::optional<QByteArray> ReadFile(const QString& name) override {
    const auto it = files.constFind(name);
    if (it == files.cend()) return std::nullopt;
    return *it;
  }
  QString Describe() const override { return QStringLiteral("memory"); }
};

// Route "R" (short name 7) with one trip "t1" of direction 0 through stops S1..Sn, whose zones
// are given ("" for none); names are "停留所1" ... ; no fare files.
inline QMap<QString, QByteArray> OneTripFeed(const QStringList& zones) {
  QMap<QString, QByteArray> files;
  QByteArray stops = "stop_id,stop_name,zone_id\n";
  QByteArray times = "trip_id,stop_id,stop_sequence\n";
  for (qsizetype i = 0; i < zones.size(); ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    stops += "S" + n + ",停留所" + n + "," + zones[i].toUtf8() + "\n";
    times += "t1,S" + n + "," + n + "\n";
  }
  files["stops.txt"] = stops;
  files["stop_times.txt"] = times;
  files["routes.txt"] = "route_id,route_short_name,route_long_name\nR,7,テスト線\n";
  files["trips.txt"] = "route_id,trip_id,trip_headsign,direction_id\nR,t1,終点,0\n";
  return files;
}

inline Feed LoadFiles(const QMap<QString, QByteArray>& files) {
  MemoryFeed source;
  source.files = files;
  return LoadFeed(source);
}

inline void WriteFolder(const QString& folder, const QMap<QString, QByteArray>& files) {
  QDir().mkpath(folder);
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    QFile file(QDir(folder).filePath(it.key()));
    file.open(QIODevice::WriteOnly);
    file.write(it.value());
  }
}

}  // namespace gtfs::testing
