// Runs the real faretool executable, as a user would, and keeps its exit status and what it
// printed.
#pragma once

#include <sys/resource.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ToolRun {
  int exitCode;
  QString out;
  QString err;
};

// FARETOOL_PATH is defined by the test's build target.
inline ToolRun RunFaretool(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(FARETOOL_PATH), arguments);
  process.waitForFinished(120000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

struct BytesRun {
  int exitCode;
  QByteArray out;
  QString err;
};

// faretool with `input` on its standard input and its standard output kept as bytes.
inline BytesRun RunFaretoolWithInput(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(QStringLiteral(FARETOOL_PATH), arguments);
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished(120000);
  return {process.exitCode(), process.readAllStandardOutput(),
          QString::fromUtf8(process.readAllStandardError())};
}

// As RunFaretool, with the tool's address space capped at `bytes`: an input that would take more
// memory than that ends the tool with an allocation failure instead of swapping the machine.
inline ToolRun RunFaretoolWithin(qint64 bytes, const QStringList& arguments) {
  QProcess process;
  process.setChildProcessModifier([bytes] {
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_AS, &limit);
  });
  process.start(QStringLiteral(FARETOOL_PATH), arguments);
  process.waitForFinished(120000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace testsupport
