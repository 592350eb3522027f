// Fuzz entry of the panel-picture loader: the bytes as a picture file, loaded as the backlight
// loads the user's picture.
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_entries.h"
#include "lighting/panel_picture.h"

namespace fuzzing {

int PanelPictureEntry(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("panel.bmp"));
  {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
  }
  const lighting::PictureLoad load = lighting::LoadPanelPicture(path);
  // A picture, or an error number with its message: never both, never neither.
  FUZZ_CHECK(load.image.isNull() == (load.errorNumber != 0));
  if (load.errorNumber != 0) {
    FUZZ_CHECK(!lighting::PictureErrorText(load.errorNumber).isEmpty());
    // The refusal names the file, and any byte it names is inside it or where it ends.
    FUZZ_CHECK(load.error.file == path && !load.error.message.isEmpty());
    FUZZ_CHECK(load.error.offset <= qint64(size));
  } else {
    FUZZ_CHECK(qint64(load.image.width()) * load.image.height() <= lighting::kMaxPicturePixels);
  }
  return 0;
}

}  // namespace fuzzing
