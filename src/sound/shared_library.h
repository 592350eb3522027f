// Opening a shared object with dlopen and resolving its functions with dlsym, for the libraries the
// sound layer loads on first use.
#pragma once

#include <dlfcn.h>

#include <QFile>
#include <QString>
#include <type_traits>

namespace sound {

// Opens the library and lets `resolveAll` resolve its functions through the `resolve` it is given;
// false with `error` saying which library or function is missing.
template <typename ResolveAll>
bool LoadFunctions(const QString& soname, QString* error, ResolveAll resolveAll) {
  void* handle = dlopen(QFile::encodeName(soname).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) {
      *error =
          QStringLiteral("%1 cannot be loaded: %2").arg(soname, QString::fromLocal8Bit(dlerror()));
    }
    return false;
  }
  const auto resolve = [&](const char* name, auto& function) {
    void* address = dlsym(handle, name);
    if (!address && error) {
      *error = QStringLiteral("%1 has no function %2").arg(soname, QLatin1String(name));
    }
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
    return address != nullptr;
  };
  if (resolveAll(resolve)) return true;
  // None of its functions has run, so a library that lacks one can go again.
  dlclose(handle);
  return false;
}

}  // namespace sound
