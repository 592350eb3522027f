// Where a feed's text files come from: a folder, or a zip archive read in place with libzip.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace gtfs {

class FeedSource {
 public:
  virtual ~FeedSource() = default;
  // The bytes of a file such as "stops.txt", or nothing when the feed has no such file. A file
  // that is there but cannot be read throws ImportFailure.
  virtual std::optional<QByteArray> ReadFile(const QString& name) = 0;
  // The feed as the user named it, for messages.
  virtual QString Describe() const = 0;
};

// A folder opens as a folder, anything else as a zip archive. Throws ImportFailure when the path
// does not exist or is not a readable zip archive.
std::unique_ptr<FeedSource> OpenFeed(const QString& path);

}  // namespace gtfs
