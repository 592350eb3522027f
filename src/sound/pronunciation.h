// The katakana pronunciation of an announcement: the user's own readings first, then numbers with
// their counters, and MeCab's dictionary for the rest.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "speech_libraries.h"
#include "tape_file/tape_file.h"

namespace sound {

using tape_file::ReadingOverride;

// One piece of the text with the way it is to be read.
struct TextPiece {
  enum class Kind { Dictionary, Number, Override };
  Kind kind;
  QString text;
  QString reading;  // for Number and Override; Dictionary pieces are read by MeCab
};

// Splits the text from left to right: at each place the longest written form of `overrides` that
// starts there becomes an Override piece, every run of digits with the counter after it a Number
// piece, and what lies between Dictionary pieces.
QList<TextPiece> SplitForReading(const QString& text, const QList<ReadingOverride>& overrides);

// The name of a Latin letter or digit as read in Japanese (A → エー), empty for other characters.
QString LetterName(QChar c);

// Whether MeCab's IPA dictionary is installed, without starting MeCab.
bool PronunciationDictionaryInstalled();

class Pronouncer {
 public:
  // Loads MeCab from the shared object `library` and opens the IPA dictionary; ok() tells whether
  // that worked.
  explicit Pronouncer(const QString& library = SpeechLibraryNames().mecab);
  ~Pronouncer();
  Pronouncer(const Pronouncer&) = delete;
  Pronouncer& operator=(const Pronouncer&) = delete;

  bool ok() const { return tagger_ != nullptr; }
  QString error() const { return error_; }

  // Katakana with 、 and 。 for the pauses: no kanji, no digits. Not thread-safe: one caller at a
  // time.
  QString Katakana(const QString& text, const QList<ReadingOverride>& overrides = {});

 private:
  QString DictionaryReading(const QString& text);

  std::optional<MecabFunctions> mecab_;
  ::mecab_t* tagger_ = nullptr;
  QString error_;
};

}  // namespace sound
