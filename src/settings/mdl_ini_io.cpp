// Saving and loading the settings file: its place, the write through the platform's one writer
// with the configuration-folder fallback, and the load steps in their order.
#include "settings/mdl_ini_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>

#include "platform/file_open.h"
#include "platform/file_write.h"
#include "platform_ui/message_box.h"
#include "settings/set_prop.h"

namespace settings {

namespace {

constexpr int kErrorFileNotFound = 53;
constexpr int kErrorDiskFull = 61;
constexpr int kErrorPermissionDenied = 70;
constexpr int kErrorPathAccess = 75;
constexpr int kErrorPathNotFound = 76;
constexpr int kErrorDeviceIo = 57;

// The largest file the layout can make: the fixed fields and 17 texts of 65535 bytes each.
constexpr qint64 kSettingsFileMaxBytes = kSettingsFileFixedBytes + 17 * (2 + 0xFFFF);

// A failed read or write as the message shows it: an error code and description of the kind,
// with the file and the system's reason after it.
LoadFailure FileFailure(const platform::FileError& error) {
  const QString detail = QStringLiteral(" (%1)").arg(error.ToText());
  switch (error.systemError) {
    case ENOSPC:
    case EDQUOT:
      return {kErrorDiskFull, QStringLiteral("ディスクの空き容量が不足しています。") + detail, {}};
    case EACCES:
    case EPERM:
    case EROFS:
      return {kErrorPermissionDenied, QStringLiteral("書き込みできません。") + detail, {}};
    case ENOENT:
    case ENOTDIR:
      return {kErrorPathNotFound, QStringLiteral("パスが見つかりません。") + detail, {}};
    case EIO:
      return {kErrorDeviceIo, QStringLiteral("デバイス I/O エラーです。") + detail, {}};
    default:
      return {kErrorPathAccess, QStringLiteral("パス名が無効です。") + detail, {}};
  }
}

}  // namespace

SettingsLocation SettingsLocation::ForThisProgram() {
  const QString modelName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return {QCoreApplication::applicationDirPath(),
          config.isEmpty() ? QString() : config + u'/' + modelName, modelName};
}

QString SettingsFilePath(const QString& folder, const QString& modelName) {
  if (folder.isEmpty() || modelName.isEmpty()) return QString();
  const QString separator = folder.endsWith(u'/') ? QString() : QStringLiteral("/");
  return folder + separator + modelName + QStringLiteral(".in4");
}

QString SettingsFileToRead(const SettingsLocation& location) {
  const QString config = SettingsFilePath(location.configDir, location.modelName);
  if (!config.isEmpty() && QFileInfo(config).isFile()) return config;
  return SettingsFilePath(location.programDir, location.modelName);
}

QString FallbackNotice(const QString& path) {
  return QStringLiteral(
             "プログラムのフォルダーに保存できないため、設定を %1 に保存しました。次回から"
             "はこのファイルを読み込みます。")
      .arg(QDir::toNativeSeparators(path));
}

MdlIniIo::MdlIniIo(SettingsLocation location, Options& options, CustColorBlock& custColors,
                   IniPorts ports, std::function<void(const QString&)> showMessage)
    : location_(std::move(location)),
      options_(options),
      custColors_(custColors),
      windows_(ports.windows),
      appearance_(ports.appearance),
      showMessage_(std::move(showMessage)) {}

void MdlIniIo::Show(const QString& text) const {
  if (showMessage_) {
    showMessage_(text);
  } else {
    platform_ui::ShowMessage(nullptr, text);
  }
}

CtrlDataInfo MdlIniIo::GetCtrlDataInfo() const {
  CtrlDataInfo info;
  const QPoint position = windows_.ControlPanelPosition();
  info.CtlLeft = TwipsFromPixels(position.x());
  info.CtlTop = TwipsFromPixels(position.y());
  info.ScrollSpeed = windows_.ScrollSpeedBar();
  info.ScrollWait = windows_.ScrollWaitBar();
  info.CtlEntryMode = windows_.CtlEntryMode();
  // A greyed box the file held stays greyed while the user leaves it off.
  const auto kept = [](qint16 live, qint16 stored) {
    return stored == kCheckGreyed && live == kCheckOff ? kCheckGreyed : live;
  };
  info.PreviewOpen = kept(windows_.PreviewOpen(), records_.CtrlData.PreviewOpen);
  info.LateNightFare = kept(windows_.LateNightFare(), records_.CtrlData.LateNightFare);
  return info;
}

void MdlIniIo::SetCtrlDataInfo(const CtrlDataInfo& info) {
  windows_.MoveControlPanel(QPoint(PixelsFromTwips(info.CtlLeft), PixelsFromTwips(info.CtlTop)));
  windows_.SetScrollSpeedBar(static_cast<qint16>(info.ScrollSpeed));
  windows_.SetScrollWaitBar(static_cast<qint16>(info.ScrollWait));
  // Any mode is kept as read, so that it is written back unchanged.
  windows_.SetCtlEntryMode(info.CtlEntryMode);
  windows_.SetPreviewOpen(info.PreviewOpen);
  windows_.SetLateNightFare(info.LateNightFare);
  if (info.CtlEntryMode == 0 || info.CtlEntryMode == 1) {
    windows_.EntryFrameDoubleClick(info.CtlEntryMode);
  }
}

FormInfo MdlIniIo::GetFormInfo() const {
  const QPoint position = windows_.PanelPosition();
  return {TwipsFromPixels(position.x()), TwipsFromPixels(position.y())};
}

void MdlIniIo::SetFormInfo(const FormInfo& info) {
  windows_.MovePanel(QPoint(PixelsFromTwips(info.PanelLeft), PixelsFromTwips(info.PanelTop)));
}

SettingsFile MdlIniIo::CurrentRecords() const {
  SettingsFile records = records_;
  for (int cell = 1; cell <= kFareCells; ++cell) {
    records.CellFormat[static_cast<size_t>(cell - 1)] = windows_.CellFormat(cell);
  }
  records.options = options_;
  records.CtrlData = GetCtrlDataInfo();
  records.Form = GetFormInfo();
  records.CustColors = custColors_;
  records.CellCount = kStoredCellCount;
  return records;
}

std::optional<LoadFailure> MdlIniIo::WriteTo(const QString& path, const QByteArray& bytes) const {
  // The new file replaces the old one only once it is complete, so a failure keeps the old one.
  if (const auto error = platform::WriteOutsideFile(path, bytes)) return FileFailure(*error);
  return std::nullopt;
}

bool MdlIniIo::SaveIni() {
  records_ = CurrentRecords();
  const QByteArray bytes = WriteSettingsFile(records_);

  // A file in the configuration folder is the one the next start reads, so it is kept there.
  const QString configPath = SettingsFilePath(location_.configDir, location_.modelName);
  const bool configInUse = !configPath.isEmpty() && QFileInfo(configPath).isFile();
  const QString firstPath =
      configInUse ? configPath : SettingsFilePath(location_.programDir, location_.modelName);
  const std::optional<LoadFailure> failure = WriteTo(firstPath, bytes);
  if (!failure) return true;
  // The program's folder cannot take the file (an installed program): the user's folder can. A
  // full disk or a failing device is said as it is, not hidden by a file elsewhere.
  const bool folderTakesNoFile = failure->code != kErrorDiskFull && failure->code != kErrorDeviceIo;
  if (folderTakesNoFile && !configInUse && !configPath.isEmpty() &&
      QDir().mkpath(location_.configDir) && !WriteTo(configPath, bytes)) {
    // From now on every start reads this file first, so the user is told where it is.
    Show(FallbackNotice(configPath));
    return true;
  }
  Show(SaveFailureMessage(*failure));
  return false;
}

void MdlIniIo::LoadIni() { LoadIniFile(SettingsFileToRead(location_)); }

void MdlIniIo::LoadIniFile(const QString& path) {
  // A missing file, or a name that cannot be a file, is the first run: nothing to say.
  if (path.isEmpty() || !QFileInfo::exists(path)) return;

  const platform::ReadFile file = platform::ReadOutsideFile(path, kSettingsFileMaxBytes);
  if (!file.bytes) {
    Show(LoadFailureMessage(FileFailure(file.error)));
    return;
  }
  const QByteArray& bytes = *file.bytes;

  // Fields a short file lacks, and values the program refuses, keep the values the settings have
  // now, their start-up values.
  const SettingsFile startUp = CurrentRecords();
  records_ = startUp;
  ReadSettingsFile(bytes, records_);
  const QList<LoadFailure> refused = ReplaceRefusedValues(records_, startUp);
  const auto refusedIn = [&refused](int firstItem, int lastItem) -> const LoadFailure* {
    for (const LoadFailure& failure : refused) {
      const SettingField* field = FindSettingField(failure.field);
      if (field && field->item >= firstItem && field->item <= lastItem) return &failure;
    }
    return nullptr;
  };

  const Options& loaded = records_.options;
  for (int cell = 1; cell <= kFareCells; ++cell) {
    windows_.LoadCell(cell, records_.CellFormat[static_cast<size_t>(cell - 1)],
                      loaded.DegitBackColor, loaded.DegitUnlitColor, loaded.DegitLitColor);
  }
  windows_.SetClockColors(loaded.DegitBackColor, loaded.DegitUnlitColor, loaded.DegitLitColor);
  windows_.SetChimeiColors(loaded.ChimeiBackColor, loaded.ChimeiForeColor);

  options_ = loaded;
  custColors_ = records_.CustColors;
  windows_.OptionsRestored(options_);
  // The message comes where the load used to stop on the value; the load now goes on.
  const LoadFailure* optionRefused = refusedIn(1, 6);
  if (optionRefused) Show(LoadFailureMessage(*optionRefused));
  SetCtrlDataInfo(records_.CtrlData);
  if (const LoadFailure* ctrlRefused = refusedIn(7, 11); ctrlRefused && !optionRefused) {
    Show(LoadFailureMessage(*ctrlRefused));
  }
  SetFormInfo(records_.Form);
  appearance_.SetProp(options_);
}

SettingsFileLoad LoadSettingsFileForTool(const QString& path, const QDate& today) {
  SettingsFileLoad load;
  load.records = DefaultSettingsFile(today);
  if (!QFileInfo::exists(path)) {
    load.failure = LoadFailure{
        kErrorFileNotFound, QStringLiteral("ファイルが見つかりません。 (%1)").arg(path), {}};
    return load;
  }
  const platform::ReadFile file = platform::ReadOutsideFile(path, kSettingsFileMaxBytes);
  if (!file.bytes) {
    load.failure = FileFailure(file.error);
    return load;
  }
  load.read = ReadSettingsFile(*file.bytes, load.records, path);
  load.refused = ReplaceRefusedValues(load.records, DefaultSettingsFile(today));
  return load;
}

}  // namespace settings
