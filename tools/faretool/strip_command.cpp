// faretool strip: not available yet.
#include <cstdio>

#include "commands.h"

namespace faretool {

int RunStrip(const QStringList& arguments) {
  Q_UNUSED(arguments);
  std::fputs("faretool strip: not available in this build\n", stderr);
  return 2;
}

}  // namespace faretool
