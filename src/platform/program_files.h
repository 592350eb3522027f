// Where the program finds the files of its own build that it runs or loads (a helper program, a
// library opened on first use): fixed by the build, never taken from the environment or the
// working folder.
#pragma once

#include <QString>

namespace platform {

// The absolute path of `builtName` in the build folder when the running program lies inside the
// build tree it was built in, else of `installed`, relative to the running program's folder.
QString ProgramFilePath(const QString& installed, const QString& builtName);

}  // namespace platform
