// Opening espeak-ng and MeCab with dlopen and resolving their functions with dlsym.
#include "speech_libraries.h"

#include "shared_library.h"

namespace sound {

std::optional<EspeakFunctions> LoadEspeak(const QString& soname, QString* error) {
  EspeakFunctions f{};
  const bool loaded = LoadFunctions(soname, error, [&](const auto& resolve) {
    // The && chain stops at the first function that is missing, so `error` names that one. Each
    // pointer takes its type from the field it is resolved into, so the fields must match the
    // library's signatures.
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
  // All or nothing: a partly filled table is never returned. After success the library stays open,
  // which keeps these pointers valid.
  return loaded ? std::optional(f) : std::nullopt;
}

}  // namespace sound
