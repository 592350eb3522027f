// Small ticket plugins written to a temporary folder, for the tests of the format, the host and
// the options page.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "support/test_files.h"

namespace ticket_test {

// A plugin of samples/tickets/.
inline QString SamplePath(const char* name) {
  return QStringLiteral(SRM_SOURCE_DIR "/samples/tickets/") + QLatin1String(name);
}

// `bytes` with `from` replaced, which must be there.
inline QByteArray Replace(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
  EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
  return bytes.replace(from, to);
}

// A valid plugin of 100 × 80 pixels without barcodes or companies; tests replace parts of it.
inline QByteArray PlainPlugin() {
  return "SRM4SP 1\n"
         "[info]\n"
         "preview = 100 80\n"
         "date = 1\n"
         "time = 0\n"
         "route = 1\n"
         "stop-name = 1\n"
         "barcode = 0\n"
         "barcode-count = 0\n"
         "highest-route = 0\n"
         "route-method = 0\n"
         "stop-range = 0 0\n"
         "company-switching = 0\n"
         "[comment]\n"
         "plain remarks\n"
         "[draw]\n"
         "text x=0 y=0 w=100 h=40 size=30 weight=bold align=center text=\"{number}\"\n"
         "line x1=0 y1=41 x2=99 y2=41 width=1\n"
         "text x=0 y=44 w=100 h=20 size=14 text=\"{stop}\"\n";
}

// A valid plugin with one QR code, two companies and company switching.
inline QByteArray BarcodePlugin() {
  return "SRM4SP 1\n"
         "[info]\n"
         "preview = 120 160\n"
         "date = 1\n"
         "time = 1\n"
         "route = 1\n"
         "stop-name = 1\n"
         "barcode = 1\n"
         "barcode-count = 1\n"
         "highest-route = 250\n"
         "route-method = 1\n"
         "stop-range = 3 77\n"
         "company-switching = 1\n"
         "[comment]\n"
         "line one\n"
         "line two\n"
         "[companies]\n"
         "First Bus\n"
         "Second Bus\n"
         "[draw]\n"
         "text x=0 y=0 w=120 h=20 size=14 text=\"{company}\"\n"
         "barcode x=10 y=30 w=100 h=100 symbology=qrcode data=\"{route}-{row:3}-{number}\"\n";
}

class PluginFolder {
 public:
  QString Write(const QString& name, const QByteArray& bytes) {
    return testsupport::WriteTestFile(dir_.path(), name, bytes);
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

}  // namespace ticket_test
