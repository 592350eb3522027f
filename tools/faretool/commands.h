// The subcommands of faretool; each takes the words after its name and returns the exit code.
#pragma once

#include <QStringList>

namespace faretool {

int RunDump(const QStringList& arguments);
int RunBuild(const QStringList& arguments);
int RunDigit(const QStringList& arguments);  // needs a QApplication (offscreen)
// The sheet of faretool digit: rows of cells from `sheetPath` ("-" standard input) into a PNG.
int RunDigitSheet(const QString& sheetPath, const QString& pngPath, int gap, int zoom);
int RunStrip(const QStringList& arguments);  // needs a QApplication (offscreen)
int RunImportGtfs(const QStringList& arguments);
int RunRender(const QStringList& arguments);  // needs a QApplication (offscreen)
int RunRecord(const QStringList& arguments);  // needs a QApplication (offscreen)
int RunTicket(const QStringList& arguments);  // needs a QApplication (offscreen)
int RunSpeak(const QStringList& arguments);
int RunSettings(const QStringList& arguments);  // needs a QApplication (offscreen)
int RunRemote(const QStringList& arguments);

}  // namespace faretool
