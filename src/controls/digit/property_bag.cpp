// The saved properties of a control.
#include "property_bag.h"

#include <algorithm>

#include "degit_format.h"

namespace digit {

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  for (const Entry& entry : entries_) {
    if (entry.first == name) return entry.second;
  }
  return defaultValue;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
  entries_.removeIf([&](const Entry& entry) { return entry.first == name; });
  // A text "0" is not the number 0: compare as the cell does.
  if (SameValue(NormalizeValue(value), NormalizeValue(defaultValue))) return;
  entries_.append({name, value});
}

}  // namespace digit
