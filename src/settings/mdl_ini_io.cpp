// Saving and loading the settings file: its place, the atomic write with the configuration-folder
// fallback, and the load steps in their order.
#include "settings/mdl_ini_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>

#include "platform/file_open.h"
#include "platform/file_write.h"
#include "platform/message_box.h"
#include "settings/frm_option.h"
#include "settings/set_prop.h"

namespace settings {

namespace {

constexpr int kErrorFileNotFound = 53;
constexpr int kErrorDiskFull = 61;
constexpr int kErrorPermissionDenied = 70;
constexpr int kErrorPathAccess = 75;
constexpr int kErrorDeviceIo = 57;

// The error number and text of a failed read or write, with the file and the system's reason.
LoadFailure FileFailure(const platform::FileError& error) {
  const QString detail = QStringLiteral(" (%1)").arg(error.ToText());
  switch (error.systemError) {
    case ENOSPC:
    case EDQUOT:
      return {kErrorDiskFull, QStringLiteral("ディスクの空き容量が不足しています。") + detail};
    case EACCES:
    case EPERM:
    case EROFS:
      return {kErrorPermissionDenied, QStringLiteral("書き込みできません。") + detail};
    case 0:  // not a regular file, or too large
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENAMETOOLONG:
      return {kErrorPathAccess, QStringLiteral("パス名が無効です。") + detail};
    default:
      return {kErrorDeviceIo, QStringLiteral("デバイス I/O エラーです。") + detail};
  }
}

}  // namespace

qint32 TwipsFromPixels(int pixels) { return static_cast<qint32>(pixels) * kTwipsPerPixel; }

int PixelsFromTwips(qint32 twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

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

MdlIniIo::MdlIniIo(SettingsLocation location, FrmOption& dialog, IniWindowsPort& windows,
                   PanelAppearancePort& appearance, std::function<void(const QString&)> showMessage)
    : location_(std::move(location)),
      dialog_(dialog),
      windows_(windows),
      appearance_(appearance),
      showMessage_(std::move(showMessage)) {}

void MdlIniIo::Show(const QString& text) const {
  if (showMessage_) {
    showMessage_(text);
  } else {
    platform::ShowMessage(nullptr, text);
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
  info.PreviewOpen = windows_.PreviewOpen();
  info.LateNightFare = windows_.LateNightFare();
  return info;
}

std::optional<LoadFailure> MdlIniIo::SetCtrlDataInfo(const CtrlDataInfo& info) {
  windows_.MoveControlPanel(QPoint(PixelsFromTwips(info.CtlLeft), PixelsFromTwips(info.CtlTop)));
  if (auto failure = CheckScrollValue(QStringLiteral("ScrollSpeed"), info.ScrollSpeed,
                                      kScrollSpeedMin, kScrollSpeedMax)) {
    return failure;
  }
  windows_.SetScrollSpeedBar(static_cast<qint16>(info.ScrollSpeed));
  if (auto failure = CheckScrollValue(QStringLiteral("ScrollWait"), info.ScrollWait, kScrollWaitMin,
                                      kScrollWaitMax)) {
    return failure;
  }
  windows_.SetScrollWaitBar(static_cast<qint16>(info.ScrollWait));
  // Any mode is kept as read, so that it is written back unchanged.
  windows_.SetCtlEntryMode(info.CtlEntryMode);
  if (auto failure = CheckCheckState(QStringLiteral("PreviewOpen"), info.PreviewOpen)) {
    return failure;
  }
  windows_.SetPreviewOpen(info.PreviewOpen);
  if (auto failure = CheckCheckState(QStringLiteral("LateNightFare"), info.LateNightFare)) {
    return failure;
  }
  windows_.SetLateNightFare(info.LateNightFare);
  if (info.CtlEntryMode == 0 || info.CtlEntryMode == 1) {
    windows_.EntryFrameDoubleClick(info.CtlEntryMode);
  }
  return std::nullopt;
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
  dialog_.GetOptionInfo(records);
  records.CtrlData = GetCtrlDataInfo();
  records.Form = GetFormInfo();
  records.CustColors = dialog_.CustColors();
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
  // The program's folder cannot take the file (an installed program): the user's folder can.
  if (!configInUse && !configPath.isEmpty() && QDir().mkpath(location_.configDir) &&
      !WriteTo(configPath, bytes)) {
    return true;
  }
  Show(SaveFailureMessage(*failure));
  return false;
}

void MdlIniIo::LoadIni() { LoadIniFile(SettingsFileToRead(location_)); }

void MdlIniIo::LoadIniFile(const QString& path) {
  // A missing file, or a name that cannot be a file, is the first run: nothing to say.
  if (path.isEmpty() || !QFileInfo::exists(path)) return;

  const platform::ReadFile file = platform::ReadOutsideFile(path, kMaxSettingsFileBytes);
  if (!file.bytes) {
    Show(LoadFailureMessage(FileFailure(file.error)));
    return;
  }
  const QByteArray& bytes = *file.bytes;

  // Fields a short file lacks keep the values the settings have now, their defaults.
  records_ = CurrentRecords();
  ReadSettingsFile(bytes, records_);
  dialog_.CustColors() = records_.CustColors;

  const DegitInfo& degit = records_.Degit;
  for (int cell = 1; cell <= kFareCells; ++cell) {
    windows_.LoadCell(cell, records_.CellFormat[static_cast<size_t>(cell - 1)],
                      degit.DegitBackColor, degit.DegitUnlitColor, degit.DegitLitColor);
  }
  windows_.SetClockColors(degit.DegitBackColor, degit.DegitUnlitColor, degit.DegitLitColor);
  windows_.SetChimeiColors(records_.Chimei.ChimeiBackColor, records_.Chimei.ChimeiForeColor);

  if (auto failure = dialog_.SetOptionInfo(records_)) {
    Show(LoadFailureMessage(*failure));
    return;
  }
  if (auto failure = SetCtrlDataInfo(records_.CtrlData)) {
    Show(LoadFailureMessage(*failure));
    return;
  }
  SetFormInfo(records_.Form);
  appearance_.SetProp(dialog_.options());
}

SettingsFileLoad LoadSettingsFileForTool(const QString& path, const QDate& today) {
  SettingsFileLoad load;
  load.records = DefaultSettingsFile(today);
  if (!QFileInfo(path).isFile()) {
    load.failure = LoadFailure{kErrorFileNotFound,
                               QStringLiteral("ファイルが見つかりません。 (%1)").arg(path)};
    return load;
  }
  const platform::ReadFile file = platform::ReadOutsideFile(path, kMaxSettingsFileBytes);
  if (!file.bytes) {
    load.failure = FileFailure(file.error);
    return load;
  }
  load.read = ReadSettingsFile(*file.bytes, load.records);
  load.failure = FindLoadStop(load.records);
  return load;
}

}  // namespace settings
