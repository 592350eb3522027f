// The few C functions of espeak-ng and MeCab that speech calls, resolved by name from their shared
// objects when speech first starts, so that the program starts without loading either.
#pragma once

// The headers give the declarations only: nothing here links either library.
#include <espeak-ng/speak_lib.h>
#include <mecab.h>

#include <QString>
#include <optional>

namespace sound {

// The shared objects speech loads: the sonames of Debian's libespeak-ng1 and libmecab2.
struct SpeechLibraryNames {
  QString espeak = QStringLiteral("libespeak-ng.so.1");
  QString mecab = QStringLiteral("libmecab.so.2");
};

struct EspeakFunctions {
  decltype(&::espeak_Initialize) initialize;
  decltype(&::espeak_SetSynthCallback) setSynthCallback;
  decltype(&::espeak_SetVoiceByName) setVoiceByName;
  decltype(&::espeak_SetParameter) setParameter;
  decltype(&::espeak_Synth) synth;
};

struct MecabFunctions {
  decltype(&::mecab_new2) create;
  decltype(&::mecab_destroy) destroy;
  decltype(&::mecab_strerror) error;
  decltype(&::mecab_sparse_tonode2) parseToNodes;
};

// Loads the library and resolves every function the engine calls, or says in `error` which library
// or function is missing. A library once loaded stays for the rest of the process, since espeak-ng
// keeps its voice in the library's own state.
std::optional<EspeakFunctions> LoadEspeak(const QString& soname, QString* error);
std::optional<MecabFunctions> LoadMecab(const QString& soname, QString* error);

}  // namespace sound
