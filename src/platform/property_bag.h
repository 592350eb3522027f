// The saved properties of a control: an ordered name -> value list that the window holding the
// control keeps, read at load and written back, leaving out values equal to their default.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace platform {

class PropertyBag {
 public:
  using Entry = std::pair<QString, QVariant>;

  PropertyBag() = default;
  PropertyBag(std::initializer_list<Entry> entries) : entries_(entries) {}

  // The stored value of `name`, or `defaultValue` when none is stored.
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const {
    for (const Entry& entry : entries_) {
      if (entry.first == name) return entry.second;
    }
    return defaultValue;
  }

  // Stores `value` under `name` at the end (dropping an earlier one of that name); a value equal
  // to the default is not stored.
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    entries_.removeIf([&](const Entry& entry) { return entry.first == name; });
    if (!SameSavedValue(value, defaultValue)) entries_.append({name, value});
  }

  const QList<Entry>& Entries() const { return entries_; }

  // Two numbers are the same when their values are, whatever their widths; a text never equals a
  // number (the text "0" is not the number 0); other values must be of one type and equal.
  static bool SameSavedValue(const QVariant& a, const QVariant& b) {
    const bool aNumber = IsNumber(a);
    const bool bNumber = IsNumber(b);
    if (aNumber != bNumber) return false;
    if (!aNumber) return a.typeId() == b.typeId() && a == b;
    if (IsWhole(a) && IsWhole(b)) {
      if (IsUnsigned(a) != IsUnsigned(b)) {
        // An unsigned value above the signed range is never a signed one.
        const QVariant& u = IsUnsigned(a) ? a : b;
        const QVariant& s = IsUnsigned(a) ? b : a;
        return s.toLongLong() >= 0 && u.toULongLong() == static_cast<qulonglong>(s.toLongLong());
      }
      return IsUnsigned(a) ? a.toULongLong() == b.toULongLong() : a.toLongLong() == b.toLongLong();
    }
    return a.toDouble() == b.toDouble();
  }

 private:
  static constexpr int kSignedWholeTypes[] = {QMetaType::Char,  QMetaType::SChar,
                                              QMetaType::Short, QMetaType::Int,
                                              QMetaType::Long,  QMetaType::LongLong};
  static constexpr int kUnsignedWholeTypes[] = {
      QMetaType::UChar, QMetaType::UShort, QMetaType::UInt, QMetaType::ULong, QMetaType::ULongLong};

  template <std::size_t N>
  static bool OneOf(const int (&types)[N], const QVariant& value) {
    return std::find(std::begin(types), std::end(types), value.typeId()) != std::end(types);
  }
  static bool IsUnsigned(const QVariant& value) { return OneOf(kUnsignedWholeTypes, value); }
  static bool IsWhole(const QVariant& value) {
    return IsUnsigned(value) || OneOf(kSignedWholeTypes, value);
  }
  static bool IsNumber(const QVariant& value) {
    return IsWhole(value) || value.typeId() == QMetaType::Double ||
           value.typeId() == QMetaType::Float;
  }

  QList<Entry> entries_;
};

}  // namespace platform
