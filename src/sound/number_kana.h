// Numbers read aloud in Japanese: numerals with their sound changes, and the counters that follow
// them on a bus (円, 番, 号, 時, 分, 丁目 ...).
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace sound {

// The katakana of a whole number: 230 → ニヒャクサンジュウ, 3000 → サンゼン, 0 → ゼロ.
// Numbers from 10^16 up are read digit by digit.
QString NumberToKana(quint64 number);

// A number written in digits (ASCII or full-width, commas between groups of three allowed, one
// decimal point allowed) followed by an optional counter, read as one word with the sound changes
// between them: 12番 → ジュウニバン, 1本 → イッポン, 4円 → ヨエン, 10分 → ジュップン. Digits with
// a leading zero (007) are read one by one, except the minutes and hours of a clock (05分 →
// ゴフン). `following` is the text after the counter: 1日 before 乗車券 is イチニチ.
QString NumberWithCounterToKana(QStringView digits, QStringView counter,
                                QStringView following = {});

// A number written in kanji numerals at `text[from]` (一 to 九十九): its length, 0 for none, and
// its value.
qsizetype KanjiNumeral(QStringView text, qsizetype from, int& value);

// How many characters at `text[from]` form a counter of the table (the longest one), 0 for none.
qsizetype CounterLength(QStringView text, qsizetype from);

// Hiragana turned into katakana; other characters stay.
QString ToKatakana(QStringView text);

}  // namespace sound
