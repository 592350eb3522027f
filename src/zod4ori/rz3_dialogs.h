// The resource library's file, folder and colour dialogs.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

#include "platform/color_ref.h"

class QWidget;

namespace ZoD4Ori {

// The colour dialog's custom colours, 0x00BBGGRR; the dialog shows the first 16 slots and leaves
// the 17th as it is.
inline constexpr int kCustomColorSlots = 17;
using CustomColorBlock = std::array<platform::ColorRef, kCustomColorSlots>;

// A file to open. `filter` is a list of description and pattern pairs, each ended by a NUL, with
// one more NUL at the end ("Wave(*.wav)\0*.wav\0\0"). Returns the chosen path, empty when the user
// cancels. `flags` is unused and passed as 0.
QString Rz3FileDlg(QWidget* owner, qint32 flags, const QString& filter, const QString& initialName,
                   const QString& title);

// A folder, with `prompt` as the dialog's title; empty when the user cancels.
QString Rz3FolderDlg(QWidget* owner, const QString& prompt);

// Opens with `color` and the custom colours of `customColors`. When the user confirms, `color` is
// the chosen colour, the block holds the dialog's custom colours, and the result is non-zero; a
// cancel changes neither and returns 0.
qint32 Rz3ChooseColor(QWidget* owner, platform::ColorRef& color, CustomColorBlock& customColors);

// The NUL-separated filter list as Qt's name filters: "description (patterns)" each, patterns
// separated by spaces. A description that already ends in its patterns in brackets is kept as is.
QStringList NameFiltersFromList(const QString& filter);

}  // namespace ZoD4Ori
