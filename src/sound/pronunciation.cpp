// Readings of announcement texts through MeCab's IPA dictionary and the number rules.
#include "pronunciation.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>

#include "number_kana.h"

namespace sound {
namespace {

// Turns an announcement text into the katakana to be spoken. Pronouncer::Katakana normalises the
// text and the overrides, SplitForReading cuts the text into override, number and dictionary
// pieces, and KeepSpeakable filters the joined result. Override and number pieces already carry
// their reading; dictionary pieces go to MeCab, or character by character to FallbackReading when
// there is no tagger. The constructor finds the dictionary, loads the library and creates the
// tagger in that order, and notes a failure in error_.
bool IsDigit(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
         (c.unicode() >= u'０' && c.unicode() <= u'９');
}

bool IsKatakana(QChar c) { return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FC; }
bool IsKana(QChar c) { return IsKatakana(c) || (c.unicode() >= 0x3041 && c.unicode() <= 0x309E); }

// How a character outside the dictionary's reading is spoken: kana as katakana, letters by name,
// the pause marks as 、 or 。, anything else not at all.
QString FallbackReading(QChar c) {
  if (IsKana(c)) return ToKatakana(QString(c));
  // LetterName answers for digits too, so a digit that gets this far is spoken, not dropped.
  if (const QString name = LetterName(c); !name.isEmpty()) return name;
  switch (c.unicode()) {
    case u'、':
    case u',':
    case u'，':
    case u'・':
      return QStringLiteral("、");
    case u'。':
    case u'.':
    case u'．':
    case u'!':
    case u'！':
    case u'?':
    case u'？':
      return QStringLiteral("。");
    case u' ':
    case u'　':
      return QStringLiteral(" ");
    default:
      return {};
  }
}

// Only what the voice reads: katakana, the long-vowel mark, pauses and blanks.
QString KeepSpeakable(const QString& reading) {
  // Dictionary and override readings can hold other characters, so they get the same fallback
  // here: ! becomes 。, a letter its name, and a kanji disappears.
  QString out;
  for (QChar c : reading) {
    if (IsKatakana(c) || c == QChar(u'、') || c == QChar(u'。') || c == QLatin1Char(' ')) {
      out += c;
    } else {
      out += FallbackReading(c);
    }
  }
  return out;
}

// The IPA dictionary in UTF-8 where Debian installs it; SRM_MECAB_DICDIR names another.
QString DictionaryFolder() {
  // The variable is taken as given, without a look at the folder. The built-in folders count when
  // they hold sys.dic, and the first that does wins.
  const QString chosen = qEnvironmentVariable("SRM_MECAB_DICDIR");
  if (!chosen.isEmpty()) return chosen;
  for (const char* folder : {"/var/lib/mecab/dic/ipadic-utf8", "/usr/share/mecab/dic/ipadic"}) {
    if (QDir(QString::fromLatin1(folder)).exists(QStringLiteral("sys.dic"))) {
      return QString::fromLatin1(folder);
    }
  }
  return {};
}

// The length of a clock time H:MM or HH:MM at `from` (hours to 24, minutes to 59), 0 for none.
qsizetype ClockTimeLength(const QString& text, qsizetype from) {
  // Also false past the end of the text, so the checks below can look ahead freely.
  const auto asciiDigit = [&](qsizetype at) {
    return at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9');
  };
  // Counts up to three so that a third digit is noticed and rules the time out: 100:30 is not a
  // clock time.
  qsizetype hours = 0;
  while (hours < 3 && asciiDigit(from + hours)) ++hours;
  const qsizetype colon = from + hours;
  if (hours < 1 || hours > 2 || colon >= text.size() || text[colon] != QLatin1Char(':') ||
      !asciiDigit(colon + 1) || !asciiDigit(colon + 2) || asciiDigit(colon + 3)) {
    return 0;
  }
  // 10:30 gives 5 and 9:00 gives 4, while 25:00 and 10:60 give 0.
  if (text.mid(from, hours).toInt() > 24 || text.mid(colon + 1, 2).toInt() > 59) return 0;
  return hours + 3;
}

}  // namespace

// Asks for a folder name and loads nothing, so MeCab itself may still fail to start in the
// constructor.
bool PronunciationDictionaryInstalled() { return !DictionaryFolder().isEmpty(); }

QString LetterName(QChar c) {
  static const char16_t* const kLetters[26] = {
      u"エー",   u"ビー",       u"シー",     u"ディー", u"イー",  u"エフ",   u"ジー",
      u"エイチ", u"アイ",       u"ジェー",   u"ケー",   u"エル",  u"エム",   u"エヌ",
      u"オー",   u"ピー",       u"キュー",   u"アール", u"エス",  u"ティー", u"ユー",
      u"ブイ",   u"ダブリュー", u"エックス", u"ワイ",   u"ゼット"};
  char16_t u = c.unicode();
  // The order of the steps matters: ｂ first becomes b, then B, and so finds ビー.
  if (u >= u'Ａ' && u <= u'Ｚ') u = char16_t(u - u'Ａ' + u'A');
  if (u >= u'ａ' && u <= u'ｚ') u = char16_t(u - u'ａ' + u'a');
  if (u >= u'a' && u <= u'z') u = char16_t(u - u'a' + u'A');
  if (u >= u'A' && u <= u'Z') return QString::fromUtf16(kLetters[u - u'A']);
  if (IsDigit(c)) return NumberWithCounterToKana(QString(c), {});
  return {};
}

QList<TextPiece> SplitForReading(const QString& text, const QList<ReadingOverride>& overrides) {
  // An override that begins with a shorter one has to be tried before it. The sort is stable, so
  // of two with the same `written` the caller's earlier one wins.
  QList<ReadingOverride> longestFirst = overrides;
  std::stable_sort(longestFirst.begin(), longestFirst.end(),
                   [](const ReadingOverride& a, const ReadingOverride& b) {
                     return a.written.size() > b.written.size();
                   });
  // The pieces put together give the text again. Characters for the dictionary gather in `plain`,
  // which must be flushed before another piece is added, or they would end up behind it.
  QList<TextPiece> pieces;
  QString plain;
  auto flushPlain = [&] {
    if (!plain.isEmpty()) pieces.append({TextPiece::Kind::Dictionary, plain, {}});
    plain.clear();
  };
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    // An empty `written` would match everywhere without moving `i`, and the loop would never end.
    // Overrides are tried before numbers, so one that starts with a digit takes it whole.
    const auto match = std::find_if(longestFirst.begin(), longestFirst.end(), [&](const auto& o) {
      return !o.written.isEmpty() && QStringView(text).mid(i).startsWith(o.written);
    });
    if (match != longestFirst.end()) {
      flushPlain();
      pieces.append({TextPiece::Kind::Override, match->written, ToKatakana(match->reading)});
      i += match->written.size();
      continue;
    }
    // A chōme in kanji numerals: 一丁目 イッチョウメ, as with digits.
    int kanjiValue = 0;
    // The 2 added below is the length of 丁目. A kanji numeral with something else after it stays in
    // `plain` for the dictionary.
    if (const qsizetype kanji = KanjiNumeral(text, i, kanjiValue);
        kanji > 0 && QStringView(text).mid(i + kanji).startsWith(u"丁目")) {
      flushPlain();
      pieces.append({TextPiece::Kind::Number, text.mid(i, kanji + 2),
                     NumberWithCounterToKana(QString::number(kanjiValue), u"丁目")});
      i += kanji + 2;
      continue;
    }
    if (!IsDigit(text[i])) {
      plain += text[i++];
      continue;
    }
    // A time of the clock, H:MM: 10:30 ジュウジサンジュップン, 9:00 クジ.
    if (const qsizetype clock = ClockTimeLength(text, i)) {
      const QStringView time = QStringView(text).mid(i, clock);
      const qsizetype colon = time.indexOf(u':');
      QString reading = NumberWithCounterToKana(time.left(colon), u"時");
      const QStringView minutes = time.mid(colon + 1);
      // Full hours name no minutes. Otherwise the leading zero is passed on and dropped there:
      // 9:05 is クジゴフン.
      if (minutes != u"00") reading += NumberWithCounterToKana(minutes, u"分");
      flushPlain();
      pieces.append({TextPiece::Kind::Number, time.toString(), reading});
      i += clock;
      continue;
    }
    // Digits, with commas before groups of three and one decimal point.
    qsizetype j = i;
    // A second point ends the number, because the digits after the first are read one by one and
    // must be digits alone. 1.2.3 becomes the number 1.2, a plain point and the number 3.
    bool point = false;
    while (j < n) {
      if (IsDigit(text[j])) {
        ++j;
      } else if ((text[j] == QLatin1Char(',') || text[j] == QChar(u'，')) && j + 3 < n &&
                 IsDigit(text[j + 1]) && IsDigit(text[j + 2]) && IsDigit(text[j + 3]) &&
                 (j + 4 == n || !IsDigit(text[j + 4]))) {
        // Steps over the comma and its three digits. With a fourth digit the comma does not group:
        // 1,200 is one number, but 1,2000 stops after the 1.
        j += 4;
      } else if (!point && (text[j] == QLatin1Char('.') || text[j] == QChar(u'．')) && j + 1 < n &&
                 IsDigit(text[j + 1])) {
        point = true;
        ++j;
      } else {
        break;
      }
    }
    const qsizetype counter = CounterLength(text, j);
    flushPlain();
    // The text after the counter is passed along for cases such as 1日乗車券, but it stays outside
    // this piece and is split in later rounds.
    const QStringView digits = QStringView(text).mid(i, j - i);
    const QStringView counterText = QStringView(text).mid(j, counter);
    pieces.append(
        {TextPiece::Kind::Number, text.mid(i, j + counter - i),
         NumberWithCounterToKana(digits, counterText, QStringView(text).mid(j + counter))});
    i = j + counter;
  }
  flushPlain();
  return pieces;
}

Pronouncer::Pronouncer(const QString& library) {
  // Each step needs the one before it, so a failure ends the setup and leaves its reason in
  // error_. Katakana then still works through FallbackReading.
  const QString folder = DictionaryFolder();
  if (folder.isEmpty()) {
    error_ = QStringLiteral("the MeCab IPA dictionary (mecab-ipadic-utf8) is not installed");
    return;
  }
  QString why;
  mecab_ = LoadMecab(library, &why);
  if (!mecab_) {
    error_ = QStringLiteral("MeCab cannot start: %1").arg(why);
    return;
  }
  // Kept in a variable so that the pointer given to `create` stays valid during the call.
  const QByteArray arguments = "-d " + QFile::encodeName(folder);
  tagger_ = mecab_->create(arguments.constData());
  if (!tagger_) {
    // There is no tagger to ask for the reason, hence the null argument.
    error_ =
        QStringLiteral("MeCab cannot start: %1").arg(QString::fromUtf8(mecab_->error(nullptr)));
  }
}

Pronouncer::~Pronouncer() {
  // The tagger comes from mecab_, so a tagger that exists also means a loaded library.
  if (tagger_) mecab_->destroy(tagger_);
}

QString Pronouncer::DictionaryReading(const QString& text) {
  // MeCab's nodes point into this buffer, so it has to live until the loop is done. The method
  // needs a tagger, which Katakana checks before the call.
  const QByteArray utf8 = text.toUtf8();
  QString out;
  for (const mecab_node_t* node =
           mecab_->parseToNodes(tagger_, utf8.constData(), size_t(utf8.size()));
       node; node = node->next) {
    // Skips the nodes for the beginning and end of the sentence, which stand for no word.
    if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE) continue;
    // `surface` is not zero-terminated; `length` gives its size in bytes.
    const QString surface = QString::fromUtf8(node->surface, node->length);
    const QStringList features = QString::fromUtf8(node->feature).split(QLatin1Char(','));
    // Field 8 is how the word is pronounced (は as ワ); unknown words have none.
    if (features.size() > 8 && features[8] != QLatin1String("*")) {
      out += features[8];
    } else {
      // A word without a pronunciation is spelled out: its kana and letters are spoken, its kanji
      // add nothing.
      for (QChar c : surface) out += FallbackReading(c);
    }
  }
  return out;
}

QString Pronouncer::Katakana(const QString& text, const QList<ReadingOverride>& overrides) {
  // Half-width katakana and full-width letters and digits read as their usual forms.
  QList<ReadingOverride> normalised = overrides;
  // The overrides need the same form as the text: one written ＪＲ would otherwise never match, as
  // the text then holds JR.
  for (ReadingOverride& entry : normalised) {
    entry.written = entry.written.normalized(QString::NormalizationForm_KC);
  }
  QString out;
  // ClockTimeLength accepts ASCII alone and relies on this step: １０：３０ reaches it as 10:30.
  for (const TextPiece& piece :
       SplitForReading(text.normalized(QString::NormalizationForm_KC), normalised)) {
    if (piece.kind != TextPiece::Kind::Dictionary) {
      out += piece.reading;
    } else if (tagger_) {
      out += DictionaryReading(piece.text);
    } else {
      for (QChar c : piece.text) out += FallbackReading(c);
    }
  }
  return KeepSpeakable(out);
}

}  // namespace sound
