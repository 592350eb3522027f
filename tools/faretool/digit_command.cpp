// faretool digit: not available yet.
#include <cstdio>

#include "commands.h"

namespace faretool {

int RunDigit(const QStringList& arguments) {
  Q_UNUSED(arguments);
  std::fputs("faretool digit: not available in this build\n", stderr);
  return 2;
}

}  // namespace faretool
