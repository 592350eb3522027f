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

// The bounds of a zip's entries: no entry inflates to more than the largest text file, nor to
// more than kMaxZipRatio times its compressed bytes once it is over kZipRatioFloor, and all the
// entries read from one archive inflate to at most kZipBudget bytes together.
inline constexpr qint64 kMaxZipRatio = 200;
inline constexpr qint64 kZipRatioFloor = 1024 * 1024;
inline constexpr qint64 kZipBudget = qint64(4) << 30;
// The most a zip archive itself may be.
inline constexpr qint64 kMaxZipBytes = qint64(2) << 30;

// A folder opens as a folder, anything else as a zip archive. Only regular files are read, each
// within its limit. Throws ImportFailure when the path does not exist or is not a readable zip
// archive.
std::unique_ptr<FeedSource> OpenFeed(const QString& path);

}  // namespace gtfs
