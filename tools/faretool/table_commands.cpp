// faretool dump and build.
#include <cstdio>

#include "commands.h"

namespace faretool {

int RunDump(const QStringList& arguments) {
  Q_UNUSED(arguments);
  return 2;
}

int RunBuild(const QStringList& arguments) {
  Q_UNUSED(arguments);
  return 2;
}

}  // namespace faretool
