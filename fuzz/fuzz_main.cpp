// The libFuzzer side of one fuzz target: an offscreen application, then every input to the entry
// named by SRM_FUZZ_ENTRY.
#include <QApplication>

#include "fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application lives for the whole run; the widgets of the entries need it.
  static QApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::SRM_FUZZ_ENTRY(data, size);
}
