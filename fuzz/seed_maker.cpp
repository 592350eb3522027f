// Writes the seed corpus of every fuzz target from the project's samples:
//   fuzz_seeds SAMPLES_FOLDER OUT_FOLDER
// OUT_FOLDER/<target>/ gets a few small inputs per target, made by the project's own readers.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "fare/fare_failure.h"
#include "fare/fare_file.h"
#include "fuzz_entries.h"
#include "platform/cp932.h"

namespace {

void WriteSeed(const QDir& folder, const QString& name, const QByteArray& bytes) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write seed " + file.fileName().toStdString());
  }
}

QByteArray FareFileBytes(const QList<fare::FareRecord>& records) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  fare::WriteFareFile(buffer, records);
  return buffer.data();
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
  } catch (const fare::FareFailure& failure) {
    QTextStream(stderr) << "fuzz_seeds: " << failure.description() << "\n";
    return 1;
  } catch (const std::exception& failure) {
    QTextStream(stderr) << "fuzz_seeds: " << failure.what() << "\n";
    return 1;
  }
  return 0;
}
