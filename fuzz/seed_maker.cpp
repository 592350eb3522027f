// Writes the seed corpus of every fuzz target from the project's samples:
//   fuzz_seeds SAMPLES_FOLDER OUT_FOLDER
// OUT_FOLDER/<target>/ gets a few small inputs per target, made by the project's own readers.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include "fare/fare_failure.h"
#include "fare/fare_file.h"
#include "fuzz_entries.h"
#include "gtfs/feed.h"
#include "gtfs/import_failure.h"
#include "gtfs/route_files.h"
#include "gtfs/route_import.h"
#include "platform/cp932.h"
#include "settings/settings_file.h"
#include "sound_content/sound_content.h"
#include "tape_file/tape_file.h"
#include "ticket_plugin/ticket_plugin.h"

namespace {

void WriteSeed(const QDir& folder, const QString& name, const QByteArray& bytes) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write seed " + file.fileName().toStdString());
  }
}

QList<fare::FareRecord> ReadSample(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + path.toStdString());
  return fare::ReadFareFile(file);
}

// Fare tables: the head of each sample route (small inputs mutate faster) and one whole route.
// Code page 932 and the strip: every distinct stop name of the samples.
void WriteSamplesSeeds(const QDir& samples, const QDir& out) {
  QDir fareSeeds(out.filePath(QStringLiteral("fare_table")));
  QDir cp932Seeds(out.filePath(QStringLiteral("cp932")));
  QDir stopNameSeeds(out.filePath(QStringLiteral("stop_name")));
  const QStringList routes = samples.entryList({QStringLiteral("*.hy3")}, QDir::Files, QDir::Name);
  if (routes.isEmpty()) throw std::runtime_error("no sample routes");
  QStringList names;
  for (const QString& route : routes) {
    const QList<fare::FareRecord> records = ReadSample(samples.filePath(route));
    WriteSeed(fareSeeds, QStringLiteral("head-") + route, FareFileBytes(records.mid(0, 3)));
    for (const fare::FareRecord& record : records) {
      if (!names.contains(record.StopName)) names << record.StopName;
    }
  }
  WriteSeed(fareSeeds, routes.first(), FareFileBytes(ReadSample(samples.filePath(routes.first()))));
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QByteArray cp932Name = cp932::Encode(names[i]);
    const QString number = QString::number(i + 1).rightJustified(3, QLatin1Char('0'));
    WriteSeed(cp932Seeds, QStringLiteral("name-%1").arg(number), cp932Name);
    // Option bits vary with the name, so every face and both decodings appear among the seeds.
    const char options = char((i * 7) & 0x3F);
    WriteSeed(stopNameSeeds, QStringLiteral("name-%1").arg(number),
              QByteArray(1, options | 0x20) + cp932Name);
    WriteSeed(stopNameSeeds, QStringLiteral("utf8-%1").arg(number),
              QByteArray(1, options & ~0x20) + names[i].toUtf8());
  }
}

// The sample feed: its text files for the table reader, and the announcements and readings of
// its routes for the announcement reader.
void WriteFeedSeeds(const QDir& samples, const QDir& out) {
  const QDir feedFolder(samples.filePath(QStringLiteral("gtfs")));
  QDir csvSeeds(out.filePath(QStringLiteral("gtfs_csv")));
  for (const QString& name : feedFolder.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
    QFile file(feedFolder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error("cannot read " + name.toStdString());
    WriteSeed(csvSeeds, name, file.readAll());
  }
  // The whole feed as the feed target reads it, and once without its fare files.
  QList<QByteArray> files;
  for (const char* name : fuzzing::kFeedFiles) {
    QFile file(feedFolder.filePath(QString::fromLatin1(name)));
    files << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  }
  QDir feedSeeds(out.filePath(QStringLiteral("gtfs_feed")));
  WriteSeed(feedSeeds, QStringLiteral("sample-files"), fuzzing::FeedInput(files));
  WriteSeed(feedSeeds, QStringLiteral("sample-without-fares"), fuzzing::FeedInput(files.mid(0, 4)));
  QDir tapeSeeds(out.filePath(QStringLiteral("tape_file")));
  const std::unique_ptr<gtfs::FeedSource> source = gtfs::OpenFeed(feedFolder.path());
  const gtfs::Feed feed = gtfs::LoadFeed(*source);
  for (const gtfs::RouteListing& listing : gtfs::ListRoutes(feed)) {
    const gtfs::ImportedRoute route =
        gtfs::ImportRoute(feed, {listing.route.id, gtfs::ImportRequest::kOnlyDirection, QString()});
    const QString base = QStringLiteral("route-") + listing.route.id;
    WriteSeed(tapeSeeds, base + QStringLiteral("tp.csv"),
              tape_file::EncodeTapeFile(gtfs::Announcements(route)));
    if (!route.readings.isEmpty()) {
      WriteSeed(tapeSeeds, base + QStringLiteral("yomi.csv"),
                tape_file::EncodeReadingFile(route.readings));
    }
  }
}

// Settings files: the one a first run writes, and one whose options name the samples.
void WriteSettingsSeeds(const QDir& out) {
  QDir seeds(out.filePath(QStringLiteral("settings_file")));
  const QDate today(2026, 4, 1);
  settings::SettingsFile file = settings::DefaultSettingsFile(today);
  WriteSeed(seeds, QStringLiteral("first-run.in4"), settings::WriteSettingsFile(file));
  settings::Options options = settings::DefaultOptions(today);
  options.FareDataDir = QStringLiteral("samples");
  options.TapeDataDir = QStringLiteral("samples");
  options.RouteSetSound = QStringLiteral("samples/sounds/route-chime.wav");
  options.StepSound = QStringLiteral("samples/sounds/step-chime.wav");
  options.TapeSound = QStringLiteral("samples/sounds/tape-chime.mp3");
  file.options = options;
  WriteSeed(seeds, QStringLiteral("samples.in4"), settings::WriteSettingsFile(file));
}

// Ticket plugins: the samples as they are, as the writer puts them, and each in code page 932.
void WriteTicketSeeds(const QDir& samples, const QDir& out) {
  const QDir tickets(samples.filePath(QStringLiteral("tickets")));
  QDir ticketSeeds(out.filePath(QStringLiteral("ticket_plugin")));
  const QStringList plugins = tickets.entryList({QStringLiteral("*.4SP")}, QDir::Files);
  if (plugins.isEmpty()) throw std::runtime_error("no sample ticket plugins");
  for (const QString& name : plugins) {
    QFile file(tickets.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("cannot read " + name.toStdString());
    }
    const QByteArray bytes = file.readAll();
    WriteSeed(ticketSeeds, name, bytes);
    WriteSeed(ticketSeeds, QStringLiteral("cp932-") + name,
              cp932::Encode(QString::fromUtf8(bytes)));
    const ticket_plugin::PluginReadResult read = ticket_plugin::ReadTicketPlugin(bytes);
    if (!read.plugin) {
      throw std::runtime_error("sample plugin " + name.toStdString() + " is refused");
    }
    WriteSeed(ticketSeeds, QStringLiteral("written-") + name,
              ticket_plugin::WriteTicketPlugin(*read.plugin));
  }
}

// Sound files: the first bytes of every sample sound.
void WriteSoundSeeds(const QDir& samples, const QDir& out) {
  const QDir sounds(samples.filePath(QStringLiteral("sounds")));
  QDir soundSeeds(out.filePath(QStringLiteral("sound_content")));
  const QStringList names = sounds.entryList(QDir::Files, QDir::Name);
  if (names.isEmpty()) throw std::runtime_error("no sample sounds");
  for (const QString& name : names) {
    QFile file(sounds.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("cannot read " + name.toStdString());
    }
    WriteSeed(soundSeeds, name, file.read(sound_content::kSoundCheckBytes));
  }
}

// Panel pictures: a small picture in each format the loader reads and writers make, and a bitmap
// cut short.
void WritePictureSeeds(const QDir& out) {
  QImage picture(12, 8, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(20 * x, 30 * y, 90));
  }
  QDir seeds(out.filePath(QStringLiteral("panel_picture")));
  for (const char* format : {"PNG", "BMP", "JPG"}) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format)) continue;
    WriteSeed(seeds, QStringLiteral("panel.") + QString::fromLatin1(format).toLower(),
              buffer.data());
    if (qstrcmp(format, "BMP") == 0) {
      WriteSeed(seeds, QStringLiteral("cut.bmp"), buffer.data().left(buffer.data().size() / 2));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    QTextStream(stderr) << "Usage: fuzz_seeds SAMPLES_FOLDER OUT_FOLDER\n";
    return 2;
  }
  const QDir samples(args[1]);
  QDir out(args[2]);
  try {
    for (const fuzzing::Target& target : fuzzing::kTargets) {
      const QString name = QString::fromLatin1(target.name);
      QDir(out.filePath(name)).removeRecursively();
      if (!out.mkpath(name)) throw std::runtime_error("cannot make " + name.toStdString());
    }
    WriteSamplesSeeds(samples, out);
    WriteFeedSeeds(samples, out);
    WriteSettingsSeeds(out);
    WriteTicketSeeds(samples, out);
    WriteSoundSeeds(samples, out);
    WritePictureSeeds(out);
  } catch (const gtfs::ImportFailure& failure) {
    QTextStream(stderr) << "fuzz_seeds: " << failure.message() << "\n";
    return 1;
  } catch (const fare::FareFailure& failure) {
    QTextStream(stderr) << "fuzz_seeds: " << failure.description() << "\n";
    return 1;
  } catch (const std::exception& failure) {
    QTextStream(stderr) << "fuzz_seeds: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
