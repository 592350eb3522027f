// Opening espeak-ng and MeCab with dlopen and resolving their functions with dlsym.
#include "speech_libraries.h"

#include <dlfcn.h>

#include <QFile>
#include <type_traits>

namespace sound {
namespace {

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

}  // namespace

std::optional<EspeakFunctions> LoadEspeak(const QString& soname, QString* error) {
  EspeakFunctions f{};
  const bool loaded = LoadFunctions(soname, error, [&](const auto& resolve) {
    return resolve("espeak_Initialize", f.initialize) &&
           resolve("espeak_SetSynthCallback", f.setSynthCallback) &&
           resolve("espeak_SetVoiceByName", f.setVoiceByName) &&
           resolve("espeak_SetParameter", f.setParameter) && resolve("espeak_Synth", f.synth);
  });
  return loaded ? std::optional(f) : std::nullopt;
}

std::optional<MecabFunctions> LoadMecab(const QString& soname, QString* error) {
  MecabFunctions f{};
  const bool loaded = LoadFunctions(soname, error, [&](const auto& resolve) {
    return resolve("mecab_new2", f.create) && resolve("mecab_destroy", f.destroy) &&
           resolve("mecab_strerror", f.error) && resolve("mecab_sparse_tonode2", f.parseToNodes);
  });
  return loaded ? std::optional(f) : std::nullopt;
}

}  // namespace sound
