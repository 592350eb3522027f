// Japanese numerals and counters: the digit and unit tables, and the sound-change rules.
#include "number_kana.h"

#include <array>
#include <span>
#include <string_view>

namespace sound {
namespace {

// Turns numbers, with or without a counter word, into katakana and applies the sound changes
// between the two. NumberWithCounterToKana brings the written number into ASCII form, looks up the
// counter in kCounters, and settles the special cases (decimals, clock zeros, readings of whole
// numbers) before it joins numeral and counter. NumberToKana builds the numeral in groups of four
// digits, and Geminate rewrites its ending in place. The tables are constant and nothing is kept
// between calls. KanjiNumeral and CounterLength serve callers that first have to find the numbers
// in a text.
constexpr std::array<const char16_t*, 10> kDigits = {u"ゼロ", u"イチ", u"ニ",   u"サン", u"ヨン",
                                                     u"ゴ",   u"ロク", u"ナナ", u"ハチ", u"キュウ"};

// Endings of a numeral that become a small ッ before some counters.
enum Gemination : unsigned {
  // One bit per ending, so a counter can name several in one mask and Geminate can test them with
  // &.
  kG1 = 1,     // イチ → イッ
  kG6 = 2,     // ロク → ロッ
  kG8 = 4,     // ハチ → ハッ
  kG10 = 8,    // ジュウ → ジュッ
  kG100 = 16,  // ヒャク → ヒャッ
};
constexpr unsigned kGAll = kG1 | kG6 | kG8 | kG10 | kG100;
// Leaves out ロク and ヒャク: 6丁目 stays ロクチョウメ while 8丁目 becomes ハッチョウメ.
constexpr unsigned kG1810 = kG1 | kG8 | kG10;

struct Ending {
  Gemination rule;
  const char16_t* plain;
  const char16_t* geminated;
};
// No plain ending here is the tail of another, so a numeral matches one row at most and the order
// of the rows is free.
constexpr Ending kEndings[] = {{kG1, u"イチ", u"イッ"},
                               {kG6, u"ロク", u"ロッ"},
                               {kG8, u"ハチ", u"ハッ"},
                               {kG10, u"ジュウ", u"ジュッ"},
                               {kG100, u"ヒャク", u"ヒャッ"}};

// Matches the exact number and replaces numeral and counter together: 20日 is ハツカ, but 21日 is built
// from its parts.
struct WholeReading {
  int number;
  const char16_t* reading;
};

// The rows of kCounters fill these fields by position and leave the rest at their defaults, which
// mean no sound change. A field added in the middle would shift the values of every longer row.
struct Counter {
  const char16_t* written;
  const char16_t* reading;                // after a plain numeral
  unsigned geminates = 0;                 // endings that take a small ッ before it
  // Null switches gemination off whatever `geminates` holds. A counter that stays the same after
  // ッ, such as コ in イッコ, must therefore repeat its reading here.
  const char16_t* afterSokuon = nullptr;  // the counter after that ッ
  const char16_t* afterN = nullptr;       // after a numeral ending in ン (サン, セン, マン)
  bool yonPlain = false;                  // ヨン keeps the plain reading (4本 ヨンホン)
  // Indexed by the ones digit; a null entry keeps the reading from kDigits.
  std::array<const char16_t*, 10> ones = {};  // the ones digit's own form before it (4円 ヨ)
  std::span<const WholeReading> whole = {};   // numbers with a reading of their own
};

constexpr WholeReading kPeople[] = {{1, u"ヒトリ"}, {2, u"フタリ"}};
constexpr WholeReading kDays[] = {{1, u"ツイタチ"},       {2, u"フツカ"},        {3, u"ミッカ"},
                                  {4, u"ヨッカ"},         {5, u"イツカ"},        {6, u"ムイカ"},
                                  {7, u"ナノカ"},         {8, u"ヨウカ"},        {9, u"ココノカ"},
                                  {10, u"トオカ"},        {14, u"ジュウヨッカ"}, {20, u"ハツカ"},
                                  {24, u"ニジュウヨッカ"}};

// The native counter つ: ヒトツ to ココノツ, and トオ.
constexpr WholeReading kNative[] = {
    {1, u"ヒトツ"}, {2, u"フタツ"}, {3, u"ミッツ"}, {4, u"ヨッツ"},   {5, u"イツツ"},
    {6, u"ムッツ"}, {7, u"ナナツ"}, {8, u"ヤッツ"}, {9, u"ココノツ"}, {10, u"トオ"}};

// Applies to the last digit whatever stands before it: 14円 is ジュウヨエン, but 40円 stays ヨンジュウエン.
constexpr std::array<const char16_t*, 10> kYo4 = {nullptr, nullptr, nullptr, nullptr, u"ヨ"};
constexpr std::array<const char16_t*, 10> kHour = {nullptr, nullptr, nullptr, nullptr, u"ヨ",
                                                   nullptr, nullptr, u"シチ", nullptr, u"ク"};
constexpr std::array<const char16_t*, 10> kMonth = {nullptr, nullptr, nullptr, nullptr, u"シ",
                                                    nullptr, nullptr, u"シチ", nullptr, u"ク"};

// The order of the rows does not matter, because FindCounter takes the longest match: 番線 wins over
// 番.
const Counter kCounters[] = {
    {u"円", u"エン", 0, nullptr, nullptr, false, kYo4},
    {u"番線", u"バンセン"},
    {u"番のりば", u"バンノリバ"},
    {u"番乗り場", u"バンノリバ"},
    {u"停留所", u"テイリュウジョ"},
    {u"つ", u"", 0, nullptr, nullptr, false, {}, kNative},
    {u"番目", u"バンメ"},
    {u"番地", u"バンチ"},
    {u"番", u"バン"},
    {u"号車", u"ゴウシャ"},
    {u"号線", u"ゴウセン"},
    {u"号", u"ゴウ"},
    {u"系統", u"ケイトウ"},
    {u"時間", u"ジカン", 0, nullptr, nullptr, false, kHour},
    {u"時", u"ジ", 0, nullptr, nullptr, false, kHour},
    {u"分", u"フン", kGAll, u"プン", u"プン"},
    {u"秒", u"ビョウ"},
    {u"本", u"ホン", kGAll, u"ポン", u"ボン", true},
    {u"個", u"コ", kGAll, u"コ"},
    {u"回", u"カイ", kGAll, u"カイ"},
    {u"階", u"カイ", kGAll, u"カイ", u"ガイ", true},
    {u"か所", u"カショ", kGAll, u"カショ"},
    {u"箇所", u"カショ", kGAll, u"カショ"},
    {u"丁目", u"チョウメ", kG1810, u"チョウメ"},
    {u"歳", u"サイ", kG1810, u"サイ"},
    {u"才", u"サイ", kG1810, u"サイ"},
    {u"人", u"ニン", 0, nullptr, nullptr, false, kYo4, kPeople},
    {u"日", u"ニチ", 0, nullptr, nullptr, false, {}, kDays},
    {u"月", u"ガツ", 0, nullptr, nullptr, false, kMonth},
    {u"年", u"ネン", 0, nullptr, nullptr, false, kYo4},
    {u"台", u"ダイ"},
    {u"枚", u"マイ"},
    {u"両", u"リョウ"},
    {u"便", u"ビン"},
    {u"区", u"ク"},
    {u"駅", u"エキ"},
    {u"キロ", u"キロ", kGAll, u"キロ"},
    {u"km", u"キロ", kGAll, u"キロ"},
    {u"メートル", u"メートル"},
    {u"%", u"パーセント", kGAll, u"パーセント"},
    {u"％", u"パーセント", kGAll, u"パーセント"},
};

QString S(const char16_t* text) { return QString::fromUtf16(text); }

// The reading of 1 to 9999.
QString GroupToKana(unsigned group) {
  // A zero digit adds nothing, so 3860 gives サンゼン, ハッピャク and ロクジュウ. Group 0 would give an empty
  // string, which is why NumberToKana skips it.
  QString out;
  const unsigned thousands = group / 1000, hundreds = group / 100 % 10, tens = group / 10 % 10,
                 ones = group % 10;
  // The irregular thousands are spelled out, as the general branch would give イチセン, サンセン and ハチセン.
  // The hundreds work the same way, with 6 as a further exception.
  if (thousands == 1)
    out += S(u"セン");
  else if (thousands == 3)
    out += S(u"サンゼン");
  else if (thousands == 8)
    out += S(u"ハッセン");
  else if (thousands)
    out += S(kDigits[thousands]) + S(u"セン");
  if (hundreds == 1)
    out += S(u"ヒャク");
  else if (hundreds == 3)
    out += S(u"サンビャク");
  else if (hundreds == 6)
    out += S(u"ロッピャク");
  else if (hundreds == 8)
    out += S(u"ハッピャク");
  else if (hundreds)
    out += S(kDigits[hundreds]) + S(u"ヒャク");
  if (tens == 1)
    out += S(u"ジュウ");
  else if (tens)
    out += S(kDigits[tens]) + S(u"ジュウ");
  if (ones) out += S(kDigits[ones]);
  return out;
}

// Takes ASCII digits alone: the distance from '0' indexes kDigits directly, so commas, points and
// full-width digits must be gone before the call.
QString DigitByDigit(QStringView digits) {
  QString out;
  for (QChar c : digits) out += S(kDigits[c.unicode() - u'0']);
  return out;
}

// Makes the numeral end in a small ッ when its ending is one of `rules`; false when it does not.
bool Geminate(QString& numeral, unsigned rules) {
  // With kG10, ニジュウ loses the three characters of ジュウ and gains ジュッ, giving ニジュッ. When nothing
  // matches the numeral is untouched, so the caller can go on using it.
  for (const Ending& ending : kEndings) {
    if ((rules & ending.rule) && numeral.endsWith(S(ending.plain))) {
      numeral.chop(qsizetype(std::char_traits<char16_t>::length(ending.plain)));
      numeral += S(ending.geminated);
      return true;
    }
  }
  return false;
}

// Returns a row of kCounters, or null with `length` 0. A later row replaces the best one just when
// it is longer, so 時間 beats 時 wherever the two stand.
const Counter* FindCounter(QStringView text, qsizetype from, qsizetype& length) {
  const Counter* best = nullptr;
  length = 0;
  for (const Counter& counter : kCounters) {
    const QString written = S(counter.written);
    if (written.size() > length && text.mid(from).startsWith(written)) {
      best = &counter;
      length = written.size();
    }
  }
  return best;
}

}  // namespace

QString NumberToKana(quint64 number) {
  if (number == 0) return S(kDigits[0]);
  // Three units of four digits and the rest cover 16 digits; the top digits of a larger number
  // would be lost to the % 10'000 below.
  if (number >= 10'000'000'000'000'000ULL) return DigitByDigit(QString::number(number));
  struct Unit {
    quint64 size;
    const char16_t* name;
  };
  constexpr Unit kUnits[] = {
      {1'000'000'000'000ULL, u"チョウ"}, {100'000'000ULL, u"オク"}, {10'000ULL, u"マン"}};
  QString out;
  // 120'030'000 has group 1 for オク and 2003 for マン, so it reads イチオクニセンサンマン. A group of zero drops
  // its unit name as well.
  for (const Unit& unit : kUnits) {
    const auto group = unsigned(number / unit.size % 10'000);
    if (!group) continue;
    QString part = GroupToKana(group);
    if (unit.size == 1'000'000'000'000ULL) Geminate(part, kG1 | kG8 | kG10);  // イッチョウ
    out += part + S(unit.name);
  }
  if (const auto rest = unsigned(number % 10'000)) out += GroupToKana(rest);
  return out;
}

// 二十三: 二 sets `ones` to 2, 十 moves it to `tens` and clears `ones`, 三 sets `ones` to 3, so the
// value is 23 and the length 3. `value` is not written when the result is 0.
qsizetype KanjiNumeral(QStringView text, qsizetype from, int& value) {
  constexpr char16_t kKanjiDigits[] = u"〇一二三四五六七八九";
  qsizetype i = from;
  int tens = 0;
  // -1 means that no digit is waiting, which keeps 〇 apart from no digit and lets a bare 十 count
  // as one ten.
  int ones = -1;
  while (i < text.size()) {
    const char16_t c = text[i].unicode();
    if (c == u'十' && tens == 0) {
      tens = ones < 0 ? 1 : ones;
      ones = -1;
    } else if (const char16_t* digit = std::char_traits<char16_t>::find(kKanjiDigits, 10, c);
               digit && ones < 0) {
      // The string lists the digits in order of value, so the position is the value. A second
      // digit in a row, as in 一二, ends the numeral after the first.
      ones = int(digit - kKanjiDigits);
    } else {
      break;
    }
    ++i;
  }
  if (i == from) return 0;
  value = tens * 10 + std::max(ones, 0);
  return i - from;
}

// Uses the same search as NumberWithCounterToKana, so a caller that cuts a text here agrees with
// it on where the counter ends.
qsizetype CounterLength(QStringView text, qsizetype from) {
  qsizetype length = 0;
  FindCounter(text, from, length);
  return length;
}

namespace {

// Words after 1日 that make it a span of one day (イチニチ), not the first of a month (ツイタチ).
constexpr const char16_t* kOneDayWords[] = {u"乗車券", u"券", u"乗り放題", u"フリー"};

// Compares the whole matched counter, so 時間 is not a clock: 05時間 is read ゼロゴジカン.
bool IsClockCounter(QStringView counter) {
  return counter == u"時" || counter == u"分" || counter == u"秒";
}

}  // namespace

QString NumberWithCounterToKana(QStringView written, QStringView counterText,
                                QStringView following) {
  // Brings the number into one form for the checks below: １，２００ becomes 1200.
  QString digits;
  for (QChar c : written) {
    if (c.unicode() >= u'０' && c.unicode() <= u'９') c = QChar(c.unicode() - u'０' + u'0');
    if (c == QLatin1Char(',') || c == QChar(u'，')) continue;
    if (c == QChar(u'．')) c = QLatin1Char('.');
    digits += c;
  }
  qsizetype counterLength = 0;
  const Counter* counter = FindCounter(counterText, 0, counterLength);
  const QString plainCounter = counter ? S(counter->reading) : QString();

  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    // The recursion gets just the part before the point, so it cannot reach this branch again. The
    // counter keeps its plain reading after a decimal: 1.5キロ is イッテンゴキロ.
    QString whole =
        point == 0 ? S(kDigits[0]) : NumberWithCounterToKana(digits.left(point), {}, {});
    Geminate(whole, kG1 | kG8 | kG10);  // イッテン, ハッテン, ジュッテン
    return whole + S(u"テン") + DigitByDigit(QStringView(digits).mid(point + 1)) + plainCounter;
  }
  if (digits.isEmpty()) return plainCounter;
  // On a clock 05分 is ゴフン and 00分 レイフン: the leading zero is only the clock's.
  if (counter && IsClockCounter(counterText.left(counterLength)) && digits.size() == 2 &&
      digits.startsWith(QLatin1Char('0'))) {
    if (digits == QLatin1String("00")) return S(u"レイ") + plainCounter;
    digits.remove(0, 1);
  }
  // Sixteen digits always fit in quint64 and stay below the limit of NumberToKana. A lone 0 passes
  // on and is read as a number.
  if ((digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) || digits.size() > 16) {
    return DigitByDigit(digits) + plainCounter;
  }
  const quint64 number = digits.toULongLong();
  if (!counter) return NumberToKana(number);
  // Has to come before the whole readings, where 1日 is already ツイタチ.
  if (number == 1 && std::u16string_view(counter->written) == u"日") {
    for (const char16_t* word : kOneDayWords) {
      if (following.startsWith(QStringView(word))) return S(u"イチニチ");
    }
  }
  for (const WholeReading& whole : counter->whole) {
    if (quint64(whole.number) == number) return S(whole.reading);
  }
  QString numeral;
  const unsigned ones = unsigned(number % 10);
  if (ones && counter->ones[ones]) {
    // For 14円, NumberToKana(10) gives ジュウ and the table adds ヨ. Below 10 the front part stays
    // empty, since NumberToKana(0) would put ゼロ there.
    numeral = (number >= 10 ? NumberToKana(number - ones) : QString()) + S(counter->ones[ones]);
  } else {
    numeral = NumberToKana(number);
  }
  // With 分, 10 becomes ジュップン here, while 3 has no ending to geminate and goes on to サンプン below.
  if (counter->afterSokuon && Geminate(numeral, counter->geminates)) {
    return numeral + S(counter->afterSokuon);
  }
  // `yonPlain` takes ヨン out of the rule: 3階 is サンガイ, but 4階 is ヨンカイ.
  if (counter->afterN && numeral.endsWith(QChar(u'ン')) &&
      !(counter->yonPlain && numeral.endsWith(S(u"ヨン")))) {
    return numeral + S(counter->afterN);
  }
  return numeral + plainCounter;
}

QString ToKatakana(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // In Unicode these hiragana, and the marks ゝ and ゞ, stand exactly 0x60 below their katakana.
    if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E) c = QChar(char16_t(u + 0x60));
    out += c;
  }
  return out;
}

}  // namespace sound
