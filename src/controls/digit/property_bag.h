// The saved properties of a control: an ordered name -> value list that the window holding the
// control keeps, read at load and written back, leaving out values equal to their default.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace digit {

class PropertyBag {
 public:
  using Entry = std::pair<QString, QVariant>;

  PropertyBag() = default;
  PropertyBag(std::initializer_list<Entry> entries) : entries_(entries) {}

  // The stored value of `name`, or `defaultValue` when none is stored.
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const;

  // Stores `value` under `name` (replacing an earlier one); a value equal to the default is not
  // stored, and an earlier entry of that name is dropped.
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);

  const QList<Entry>& Entries() const { return entries_; }

 private:
  QList<Entry> entries_;
};

}  // namespace digit
