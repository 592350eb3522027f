// SndPlay and SndCloseAll as command strings.
#include "snd_api.h"

#include <QFileInfo>
#include <algorithm>

namespace sound {

QString DeviceTypeText(const QString& fileName) {
  QString ending = fileName.right(3).toUpper();
  ending.remove(QLatin1Char(' '));
  if (ending == QLatin1String("WAV")) return QStringLiteral(" type waveaudio alias ");
  if (ending == QLatin1String("MP3")) return QStringLiteral(" type mpegvideo alias ");
  if (ending == QLatin1String("MID")) return QStringLiteral(" type sequencer alias ");
  return {};
}

void SndAPI::SndPlay(const QString& fileName, const QString& alias, qint16 sync, qint16 waitMs) {
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
  const QString device = modelName_ + alias;
  mci_.mciSendString(QStringLiteral("close ") + device);
  // A double quote would end the quoted name early and let the rest of the name be read as
  // words of the command; such a name plays nothing, after the channel was closed like any.
  if (fileName.contains(QLatin1Char('"'))) return;
  const QString type = DeviceTypeText(fileName);
  if (type.isEmpty()) return;
  const QString open = QStringLiteral("open \"") + fileName + QLatin1Char('"') + type + device +
                       QStringLiteral(" wait");
  if (mci_.mciSendString(open) != 0) return;
  if (sync != 0) {
    mci_.mciSendString(QStringLiteral("play ") + device + QStringLiteral(" from 0 wait"));
    clock_.Sleep(std::max<int>(0, waitMs));
  } else {
    mci_.mciSendString(QStringLiteral("stop ") + device);
    mci_.mciSendString(QStringLiteral("play ") + device + QStringLiteral(" from 0"));
    clock_.Sleep(0);
  }
}

void SndAPI::SndCloseAll() {
  for (const char* alias : {"S1", "S2", "S3", "S4"}) {
    mci_.mciSendString(QStringLiteral("close ") + modelName_ + QLatin1String(alias));
  }
}

}  // namespace sound
